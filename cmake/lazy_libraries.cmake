# Libraries opened on the first call of one of their functions instead of being linked
# (src/platform/lazy/): SDL2 alone would load some fifty libraries at every start, the sound
# decoders and the font libraries a dozen more, giflib and ENet a few, and libepoxy has
# thousands of relocations of its own. The stubs are x86-64
# assembly; elsewhere, or with -DHEARTH_LAZY_LIBRARIES=OFF, the libraries are linked as
# usual. Included after the sanitizer flags are set, so that the loader is built with them.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$" AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  option(HEARTH_LAZY_LIBRARIES "Open SDL2, libsndfile, FreeType, Fontconfig, giflib, ENet and libepoxy on first use"
         ON)
else()
  set(HEARTH_LAZY_LIBRARIES OFF)
endif()

# Opening a library by its soname (platform/shared_library.h), for the layers above and for
# the stubs' loader: a library of its own, so that it can be linked after the stubs.
add_library(hearth_shared_library STATIC ${PROJECT_SOURCE_DIR}/src/platform/shared_library.cpp)
# Private: the layers see its header through their own include roots.
target_include_directories(hearth_shared_library PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(hearth_shared_library PRIVATE ${CMAKE_DL_LIBS})
hearth_warnings(hearth_shared_library)
target_link_libraries(hearth_deps INTERFACE hearth_shared_library)

if(HEARTH_LAZY_LIBRARIES)
  enable_language(ASM)
  set(lazy_dir ${PROJECT_SOURCE_DIR}/src/platform/lazy)
  add_library(hearth_lazy_libraries STATIC ${lazy_dir}/lazy_loader.cpp ${lazy_dir}/lazy_libraries.cpp
                                           ${lazy_dir}/lazy_stubs_x86_64.S)
  target_include_directories(hearth_lazy_libraries PRIVATE ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(hearth_lazy_libraries PRIVATE hearth_shared_library)
  hearth_warnings(hearth_lazy_libraries)
  # Linked after every other library of hearth_deps, so that the stubs also serve ImGui's
  # backend and font builder inside libimgui.a.
  target_link_libraries(hearth_deps INTERFACE hearth_lazy_libraries)
  # Code that opens other libraries (a game's native extensions) opens these first.
  target_compile_definitions(hearth_deps INTERFACE HEARTH_LAZY_LIBRARIES=1)
endif()

foreach(lazy SDL2:SDL2 FREETYPE:freetype FONTCONFIG:fontconfig SNDFILE:sndfile GIF:gif ENET:enet EPOXY:epoxy)
  string(REPLACE ":" ";" lazy ${lazy})
  list(GET lazy 0 package)
  list(GET lazy 1 name)
  # The headers give the types either way, in the same order.
  target_include_directories(hearth_deps SYSTEM INTERFACE ${${package}_INCLUDE_DIRS})
  target_compile_options(hearth_deps INTERFACE ${${package}_CFLAGS_OTHER})
  if(HEARTH_LAZY_LIBRARIES)
    hearth_soname(HEARTH_${package}_SONAME ${name} ${${package}_LIBRARY_DIRS})
    message(STATUS "${name} is opened as ${HEARTH_${package}_SONAME}")
    target_compile_definitions(hearth_lazy_libraries PRIVATE HEARTH_${package}_SONAME="${HEARTH_${package}_SONAME}")
  elseif(TARGET PkgConfig::${package})
    target_link_libraries(hearth_deps INTERFACE PkgConfig::${package})
  else()
    target_link_libraries(hearth_deps INTERFACE ${${package}_LIBRARY})
  endif()
endforeach()
