#pragma once
// The libraries the game opens only when a feature first needs them: the sound mixer, the
// picture decoder, the font renderer and the HTTP client. A headless run, a test or a benchmark
// that never plays a sound, decodes a picture, draws text or goes to the network never loads
// them (nor the dozens of libraries each pulls in).
//
// On the desktop their functions are defined by our own stubs (mixer_image_font_stubs.cpp,
// curl_stubs.cpp), which open the library on the first call and forward to it; a library that
// cannot be opened is reported once on stderr and every call then fails the way the library
// itself reports a failure (a null handle, an error code), so each feature takes its existing
// failure path: no sound, no pictures, text measured by estimate, no network. The browser build
// links the libraries statically and compiles no stubs: its calls go straight to them.
#include <string>

namespace platform::runtime {

enum class Library { Mixer, Image, Font, Http };

// The names tried, in order, separated by spaces: Debian's runtime sonames, as the build found
// them, unless a test gave others.
const char* sonames(Library lib);

// The library's handle, opened on the first call (null when it cannot be opened).
void* open(Library lib);

// A function of the library (null when the library or the function is missing).
void* symbol(Library lib, const char* name);

// Whether this process has opened the library.
bool loaded(Library lib);

// Bumped whenever the library's handle changes (see useSonames), so that stubs re-resolve.
unsigned generation(Library lib);

// Tests: from the next use on, the library is opened under these names instead (an empty
// string puts the build's names back). A handle already open stays in memory for whatever
// still holds pointers into it.
void useSonames(Library lib, std::string names);

}  // namespace platform::runtime
