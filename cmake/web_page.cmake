# The game as a page: blockhouse.js, .wasm and .data (the font) beside the page's own files in
# <build>/site. scripts/web-build adds the icons and the build's version, and copies the folder
# to build/web/site.
add_executable(blockhouse src/app/web_main.cpp)
target_link_libraries(blockhouse PRIVATE bh_app)
set(site "${CMAKE_BINARY_DIR}/site")
set_target_properties(blockhouse PROPERTIES SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${site}")
file(WRITE "${CMAKE_BINARY_DIR}/library-functions.json" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")
set(font "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
target_link_options(blockhouse PRIVATE
  -sENVIRONMENT=web
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sFORCE_FILESYSTEM=1
  -lidbfs.js
  "-sEXPORTED_FUNCTIONS=_main,_malloc,_free"
  "-sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString,FS,HEAPU8"
  # SDL's own script in the page calls these (listed in a file: a $ does not survive the build
  # tool's quoting).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_BINARY_DIR}/library-functions.json"
  -sUSE_SDL=0
  "--preload-file=${font}@${font}")
file(GLOB page_files CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/src/platform/web/site/*")
add_custom_command(TARGET blockhouse POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${page_files} "${site}/"
  COMMENT "the page's files")
