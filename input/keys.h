// Key codes and the one stream of them the event loop reads: characters 1..255 as typed
// (code page 437), 1000 + BIOS scan code for extended keys, mouse codes 990..999 (wheel
// notches, drags, button changes), and NoKey from macro playback.
#pragma once

using KeyCode = int;

constexpr KeyCode KeyCtrlC = 3;
constexpr KeyCode KeyCtrlY = 25;  // Ctrl+Shift+Z gives it too
constexpr KeyCode KeyCtrlZ = 26;
constexpr KeyCode KeyBackspace = 8;
constexpr KeyCode KeyTab = 9;
constexpr KeyCode KeyEnter = 13;
constexpr KeyCode KeyEsc = 27;

// One notch of the mouse wheel, delivered to the mouse region under the pointer. Like the
// other mouse codes they are never recorded, and no macro name stands for them.
constexpr KeyCode MouseWheelUp = 990, MouseWheelDown = 991, MouseWheelLeft = 992,
                  MouseWheelRight = 993;
constexpr KeyCode MouseRightDrag = 994;
constexpr KeyCode MouseLeftDrag = 995;
constexpr KeyCode MouseRightUp = 996;
constexpr KeyCode MouseRightDown = 997;  // never delivered: it becomes KeyEsc
constexpr KeyCode MouseLeftUp = 998;
constexpr KeyCode MouseLeftDown = 999;
constexpr KeyCode NoKey = 10000;

constexpr KeyCode ExtendedBase = 1000;
constexpr KeyCode KeyShiftTab = 1015;
constexpr KeyCode KeyF1 = 1059, KeyF2 = 1060, KeyF3 = 1061, KeyF4 = 1062, KeyF5 = 1063,
                  KeyF6 = 1064, KeyF7 = 1065, KeyF8 = 1066, KeyF9 = 1067, KeyF10 = 1068;
constexpr KeyCode KeyHome = 1071, KeyUp = 1072, KeyPgUp = 1073, KeyLeft = 1075,
                  KeyRight = 1077, KeyEnd = 1079, KeyDown = 1080, KeyPgDn = 1081,
                  KeyIns = 1082, KeyDel = 1083;
constexpr KeyCode KeyShiftF1 = 1084;  // .. Shift+F10 1093
constexpr KeyCode KeyCtrlF1 = 1094;   // .. Ctrl+F10 1103
constexpr KeyCode KeyAltF1 = 1104;    // .. Alt+F10 1113
constexpr KeyCode KeyAltF2 = 1105, KeyAltF4 = 1107, KeyAltF9 = 1112, KeyAltF10 = 1113;
constexpr KeyCode KeyCtrlLeft = 1115, KeyCtrlRight = 1116, KeyCtrlEnd = 1117,
                  KeyCtrlPgDn = 1118, KeyCtrlHome = 1119, KeyCtrlPgUp = 1132;
constexpr KeyCode KeyAlt1 = 1120;  // .. Alt+9 1128
constexpr KeyCode KeyAlt0 = 1129;

namespace keys {

// Next code: macro playback, else mouse polls and keyboard; presents the frame before
// it waits, does the idle work between polls, and records the code while recording.
KeyCode get_key();

// Alt+letter code: 'A'..'Z' (or 'a'..'z') -> 1030, 1048, ...; 0 for anything else.
int alt_letter_code(char letter);
extern const int AltLetterCodes[26];

// Idle work hook (caret blink), called after each poll that gave no code. The hook tells
// when it next needs a turn with idle_due_at (display milliseconds, display::now_ms);
// without that the wait for input may last two seconds.
void set_idle_hook(void (*fn)());
void idle_due_at(long ms);
// The window's close button. With a hook, get_key calls it and goes on waiting; without
// one the request arrives as Ctrl+C (3), which ends the event loop.
void set_quit_hook(void (*fn)());

// SIGTERM, SIGHUP and SIGINT (a logout, a shutdown, a closed terminal, Ctrl+C in the
// terminal; Ctrl+C typed in the window is taken as SIGINT) cannot wait for a question
// to be answered. The signal handler only notes the signal; get_key takes it up where the
// program waits for input (and a macro pause ends early): it calls the hook once, which
// normally ends the program, and returns Ctrl+C from then on, which ends the run.
void note_signal(int signal);  // async-signal-safe, for the handler
int pending_signal();          // 0 when none arrived
void set_signal_hook(void (*fn)(int signal));

// Idle step as get_key does it between polls: caret hook, then (during playback) read
// a waiting key and stop playback on Esc. Macro pauses call it too.
void idle_work();

void reset();  // hooks cleared, no signal pending

}  // namespace keys

#include "input/mouse.h"
