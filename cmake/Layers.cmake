# Layers the build enforces.
#
# The engine's core and the game must not touch SDL, OpenGL or libcurl: they reach the platform
# through the engine's services, whose real implementations are the backends. Leaving the
# libraries' include directories off their targets is not enough, since Debian installs
# <SDL2/SDL.h>, <GLES3/gl3.h> and <curl/curl.h> on the compiler's default path. So both targets
# get a folder of poisoned headers first on their include path (-I, searched before the system
# folders): one file for every header of those libraries, and for every backend header, each
# an #error naming the rule. gs_add_layer_tests() registers the tests that show it holding.

set(GS_POISON_DIR ${CMAKE_BINARY_DIR}/poisoned-headers)

set(GS_POISON_TEXT "game and engine core code must not include SDL, GL or curl; use the engine's services")
set(GS_POISON_BACKEND_TEXT "game and engine core code must not include a backend; use the engine's services")

# Headers of the platform libraries, as they are spelled in an #include.
set(GS_FORBIDDEN_HEADERS
  SDL2/SDL.h SDL.h SDL2/SDL_mixer.h SDL_mixer.h SDL2/SDL_ttf.h SDL_ttf.h SDL2/SDL_events.h
  GLES3/gl3.h GLES2/gl2.h GLES/gl.h EGL/egl.h GL/gl.h KHR/khrplatform.h
  curl/curl.h curl/easy.h)
foreach(dir ${SDL2_INCLUDE_DIRS} ${SDL2_MIXER_INCLUDE_DIRS} ${SDL2_TTF_INCLUDE_DIRS})
  get_filename_component(leaf ${dir} NAME)
  if(leaf STREQUAL "SDL2")
    file(GLOB names RELATIVE ${dir} ${dir}/*.h)
    foreach(n ${names})
      list(APPEND GS_FORBIDDEN_HEADERS SDL2/${n})
      if(n MATCHES "^SDL")
        list(APPEND GS_FORBIDDEN_HEADERS ${n})  # as <SDL.h> with SDL's own flags
      endif()
    endforeach()
  endif()
endforeach()
find_path(GS_GL_ROOT GLES3/gl3.h)
find_path(GS_CURL_ROOT curl/curl.h)
foreach(pair "${GS_GL_ROOT};EGL;GL;GLES;GLES2;GLES3;KHR" "${GS_CURL_ROOT};curl")
  list(POP_FRONT pair root)
  if(root)
    foreach(sub ${pair})
      file(GLOB names RELATIVE ${root} ${root}/${sub}/*.h)
      list(APPEND GS_FORBIDDEN_HEADERS ${names})
    endforeach()
  endif()
endforeach()
list(REMOVE_DUPLICATES GS_FORBIDDEN_HEADERS)

foreach(h ${GS_FORBIDDEN_HEADERS})
  file(CONFIGURE OUTPUT ${GS_POISON_DIR}/${h}
    CONTENT "#error \"<${h}>: ${GS_POISON_TEXT}\"\n")
endforeach()

# Backend headers hold no platform types, so they would compile anywhere; poisoned too.
file(GLOB_RECURSE GS_BACKEND_HEADERS CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/engine/backend/*.h ${CMAKE_SOURCE_DIR}/engine/render/gl/*.h)
foreach(h ${GS_BACKEND_HEADERS})
  file(CONFIGURE OUTPUT ${GS_POISON_DIR}/${h}
    CONTENT "#error \"${h}: ${GS_POISON_BACKEND_TEXT}\"\n")
endforeach()

# The rule for one target: the poisoned folder before every other include folder.
function(gs_forbid_platform_headers target)
  target_include_directories(${target} BEFORE PRIVATE ${GS_POISON_DIR})
endfunction()

# The GL renderer may use GLES, but draws labels from the atlas pages a FontSource filled: it
# gets a folder of its own poisoning SDL_ttf's headers and every backend's (<SDL_ttf.h> is found
# through SDL's include folder, <SDL2/SDL_ttf.h> on the default path).
set(GS_GL_POISON_DIR ${CMAKE_BINARY_DIR}/poisoned-headers-gl)
set(GS_GL_POISON_TEXT
  "the GL renderer must not include SDL_ttf or a backend; its fonts come through eng::FontSource")
file(GLOB_RECURSE GS_NON_GL_BACKEND_HEADERS CONFIGURE_DEPENDS RELATIVE ${CMAKE_SOURCE_DIR}
  ${CMAKE_SOURCE_DIR}/engine/backend/*.h)
foreach(h SDL_ttf.h SDL2/SDL_ttf.h ${GS_NON_GL_BACKEND_HEADERS})
  file(CONFIGURE OUTPUT ${GS_GL_POISON_DIR}/${h} CONTENT "#error \"${h}: ${GS_GL_POISON_TEXT}\"\n")
endforeach()

function(gs_forbid_font_headers target)
  target_include_directories(${target} BEFORE PRIVATE ${GS_GL_POISON_DIR})
endfunction()

# Tests that the rule holds: probe files built with the settings of the game, the core and the
# GL renderer (their usage requirements and the same poisoned folder) must fail with the
# poison's message for a table of headers, and must build when they include only what is
# allowed. The probes are targets outside the default build; each test builds one.
function(gs_add_layer_tests)
  set(probe ${CMAKE_SOURCE_DIR}/cmake/layers/Probe.cpp)
  set(cases
    game|SDL2/SDL.h game|SDL.h game|SDL2/SDL_mixer.h game|SDL_mixer.h game|SDL2/SDL_keyboard.h
    game|SDL2/SDL_ttf.h game|SDL_ttf.h
    game|GLES3/gl3.h game|GLES2/gl2.h game|EGL/egl.h game|GL/gl.h game|curl/curl.h
    game|engine/render/gl/GlRenderer.h game|engine/backend/curl/CurlHttpClient.h
    game|engine/backend/sdl_ttf/SdlTtfFont.h
    engine|SDL2/SDL.h engine|SDL_ttf.h engine|GLES3/gl3.h engine|curl/curl.h
    engine|engine/backend/sdl/SdlPaths.h engine|engine/backend/sdl_ttf/SdlTtfFont.h
    render_gl|SDL_ttf.h render_gl|SDL2/SDL_ttf.h render_gl|engine/backend/sdl_ttf/SdlTtfFont.h
    render_gl|engine/backend/sdl/SdlInput.h
    game| engine| render_gl|)
  set(i 0)
  foreach(c ${cases})
    string(REPLACE "|" ";" c "${c}")
    list(GET c 0 layer)
    list(LENGTH c n)
    set(header "")
    if(n GREATER 1)
      list(GET c 1 header)
    endif()
    math(EXPR i "${i} + 1")
    set(target gs_layer_probe_${i})
    add_library(${target} OBJECT EXCLUDE_FROM_ALL ${probe})
    target_link_libraries(${target} PRIVATE gs_${layer})
    if(layer STREQUAL "render_gl")
      gs_forbid_font_headers(${target})
      set(refusal "the GL renderer must not include")
    else()
      gs_forbid_platform_headers(${target})
      set(refusal "game and engine core code must not include")
    endif()
    if(header STREQUAL "")
      set(name layers.${layer}-builds-with-allowed-headers)
    else()
      target_compile_definitions(${target} PRIVATE "GS_PROBE_HEADER=<${header}>")
      set(name layers.${layer}-cannot-include-${header})
    endif()
    add_test(NAME ${name}
      COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${target})
    # Builds in the build folder take turns.
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK gs_build_folder LABELS layers)
    if(NOT header STREQUAL "")
      string(REPLACE "." "\\." pattern "${header}")
      set_tests_properties(${name} PROPERTIES
        PASS_REGULAR_EXPRESSION "${pattern}>?: ${refusal}")
    endif()
  endforeach()

  # The headless runner links no window, GL, mixer or font code.
  add_test(NAME layers.headless-runner-links-no-window-code
    COMMAND ${CMAKE_COMMAND} -DEXE=$<TARGET_FILE:grinder-safety-headless>
      -DWINDOW_EXE=$<TARGET_FILE:grinder-safety>
      -P ${CMAKE_SOURCE_DIR}/cmake/layers/CheckHeadlessLinks.cmake)
  set_tests_properties(layers.headless-runner-links-no-window-code PROPERTIES LABELS layers)
endfunction()
