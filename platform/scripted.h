// In-process backend for tests: input comes from queues a test fills, the framebuffer is
// read straight from gfx::pixels(), and time is virtual (waits advance it, nothing sleeps).
// display::open(display::Backend::Scripted, ...) first.
#pragma once

namespace scripted {

void push_key(int key_code);  // a program KeyCode (1..255 or 1000+scan) queued as console bytes
void push_key_at(long ms, int key_code);  // the same, typed when the clock reaches ms
void push_bytes(const char* bytes, int count);  // raw console bytes
void set_mouse(int x, int y, bool left, bool right);   // state seen by the next polls
void push_mouse(int x, int y, bool left, bool right);  // queued state, one per poll
void set_mouse_present(bool present);                  // default: present
// The pointer moved to (x, y), then one wheel notch (display::WheelUp ...).
void push_wheel(int x, int y, int notch);
void request_quit();                                   // as the window's close button
int present_count();  // how often the frame was presented
int wait_count();     // how often a wait slept (a timeout above 0): the program's wake-ups
int pending_keys();   // key bytes not yet read
void reset();         // empty queues, mouse at (0, 0) up and present, clock to 0

}  // namespace scripted
