# The art generator's version: a hash of the sources that make the art (game/scene/art and the
# engine's texture and clip types), written into a header the art includes. The on-disk art
# cache keys every file with it, so any change to a generator makes the old files stale.
#
# Included by the build (gs_art_version(target)) and run as a script (-P) to write the header.

if(CMAKE_SCRIPT_MODE_FILE)
  set(joined "")
  foreach(file IN LISTS GS_ART_FILES)
    file(SHA256 "${file}" one)
    string(APPEND joined "${one}")
  endforeach()
  string(SHA256 hash "${joined}")
  string(SUBSTRING "${hash}" 0 16 hash)
  set(text "// Written by cmake/ArtVersion.cmake: a hash of the art's sources.\n#pragma once\n#define GS_ART_SOURCES_HASH 0x${hash}ull\n")
  set(old "")
  if(EXISTS "${GS_ART_HEADER}")
    file(READ "${GS_ART_HEADER}" old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${GS_ART_HEADER}" "${text}")
  endif()
  return()
endif()

function(gs_art_version target)
  file(GLOB_RECURSE art_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/game/scene/art/*.cpp
       ${CMAKE_SOURCE_DIR}/game/scene/art/*.h)
  list(APPEND art_files ${CMAKE_SOURCE_DIR}/engine/render/Texture.h
       ${CMAKE_SOURCE_DIR}/engine/audio/AudioClip.h)
  list(SORT art_files)
  set(header ${CMAKE_BINARY_DIR}/generated/ArtSourcesHash.h)
  add_custom_command(
    OUTPUT ${header}
    COMMAND ${CMAKE_COMMAND} "-DGS_ART_FILES=${art_files}" -DGS_ART_HEADER=${header} -P
            ${CMAKE_SOURCE_DIR}/cmake/ArtVersion.cmake
    DEPENDS ${art_files} ${CMAKE_SOURCE_DIR}/cmake/ArtVersion.cmake
    COMMENT "Hashing the art's sources"
    VERBATIM)
  target_sources(${target} PRIVATE ${header})
  target_include_directories(${target} PRIVATE ${CMAKE_BINARY_DIR}/generated)
endfunction()
