/*
 * Stands in for a real window: the functions in the table at the end serve the display layer,
 * while the push and set functions play the user. Immediate input goes straight into
 * display::input(); timed keys stay in the file's own state until a pump moves the clock to them.
 * Time passes only in the pump, so a run depends on the calls made, not on the machine's speed.
 */
#include "platform/scripted.h"

#include "platform/display.h"
#include "platform/display_backend.h"

#include <algorithm>
#include <vector>

namespace scripted {

namespace {

struct TimedKey {
    long at_ms;
    int code;
};

struct Scripted {
    long clock_ms = 0;
    int presents = 0;
    int waits = 0;
    std::vector<TimedKey> timed;  // in the order pushed; each waits for its time
};
Scripted state;

bool open_backend(int, int) {
    // Timed keys pushed before opening are lost here, so push them afterwards.
    state = Scripted{};
    display::input().mouse_events_stick = true;
    return true;
}
void close_backend() {}
void present_backend() { ++state.presents; }
// Time passes while waiting, until the timeout or the next timed key, which then arrives.
void pump_backend(int timeout_ms) {
    if (timeout_ms > 0) ++state.waits;
    // With the clock at 100 and a timeout of 50, a key due at 120 ends the wait at 120; one due at
    // 90 leaves the clock at 100, since max keeps it from running backwards.
    long until = state.clock_ms + timeout_ms;
    if (!state.timed.empty() && state.timed.front().at_ms < until)
        until = std::max(state.clock_ms, state.timed.front().at_ms);
    state.clock_ms = until;
    // Only the front is tested, so a key pushed behind a later one waits for it.
    while (!state.timed.empty() && state.timed.front().at_ms <= state.clock_ms) {
        display::queue_key_code(state.timed.front().code);
        state.timed.erase(state.timed.begin());
    }
}
long now_backend() { return state.clock_ms; }
void title_backend(const char*) {}  // no window to name
bool dry_backend() {
    const display::Input& in = display::input();
    // Timed keys count as input still to come.
    return in.key_bytes.empty() && in.mouse_events.empty() && in.wheel.empty() &&
           state.timed.empty();
}

}  // namespace

void push_key(int key_code) { display::queue_key_code(key_code); }
void push_key_at(long ms, int key_code) { state.timed.push_back({ms, key_code}); }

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
int wait_count() { return state.waits; }
// Timed keys are not counted until a pump delivers them.
int pending_keys() { return static_cast<int>(display::input().key_bytes.size()); }

void reset() {
    display::Input& in = display::input();
    in = display::Input{};
    // The fresh Input replaced the flag set on opening.
    in.mouse_events_stick = true;
    state = Scripted{};
}

}  // namespace scripted

namespace display {
const BackendOps ScriptedOps = {scripted::open_backend, scripted::close_backend,
                                scripted::present_backend, scripted::pump_backend,
                                scripted::now_backend, scripted::dry_backend,
                                scripted::title_backend, nullptr};
}
