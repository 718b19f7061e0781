// The key stream: mouse polls as codes, keyboard bytes as codes, idle work, close
// requests, and the Alt+letter table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <vector>

#include "input/keys.h"
#include "input/macro.h"
#include "platform/display.h"

namespace {

// Opens the scripted display, which replays the mouse samples and keys a test has pushed, and
// resets the key, macro and mouse state that is global and would carry over between tests. Hooks
// have to go as well: the close button test expects none to be set when it starts.
struct KeyStream : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(display::open(display::Backend::Scripted, 640, 350));
        scripted::reset();
        keys::reset();
        macro::reset();
        mouse::clear();
        ASSERT_TRUE(mouse::reset());
    }
    void TearDown() override {
        macro::reset();
        keys::reset();
        display::close();
    }
};

struct MouseStep {
    int x, y;
    bool left, right;
    int code;  // what this poll gives
};

// Pushes one sample and polls once per step. Button state and position carry over from one call to
// the next, so a sequence has to start from where the one before ended: "a change wins over
// movement" begins with the left button released because the sequence before left both held.
void run_polls(const char* what, std::initializer_list<MouseStep> steps) {
    int i = 0;
    for (const MouseStep& s : steps) {
        scripted::push_mouse(s.x, s.y, s.left, s.right);
        EXPECT_EQ(mouse::poll(), s.code) << what << ", poll " << i;
        ++i;
    }
}

TEST_F(KeyStream, MousePollsGiveButtonChangesAndDrags) {
    run_polls("left click", {{10, 10, true, false, MouseLeftDown},
                             {10, 10, true, false, 0},
                             {10, 10, false, false, MouseLeftUp}});
    run_polls("right press acts as Esc", {{10, 10, false, true, KeyEsc},
                                          {10, 10, false, false, MouseRightUp}});
    run_polls("both at once: left first, right on the next poll",
              {{20, 20, true, true, MouseLeftDown}, {20, 20, true, true, KeyEsc},
               {20, 20, false, false, MouseLeftUp}, {20, 20, false, false, MouseRightUp}});
    run_polls("move without a button", {{30, 30, false, false, 0}, {31, 35, false, false, 0}});
    run_polls("left drag", {{40, 40, true, false, MouseLeftDown},
                            {41, 40, true, false, MouseLeftDrag},
                            {41, 40, true, false, 0},
                            {50, 45, false, false, MouseLeftUp}});
    run_polls("right drag", {{50, 45, false, true, KeyEsc},
                             {52, 45, false, true, MouseRightDrag},
                             {52, 45, false, false, MouseRightUp}});
    run_polls("both held: right drag wins", {{60, 60, true, false, MouseLeftDown},
                                             {60, 60, true, true, KeyEsc},
                                             {61, 60, true, true, MouseRightDrag}});
    run_polls("a change wins over movement", {{70, 70, false, true, MouseLeftUp},
                                              {75, 70, false, false, MouseRightUp}});
    EXPECT_EQ(mouse::last_x(), 75);
    EXPECT_EQ(mouse::last_y(), 70);
    // The pointer is at (75, 70). Below, a box from x = 70 with width 5 covers 70 to 74, and one
    // from y = 65 with height 5 covers 65 to 69, so both miss it by one.
    EXPECT_TRUE(mouse::in(75, 70, 1, 1));
    EXPECT_FALSE(mouse::in(70, 65, 5, 10));  // right edge excluded
    EXPECT_FALSE(mouse::in(70, 65, 10, 5));  // bottom edge excluded
}

TEST_F(KeyStream, WithoutDriverOnlyKeysAndPositionZero) {
    mouse::clear();
    scripted::set_mouse_present(false);
    EXPECT_FALSE(mouse::reset());
    // The press is pushed ahead of the key, yet the key is the first code to come back and the
    // position stays 0.
    scripted::push_mouse(100, 100, true, false);
    scripted::push_key('q');
    EXPECT_EQ(keys::get_key(), 'q');
    EXPECT_EQ(mouse::last_x(), 0);
    EXPECT_EQ(mouse::last_y(), 0);
    EXPECT_TRUE(mouse::in(0, 0, 1, 1));
}

TEST_F(KeyStream, PointerNestingCount) {
    EXPECT_EQ(mouse::visibility(), -1);  // hidden until start-up shows it
    mouse::show();
    EXPECT_EQ(mouse::visibility(), 0);
    // The count goes to -1 and -2, so the first show only brings it back to -1 and the pointer
    // stays hidden until the second.
    mouse::hide();  // nested hides need as many shows
    mouse::hide();
    mouse::show();
    EXPECT_EQ(mouse::visibility(), -1);
    mouse::show();
    EXPECT_EQ(mouse::visibility(), 0);
}

TEST_F(KeyStream, GetKeyReadsCharactersExtendedKeysAndMouseCodes) {
    scripted::push_key('y');
    scripted::push_key(KeyF10);
    scripted::push_key(KeyShiftTab);
    scripted::push_key(0x84);
    EXPECT_EQ(keys::get_key(), 'y');
    EXPECT_EQ(keys::get_key(), KeyF10);
    EXPECT_EQ(keys::get_key(), KeyShiftTab);
    EXPECT_EQ(keys::get_key(), 0x84);
    scripted::push_mouse(3, 4, true, false);
    EXPECT_EQ(keys::get_key(), MouseLeftDown);
    EXPECT_GE(scripted::present_count(), 5);  // the frame is shown before each wait
}

// The hook is a plain function without arguments, so it counts in a global that the test sets to 0
// first.
int idle_calls;
void count_idle() { ++idle_calls; }

TEST_F(KeyStream, IdleWorkRunsWhileWaitingAndTheWaitSleeps) {
    idle_calls = 0;
    keys::set_idle_hook(count_idle);
    // A key that arrives only after some polls: the scripted mouse gives no code first.
    scripted::set_mouse(1, 1, false, false);
    // Two samples without a button give no code, and the idle work runs once after each; the third
    // has the press that ends the wait.
    scripted::push_mouse(2, 2, false, false);
    scripted::push_mouse(3, 3, false, false);
    scripted::push_mouse(3, 3, true, false);
    EXPECT_EQ(keys::get_key(), MouseLeftDown);
    EXPECT_EQ(idle_calls, 2);
    EXPECT_GT(display::now_ms(), 0);  // between polls it waited, not spun
}

long idle_every_ms;  // 0: the idle work asks for no turn
std::vector<long> idle_at;
void note_idle_turn() {
    idle_at.push_back(display::now_ms());
    if (idle_every_ms) keys::idle_due_at(display::now_ms() + idle_every_ms);
}

// The wait lasts until the next event or the turn the idle work asked for; with nothing
// due the program wakes every two seconds.
TEST_F(KeyStream, TheWaitEndsWhenTheIdleWorkIsDueOrAfterTwoSeconds) {
    struct Case {
        long every_ms, key_at;
        std::vector<long> turns;
    } cases[] = {
        {0, 7000, {0, 2000, 4000, 6000}},
        {200, 700, {0, 200, 400, 600}},
        {5000, 4500, {0, 2000, 4000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.every_ms);
        scripted::reset();
        idle_every_ms = c.every_ms;
        idle_at.clear();
        keys::set_idle_hook(note_idle_turn);
        scripted::push_key_at(c.key_at, 'k');
        EXPECT_EQ(keys::get_key(), 'k');
        EXPECT_EQ(idle_at, c.turns);
        EXPECT_EQ(scripted::wait_count(), int(c.turns.size()));
    }
}

std::vector<int> presents_at_idle;
void note_presents() { presents_at_idle.push_back(scripted::present_count()); }

TEST_F(KeyStream, WhatTheIdleWorkDrewIsShownBeforeTheNextWait) {
    // The caret blinks in the idle work; a frame shown only when a key arrives would
    // leave it still on the screen.
    presents_at_idle.clear();
    keys::set_idle_hook(note_presents);
    scripted::push_mouse(1, 1, false, false);
    scripted::push_mouse(2, 2, false, false);
    scripted::push_mouse(3, 3, false, false);
    scripted::push_mouse(3, 3, true, false);
    EXPECT_EQ(keys::get_key(), MouseLeftDown);
    // One entry for each sample that gave no code. Counts that grow from one entry to the next
    // mean a frame was shown in between.
    ASSERT_EQ(presents_at_idle.size(), 3u);
    EXPECT_GT(presents_at_idle[1], presents_at_idle[0]);
    EXPECT_GT(presents_at_idle[2], presents_at_idle[1]);
}

int quit_calls;
void count_quit() { ++quit_calls; }

TEST_F(KeyStream, CloseButtonIsCtrlCOrTheQuitHook) {
    scripted::request_quit();
    EXPECT_EQ(keys::get_key(), KeyCtrlC);

    quit_calls = 0;
    // Without a hook the request comes out as Ctrl+C; with one the hook is called and the caller
    // gets NoKey.
    keys::set_quit_hook(count_quit);
    scripted::request_quit();
    EXPECT_EQ(keys::get_key(), NoKey);
    EXPECT_EQ(quit_calls, 1);
    scripted::push_key('z');  // and the stream goes on
    EXPECT_EQ(keys::get_key(), 'z');
}

TEST_F(KeyStream, InputThatRanDryEndsTheRunLikeCtrlC) {
    keys::set_quit_hook(count_quit);  // no question can be answered either
    quit_calls = 0;
    // Nothing was pushed, so there is nothing to wait for. Unlike a close request this does not go
    // through the quit hook.
    EXPECT_EQ(keys::get_key(), KeyCtrlC);
    EXPECT_EQ(quit_calls, 0);
}

std::vector<int> signals_taken;
int idle_until_signal;
void signal_on_second_idle() {
    // Tests for equality, so the signal is noted once even if the idle work goes on running.
    if (++idle_until_signal == 2) keys::note_signal(SIGTERM);
}

TEST_F(KeyStream, ASignalEndsTheWaitOnceAndTheRunAfterIt) {
    signals_taken.clear();
    idle_until_signal = 0;
    keys::set_signal_hook([](int signal) { signals_taken.push_back(signal); });
    keys::set_idle_hook(signal_on_second_idle);
    // More samples than the two idle rounds the signal needs. With too few the input would run
    // dry, which gives Ctrl+C as well and ends the wait before the signal.
    for (int i = 0; i < 10; ++i) scripted::push_mouse(1, 1, false, false);
    EXPECT_EQ(keys::get_key(), KeyCtrlC);
    EXPECT_EQ(signals_taken, std::vector<int>{SIGTERM});
    // A hook that returns leaves Ctrl+C for every later read, keys waiting or not.
    scripted::push_key('z');
    EXPECT_EQ(keys::get_key(), KeyCtrlC);
    EXPECT_EQ(signals_taken, std::vector<int>{SIGTERM});
    EXPECT_EQ(keys::pending_signal(), SIGTERM);
}

TEST_F(KeyStream, ASignalCutsAMacroPauseShort) {
    char path[] = "/tmp/kadro-keys-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const char script[] = "<100>x";   // ten seconds before the x
    ASSERT_EQ(write(fd, script, sizeof script - 1), ssize_t(sizeof script - 1));
    ::close(fd);
    ASSERT_TRUE(macro::start_playback(path));
    signals_taken.clear();
    idle_until_signal = 0;
    keys::set_signal_hook([](int signal) { signals_taken.push_back(signal); });
    keys::set_idle_hook(signal_on_second_idle);
    EXPECT_EQ(keys::get_key(), NoKey);     // the delay entry
    EXPECT_EQ(keys::get_key(), KeyCtrlC);  // the x is never given
    EXPECT_FALSE(macro::playing());
    EXPECT_LT(display::now_ms(), 1000);
    EXPECT_EQ(keys::get_key(), KeyCtrlC);
    EXPECT_EQ(signals_taken, std::vector<int>{SIGTERM});
    unlink(path);
}

// Ctrl+C typed in the window is an interrupt, as SIGINT from a terminal: the hook is
// called, and the key goes nowhere. A Ctrl+C typed during playback ends the run too.
TEST_F(KeyStream, CtrlCTypedIsTakenAsSIGINT) {
    signals_taken.clear();
    keys::set_signal_hook([](int signal) { signals_taken.push_back(signal); });
    scripted::push_key('a');
    scripted::push_key(KeyCtrlC);
    EXPECT_EQ(keys::get_key(), 'a');
    EXPECT_TRUE(signals_taken.empty());
    EXPECT_EQ(keys::get_key(), KeyCtrlC);
    EXPECT_EQ(signals_taken, std::vector<int>{SIGINT});

    keys::reset();
    signals_taken.clear();
    keys::set_signal_hook([](int signal) { signals_taken.push_back(signal); });
    char path[] = "/tmp/kadro-keys-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    const char script[] = "<10>xy";
    ASSERT_EQ(write(fd, script, sizeof script - 1), ssize_t(sizeof script - 1));
    ::close(fd);
    ASSERT_TRUE(macro::start_playback(path));
    scripted::push_key(KeyCtrlC);
    EXPECT_EQ(keys::get_key(), KeyCtrlC);  // the delay entry sees the key; no x, no y
    EXPECT_FALSE(macro::playing());
    EXPECT_EQ(signals_taken, std::vector<int>{SIGINT});
    unlink(path);
}

TEST(AltLetters, TableAndLookup) {
    // The codes follow the keys and not the alphabet: Z is 1044 and X 1045. Upper and lower case
    // letters are both looked up, and other characters give 0, including '\x84', which is negative
    // where char is signed.
    EXPECT_EQ(keys::alt_letter_code('X'), 1045);
    EXPECT_EQ(keys::alt_letter_code('e'), 1018);
    EXPECT_EQ(keys::alt_letter_code('A'), 1030);
    EXPECT_EQ(keys::alt_letter_code('Z'), 1044);
    EXPECT_EQ(keys::alt_letter_code('1'), 0);
    EXPECT_EQ(keys::alt_letter_code('\x84'), 0);
}

}  // namespace
