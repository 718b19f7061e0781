// Ctrl+Z and Ctrl+Y (Ctrl+Shift+Z): a step of the model's history taken back or made again,
// from the main window or a window that edits the model. The screen is then built again
// from the model, as after a load: the main window, the window standing on it, and the
// windows above that, each opened again by its screen's reopen.
#pragma once

#include "model/model.h"

namespace mainwin {

void undo_command(model::Model& m);
void redo_command(model::Model& m);

// Which screen codes above a menu allow undo only while a particular window is open (the
// conversion modes share their code with the colours): the owner answers.
void set_undo_allowed_hook(bool (*allowed)(int code));

}  // namespace mainwin
