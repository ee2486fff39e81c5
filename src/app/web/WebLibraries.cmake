# The libraries of the browser build, compiled for WebAssembly by scripts/web-deps from the
# Debian source packages of the desktop's versions. scripts/web-deps writes the script that
# names their folders (CANOPY_WEB_DEPS); here they become the targets the desktop's find
# modules would give, so the rest of the build reads the same for both. Emscripten's own
# ports download from the internet and are never asked for.
if(NOT CANOPY_WEB_DEPS OR NOT EXISTS "${CANOPY_WEB_DEPS}")
  message(FATAL_ERROR "The browser build needs -DCANOPY_WEB_DEPS=FILE, as scripts/web-deps writes it")
endif()
include(${CANOPY_WEB_DEPS})

# The game throws and catches its loading errors; Emscripten's JavaScript-based exceptions
# are the kind its packaged libc++ is built for.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Its clang 14 takes C++20 coroutines from <experimental/coroutine> (platform/compat), and says
# at every co_await that LLVM 15 will not: true, and nothing to mend until the toolchain moves.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# wasm-ld takes whole archives as GNU ld does: the types register from static initialisers.
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE
  "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)

# canopy_web_library(TARGET PREFIX INCLUDE_SUBDIRS LIBRARIES...): an imported target of the
# folder PREFIX, its headers under PREFIX/include/SUBDIR for each of INCLUDE_SUBDIRS.
function(canopy_web_library target prefix subdirs)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  set(includes "")
  foreach(subdir IN LISTS subdirs)
    list(APPEND includes "${prefix}/include/${subdir}")
  endforeach()
  set(libraries "")
  foreach(name IN LISTS ARGN)
    list(APPEND libraries "${prefix}/lib/lib${name}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
    INTERFACE_LINK_LIBRARIES "${libraries}" SYSTEM ON)
endfunction()

canopy_web_library(SQLite::SQLite3 ${CANOPY_WEB_SQLITE} "." sqlite3)
canopy_web_library(PkgConfig::BULLET ${CANOPY_WEB_BULLET} bullet
  BulletDynamics BulletCollision LinearMath)
canopy_web_library(recast_detour ${CANOPY_WEB_RECAST} recastnavigation DetourCrowd Detour Recast)
canopy_web_library(nlohmann_json::nlohmann_json ${CANOPY_WEB_HEADERS} ".")
canopy_web_library(PkgConfig::STB ${CANOPY_WEB_HEADERS} stb stb)
canopy_web_library(PkgConfig::SDL2 ${CANOPY_WEB_SDL2} SDL2 SDL2)
canopy_web_library(PkgConfig::IMGUI ${CANOPY_WEB_IMGUI} "imgui;imgui/backends" imgui)
# The threads the desktop uses are optional here: no worker is started in the browser.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)

# WebGL 2 is OpenGL ES 3.0: the GL backend's headers follow CANOPY_GL_ES3.
add_library(OpenGL::GL INTERFACE IMPORTED GLOBAL)
set_target_properties(OpenGL::GL PROPERTIES INTERFACE_COMPILE_DEFINITIONS CANOPY_GL_ES3=1)
# ImGui's SDL2 and OpenGL ES 3 backends are compiled into the WebAssembly ImGui library.
add_library(canopy_imgui_backends INTERFACE)
target_link_libraries(canopy_imgui_backends INTERFACE PkgConfig::IMGUI PkgConfig::SDL2 OpenGL::GL)
