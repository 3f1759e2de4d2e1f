# Libraries opened on the first call of one of their functions instead of being linked
# (src/platform/lazy/): SDL2 alone would load some fifty libraries at every start. The
# stubs are x86-64 assembly; elsewhere the library is linked as usual. Included after the
# sanitizer flags are set, so that the loader is built with them.
set(hearth_lazy_dir ${PROJECT_SOURCE_DIR}/src/platform/lazy)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$" AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  enable_language(ASM)
  hearth_soname(HEARTH_SDL2_SONAME SDL2 ${SDL2_LIBRARY_DIRS})
  message(STATUS "SDL2 is opened as ${HEARTH_SDL2_SONAME}")
  add_library(hearth_lazy_libraries STATIC ${hearth_lazy_dir}/lazy_loader.cpp ${hearth_lazy_dir}/lazy_stubs_x86_64.S)
  target_compile_definitions(hearth_lazy_libraries PRIVATE HEARTH_SDL2_SONAME="${HEARTH_SDL2_SONAME}")
  target_link_libraries(hearth_lazy_libraries PRIVATE ${CMAKE_DL_LIBS})
  hearth_warnings(hearth_lazy_libraries)
  # The headers still give the types. Linked after every other library of hearth_deps, so
  # that the stubs also serve the ImGui backend inside libimgui.a.
  target_include_directories(hearth_deps SYSTEM INTERFACE ${SDL2_INCLUDE_DIRS})
  target_compile_options(hearth_deps INTERFACE ${SDL2_CFLAGS_OTHER})
  target_link_libraries(hearth_deps INTERFACE hearth_lazy_libraries)
else()
  target_link_libraries(hearth_deps INTERFACE PkgConfig::SDL2)
endif()
