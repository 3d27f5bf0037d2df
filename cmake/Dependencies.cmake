# External libraries as imported targets, so each library links only what it uses.
find_package(PkgConfig REQUIRED)
find_package(OpenGL REQUIRED)
find_package(Threads REQUIRED)

find_program(WX_CONFIG NAMES wx-config REQUIRED)
function(_wx_target name components)
  execute_process(COMMAND ${WX_CONFIG} --cxxflags ${components}
                  OUTPUT_VARIABLE _cflags OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${WX_CONFIG} --libs ${components}
                  OUTPUT_VARIABLE _libs OUTPUT_STRIP_TRAILING_WHITESPACE)
  separate_arguments(_cflags UNIX_COMMAND "${_cflags}")
  separate_arguments(_libs UNIX_COMMAND "${_libs}")
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set(_incs)
  set(_opts)
  foreach(f ${_cflags})
    if(f MATCHES "^-I(.*)")
      list(APPEND _incs ${CMAKE_MATCH_1})
    elseif(f STREQUAL "-DwxUSE_GUI=0")
      # Only the model's own sources say "no GUI" (see model/CMakeLists.txt); users of
      # the model may well be windows.
    else()
      list(APPEND _opts ${f})
    endif()
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${_incs}"
    INTERFACE_COMPILE_OPTIONS "${_opts}"
    INTERFACE_LINK_LIBRARIES "${_libs}")
endfunction()
_wx_target(wx::base base)
_wx_target(wx::core "core,base")
_wx_target(wx::gl "gl,core,base")

# FreeImage is not linked: platform/freeimage opens it at the first call (freeimage_on_demand).
find_path(FREEIMAGE_INCLUDE_DIR FreeImage.h REQUIRED)
find_library(FREEIMAGE_LIBRARY NAMES freeimage REQUIRED)

# OpenEXR's exception types: the image loader's EXR stream throws what the decoder catches
# (reached through platform/freeimage as well).
find_package(OpenEXR REQUIRED CONFIG)

# GTK itself, for the style provider that lets text fields be 15 pixels high.
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET GLOBAL gtk+-3.0)
pkg_check_modules(LIBFTDI1 IMPORTED_TARGET GLOBAL libftdi1)
# The calibration photo's exposure tags: a maintained EXIF reader that checks its bounds.
pkg_check_modules(LIBEXIF REQUIRED IMPORTED_TARGET GLOBAL libexif)
# The program links no OpenCV: the capture and its frame type, with the codecs and video
# stacks they bring, are linked by the camera module alone.
find_package(OpenCV REQUIRED COMPONENTS core videoio)
# For the tests and benchmarks that write video: OpenCV's targets carry no include folder.
add_library(lumavar_opencv_videoio INTERFACE)
target_include_directories(lumavar_opencv_videoio SYSTEM INTERFACE ${OpenCV_INCLUDE_DIRS})
target_link_libraries(lumavar_opencv_videoio INTERFACE opencv_videoio)
