// The visible-elements dialog, opened by the "S" button of the composite priorities chart,
// the sensitivity analysis and the priority plane: every element with a show mark, and the
// model-wide choice between showing all alternatives and only the selected ones. The marks
// become the elements' hidden flags only when the dialog is left with "ESC".
#pragma once

#include "editor/descriptions.h"
#include "model/model.h"
#include "ui/widget.h"

namespace editor {

// The visible-elements choice.
constexpr int ShowAll = 0;       // charts show every alternative
constexpr int ShowSelected = 1;  // charts leave out elements whose hidden flag is set

int visible_choice();
void set_visible_choice(int choice);
// Whether a chart draws every element (no selection in force). Charts test this before
// they look at the hidden flags.
inline bool show_all() { return visible_choice() == ShowAll; }

// The ANALYSIS menu's command: the analysis views start with every alternative shown.
void all_elements_visible();

// The style the "S" button of an analysis window is drawn in: its state is 1
// (highlighted) while only selected elements are shown, 0 otherwise.
int visible_button_state();

// Open the dialog for every element of `m` and push ScreenState 341. On "ESC" the marks
// are stored as hidden flags (a changed flag marks the model as changed), `visible_button`
// (may be nullptr) gets visible_button_state(), the dialog closes, the state is popped and
// `closed` (may be nullptr) is called so that the analysis window redraws its chart;
// without it the window on top is redrawn as it stands.
void open_visible_elements(model::Model& m, Button* visible_button, void (*closed)() = nullptr);

// What the open dialog lists, for its text report: the rows (those of the descriptions
// window) and each row's show mark as it stands ("X" shown, " " hidden; marks become
// hidden flags only on "ESC").
bool visible_dialog_open();
// The marks as hidden flags, as "ESC" stores them, the dialog left open (the run ends).
void keep_visible_marks();
// Whether the open dialog's marks differ from the elements' hidden flags; with `put_back`
// the marks show the flags again.
bool visible_held_marks(bool put_back);
// After the screen was rebuilt (undo): the dialog again, as it was opened, if it was open.
bool reopen_visible_elements(model::Model& m);
// Another window takes the dialog's screen code: a dialog a rebuild could not open again
// is not the one to reopen.
void forget_visible_elements();
const DescriptionRows& visible_rows();
const char* visible_mark(int row);

// No dialog open, choice All. For tests.
void reset_visible_elements();

}  // namespace editor
