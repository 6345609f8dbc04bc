# Run by the layer tests: the headless runner (EXE) must need no window, GL, mixer or font
# library and import no such function, while the window build (WINDOW_EXE) does, which shows
# the check can see them.
#   cmake -DEXE=... -DWINDOW_EXE=... -P CheckHeadlessLinks.cmake

set(forbidden_libs "libGLESv2|libGL\\.|libEGL|libSDL2_mixer|libSDL2_ttf")
# SDL's video, window, GL context, event pump and audio calls; GL, mixer and font calls.
set(forbidden_syms
  "^(SDL_(Init|InitSubSystem|CreateWindow|GL_[A-Za-z]+|PollEvent|OpenAudio[A-Za-z]*)|gl[A-Z][A-Za-z0-9]*|Mix_[A-Za-z_]+|TTF_[A-Za-z_]+)$")

function(imports exe out_libs out_syms)
  execute_process(COMMAND readelf -d ${exe} OUTPUT_VARIABLE dyn RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "readelf failed on ${exe}")
  endif()
  string(REGEX MATCHALL "Shared library: \\[[^]]+\\]" libs "${dyn}")
  execute_process(COMMAND nm -D --undefined-only ${exe} OUTPUT_VARIABLE und RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${exe}")
  endif()
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*(@[A-Za-z0-9_.]+)?\n" syms "${und}")
  set(bad_libs "")
  foreach(l ${libs})
    if(l MATCHES "${forbidden_libs}")
      list(APPEND bad_libs "${l}")
    endif()
  endforeach()
  set(bad_syms "")
  foreach(s ${syms})
    string(STRIP "${s}" s)
    string(REGEX REPLACE "@.*" "" s "${s}")
    if(s MATCHES "${forbidden_syms}")
      list(APPEND bad_syms "${s}")
    endif()
  endforeach()
  set(${out_libs} "${bad_libs}" PARENT_SCOPE)
  set(${out_syms} "${bad_syms}" PARENT_SCOPE)
endfunction()

imports(${WINDOW_EXE} window_libs window_syms)
if(NOT window_libs OR NOT window_syms)
  message(FATAL_ERROR "the check sees no window code in ${WINDOW_EXE} either; it is broken")
endif()
imports(${EXE} libs syms)
if(libs OR syms)
  message(FATAL_ERROR "${EXE} links window code:\n  libraries: ${libs}\n  functions: ${syms}")
endif()
message(STATUS "${EXE}: no window, GL, mixer or font code")
