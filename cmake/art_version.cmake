# Writes the key of the art's stored atlas: a hash of every source the atlas is drawn by and of
# the compiler that built them. Run at build time, so that any change to them changes the key.
# In: OUT (the header), INPUTS (the files, separated by |), COMPILER (its id and version).
string(REPLACE "|" ";" inputs "${INPUTS}")
list(SORT inputs)
set(all "${COMPILER}")
foreach(f IN LISTS inputs)
  file(SHA256 "${f}" h)
  get_filename_component(name "${f}" NAME)
  string(APPEND all "|${name}:${h}")
endforeach()
string(SHA256 key "${all}")
set(text "#pragma once\n// Made by cmake/art_version.cmake: the key of the stored atlas.\nnamespace art {\ninline constexpr const char* kArtVersion = \"${key}\";\n}  // namespace art\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
