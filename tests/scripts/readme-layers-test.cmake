# Compares the README's table of libraries with what the build declares: every library
# target built in a layer's folder, with its folder, layer and the program targets it
# links, as the configuration wrote them to LAYERS.
# cmake -DREADME=<README.md> -DLAYERS=<build>/layers.txt -P readme-layers-test.cmake
file(STRINGS ${LAYERS} _built)
file(STRINGS ${README} _rows REGEX "^\\| `[a-z0-9_/]+/` \\| `[a-z0-9_]+` \\|")
set(_readme)
foreach(row ${_rows})
  string(REGEX MATCH "^\\| `([a-z0-9_/]+)/` \\| `([a-z0-9_]+)` \\| ([0-9]+) \\| ([a-z0-9_, ]*)\\|" _m "${row}")
  if(NOT _m)
    message(FATAL_ERROR "README row not understood: ${row}")
  endif()
  string(REPLACE " " "" _uses "${CMAKE_MATCH_4}")
  list(APPEND _readme "${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${_uses}")
endforeach()
# The README orders its rows for reading; the build, by folder.
list(SORT _built)
list(SORT _readme)
string(REPLACE ";" "\n" _a "${_built}")
string(REPLACE ";" "\n" _b "${_readme}")
if(NOT _a STREQUAL _b)
  set(_only_built ${_built})
  list(REMOVE_ITEM _only_built ${_readme})
  set(_only_readme ${_readme})
  list(REMOVE_ITEM _only_readme ${_built})
  string(REPLACE ";" "\n" _only_built "${_only_built}")
  string(REPLACE ";" "\n" _only_readme "${_only_readme}")
  message(FATAL_ERROR "The README's table of libraries differs from the build "
                      "(folder library layer uses).\nBuild only:\n${_only_built}\n"
                      "README only:\n${_only_readme}")
endif()
message(STATUS "README table matches the build: ${_a}")
