// A small change of the window's surface put into an X11 window without waiting for the
// server's reply. SDL's own update waits for one every time (its shared-memory image must
// not be written while the server reads it), which wakes the program a second time for
// every blink of the caret. A plain image request carries its pixels with it, so nothing
// need be waited for.
#pragma once

#include <SDL2/SDL.h>

namespace x11_present {

bool open(SDL_Window* window);  // false where the window is not an X11 one
void close();
// Puts the rectangle of the window's surface `s` (window pixels) into the window; false
// when it could not, and the caller then updates the window as usual.
bool put(SDL_Surface* s, const SDL_Rect& r);

}  // namespace x11_present
