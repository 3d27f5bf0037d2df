# lumavar_library(<name> [PUBLIC <targets>...] [PRIVATE <targets>...])
# Builds the library of one folder from every .cpp in its src/. Its headers sit in
# include/<name>/ and are spelt #include "<name>/Header.h"; that include root is the only
# one the library hands on, so a file sees the headers of its own library and of the
# libraries it links, and no others, however the include is written. PUBLIC names what
# its headers expose, PRIVATE what only its sources use.
#
# With LUMAVAR_SHARED_CHECK every library is a shared object linked with
# --no-undefined, so a library that uses anything it does not declare fails to link.
set(LUMAVAR_LIBRARIES "" CACHE INTERNAL "")
function(lumavar_library name)
  cmake_parse_arguments(ARG "" "" "PUBLIC;PRIVATE" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/src/*.cpp)
  # The program's entry point is built into the executable only.
  list(FILTER _srcs EXCLUDE REGEX "/main\\.cpp$")
  if(LUMAVAR_SHARED_CHECK)
    add_library(${name} SHARED ${_srcs})
    target_link_options(${name} PRIVATE -Wl,--no-undefined)
  else()
    add_library(${name} STATIC ${_srcs})
  endif()
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include)
  target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
  set_target_properties(${name} PROPERTIES
    LUMAVAR_PUBLIC "${ARG_PUBLIC}" LUMAVAR_PRIVATE "${ARG_PRIVATE}")
  set(LUMAVAR_LIBRARIES ${LUMAVAR_LIBRARIES} ${name} CACHE INTERNAL "")
endfunction()

# Fails the configuration when a library is not in LUMAVAR_LAYERS (bottom to top, one
# layer an entry) or uses one that is not below it. Writes the libraries with their layer
# and the program libraries each links to <build>/layers.txt, one line each:
# "<library> <layer> <used>,<used>...", for the check of the README's table.
function(lumavar_check_layers)
  set(_rank 0)
  foreach(layer ${LUMAVAR_LAYERS})
    separate_arguments(layer)
    foreach(lib ${layer})
      set(_rank_${lib} ${_rank})
    endforeach()
    math(EXPR _rank "${_rank} + 1")
  endforeach()
  set(_lines "")
  foreach(lib ${LUMAVAR_LIBRARIES})
    if(NOT DEFINED _rank_${lib})
      message(FATAL_ERROR "Library ${lib} has no place in LUMAVAR_LAYERS")
    endif()
    get_target_property(_public ${lib} LUMAVAR_PUBLIC)
    get_target_property(_private ${lib} LUMAVAR_PRIVATE)
    set(_uses)
    foreach(dep ${_public} ${_private})
      if(NOT dep IN_LIST LUMAVAR_LIBRARIES)
        continue()
      endif()
      if(NOT _rank_${dep} LESS _rank_${lib})
        message(FATAL_ERROR
          "Library ${lib} (layer ${_rank_${lib}}) uses ${dep} (layer ${_rank_${dep}}): "
          "a library may use only libraries below it")
      endif()
      list(APPEND _uses ${dep})
    endforeach()
    list(SORT _uses)
    list(JOIN _uses "," _uses)
    string(APPEND _lines "${lib} ${_rank_${lib}} ${_uses}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/layers.txt "${_lines}")
endfunction()
