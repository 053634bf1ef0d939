# The browser build's libraries: built from Debian's source packages by scripts/web-deps into a
# prefix of the user's cache (BLOCKHOUSE_WEB_PREFIX), and made into the same targets the desktop
# build finds on the system, so that the rest of this project reads the same for both.
set(BLOCKHOUSE_WEB_PREFIX "$ENV{BLOCKHOUSE_WEB_PREFIX}" CACHE PATH "where scripts/web-deps put the libraries")
if(NOT EXISTS "${BLOCKHOUSE_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "No browser libraries in '${BLOCKHOUSE_WEB_PREFIX}': run scripts/web-build")
endif()
set(web "${BLOCKHOUSE_WEB_PREFIX}")

# Header-only libraries come from the desktop's -dev packages, through a folder that holds only
# them (the system's include folder as a whole would bring the wrong C library's headers).
set(web_headers "${CMAKE_BINARY_DIR}/system-headers")
file(MAKE_DIRECTORY "${web_headers}")
foreach(dir nlohmann CLI)
  if(NOT EXISTS "${web_headers}/${dir}")
    file(CREATE_LINK "/usr/include/${dir}" "${web_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()

function(web_library target)
  add_library(${target} INTERFACE IMPORTED)
  set(libs)
  foreach(name ${ARGN})
    list(APPEND libs "${web}/lib/lib${name}.a")
  endforeach()
  set_target_properties(${target} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${web}/include;${web}/include/SDL2"
    INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

web_library(SDL2::SDL2 SDL2)
web_library(PkgConfig::SDLEXT SDL2_ttf SDL2_image SDL2_mixer freetype)
web_library(box2d::box2d box2d)
web_library(fmt::fmt fmt)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${web_headers}")
add_library(Threads::Threads INTERFACE IMPORTED)

# One set of flags for every file: WebAssembly's own exceptions (the game catches a few), and the
# warnings the browser's compiler gives where the desktop's does not (a routine that starts a
# fresh copy of itself is no endless recursion; its coroutines come from
# <experimental/coroutine>). Exceptions done in JavaScript instead send every call that may
# throw through a JavaScript wrapper: the build is larger, the idle frame took 0.75 ms instead
# of 0.52, and a save of a 2,000-cell world 7 ms instead of about 3.
add_compile_options(-fwasm-exceptions -Wno-infinite-recursion -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
# What a phone downloads matters more than the last few percent of speed: the frame has room.
set(CMAKE_CXX_FLAGS_RELEASE "-Os -DNDEBUG" CACHE STRING "" FORCE)
add_link_options($<$<CONFIG:Release>:-Os>)
