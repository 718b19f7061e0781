// The setup windows: SETTINGS (opened by "sEtup") and the windows it opens, COLOR
// SETTING, PRINTER SETTING, SET COMPARISON TEXTS and the AHP/VALUE conversion modes.
// They change the live settings (scheme, language, printer, comparison texts and scale,
// the model's conversion mode); nothing reaches kd.cnf until "sAve setup".
#pragma once

#include "model/model.h"
#include "ui/widget.h"

namespace setup {

// "sEtup": opens SETTINGS where the screen on top allows it; elsewhere nothing happens.
// The windows change the conversion mode and the pairwise weights of the context's model
// (screens::context()).
void open_settings();

// A scale cell's text: false (the cell keeps its value) unless it is one number other
// than 0, blanks dropped; the sign goes when the scale is put in order.
bool read_scale_text(const char* text, float& value);

// Defines the setup screens and follows scheme changes in the colour selector.
void register_screens();
// The colour window's answer to a scheme chosen by key. Called once by the composition root.
void install();

// The windows, for tests.
Window* settings_window();
Window* colour_window();
Window* printer_window();
Window* texts_window();
Window* conversion_window();
// Undo may act on screen `code`: not in the colours window, which shares its code with the
// conversion modes.
bool undo_allowed_in(int code);

void reset_setup_windows();   // all windows built afresh, none open. For tests.

}  // namespace setup
