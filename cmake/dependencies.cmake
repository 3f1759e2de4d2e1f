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
pkg_check_modules(FLUIDSYNTH REQUIRED fluidsynth)
pkg_check_modules(FFI REQUIRED IMPORTED_TARGET libffi)
pkg_check_modules(ENET REQUIRED IMPORTED_TARGET libenet)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(FFMPEG REQUIRED IMPORTED_TARGET libavformat libavcodec libswscale libavutil)
find_library(GIF_LIBRARY gif REQUIRED)
# giflib has no pkg-config file: its folder, for the lazy libraries' loop.
get_filename_component(GIF_LIBRARY_DIRS ${GIF_LIBRARY} DIRECTORY)
find_path(GLM_INCLUDE_DIR glm/glm.hpp REQUIRED)

# The soname of library NAME (looked for in the folders given first) into VAR, for a library
# the runner opens itself rather than links; -DVAR=... sets it instead.
function(hearth_soname var name)
  if(${var})
    return()
  endif()
  find_library(hearth_${name}_library ${name} HINTS ${ARGN} REQUIRED)
  execute_process(COMMAND ${CMAKE_OBJDUMP} -p ${hearth_${name}_library} OUTPUT_VARIABLE elf_header ERROR_QUIET)
  if(NOT elf_header MATCHES "SONAME +([^\n ]+)")
    message(FATAL_ERROR "no soname found in ${hearth_${name}_library}; give it with -D${var}=")
  endif()
  set(${var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# FluidSynth is opened by its soname when the first MIDI song loads (src/sound/midi.cpp):
# linked, it and the dozen libraries it needs would be loaded at every start.
hearth_soname(HEARTH_FLUIDSYNTH_SONAME fluidsynth ${FLUIDSYNTH_LIBRARY_DIRS})
message(STATUS "FluidSynth is opened as ${HEARTH_FLUIDSYNTH_SONAME}")
set_source_files_properties(${PROJECT_SOURCE_DIR}/src/sound/midi.cpp PROPERTIES
  COMPILE_DEFINITIONS "HEARTH_FLUIDSYNTH_SONAME=\"${HEARTH_FLUIDSYNTH_SONAME}\"")
# Its header's compile flags, as its package gives them, without the library.
add_library(hearth_fluidsynth_header INTERFACE)
target_include_directories(hearth_fluidsynth_header SYSTEM INTERFACE ${FLUIDSYNTH_INCLUDE_DIRS})
target_compile_options(hearth_fluidsynth_header INTERFACE ${FLUIDSYNTH_CFLAGS_OTHER})

add_library(hearth_deps INTERFACE)
# The video libraries' and FluidSynth's headers only: the runner opens those libraries
# when a video first plays (src/dialogs/video_decoder.cpp) or a MIDI song first loads.
target_include_directories(hearth_deps INTERFACE ${GLM_INCLUDE_DIR} /usr/include/stb ${FFMPEG_INCLUDE_DIRS})
# SDL2, libsndfile, FreeType, Fontconfig, giflib, ENet and libepoxy are added by
# cmake/lazy_libraries.cmake.
# ImGui comes as a static library only; stb is linked statically beside it where its static
# library exists, which spares loading and relocating one more shared library at every start.
find_library(STB_STATIC_LIBRARY NAMES libstb.a HINTS ${STB_LIBRARY_DIRS})
find_library(IMGUI_STATIC_LIBRARY NAMES libimgui.a HINTS ${IMGUI_LIBRARY_DIRS})
add_library(hearth_imgui_stb INTERFACE)
if(STB_STATIC_LIBRARY AND IMGUI_STATIC_LIBRARY)
  target_include_directories(hearth_imgui_stb SYSTEM INTERFACE ${IMGUI_INCLUDE_DIRS} ${STB_INCLUDE_DIRS})
  target_link_libraries(hearth_imgui_stb INTERFACE ${IMGUI_STATIC_LIBRARY} ${STB_STATIC_LIBRARY} m)
else()
  target_link_libraries(hearth_imgui_stb INTERFACE PkgConfig::IMGUI PkgConfig::STB)
endif()
target_link_libraries(hearth_deps INTERFACE
  hearth_imgui_stb hearth_fluidsynth_header PkgConfig::FFI
  ZLIB::ZLIB Threads::Threads ${CMAKE_DL_LIBS})
