#include "platform/scripted.h"

#include "platform/display.h"
#include "platform/display_backend.h"

namespace scripted {

namespace {

struct Scripted {
    long clock_ms = 0;
    int presents = 0;
};
Scripted state;

bool open_backend(int, int) {
    state = Scripted{};
    display::input().mouse_events_stick = true;
    return true;
}
void close_backend() {}
void present_backend() { ++state.presents; }
// Nothing arrives while waiting: time simply passes.
void pump_backend(int timeout_ms) { state.clock_ms += timeout_ms; }
long now_backend() { return state.clock_ms; }
void title_backend(const char*) {}  // display::title() keeps it
bool dry_backend() {
    const display::Input& in = display::input();
    return in.key_bytes.empty() && in.mouse_events.empty() && in.wheel.empty();
}

}  // namespace

void push_key(int key_code) { display::queue_key_code(key_code); }

void push_bytes(const char* bytes, int count) {
    for (int i = 0; i < count; ++i)
        display::input().key_bytes.push_back(static_cast<unsigned char>(bytes[i]));
}

void set_mouse(int x, int y, bool left, bool right) {
    display::input().live = display::MouseSnapshot{x, y, left, right};
}

void push_mouse(int x, int y, bool left, bool right) {
    display::input().mouse_events.push_back(display::MouseSnapshot{x, y, left, right});
}

void push_wheel(int x, int y, int notch) {
    display::Input& in = display::input();
    in.live.x = x;
    in.live.y = y;
    in.wheel.push_back(static_cast<display::Wheel>(notch));
}

void set_mouse_present(bool present) { display::input().mouse_present = present; }
void request_quit() { display::input().quit = true; }
int present_count() { return state.presents; }
int pending_keys() { return static_cast<int>(display::input().key_bytes.size()); }

void reset() {
    display::Input& in = display::input();
    in = display::Input{};
    in.mouse_events_stick = true;
    state = Scripted{};
}

}  // namespace scripted

namespace display {
const BackendOps ScriptedOps = {scripted::open_backend, scripted::close_backend,
                                scripted::present_backend, scripted::pump_backend,
                                scripted::now_backend, scripted::dry_backend,
                                scripted::title_backend};
}
