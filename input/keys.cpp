#include "input/keys.h"

#include <algorithm>
#include <csignal>

#include "input/macro.h"
#include "platform/display.h"
#include "platform/display_keymap.h"

const int keys::AltLetterCodes[26] = {
#define K(i) ExtendedBase + display::LetterScanCodes[i]
    K(0),  K(1),  K(2),  K(3),  K(4),  K(5),  K(6),  K(7),  K(8),  K(9),  K(10), K(11), K(12),
    K(13), K(14), K(15), K(16), K(17), K(18), K(19), K(20), K(21), K(22), K(23), K(24), K(25)
#undef K
};

namespace keys {

namespace {

// At rest the wait lasts until the next event or the next turn the idle work asked for;
// with nothing due it still looks round every two seconds.
constexpr long RestMs = 2000;

struct Keys {
    void (*idle_hook)() = nullptr;
    void (*quit_hook)() = nullptr;
    void (*signal_hook)(int signal) = nullptr;
    bool signal_taken = false;
    long idle_due = -1;  // display time of the idle work's next turn; -1 none
};
Keys state;

// Written by the signal handler, so outside the struct and of the one type it may write.
volatile std::sig_atomic_t arrived_signal = 0;

// True once a signal has arrived: the run is to end.
bool take_signal() {
    const int signal = arrived_signal;
    if (signal == 0) return false;
    if (!state.signal_taken) {
        state.signal_taken = true;
        if (state.signal_hook) state.signal_hook(signal);
    }
    return true;
}

KeyCode read_console_key() {
    int b = display::read_key_byte();
    if (b != 0) return b;
    return ExtendedBase + display::read_key_byte();
}

}  // namespace

int alt_letter_code(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return 0;
    return AltLetterCodes[letter - 'A'];
}

void set_idle_hook(void (*fn)()) { state.idle_hook = fn; }
void set_quit_hook(void (*fn)()) { state.quit_hook = fn; }
void set_signal_hook(void (*fn)(int signal)) { state.signal_hook = fn; }

void note_signal(int signal) {
    arrived_signal = signal;
    display::wake();
}
int pending_signal() { return arrived_signal; }

void idle_due_at(long ms) {
    if (state.idle_due < 0 || ms < state.idle_due) state.idle_due = ms;
}

void idle_work() {
    state.idle_due = -1;
    if (state.idle_hook) state.idle_hook();
    if (macro::playing() && display::key_waiting()) {
        // Keys typed during playback are read and dropped; Esc stops it, Ctrl+C ends
        // the run.
        const KeyCode typed = read_console_key();
        if (typed == KeyEsc) macro::stop_playback();
        if (typed == KeyCtrlC) note_signal(SIGINT);
    }
    // The close button cannot wait for a long macro to end: it stops the playback, and
    // the request is then taken as usual (the quit question).
    if (macro::playing() && display::quit_pending()) macro::stop_playback();
    // Nor can a signal: the pause ends, and get_key takes the signal up.
    if (macro::playing() && arrived_signal != 0) macro::stop_playback();
}

KeyCode get_key() {
    if (take_signal()) return KeyCtrlC;
    if (macro::playing()) {
        const KeyCode played = macro::next_played_code();
        // A signal during the key's pause: the key is not to run any more.
        return take_signal() ? KeyCtrlC : played;
    }

    display::present();
    KeyCode code = 0;
    while (!display::key_waiting()) {
        if (take_signal()) return KeyCtrlC;
        code = mouse::poll();
        if (code) break;
        if (display::quit_requested()) {
            if (!state.quit_hook) return KeyCtrlC;
            state.quit_hook();
            // Let the caller look at what the hook changed (a closed main window).
            return NoKey;
        }
        if (display::input_dry()) return KeyCtrlC;  // nothing more can ever arrive
        idle_work();
        display::present();  // what the idle work drew (the caret) is to be seen
        if (!display::key_waiting()) {
            long rest = RestMs;
            if (state.idle_due >= 0) rest = std::clamp(state.idle_due - display::now_ms(), 0L, RestMs);
            display::wait_event(static_cast<int>(rest));
        }
    }
    if (!code) code = read_console_key();
    // Ctrl+C typed in the window ends the run as SIGINT does: the work is kept.
    if (code == KeyCtrlC) note_signal(SIGINT);
    if (take_signal()) return KeyCtrlC;
    if (macro::recording()) macro::record(code);
    return code;
}

void reset() {
    state = Keys{};
    arrived_signal = 0;
}

}  // namespace keys
