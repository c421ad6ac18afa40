# The browser build: WebAssembly and WebGL2 through emscripten (configured by scripts/build-web.sh
# with emcmake). The same platform, framework, game and app sources as the desktop, with the web
# backend in place of SDL. Only header-only libraries come along; they are taken from the system's
# include folder one by one, so that its C library headers never mix with emscripten's.
set(WEB_INCLUDE ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${WEB_INCLUDE})
foreach(lib glm nlohmann CLI fmt stb)
  if(NOT EXISTS /usr/include/${lib})
    message(FATAL_ERROR "the browser build needs /usr/include/${lib} (see scripts/install-deps.sh)")
  endif()
  file(CREATE_LINK /usr/include/${lib} ${WEB_INCLUDE}/${lib} SYMBOLIC)
endforeach()

# The download is what a phone player waits for: whole-program optimisation, a size-minded
# compile and link, and the browser's own exception handling (rather than JavaScript's).
# No WebAssembly tail calls (-mtail-call): older phone browsers (Safari before 18.2) cannot load a
# program that has them, and this toolchain's compiler gets them wrong at -Os (a tail call that
# hands on a pointer into the caller's frame after giving that frame back: the state machine's
# composite kept a disposable the next call had written over).
set(VARNIK_WEB_COMPILE_OPTIMIZE -Os CACHE STRING "the browser build's optimisation for its compile (-Os, -Oz, -O2, -O3)")
set(VARNIK_WEB_LINK_OPTIMIZE -Oz CACHE STRING "the browser build's optimisation for its link (-Oz, -Os, -O2, -O3)")
set(WEB_COMPILE_OPTIONS ${VARNIK_WEB_COMPILE_OPTIMIZE} -flto -fwasm-exceptions -Wall -Wextra -Wno-deprecated-experimental-coroutine
                        -Wno-unknown-warning-option -Wno-unused-private-field)
set(WEB_DEFINITIONS GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL FMT_HEADER_ONLY)

# The engine without the desktop backend, Bullet (the physics runs on its own trigger backend) and
# the SQLite store (saves live in the browser's localStorage); the shared GL drawing code on
# WebGL2, and the web backend.
varnik_sources(PLATFORM_SOURCES platform)
list(FILTER PLATFORM_SOURCES EXCLUDE REGEX "/platform/backend/|/platform/store/Sqlite|/platform/physics/bullet/")
varnik_sources(WEB_BACKEND_SOURCES platform/backend/gl platform/backend/ui platform/backend/web)
varnik_sources(FRAMEWORK_SOURCES framework)
varnik_sources(GAME_SOURCES game)
varnik_sources(APP_SOURCES app)
# The level tool is a desktop program of its own.
list(FILTER APP_SOURCES EXCLUDE REGEX "/app/(main|WindowFrontEnd|SanitizerSupport|LevelsTool|LevelProver|LevelGenerator).cpp$|/app/web/")
varnik_sources(WEB_APP_SOURCES app/web)

# The GL shaders are compiled in, as on the desktop.
varnik_gl_shaders(GL_SHADERS_SOURCE)

add_executable(varnik ${GL_SHADERS_SOURCE} ${PLATFORM_SOURCES} ${WEB_BACKEND_SOURCES} ${FRAMEWORK_SOURCES} ${GAME_SOURCES}
                      ${APP_SOURCES} ${WEB_APP_SOURCES})
target_include_directories(varnik PRIVATE ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
target_include_directories(varnik SYSTEM PRIVATE ${CMAKE_SOURCE_DIR}/platform/backend/web/compat ${WEB_INCLUDE})
target_compile_options(varnik PRIVATE ${WEB_COMPILE_OPTIONS})
target_compile_definitions(varnik PRIVATE ${WEB_DEFINITIONS} VARNIK_DATA_DIR="/data")
set_target_properties(varnik PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})

find_package(Python3 REQUIRED COMPONENTS Interpreter)

# The two faces the UI draws with, cut down to the characters the game can show
# (scripts/web-fonts.py): of DejaVu's thousands of glyphs, the page downloads about two hundred.
set(WEB_FONTS /usr/share/fonts/truetype/dejavu)
set(WEB_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)
set(WEB_FONT_FILES ${WEB_FONT_DIR}/DejaVuSans.ttf ${WEB_FONT_DIR}/DejaVuSans-Bold.ttf)
file(GLOB_RECURSE WEB_TEXT_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/* ${CMAKE_SOURCE_DIR}/game/*.cpp
     ${CMAKE_SOURCE_DIR}/game/*.h ${CMAKE_SOURCE_DIR}/framework/*.cpp ${CMAKE_SOURCE_DIR}/framework/*.h
     ${CMAKE_SOURCE_DIR}/app/*.cpp ${CMAKE_SOURCE_DIR}/app/*.h ${CMAKE_SOURCE_DIR}/platform/*.cpp ${CMAKE_SOURCE_DIR}/platform/*.h)
add_custom_command(OUTPUT ${WEB_FONT_FILES}
                   COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/scripts/web-fonts.py ${CMAKE_SOURCE_DIR} ${WEB_FONTS} ${WEB_FONT_DIR}
                   DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web-fonts.py ${WEB_FONTS}/DejaVuSans.ttf ${WEB_FONTS}/DejaVuSans-Bold.ttf
                           ${WEB_TEXT_SOURCES}
                   VERBATIM)
add_custom_target(web_fonts DEPENDS ${WEB_FONT_FILES})
add_dependencies(varnik web_fonts)

# The data folder, its JSON without layout whitespace (scripts/web-data.py), and the fonts are
# packed beside the wasm and downloaded while it compiles.
set(WEB_DATA_DIR ${CMAKE_BINARY_DIR}/packed-data)
file(GLOB_RECURSE WEB_DATA_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/web-data.stamp
                   COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/scripts/web-data.py ${CMAKE_SOURCE_DIR}/data ${WEB_DATA_DIR}
                   COMMAND ${CMAKE_COMMAND} -E touch ${CMAKE_BINARY_DIR}/web-data.stamp
                   DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web-data.py ${WEB_DATA_FILES}
                   VERBATIM)
add_custom_target(web_data DEPENDS ${CMAKE_BINARY_DIR}/web-data.stamp)
add_dependencies(varnik web_data)
# File by file, in natural order (level2 before level10): alike files side by side pack 2 KB
# smaller than in the folder's own order.
file(GLOB_RECURSE WEB_DATA_NAMES CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}/data ${CMAKE_SOURCE_DIR}/data/*)
list(SORT WEB_DATA_NAMES COMPARE NATURAL)
set(WEB_DATA_PRELOADS)
foreach(name ${WEB_DATA_NAMES})
  list(APPEND WEB_DATA_PRELOADS "SHELL:--preload-file ${WEB_DATA_DIR}/${name}@/data/${name}")
endforeach()
target_link_options(varnik PRIVATE
  ${VARNIK_WEB_LINK_OPTIMIZE} -flto -fwasm-exceptions -sMALLOC=emmalloc --profiling-funcs
  -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=0 -lopenal
  -sEXPORTED_RUNTIME_METHODS=[callMain]
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0 -sGL_EXTENSIONS_IN_PREFIXED_FORMAT=0 -sGL_TRACK_ERRORS=0
  -sGL_POOL_TEMP_BUFFERS=0 -sSUPPORT_LONGJMP=0 -sHTML5_SUPPORT_DEFERRING_USER_SENSITIVE_REQUESTS=0
  ${WEB_DATA_PRELOADS}
  "SHELL:--preload-file ${WEB_FONT_DIR}/DejaVuSans.ttf@/fonts/DejaVuSans.ttf"
  "SHELL:--preload-file ${WEB_FONT_DIR}/DejaVuSans-Bold.ttf@/fonts/DejaVuSans-Bold.ttf")
set_property(TARGET varnik APPEND PROPERTY LINK_DEPENDS ${CMAKE_BINARY_DIR}/web-data.stamp ${WEB_FONT_FILES})

# The JavaScript goes through the Closure Compiler (scripts/build-web.sh installs the version
# this emscripten expects): a third of the size. It renames everything it is not told of, so
# platform/backend/web/externs.js lists the names the page, the tests and newer browser
# interfaces share with the EM_JS code.
set(WEB_CLOSURE ${CMAKE_SOURCE_DIR}/scripts/web-tools/node_modules/.bin/google-closure-compiler)
set(WEB_EXTERNS ${CMAKE_SOURCE_DIR}/platform/backend/web/externs.js)
if(EXISTS ${WEB_CLOSURE})
  target_link_options(varnik PRIVATE --closure=1 "SHELL:--closure-args=--externs=${WEB_EXTERNS}")
  set_property(TARGET varnik PROPERTY RULE_LAUNCH_LINK "${CMAKE_COMMAND} -E env EM_CLOSURE_COMPILER=${WEB_CLOSURE}")
  set_property(TARGET varnik APPEND PROPERTY LINK_DEPENDS ${WEB_EXTERNS})
else()
  message(WARNING "the browser build's JavaScript is not minified: no ${WEB_CLOSURE} (scripts/build-web.sh installs it)")
endif()
# The link keeps the functions' names (--profiling-funcs above), and with them the order the
# compiler wrote the functions in, where alike ones sit together and pack better (a nameless link
# sorts them by use: 20 KB more gzipped). The names go here, then one more size pass over the
# finished program. Only the features the program already uses are allowed, so the pass cannot
# bring in instructions an older browser lacks.
find_program(VARNIK_WASM_OPT wasm-opt REQUIRED)
add_custom_command(TARGET varnik POST_BUILD
                   COMMAND ${VARNIK_WASM_OPT} --mvp-features --enable-mutable-globals --enable-exception-handling
                           --strip-debug ${VARNIK_WEB_LINK_OPTIMIZE} ${CMAKE_BINARY_DIR}/varnik.wasm
                           -o ${CMAKE_BINARY_DIR}/varnik.wasm
                   VERBATIM)

# The page, its manifest and icons go next to the program.
file(GLOB WEB_PAGE_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*)
list(FILTER WEB_PAGE_FILES EXCLUDE REGEX "/sw\\.js$")
foreach(f ${WEB_PAGE_FILES})
  get_filename_component(name ${f} NAME)
  configure_file(${f} ${CMAKE_BINARY_DIR}/${name} COPYONLY)
endforeach()

# The home-screen icons are painted by a script, like every other picture of the game.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icon-192.png ${CMAKE_BINARY_DIR}/icon-512.png
                   COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/scripts/web-icons.py ${CMAKE_BINARY_DIR}
                   DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web-icons.py VERBATIM)
add_custom_target(web_icons ALL DEPENDS ${CMAKE_BINARY_DIR}/icon-192.png ${CMAKE_BINARY_DIR}/icon-512.png)

# Last, the service worker that keeps this build for offline play: it names every file above by
# its hash, so it is written once they are all there.
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sw.js
                   COMMAND Python3::Interpreter ${CMAKE_SOURCE_DIR}/scripts/web-precache.py ${CMAKE_BINARY_DIR}
                   DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web-precache.py ${CMAKE_SOURCE_DIR}/web/sw.js varnik
                           ${CMAKE_BINARY_DIR}/varnik.js ${CMAKE_BINARY_DIR}/icon-192.png ${CMAKE_BINARY_DIR}/icon-512.png
                           ${WEB_PAGE_FILES}
                   VERBATIM)
add_custom_target(web_offline ALL DEPENDS ${CMAKE_BINARY_DIR}/sw.js)
