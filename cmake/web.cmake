# The browser build, included by CMakeLists.txt under emscripten's toolchain (emcmake cmake; see
# scripts/build_web.sh). The game's files are the desktop's; the platform layer swaps its window,
# pads and audio device for the web_*.cpp backend (HTML5 events, WebGL2, Gamepad API, Web Audio).
# No SDL, no libepoxy, no libpng: screenshots go through stb. zlib is Debian's source built with
# emcc (scripts/build_zlib_web.sh), given as GROMBY_ZLIB_WEB (its install prefix).
set(GROMBY_ZLIB_WEB "" CACHE PATH "zlib built for the browser (scripts/build_zlib_web.sh)")
if(NOT EXISTS "${GROMBY_ZLIB_WEB}/lib/libz.a")
  message(FATAL_ERROR "GROMBY_ZLIB_WEB must name the output of scripts/build_zlib_web.sh")
endif()
set(STB_INCLUDE /usr/include/stb CACHE PATH "stb's headers")

set(FONT_SRC /usr/share/fonts/opentype/bebas-neue/BebasNeue-Bold.otf CACHE FILEPATH "built-in font")
set(FONT_CPP ${CMAKE_BINARY_DIR}/builtin_font.cpp)
add_custom_command(OUTPUT ${FONT_CPP}
  COMMAND ${CMAKE_COMMAND} -DIN=${FONT_SRC} -DOUT=${FONT_CPP} -DNAME=BUILTIN_FONT -P ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
  DEPENDS ${FONT_SRC} ${CMAKE_SOURCE_DIR}/cmake/embed.cmake)
set(ICON_PNG ${CMAKE_SOURCE_DIR}/data/icons/hicolor/128x128/apps/${GROMBY_APP_ID}.png)
set(ICON_CPP ${CMAKE_BINARY_DIR}/window_icon.cpp)
add_custom_command(OUTPUT ${ICON_CPP}
  COMMAND ${CMAKE_COMMAND} -DIN=${ICON_PNG} -DOUT=${ICON_CPP} -DNAME=WINDOW_ICON -P ${CMAKE_SOURCE_DIR}/cmake/embed.cmake
  DEPENDS ${ICON_PNG} ${CMAKE_SOURCE_DIR}/cmake/embed.cmake)
configure_file(cmake/version.cpp.in ${CMAKE_BINARY_DIR}/version.cpp @ONLY)

# The browser's libc is POSIX-like: the system's files and locks are the Linux form's.
set(PLATFORM_CORE_SRC src/platform/math.cpp src/platform/fmath.cpp src/platform/folders.cpp
  src/platform/system_posix.cpp)
file(GLOB PLATFORM_SRC CONFIGURE_DEPENDS src/platform/*.cpp)
list(FILTER PLATFORM_SRC EXCLUDE REGEX "/system_[a-z]+\\.cpp$")
list(TRANSFORM PLATFORM_CORE_SRC PREPEND ${CMAKE_SOURCE_DIR}/)
list(REMOVE_ITEM PLATFORM_SRC ${PLATFORM_CORE_SRC})
# The desktop's backend: SDL's window, pads and audio device, X11 sizes.
list(FILTER PLATFORM_SRC EXCLUDE REGEX "/(window|x11_size|pad|audio_sdl)\\.cpp$")
add_library(gromby_platform_core STATIC ${PLATFORM_CORE_SRC})
target_include_directories(gromby_platform_core PUBLIC src)
# The data folder's code names SDL's header for its Windows branch alone; an empty stand-in
# lets it compile here.
file(WRITE ${CMAKE_BINARY_DIR}/no_sdl/SDL.h "// The browser build has no SDL.\n")
target_include_directories(gromby_platform_core PRIVATE ${CMAKE_BINARY_DIR}/no_sdl)
add_library(gromby_platform STATIC ${PLATFORM_SRC} ${FONT_CPP} ${ICON_CPP} ${CMAKE_BINARY_DIR}/version.cpp)
target_include_directories(gromby_platform PUBLIC src ${GROMBY_ZLIB_WEB}/include PRIVATE ${STB_INCLUDE})
target_link_libraries(gromby_platform PUBLIC gromby_platform_core ${GROMBY_ZLIB_WEB}/lib/libz.a)

set(MODULES app render hero progress world destruction opposition claims feedback sound)
set(GAME_SRC)
foreach(m ${MODULES})
  file(GLOB s CONFIGURE_DEPENDS src/${m}/*.cpp)
  list(FILTER s EXCLUDE REGEX "/(web_)?main\\.cpp$")
  list(APPEND GAME_SRC ${s})
endforeach()
add_library(gromby_game OBJECT ${GAME_SRC})
target_link_libraries(gromby_game PUBLIC gromby_platform)

# Both programs: memory grows as the desktop's heap would; the exit status and the last lines of
# output reach the caller when the run ends.
set(WEB_LINK -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

# The page's program: WebGL2 only, files in IndexedDB, the page's JavaScript in web/.
add_executable(gromby_web src/app/web_main.cpp $<TARGET_OBJECTS:gromby_game>)
target_link_libraries(gromby_web PRIVATE gromby_platform)
set_target_properties(gromby_web PROPERTIES OUTPUT_NAME gromby SUFFIX .js)
target_link_options(gromby_web PRIVATE ${WEB_LINK} -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -lidbfs.js -sEXPORTED_RUNTIME_METHODS=FS --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js)
set_property(TARGET gromby_web APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js)

# The GL-free program for node: scripted runs (soaks, replay checks) on the machine's own files.
add_executable(gromby_node src/app/web_main.cpp $<TARGET_OBJECTS:gromby_game>)
target_link_libraries(gromby_node PRIVATE gromby_platform)
set_target_properties(gromby_node PROPERTIES SUFFIX .js)
# Compiled at once from the file: node 18 and later have a fetch() that takes no file paths.
target_link_options(gromby_node PRIVATE ${WEB_LINK} -sENVIRONMENT=node -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0
  --pre-js ${CMAKE_SOURCE_DIR}/web/node_pre.js)
set_property(TARGET gromby_node APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/node_pre.js)
