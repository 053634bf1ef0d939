# Installs a build into a fresh prefix and checks what a player's system gets: exactly the
# game's files, each of them well made, and a menu entry and metainfo that the desktop's own
# validators accept. Run by ctest: cmake -DBUILD_DIR=… -DAPP_ID=… -DPREFIX=… -P check-install.cmake
cmake_minimum_required(VERSION 3.25)
foreach(var BUILD_DIR APP_ID PREFIX)
  if(NOT ${var})
    message(FATAL_ERROR "${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${PREFIX}"
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()

set(failures 0)
macro(fail)
  message(SEND_ERROR ${ARGN})
  math(EXPR failures "${failures} + 1")
endmacro()

# Exactly these files and nothing more.
set(expected
  bin/blockhouse
  share/applications/${APP_ID}.desktop
  share/blockhouse/screenshot.png
  share/man/man6/blockhouse.6.gz
  share/metainfo/${APP_ID}.metainfo.xml)
foreach(n 16 24 32 48 64 128 256 512)
  list(APPEND expected share/icons/hicolor/${n}x${n}/apps/${APP_ID}.png)
endforeach()
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${PREFIX}" "${PREFIX}/*")
list(SORT installed)
list(SORT expected)
if(NOT installed STREQUAL expected)
  set(extra ${installed})
  list(REMOVE_ITEM extra ${expected})
  set(missing ${expected})
  list(REMOVE_ITEM missing ${installed})
  fail("installed files differ: missing [${missing}], not wanted [${extra}]")
endif()

# A PNG's side, from its header.
function(png_size file out)
  file(READ "${file}" head LIMIT 24 HEX)
  if(NOT head MATCHES "^89504e470d0a1a0a........49484452")
    set(${out} "not a PNG" PARENT_SCOPE)
    return()
  endif()
  string(SUBSTRING "${head}" 32 8 w)
  string(SUBSTRING "${head}" 40 8 h)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  set(${out} "${w}x${h}" PARENT_SCOPE)
endfunction()
# A picture that is there must be of its size (a missing one is the file list's to report). A
# macro, so that a failure counts in this scope.
macro(expect_png_size file want what)
  if(EXISTS "${file}")
    png_size("${file}" size)
    if(NOT size STREQUAL "${want}")
      fail("${what} is ${size}, not ${want}")
    endif()
  endif()
endmacro()
foreach(n 16 24 32 48 64 128 256 512)
  expect_png_size("${PREFIX}/share/icons/hicolor/${n}x${n}/apps/${APP_ID}.png" "${n}x${n}"
    "icon of ${n}x${n}")
endforeach()
expect_png_size("${PREFIX}/share/blockhouse/screenshot.png" "1280x720" "screenshot")

# The menu entry: what the desktop shows and starts.
set(desktop "${PREFIX}/share/applications/${APP_ID}.desktop")
if(EXISTS "${desktop}")
  file(STRINGS "${desktop}" lines)
  foreach(want "Type=Application" "Name=Blockhouse" "Exec=blockhouse" "Icon=${APP_ID}")
    if(NOT want IN_LIST lines)
      fail("the desktop entry has no line ${want}")
    endif()
  endforeach()
  set(categories "")
  set(comments 0)
  foreach(line ${lines})
    if(line MATCHES "^Categories=(.*)$")
      set(categories "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^Comment=.")
      math(EXPR comments "${comments} + 1")
    endif()
  endforeach()
  if(NOT categories MATCHES "(^|;)Game;")
    fail("the desktop entry's categories (${categories}) do not hold Game;")
  endif()
  if(NOT comments EQUAL 1)
    fail("the desktop entry has ${comments} comment lines, not one")
  endif()
endif()

# The validators of the desktop and of the software centres.
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
find_program(APPSTREAMCLI appstreamcli)
if(NOT DESKTOP_FILE_VALIDATE OR NOT APPSTREAMCLI)
  fail("desktop-file-validate or appstreamcli is missing: run scripts/install-deps")
else()
  execute_process(COMMAND "${DESKTOP_FILE_VALIDATE}" "${desktop}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "")
    fail("desktop-file-validate: ${out}")
  endif()
  execute_process(COMMAND "${APPSTREAMCLI}" validate --no-net --explain
      "${PREFIX}/share/metainfo/${APP_ID}.metainfo.xml"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT rc EQUAL 0)
    fail("appstreamcli validate: ${out}")
  endif()
endif()

# The man page: gzip holding a section-6 page of the game.
set(man "${PREFIX}/share/man/man6/blockhouse.6.gz")
if(EXISTS "${man}")
  file(READ "${man}" magic LIMIT 2 HEX)
  if(NOT magic STREQUAL "1f8b")
    fail("the man page is not gzip")
  endif()
  find_program(GZIP gzip REQUIRED)
  execute_process(COMMAND "${GZIP}" -dc "${man}" OUTPUT_VARIABLE page RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0 OR NOT page MATCHES "\n\\.TH BLOCKHOUSE \"6\"")
    fail("the man page is not a section 6 page of the game")
  endif()
  foreach(option --headless --screenshot --icon-size)
    string(REPLACE "-" "\\-" escaped "${option}")
    string(FIND "${page}" "${escaped}" at)
    if(at EQUAL -1)
      fail("the man page does not list ${option}")
    endif()
  endforeach()
endif()

# The installed game on its own, started away from the build and the sources: it draws a
# frame of the game and writes it.
set(run "${PREFIX}-run")
file(REMOVE_RECURSE "${run}")
file(MAKE_DIRECTORY "${run}/data" "${run}/cache")
execute_process(COMMAND "${CMAKE_COMMAND}" -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
    "XDG_CACHE_HOME=${run}/cache" "${PREFIX}/bin/blockhouse" --headless --scene Staza1
    --frames 30 --size 320x180 --data-dir "${run}/data" --screenshot "${run}/shot.png"
  WORKING_DIRECTORY "${run}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT rc EQUAL 0 OR NOT EXISTS "${run}/shot.png")
  fail("the installed game did not run (${rc}): ${out}")
else()
  png_size("${run}/shot.png" size)
  if(NOT size STREQUAL "320x180")
    fail("the installed game's frame is ${size}")
  endif()
endif()

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} check(s) failed")
endif()
