// What a display backend supplies, and the input queues every backend feeds. Internal to
// the display layer.
#pragma once

#include <deque>

#include "platform/display.h"

namespace display {

struct BackendOps {
    bool (*open)(int width, int height);
    void (*close)();
    void (*present)();
    // Take in pending events; when there are none, block up to timeout_ms for one.
    void (*pump)(int timeout_ms);
    long (*now_ms)();
    bool (*input_dry)();
    void (*set_title)(const char* utf8);
    void (*wake)();  // async-signal-safe: ends a pump's wait at once
};
extern const BackendOps SdlOps;
extern const BackendOps ScriptedOps;

struct MouseSnapshot {
    int x = 0, y = 0;
    bool left = false, right = false;
};

// Console bytes and mouse states waiting to be read. Button changes are queued as
// snapshots so that a press and release between two polls are both seen; `live` is the
// state once the queue is empty.
struct Input {
    std::deque<unsigned char> key_bytes;
    std::deque<MouseSnapshot> mouse_events;
    std::deque<Wheel> wheel;  // notches, one per entry
    bool mouse_events_stick = false;  // a consumed snapshot becomes the live state
    MouseSnapshot live;
    bool mouse_present = true;
    bool quit = false;
};
Input& input();

// A program KeyCode as console bytes: 1..255 itself, 1000 + s as 0 then s.
void queue_key_code(int code);

}  // namespace display
