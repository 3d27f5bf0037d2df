# lumavar_library(<name> [PUBLIC <targets>...] [PRIVATE <targets>...])
# Builds the library of one subsystem folder from every .cpp in it. PUBLIC names what
# its headers expose, PRIVATE what only its sources use. The project root is the
# include root: #include "model/sIBLClass.h".
#
# With LUMAVAR_SHARED_CHECK every library is a shared object linked with
# --no-undefined, so a library that uses anything it does not declare fails to link.
set(LUMAVAR_LIBRARIES "" CACHE INTERNAL "")
function(lumavar_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # The program's entry point is built into the executable only.
  list(FILTER _srcs EXCLUDE REGEX "/main\\.cpp$")
  if(LUMAVAR_SHARED_CHECK)
    add_library(${name} SHARED ${_srcs})
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  else()
    add_library(${name} STATIC ${_srcs})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  set(LUMAVAR_LIBRARIES ${LUMAVAR_LIBRARIES} ${name} CACHE INTERNAL "")
endfunction()

# Fails the configuration when a library declares one that is not below it in
# LUMAVAR_LAYERS (a list of "name:rank"; a library may use only lower ranks).
function(lumavar_check_layers)
  foreach(entry ${LUMAVAR_LAYERS})
    string(REPLACE ":" ";" _pair ${entry})
    list(GET _pair 0 _lib)
    list(GET _pair 1 _rank)
    set(_rank_${_lib} ${_rank})
  endforeach()
  foreach(lib ${LUMAVAR_LIBRARIES})
    if(NOT DEFINED _rank_${lib})
      message(FATAL_ERROR "Library ${lib} has no place in LUMAVAR_LAYERS")
    endif()
    get_target_property(_deps ${lib} LINK_LIBRARIES)
    if(NOT _deps)
      continue()
    endif()
    foreach(dep ${_deps})
      if(DEFINED _rank_${dep} AND NOT _rank_${dep} LESS _rank_${lib})
        message(FATAL_ERROR
          "Library ${lib} (layer ${_rank_${lib}}) uses ${dep} (layer ${_rank_${dep}}): "
          "a library may use only libraries below it")
      endif()
    endforeach()
  endforeach()
endfunction()
