# lumavar_library(<name> [DEPS <targets>...])
# Builds the static library of one subsystem folder from every .cpp in it.
# The project root is the include root: #include "model/sIBLClass.h".
set(LUMAVAR_LIBRARIES "" CACHE INTERNAL "")
function(lumavar_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB _srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  # The program's entry point is built into the executable only.
  list(FILTER _srcs EXCLUDE REGEX "/main\\.cpp$")
  add_library(${name} STATIC ${_srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  set(LUMAVAR_LIBRARIES ${LUMAVAR_LIBRARIES} ${name} CACHE INTERNAL "")
endfunction()
