# Every library of the stack, found once and gathered in one interface target.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(FLUIDSYNTH REQUIRED IMPORTED_TARGET fluidsynth)
pkg_check_modules(FFI REQUIRED IMPORTED_TARGET libffi)
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
find_library(GIF_LIBRARY gif REQUIRED)
find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)

add_library(hearth_deps INTERFACE)
# The video libraries' headers only: the runner opens the libraries when a video first
# plays (src/dialogs/video_decoder.cpp).
target_include_directories(hearth_deps INTERFACE ${GLM_INCLUDE_DIR} /usr/include/stb ${FFMPEG_INCLUDE_DIRS})
target_link_libraries(hearth_deps INTERFACE
  PkgConfig::SDL2 PkgConfig::EPOXY PkgConfig::STB PkgConfig::FREETYPE PkgConfig::FONTCONFIG
  PkgConfig::SNDFILE PkgConfig::FLUIDSYNTH PkgConfig::FFI PkgConfig::ENET PkgConfig::IMGUI
  ${GIF_LIBRARY} ZLIB::ZLIB Threads::Threads ${CMAKE_DL_LIBS})
