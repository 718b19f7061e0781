// The display seam: shows the framebuffer and delivers keyboard and mouse input in the
// shapes the program was written against (a DOS console that hands out key bytes, and a
// mouse driver that is polled for position and buttons). SDL lives only behind this.
#pragma once

namespace display {

enum class Backend { Sdl, Scripted };

// Sdl: false when no real display could be opened. SDL quietly falls back to its
// off-screen driver when no display server is reachable, and a program then waiting for
// keys would hang unseen, so that only counts when SDL_VIDEODRIVER asked for it by name
// ("dummy" or "offscreen"). Scripted always opens.
bool open(Backend b, int width, int height);
void close();
bool is_open();
Backend backend();

void present();  // show the framebuffer now (no-op for scripted)

// The window's title, UTF-8; kept while the display is closed and given to the next
// window. "KADRO" at first.
void set_title(const char* utf8);

// DOS-console model.
bool key_waiting();     // a key byte is waiting (takes in pending events, never blocks)
int read_key_byte();    // blocks; extended keys give 0 then the scan code
void wait_event(int timeout_ms);  // block until an event arrives or the timeout passes
void wake();  // async-signal-safe, for a signal handler: the wait ends at once
bool quit_requested();  // the window's close button was pressed (cleared on read)
bool quit_pending();    // the same, left for quit_requested to take
// True only for the scripted backend once everything a test queued has been read:
// a key loop treats it like a close request instead of waiting forever.
bool input_dry();

// Mouse-driver model. Positions are framebuffer pixels.
bool mouse_present();
void mouse_state(int& x, int& y, bool& left, bool& right);
// Button changes queued and not yet polled are forgotten; the live state stays.
void drop_mouse_events();
// The next notch of the mouse wheel (at the live pointer position), WheelNone when none.
enum Wheel { WheelNone, WheelUp, WheelDown, WheelLeft, WheelRight };
Wheel take_wheel();

// The framebuffer's pixels are not square: the window shows it 4:3, scaled by nearest
// neighbour, each picture pixel taking the framebuffer pixel under its centre. Along one
// axis: the framebuffer index shown at picture index `at` of `picture` (of `source`), and
// the first picture index showing framebuffer index `source_at` or one after it.
int picture_source(int at, int picture, int source);
int picture_first(int source_at, int picture, int source);
// Height of the 4:3 picture of a framebuffer `width` pixels wide (640 -> 480).
inline int picture_height(int width) { return width * 3 / 4; }

// Milliseconds since open (scripted: a virtual clock that waits advance).
long now_ms();

}  // namespace display

#include "platform/scripted.h"
