// The print commands: F9 prints the current picture (the top window's interior, or the
// hierarchy view with the model title when the main window is on top), Alt+F9 the whole
// screen. Both open the print dialog, where the printer output is edited in place; Print
// reads the rectangle off the screen and sends it in the stream of the printer type set up.
#pragma once

#include <cstdint>

#include "output/print_writers.h"
#include "ui/screens.h"
#include "ui/widget.h"

namespace print {

// F9: opens the dialog where printing is allowed (or a whole-screen print was asked for);
// elsewhere does nothing.
void print_command();
// Alt+F9: the whole screen, from every screen.
void print_screen_command();

// The print area of the menu screens (and of an empty ScreenState stack): the hierarchy
// view with the 25 rows of the model title above it, in the main window (the bottom one).
screens::Area menu_area();
// The empty ScreenState stack's row. Called once by the composition root.
void register_screens();

enum Result : int { Done = 1, NotOpened = 0 };

// Sends the rectangle of `p` to `output` (a file or a device name) in the stream of
// `type` (1..10). Picture-file types whose output name ends in ".png" write a PNG in
// `screen_rgb` (the sixteen colours shown, 0xRRGGBB) instead; the two-colour type as
// black ink on white. NotOpened when the output cannot be opened or written.
int print_to(int type, const char* output, const Picture& p, Rect r, const Mode& m,
             const std::uint32_t* screen_rgb, const PictureInfo& info = {});

// The screen as a picture: gfx::get_pixel in the current viewport.
Picture screen_picture();

bool whole_screen_request();
Window* print_dialog();

// No dialog, no request. For tests.
void reset();

}  // namespace print
