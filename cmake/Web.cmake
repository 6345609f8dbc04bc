# The browser build (emscripten; configured by `make web` through CMakePresets.json's "web").
#
# The same core and game as the desktop, compiled to WebAssembly. The desktop-only pieces
# (libcurl, the window front end, the benchmarks and tools) are left out. The libraries from
# Debian's sources (scripts/web-deps.sh) are at GS_WEB_DEPS; nlohmann-json is found there too,
# never under /usr/include, whose C headers are the host's.
#
# The unit tests are node programs (NODERAWFS: the machine's files, as a desktop test sees
# them); ctest runs each through node.

if(NOT GS_WEB_DEPS)
  message(FATAL_ERROR "GS_WEB_DEPS: the prefix of scripts/web-deps.sh is needed")
endif()

# libc++ 13 has no <coroutine>: the stand-in comes before every other system header.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web-compat)

# nlohmann-json: header-only, a copy of Debian's headers in the prefix.
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES ${GS_WEB_DEPS}/include)

# The libraries built from source, as the targets the desktop gets from pkg-config.
function(gs_web_library name)
  add_library(${name} INTERFACE IMPORTED)
  set(files "")
  foreach(lib ${ARGN})
    list(APPEND files ${GS_WEB_DEPS}/lib/${lib})
  endforeach()
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${GS_WEB_DEPS}/include/SDL2;${GS_WEB_DEPS}/include"
    INTERFACE_LINK_LIBRARIES "${files}")
endfunction()
gs_web_library(PkgConfig::SDL2 libSDL2.a)
gs_web_library(PkgConfig::SDL2_MIXER libSDL2_mixer.a)
gs_web_library(PkgConfig::SDL2_TTF libSDL2_ttf.a libfreetype.a libz.a)
gs_web_library(ZLIB::ZLIB libz.a)
# WebGL2 stands for GLES 3.
add_library(PkgConfig::GLES INTERFACE IMPORTED)
set_target_properties(PkgConfig::GLES PROPERTIES INTERFACE_LINK_OPTIONS
  "-sMAX_WEBGL_VERSION=2;-sMIN_WEBGL_VERSION=2;-sFULL_ES3")

file(GLOB_RECURSE GS_ENGINE_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/*.cpp)
list(FILTER GS_ENGINE_SOURCES EXCLUDE REGEX "/engine/(backend|render/gl)/")
add_library(gs_engine STATIC ${GS_ENGINE_SOURCES})
target_include_directories(gs_engine PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(gs_engine PUBLIC nlohmann_json::nlohmann_json)

add_library(gs_testworld STATIC ${CMAKE_SOURCE_DIR}/tests/support/TestWorld.cpp)
target_include_directories(gs_testworld PUBLIC ${CMAKE_SOURCE_DIR}/tests/support)
target_link_libraries(gs_testworld PUBLIC gs_engine)

file(GLOB_RECURSE GS_GAME_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/*.cpp)
add_library(gs_game STATIC ${GS_GAME_SOURCES})
target_link_libraries(gs_game PUBLIC gs_engine)
include(${CMAKE_SOURCE_DIR}/cmake/ArtVersion.cmake)
gs_art_version(gs_game)

# The browser's backends: fetch() for HTTP (and, with the page, the data folder's storage).
file(GLOB_RECURSE GS_WEB_BACKEND_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/backend/web/*.cpp)
add_library(gs_backend_web STATIC ${GS_WEB_BACKEND_SOURCES})
target_link_libraries(gs_backend_web PUBLIC gs_engine)
# EM_JS bodies are JavaScript; clang sees '$' in them.
target_compile_options(gs_backend_web PRIVATE -Wno-dollar-in-identifier-extension)
file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/backend/sdl/*.cpp)
add_library(gs_backend_sdl STATIC ${sources})
target_link_libraries(gs_backend_sdl PUBLIC gs_engine PRIVATE PkgConfig::SDL2)

file(GLOB GS_APP_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/app/*.cpp)
list(FILTER GS_APP_SOURCES EXCLUDE REGEX ".*/app/main(_headless)?\\.cpp$")
add_library(gs_app STATIC ${GS_APP_SOURCES} ${CMAKE_SOURCE_DIR}/app/platform/Web.cpp)
target_link_libraries(gs_app PUBLIC gs_game gs_engine PRIVATE gs_backend_sdl gs_backend_web
  ZLIB::ZLIB PkgConfig::SDL2)

# The answers of fetch() come back through exported C functions that JavaScript calls.
set(GS_WEB_EXPORTS "-sEXPORTED_FUNCTIONS=_main,_malloc,_free,_gs_fetch_done")

# Node programs: the machine's files, the whole runtime torn down at exit so the exit code
# is the program's.
set(GS_WEB_NODE_LINK -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sALLOW_MEMORY_GROWTH=1
  -sTOTAL_STACK=1048576)

# The page: the window's renderer, fonts and sound over SDL on WebGL2, one frame per animation
# frame (app/web), into www/ with the assets and fonts preloaded.
file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/backend/sdl_mixer/*.cpp)
add_library(gs_backend_sdl_mixer STATIC ${sources})
target_link_libraries(gs_backend_sdl_mixer PUBLIC gs_engine PRIVATE PkgConfig::SDL2_MIXER
  PkgConfig::SDL2)
file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/backend/sdl_ttf/*.cpp)
add_library(gs_backend_sdl_ttf STATIC ${sources})
target_link_libraries(gs_backend_sdl_ttf PUBLIC gs_engine PRIVATE PkgConfig::SDL2_TTF
  PkgConfig::SDL2)
file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/engine/render/gl/*.cpp)
add_library(gs_render_gl STATIC ${sources})
target_link_libraries(gs_render_gl PUBLIC gs_engine PRIVATE PkgConfig::GLES)

set(GS_WEB_FONTS /usr/share/fonts/truetype/dejavu CACHE PATH "The DejaVu faces the page's fonts are cut from")
set(GS_WWW ${CMAKE_BINARY_DIR}/www)
# The page's fonts hold only what the game draws (scripts/web-fonts.py): a twentieth of the
# faces' size. Cut again whenever a text, the symbol list or the tool changes.
find_program(GS_PYFTSUBSET pyftsubset REQUIRED)
find_program(GS_PYTHON3 python3 REQUIRED)
set(GS_WEB_FONT_FACES DejaVuSans DejaVuSans-Bold DejaVuSans-Oblique DejaVuSans-BoldOblique)
set(GS_WEB_FONT_DIR ${CMAKE_BINARY_DIR}/fonts)
set(GS_WEB_FONT_FILES "")
set(GS_WEB_FONT_SOURCES "")
set(GS_WEB_FONT_PRELOADS "")
foreach(face ${GS_WEB_FONT_FACES})
  list(APPEND GS_WEB_FONT_FILES ${GS_WEB_FONT_DIR}/${face}.ttf)
  list(APPEND GS_WEB_FONT_SOURCES ${GS_WEB_FONTS}/${face}.ttf)
  list(APPEND GS_WEB_FONT_PRELOADS "SHELL:--preload-file ${GS_WEB_FONT_DIR}/${face}.ttf@/fonts/${face}.ttf")
endforeach()
add_custom_command(OUTPUT ${GS_WEB_FONT_FILES} ${GS_WEB_FONT_DIR}/characters.txt
  COMMAND ${GS_PYTHON3} ${CMAKE_SOURCE_DIR}/scripts/web-fonts.py ${CMAKE_SOURCE_DIR}
    ${GS_WEB_FONTS} ${GS_WEB_FONT_DIR} ${GS_PYFTSUBSET}
  DEPENDS ${CMAKE_SOURCE_DIR}/scripts/web-fonts.py ${CMAKE_SOURCE_DIR}/scripts/web-font-chars.txt
    ${CMAKE_SOURCE_DIR}/assets/AllLanguageText.json ${CMAKE_SOURCE_DIR}/assets/Catalogue.json
    ${GS_WEB_FONT_SOURCES}
  COMMENT "Cutting the fonts down to what the game draws")
add_custom_target(gs_web_fonts DEPENDS ${GS_WEB_FONT_FILES})
add_executable(grinder-safety ${CMAKE_SOURCE_DIR}/app/web/WebMain.cpp
  ${CMAKE_SOURCE_DIR}/app/web/TrainingBridge.cpp ${CMAKE_SOURCE_DIR}/app/web/Cmi5Web.cpp
  ${CMAKE_SOURCE_DIR}/app/web/PageBridge.cpp ${CMAKE_SOURCE_DIR}/app/window/GlScreenshot.cpp)
target_link_libraries(grinder-safety PRIVATE gs_app gs_render_gl gs_backend_sdl
  gs_backend_sdl_mixer gs_backend_sdl_ttf PkgConfig::SDL2_MIXER PkgConfig::SDL2_TTF
  PkgConfig::SDL2 PkgConfig::GLES)
target_link_options(grinder-safety PRIVATE -sALLOW_MEMORY_GROWTH=1 -lidbfs.js
  ${GS_WEB_EXPORTS} --js-library ${CMAKE_SOURCE_DIR}/app/web/library.js
  --pre-js ${CMAKE_SOURCE_DIR}/app/web/pre.js
  # Repeated options are folded into one unless written as SHELL: groups.
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/web/scorm.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/app/web/cmi5.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets" ${GS_WEB_FONT_PRELOADS})
set_target_properties(grinder-safety PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY ${GS_WWW}
  LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/app/web/library.js;${CMAKE_SOURCE_DIR}/app/web/pre.js;${CMAKE_SOURCE_DIR}/app/web/scorm.js;${CMAKE_SOURCE_DIR}/app/web/cmi5.js;${GS_WEB_FONT_FILES}")
add_dependencies(grinder-safety gs_web_fonts)
target_compile_options(grinder-safety PRIVATE -Wno-dollar-in-identifier-extension)
add_custom_command(TARGET grinder-safety POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/app/web/index.html ${GS_WWW}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_SOURCE_DIR}/app/web/page.js ${GS_WWW}/page.js)

# The headless runner under node, for the traces' parity with the desktop's.
add_executable(grinder-safety-headless ${CMAKE_SOURCE_DIR}/app/main_headless.cpp)
target_link_libraries(grinder-safety-headless PRIVATE gs_app)
target_link_options(grinder-safety-headless PRIVATE ${GS_WEB_NODE_LINK} ${GS_WEB_EXPORTS})
set_target_properties(grinder-safety-headless PROPERTIES SUFFIX ".js")
add_custom_target(gs_assets ALL
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${CMAKE_SOURCE_DIR}/assets ${CMAKE_BINARY_DIR}/assets
  COMMENT "Copying assets")
add_dependencies(grinder-safety-headless gs_assets)

if(GS_BUILD_TESTS)
  enable_testing()
  # Trace parity: the runner above against the desktop's on every play-through and e2e script.
  set(GS_NATIVE_RUNNER ${CMAKE_SOURCE_DIR}/build/grinder-safety-headless CACHE FILEPATH
    "The desktop build's headless runner, for the traces' parity")
  add_test(NAME web_trace_parity
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-trace-parity.sh ${GS_NATIVE_RUNNER}
      $<TARGET_FILE:grinder-safety-headless> ${CMAKE_SOURCE_DIR})
  set_tests_properties(web_trace_parity PROPERTIES LABELS web-node)
  # The page in headless Chromium: a click, a touch on a phone's page, the data across a reload.
  add_test(NAME web_browser
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-browser-test.sh ${GS_WWW} ${CMAKE_SOURCE_DIR}
      ${CMAKE_BINARY_DIR}/browser-shots)
  set_tests_properties(web_browser PROPERTIES LABELS web-browser TIMEOUT 300)
  # The SCORM package: its manifest and zip, then the page under a stand-in learning system.
  add_test(NAME web_scorm_package
    COMMAND python3 ${CMAKE_SOURCE_DIR}/tests/scripts/scorm_package_test.py)
  set_tests_properties(web_scorm_package PROPERTIES LABELS web-node ENVIRONMENT "GS_WWW=${GS_WWW}")
  add_test(NAME web_scorm_page COMMAND node --test ${CMAKE_SOURCE_DIR}/tests/app/web/scorm.test.js)
  set_tests_properties(web_scorm_page PROPERTIES LABELS web-node)
  add_test(NAME web_scorm
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-scorm-test.sh ${GS_WWW} ${CMAKE_SOURCE_DIR})
  set_tests_properties(web_scorm PROPERTIES LABELS web-browser TIMEOUT 300)
  # The cmi5 package as a learning system launches it, in front of the real record store.
  add_test(NAME web_cmi5
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-cmi5-test.sh ${GS_WWW} ${CMAKE_SOURCE_DIR}
      ${CMAKE_BINARY_DIR}/cmi5-test.zip)
  set_tests_properties(web_cmi5 PROPERTIES LABELS web-browser TIMEOUT 300)
  # What a player meets in the page: whole attempts by mouse, touch and keys, the upright
  # phone, the sound's first gesture, back, Quit, the browser's languages, the partner link.
  add_test(NAME web_player
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/web-player-test.sh ${GS_WWW} ${CMAKE_SOURCE_DIR})
  set_tests_properties(web_player PROPERTIES LABELS web-browser TIMEOUT 600)
  # The README's screenshots run in the page against the native window's under Xvfb: the
  # same trace, and pictures alike by PSNR.
  set(GS_NATIVE_GAME ${CMAKE_SOURCE_DIR}/build/grinder-safety CACHE FILEPATH
    "The desktop build's window game, for the screenshots' comparison")
  add_test(NAME web_screenshots
    COMMAND node --experimental-websocket --no-warnings
      ${CMAKE_SOURCE_DIR}/scripts/web-screenshots-test.js ${GS_WWW} ${GS_NATIVE_GAME}
      ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/screenshots-compared)
  set_tests_properties(web_screenshots PROPERTIES LABELS web-browser TIMEOUT 900)
  # The GL renderer's tests as a page on WebGL2, with the whole DejaVu faces where the
  # desktop finds them.
  set(GS_RENDER_GL_PAGE ${CMAKE_BINARY_DIR}/render-gl-page)
  add_executable(test_engine_render_gl ${CMAKE_SOURCE_DIR}/tests/engine/render_gl/GlRendererTest.cpp)
  target_link_libraries(test_engine_render_gl PRIVATE gs_testsupport gs_render_gl
    gs_backend_sdl_ttf PkgConfig::SDL2_TTF PkgConfig::SDL2 PkgConfig::GLES gtest_main)
  set(page_src ${CMAKE_SOURCE_DIR}/tests/engine/render_gl/web)
  target_link_options(test_engine_render_gl PRIVATE -sALLOW_MEMORY_GROWTH=1
    --pre-js ${page_src}/pre.js
    "SHELL:--preload-file ${GS_WEB_FONTS}/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
    "SHELL:--preload-file ${GS_WEB_FONTS}/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
    "SHELL:--preload-file ${GS_WEB_FONTS}/DejaVuSans-Oblique.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf"
    "SHELL:--preload-file ${GS_WEB_FONTS}/DejaVuSans-BoldOblique.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf")
  set_target_properties(test_engine_render_gl PROPERTIES SUFFIX ".js"
    RUNTIME_OUTPUT_DIRECTORY ${GS_RENDER_GL_PAGE} LINK_DEPENDS ${page_src}/pre.js)
  add_custom_command(TARGET test_engine_render_gl POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E copy ${page_src}/page.html ${GS_RENDER_GL_PAGE}/page.html)
  add_test(NAME web_render_gl
    COMMAND node --experimental-websocket --no-warnings
      ${CMAKE_SOURCE_DIR}/scripts/web-renderer-test.js ${GS_RENDER_GL_PAGE} ${CMAKE_SOURCE_DIR})
  set_tests_properties(web_render_gl PROPERTIES LABELS web-browser TIMEOUT 300)
  # The page's cut-down fonts hold every character the game draws; on a tree with a text and
  # a label the fonts cannot draw, the check names both.
  add_test(NAME web_font_subset
    COMMAND node ${CMAKE_SOURCE_DIR}/tests/scripts/web-font-subset-test.js ${GS_WEB_FONT_DIR}
      ${CMAKE_SOURCE_DIR})
  add_test(NAME web_font_subset_fault
    COMMAND node ${CMAKE_SOURCE_DIR}/tests/scripts/web-font-subset-test.js ${GS_WEB_FONT_DIR}
      ${CMAKE_SOURCE_DIR}/tests/scripts/fixtures/font-fault)
  # The local server sends the page compressed, with the headers the browser needs.
  add_test(NAME web_serve
    COMMAND node ${CMAKE_SOURCE_DIR}/tests/scripts/web-serve-test.js ${GS_WWW} ${CMAKE_SOURCE_DIR})
  set_tests_properties(web_font_subset web_font_subset_fault web_serve PROPERTIES LABELS web-node)
  set_tests_properties(web_font_subset_fault PROPERTIES PASS_REGULAR_EXPRESSION
    "DejaVuSans: no glyph for U\\+4E2D [^\n]*AllLanguageText.json\nDejaVuSans: no glyph for U\\+4E8C [^\n]*Label.h")
  # GoogleTest from Debian's sources (libgtest-dev's googletest package), built for the web.
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # The test folders whose programs need no backend, window, process or socket. The rest
  # come with the web backend.
  set(GS_WEB_TEST_FOLDERS engine/core engine/sched engine/anim engine/assets engine/audio
    engine/input engine/physics engine/render engine/scene engine/ui game/audio game/carousel
    game/core game/effects game/input game/localization game/model game/shell game/tween
    game/ui game/scene_art game/training engine/platform engine/sdk testworld)
  # Files that start the game against a libcurl client (the web's own client is tested in
  # Chromium).
  set(GS_WEB_TESTS_LEFT_OUT
    "/tests/(game/core/DirectorWebCheckTest|engine/platform/HttpTest)\\.cpp$")
  file(GLOB GS_WEB_TEST_SUPPORT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/support/*.cpp)
  list(FILTER GS_WEB_TEST_SUPPORT EXCLUDE REGEX "/TestWorld\\.cpp$")
  add_library(gs_testsupport STATIC ${GS_WEB_TEST_SUPPORT})
  target_include_directories(gs_testsupport PUBLIC ${CMAKE_SOURCE_DIR}/tests
    ${CMAKE_SOURCE_DIR}/tests/support)
  target_link_libraries(gs_testsupport PUBLIC gs_testworld gs_game gtest gmock)
  foreach(folder ${GS_WEB_TEST_FOLDERS})
    string(REPLACE "/" "_" group ${folder})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${folder}/*.cpp)
    list(FILTER sources EXCLUDE REGEX "${GS_WEB_TESTS_LEFT_OUT}")
    add_executable(test_${group} ${sources})
    target_link_libraries(test_${group} PRIVATE gs_testsupport gtest_main)
    target_compile_definitions(test_${group} PRIVATE
      GS_SOURCE_DIR="${CMAKE_SOURCE_DIR}" GS_BINARY_DIR="${CMAKE_BINARY_DIR}")
    target_link_options(test_${group} PRIVATE ${GS_WEB_NODE_LINK})
    set_target_properties(test_${group} PROPERTIES SUFFIX ".js")
    add_test(NAME web_${group}
      COMMAND node --no-experimental-fetch $<TARGET_FILE:test_${group}>
      WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
    set_tests_properties(web_${group} PROPERTIES LABELS web-node
      ENVIRONMENT "GS_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  endforeach()
  # The desktop backends' tests (SDL input, the mixer, the fonts) under node too, against the
  # same libraries the page links; what node cannot give them skips with its reason.
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/engine/backend/*.cpp)
  add_executable(test_engine_backend ${sources})
  target_link_libraries(test_engine_backend PRIVATE gs_testsupport gs_backend_sdl
    gs_backend_sdl_mixer gs_backend_sdl_ttf PkgConfig::SDL2_MIXER PkgConfig::SDL2_TTF
    PkgConfig::SDL2 gtest_main)
  target_link_options(test_engine_backend PRIVATE ${GS_WEB_NODE_LINK})
  set_target_properties(test_engine_backend PROPERTIES SUFFIX ".js")
  add_test(NAME web_engine_backend
    COMMAND node --no-experimental-fetch $<TARGET_FILE:test_engine_backend>
    WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  set_tests_properties(web_engine_backend PROPERTIES LABELS web-node
    ENVIRONMENT "GS_SOURCE_DIR=${CMAKE_SOURCE_DIR}")
  # What is not under node, each in ctest's list as skipped with its reason, so a gap shows.
  function(gs_web_not_under_node name reason)
    add_test(NAME web_not_under_node_${name}
      COMMAND sh -c "printf '%s\\n' \"$1\"; exit 77" sh "${reason}")
    set_tests_properties(web_not_under_node_${name} PROPERTIES LABELS web-node
      SKIP_RETURN_CODE 77)
  endfunction()
  gs_web_not_under_node(app "tests/app: they start the game, its tools and shells as processes")
  gs_web_not_under_node(e2e "tests/e2e: they run the headless runner as a process (trace parity runs it under node instead)")
  gs_web_not_under_node(tools "tests/tools: they start the soak and the tools as processes")
  gs_web_not_under_node(game_scene "tests/game/scene: they measure text with the desktop's font backend, and two run the headless runner as a process; not linked for the web yet")
  gs_web_not_under_node(http "HttpTest and DirectorWebCheckTest: the desktop's libcurl client (the web's fetch() client is tested in Chromium, web_browser)")
endif()
