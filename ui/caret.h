// The blinking text caret: one for the whole screen, drawn in the Editing colours.
#pragma once

namespace ui {

enum class CaretState { Off, Shown, Hidden };

// false: erase and stop. true: erase the old one, then start at the current graphics
// position (plus the viewport origin).
void caret(bool on);
// While held, starting the caret does nothing (stopping still works): windows below the
// top one are repainted without taking the caret away from the window that has the keys.
void hold_caret(bool held);
// Idle step: toggles the caret once more than 0.2 s have passed since its last change.
void caret_blink();
CaretState caret_state();
int caret_x();  // absolute screen position of the caret's top
int caret_y();

void reset_caret();  // off, no drawing. For tests.

}  // namespace ui
