# lumavar_library(<name> [PUBLIC <targets>...] [PRIVATE <targets>...])
# Builds the library of one folder from every .cpp in its src/. Its headers sit in
# include/<name>/ and are spelt #include "<name>/Header.h"; that include root is the only
# one the library hands on, to what links it and on through PUBLIC links (the test
# layer_includes holds each library to what it links itself). PUBLIC names what its
# headers expose, PRIVATE what only its sources use.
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

# Every library target built in a layer's folder or below it (the platform's driver, camera
# module and on-demand forwarders among them), in the order they are defined.
function(_lumavar_folder_targets dir out)
  get_directory_property(_targets DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
  set(_found)
  foreach(t ${_targets})
    get_target_property(_type ${t} TYPE)
    if(_type MATCHES "LIBRARY$")
      list(APPEND _found ${t})
    endif()
  endforeach()
  get_directory_property(_subdirs DIRECTORY ${dir} SUBDIRECTORIES)
  foreach(sub ${_subdirs})
    _lumavar_folder_targets(${sub} _sub)
    list(APPEND _found ${_sub})
  endforeach()
  set(${out} ${_found} PARENT_SCOPE)
endfunction()

# Program targets among a link list, without $<LINK_ONLY:...>, which marks a static
# library's PRIVATE links.
function(_lumavar_program_links links targets out public_out)
  set(_all)
  set(_public)
  foreach(dep ${links})
    set(_private FALSE)
    if(dep MATCHES "^\\$<LINK_ONLY:(.*)>$")
      set(dep ${CMAKE_MATCH_1})
      set(_private TRUE)
    endif()
    # A program target behind any other generator expression would escape the check.
    if(dep MATCHES "\\$<")
      foreach(t ${targets})
        if(dep MATCHES "(^|[^A-Za-z0-9_])${t}([^A-Za-z0-9_]|$)")
          message(FATAL_ERROR "The link ${dep} names ${t} through a generator expression, "
                              "which the layer check cannot judge: link it plainly")
        endif()
      endforeach()
    endif()
    if(dep IN_LIST targets)
      list(APPEND _all ${dep})
      if(NOT _private)
        list(APPEND _public ${dep})
      endif()
    endif()
  endforeach()
  list(REMOVE_DUPLICATES _all)
  set(${out} ${_all} PARENT_SCOPE)
  set(${public_out} ${_public} PARENT_SCOPE)
endfunction()

# Fails the configuration when a library target has no place in LUMAVAR_LAYERS (bottom to
# top, one layer an entry) or uses one that is neither below it nor built in the same
# layer folder, or when a shared library built in a layer's folder is neither a
# lumavar_library nor a lumavar_loaded_module that kept the module rule's options. Every
# library target built in a layer's folder takes that folder's layer. The links are judged
# once the whole project is configured: the check runs last in the top-level directory,
# after every call deferred there, so a link written anywhere later is seen too.
# Writes, for the checks in the test suite:
# - <build>/layers.txt, one line a target: "<folder> <target> <layer> <used>,<used>...",
#   the program targets it links, for the README's table;
# - <build>/layers.cmake, each target's folder, include roots, files and links, for the
#   check that a library includes only what it declares (with the compile commands).
function(lumavar_check_layers)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _lumavar_check_layers_last)
endfunction()

function(_lumavar_check_layers_last)
  # Calls deferred after this one may still link: go behind them.
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} GET_CALL_IDS _pending)
  if(_pending)
    cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _lumavar_check_layers_last)
    return()
  endif()
  set(_rank 0)
  set(_targets)
  foreach(layer ${LUMAVAR_LAYERS})
    separate_arguments(layer)
    foreach(dir ${layer})
      _lumavar_folder_targets(${CMAKE_SOURCE_DIR}/${dir} _in)
      foreach(t ${_in})
        set(_rank_${t} ${_rank})
        set(_owner_${t} ${dir})
      endforeach()
      list(APPEND _targets ${_in})
    endforeach()
    math(EXPR _rank "${_rank} + 1")
  endforeach()
  foreach(lib ${LUMAVAR_LIBRARIES})
    if(NOT lib IN_LIST _targets)
      message(FATAL_ERROR "Library ${lib} has no place in LUMAVAR_LAYERS")
    endif()
  endforeach()
  foreach(t ${_targets})
    _lumavar_check_loaded_module(${t})
  endforeach()
  set(_lines "")
  string(CONCAT _data "set(LAYER_TARGETS ${_targets})\n"
    "set(LAYER_SOURCE_DIR ${CMAKE_SOURCE_DIR})\n"
    "set(LAYER_BINARY_DIR ${CMAKE_BINARY_DIR})\n"
    "set(LAYER_CXX_COMPILER ${CMAKE_CXX_COMPILER})\n"
    "set(LAYER_IMPLICIT_INCLUDES ${CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES})\n")
  foreach(t ${_targets})
    get_target_property(_type ${t} TYPE)
    get_target_property(_dir ${t} SOURCE_DIR)
    file(RELATIVE_PATH _folder ${CMAKE_SOURCE_DIR} ${_dir})
    set(_links)
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_links ${t} LINK_LIBRARIES)
    endif()
    get_target_property(_interface ${t} INTERFACE_LINK_LIBRARIES)
    _lumavar_program_links("${_links};${_interface}" "${_targets}" _uses _unused)
    _lumavar_program_links("${_interface}" "${_targets}" _unused _public)
    foreach(dep ${_uses})
      if(NOT _rank_${dep} LESS _rank_${t} AND NOT _owner_${dep} STREQUAL _owner_${t})
        message(FATAL_ERROR
          "Library ${t} (layer ${_rank_${t}}) uses ${dep} (layer ${_rank_${dep}}): "
          "a library may use only libraries below it")
      endif()
    endforeach()
    # Include roots and files inside the source tree; the system's are not ours to check.
    get_target_property(_roots ${t} INTERFACE_INCLUDE_DIRECTORIES)
    if(NOT _roots)
      set(_roots)
    endif()
    set(_own_roots)
    set(_outside FALSE)
    foreach(root ${_roots})
      cmake_path(IS_PREFIX CMAKE_SOURCE_DIR "${root}" NORMALIZE _inside)
      if(_inside)
        list(APPEND _own_roots ${root})
      else()
        set(_outside TRUE)
      endif()
    endforeach()
    set(_files)
    if(NOT _type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(_sources ${t} SOURCES)
      foreach(src ${_sources})
        cmake_path(ABSOLUTE_PATH src BASE_DIRECTORY ${_dir})
        list(APPEND _files ${src})
      endforeach()
    endif()
    list(SORT _uses)
    list(JOIN _uses "," _used)
    string(APPEND _lines "${_folder} ${t} ${_rank_${t}} ${_used}\n")
    string(APPEND _data
      "set(LAYER_${t}_ROOTS ${_own_roots})\n"
      "set(LAYER_${t}_OUTSIDE_ROOTS ${_outside})\n"
      "set(LAYER_${t}_FILES ${_files})\n"
      "set(LAYER_${t}_USES ${_uses})\n"
      "set(LAYER_${t}_PUBLIC ${_public})\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/layers.txt "${_lines}")
  file(WRITE ${CMAKE_BINARY_DIR}/layers.cmake "${_data}")
endfunction()

# A shared module built beside the executable and loaded at run time with dlopen: only its
# C interface is exported, and it must resolve all it calls itself. In a fuzz build clang
# puts the sanitizer runtime in the executable alone, so the module finds those symbols
# only once loaded and the check is the other builds'.
# Its exported functions are those its headers declare: one defined without a declaration
# (a misspelt name) does not compile.
function(lumavar_loaded_module target output_name)
  if(NOT LUMAVAR_FUZZ)
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  target_compile_options(${target} PRIVATE -Werror=missing-declarations)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${output_name}
    LIBRARY_OUTPUT_DIRECTORY ${LUMAVAR_BIN_DIR}
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON
    LUMAVAR_LOADED_MODULE ON)
endfunction()

# A shared library of a layer's folder that is no lumavar_library is loaded at run time:
# it must come from lumavar_loaded_module, and still have that rule's options as the
# configuration ends.
function(_lumavar_check_loaded_module t)
  get_target_property(_type ${t} TYPE)
  if(NOT _type MATCHES "^(SHARED|MODULE)_LIBRARY$" OR t IN_LIST LUMAVAR_LIBRARIES)
    return()
  endif()
  get_target_property(_module ${t} LUMAVAR_LOADED_MODULE)
  if(NOT _module)
    message(FATAL_ERROR
      "Library ${t} is loaded at run time but not built by lumavar_loaded_module")
  endif()
  get_target_property(_options ${t} LINK_OPTIONS)
  get_target_property(_compile ${t} COMPILE_OPTIONS)
  get_target_property(_visibility ${t} CXX_VISIBILITY_PRESET)
  get_target_property(_inlines ${t} VISIBILITY_INLINES_HIDDEN)
  if((NOT LUMAVAR_FUZZ AND NOT "-Wl,--no-undefined" IN_LIST _options)
     OR NOT "-Werror=missing-declarations" IN_LIST _compile
     OR NOT _visibility STREQUAL "hidden" OR NOT _inlines)
    message(FATAL_ERROR
      "Loaded module ${t} lost an option of lumavar_loaded_module (--no-undefined, "
      "-Werror=missing-declarations, hidden visibility)")
  endif()
endfunction()
