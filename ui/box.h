// Message and question boxes: ordinary windows built from a format and its arguments.
// Showing returns at once; the chosen button closes the box (popping one ScreenState
// entry) and, for questions, calls the caller's action. Callers show a box with show_box,
// which pushes the box's ScreenState code (as a rule 999) with it.
#pragma once

#include "ui/screen_state.h"
#include "ui/widget.h"

namespace ui {

// Show a box with one of the functions below and push `code`, the screen it stands for:
//     ui::show_box(screens::Box, ui::question_box, text, x, y, yes_action);
template <class Box, class... Args>
void show_box(int code, Box box, Args... args) {
    box(args...);
    screen_state::push(code);
}

// Main box: one window for the message and the two questions.
void message_box(const char* format, int x, int y, ...);
void question_box(const char* format, int x, int y, void (*yes)(), ...);
// Yes/no with an action for each answer ("No", Esc and a right click give the no action),
// for callers that go on either way.
void question_box_2(const char* format, int x, int y, void (*yes)(), void (*no)(), ...);
void question_box_3(const char* format, int x, int y, void (*yes)(), void (*no)(), ...);
// Notices: separate windows, so they can appear over an open main box.
void notice_box(const char* format, int x, int y, ...);
void notice_box_2(const char* format, int x, int y, ...);

// The box of a failed analysis computation: code 1..5 (messages 128, 129, 130, 131, 151)
// with up to two texts; any other code shows an empty box. Pushes 330.
void analysis_error(int code, const char* first = "", const char* second = "");

// Called when a main box closes onto ScreenState 997 (the value-function window
// redraws its graph).
void set_value_graph_hook(void (*fn)());

// The box windows, for tests and for callers that check what is open.
Window* main_box();
Window* notice_window();
Window* notice_window_2();

}  // namespace ui
