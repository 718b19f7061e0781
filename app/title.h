// The title screen shown once at start-up.
#pragma once

#include "input/keys.h"

namespace title {

constexpr const char* ProductName = "KADRO";
constexpr const char* Version = "v 3.14";

// Whether a code from the key stream ends the title screen: any key or button press,
// but not a release or a drag. NoKey counts, since during playback the macro's first
// entry ends the screen whatever it is.
bool ends_title(KeyCode code);

void draw();  // the full-screen picture, with its own palette

// Draw, wait for the first code that ends the screen, clear it and set the palette of
// the colour scheme again. Returns that code.
KeyCode show();

}  // namespace title
