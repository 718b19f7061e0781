/*
 * Routes calls to whichever backend is open through a table of function pointers, and hands out
 * the input that backend has queued. One shared state holds the table, the queues and the title; a
 * null table means closed, and most calls then do nothing or give a neutral answer. Readers pump
 * the backend for pending events, then take from the front of a queue, so input keeps its order.
 */
#include "platform/display.h"

#include <chrono>
#include <string>
#include <thread>

#include "platform/display_backend.h"

namespace display {

namespace {

struct Display {
    const BackendOps* ops = nullptr;
    Backend kind = Backend::Scripted;
    Input input;
    std::string title = "KADRO";
};
Display state;

long steady_ms() {
    using namespace std::chrono;
    // Set on the first call, so time counts from then and not from program start.
    static const auto start = steady_clock::now();
    return static_cast<long>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

void pump(int timeout_ms) {
    if (state.ops)
        state.ops->pump(timeout_ms);
    else if (timeout_ms > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
}

}  // namespace

Input& input() { return state.input; }

// Doubling keeps the half-pixel centre in whole numbers. With 350 rows shown on 480, index 3 gives
// 7 * 350 / 960 = 2.
int picture_source(int at, int picture, int source) {
    if (picture <= 0) return 0;
    return static_cast<int>((2LL * at + 1) * source / (2LL * picture));
}

int picture_first(int source_at, int picture, int source) {
    if (source <= 0) return 0;
    // Smallest at with (2 at + 1) source >= 2 source_at picture.
    const long long need = 2LL * source_at * picture - source;
    if (need <= 0) return 0;
    // Division rounded up, so this inverts picture_source: for row 2 of 350 on 480, need is 1570
    // and the result 3, while index 2 still shows row 1.
    return static_cast<int>((need + 2LL * source - 1) / (2LL * source));
}

// Codes outside both ranges, such as 0 or 256..999, queue nothing.
void queue_key_code(int code) {
    auto& q = state.input.key_bytes;
    if (code >= 1 && code <= 255) {
        q.push_back(static_cast<unsigned char>(code));
    } else if (code >= 1000 && code <= 1255) {
        q.push_back(0);
        q.push_back(static_cast<unsigned char>(code - 1000));
    }
}

bool open(Backend b, int width, int height) {
    if (state.ops) close();
    const BackendOps* ops = b == Backend::Sdl ? &SdlOps : &ScriptedOps;
    // Cleared before the backend opens, so keys and clicks from an earlier display are gone even
    // if opening fails.
    state.input = Input{};
    if (!ops->open(width, height)) return false;
    state.ops = ops;
    state.kind = b;
    ops->set_title(state.title.c_str());
    return true;
}

void close() {
    if (!state.ops) return;
    state.ops->close();
    state.ops = nullptr;
}

bool is_open() { return state.ops != nullptr; }
Backend backend() { return state.kind; }

void present() {
    if (state.ops) state.ops->present();
}

void set_title(const char* utf8) {
    state.title = utf8 ? utf8 : "";
    if (state.ops) state.ops->set_title(state.title.c_str());
}

bool key_waiting() {
    if (state.input.key_bytes.empty()) pump(0);
    return !state.input.key_bytes.empty();
}

int read_key_byte() {
    auto& q = state.input.key_bytes;
    while (q.empty()) {
        // Nothing can ever arrive: answer rather than hang.
        if (!state.ops || state.ops->input_dry()) return 0;
        // Waits in slices so that the dry check above runs again.
        pump(100);
    }
    int b = q.front();
    q.pop_front();
    return b;
}

void wait_event(int timeout_ms) { pump(timeout_ms < 0 ? 0 : timeout_ms); }

void wake() {
    const BackendOps* ops = state.ops;
    if (ops && ops->wake) ops->wake();
}

bool quit_requested() {
    if (!state.input.quit) pump(0);
    bool q = state.input.quit;
    state.input.quit = false;
    return q;
}

bool quit_pending() {
    if (!state.input.quit) pump(0);
    return state.input.quit;
}

bool input_dry() { return !state.ops || state.ops->input_dry(); }

bool mouse_present() { return state.ops && state.input.mouse_present; }

void mouse_state(int& x, int& y, bool& left, bool& right) {
    Input& in = state.input;
    if (!state.ops || !in.mouse_present) {
        x = y = 0;
        left = right = false;
        return;
    }
    pump(0);
    MouseSnapshot s = in.live;
    // One snapshot is taken per call, so a quick press and release show up in two successive
    // polls.
    if (!in.mouse_events.empty()) {
        s = in.mouse_events.front();
        in.mouse_events.pop_front();
        if (in.mouse_events_stick) in.live = s;
    }
    x = s.x;
    y = s.y;
    left = s.left;
    right = s.right;
}

void drop_mouse_events() {
    pump(0);
    state.input.mouse_events.clear();
    state.input.wheel.clear();
}

Wheel take_wheel() {
    Input& in = state.input;
    // Notches are held back while button snapshots wait, because they belong to the live pointer
    // position.
    if (!state.ops || !in.mouse_present || !in.mouse_events.empty()) return WheelNone;
    if (in.wheel.empty()) return WheelNone;
    const Wheel w = in.wheel.front();
    in.wheel.pop_front();
    return w;
}

long now_ms() { return state.ops ? state.ops->now_ms() : steady_ms(); }

}  // namespace display
