// In-process UI test support: a 640x350 screen, the scripted input backend, English
// texts, the colour scheme of start-up, and empty registry, window and state stacks.
#pragma once

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace ui_harness {

// Start everything from a clean state (safe to call again for the next test).
void start();
// Hooks, widget classes and screen rows as the program sets them at start-up (no
// commands: a test sets the ones it needs). Part of start().
void install();
void stop();

// Palette index at an absolute screen position.
int pixel(int x, int y);
// The whole framebuffer, for comparing two pictures.
std::vector<std::uint8_t> snapshot();
// Index of the first differing pixel as "x,y: a vs b", or "" when equal.
std::string first_difference(const std::vector<std::uint8_t>& a,
                             const std::vector<std::uint8_t>& b);
// KADRO_SHOT=dir writes the screen as dir/name.png, for looking at a layout.
void shot(const char* name);

// Offer one key code to the registry as the event loop would (one pass).
// Returns true when a handler consumed it.
bool key(int code);
// Move the pointer there (a poll without a button change), then deliver a left press
// (999) and release (998) through the registry. Returns whether the press was consumed.
bool click(int x, int y);
// Only the press (999) or only the release (998), at the last position set.
bool mouse_press(int x, int y);
bool mouse_release(int x, int y);
// A right click is delivered as Esc.
bool right_click(int x, int y);
// One notch of the wheel (display::WheelUp ...) with the pointer at (x, y), through the
// poll and the registry. Returns whether it was consumed.
bool wheel(int x, int y, int notch);

// The text of the main message box, its lines joined by "\n"; "" when it is not open.
std::string main_box_text();

// GoogleTest fixture calling start() and stop().
class UiTest : public ::testing::Test {
protected:
    void SetUp() override { start(); }
    void TearDown() override { stop(); }
};

}  // namespace ui_harness
