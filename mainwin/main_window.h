// The main window: the screen that is always present under every other window. It holds
// the menu bar and the SubmenuBar, the TitleField, the hierarchy view with its two scroll
// bars, the status line and the IndicatorField. It never closes while the program runs,
// except by the quit command, which ends the event loop.
#pragma once

#include "model/model.h"
#include "ui/widget.h"

namespace mainwin {

// Window position and size (absolute); every member position is relative to it.
constexpr int WindowX = 1, WindowY = 1, WindowWidth = 639, WindowHeight = 347;

// Texts of the IndicatorField.
constexpr const char* IndicatorIdle = "KADRO 3+";
constexpr const char* IndicatorMacro = " MACRO";

// Start-up step 4: the hierarchy view showing `m` (reset and placed), the title field
// showing its title.
void init(model::Model& m);
// The hooks the main window and its menus answer: the editor's mode buttons, the macro
// indicator. Called once by the composition root.
void install();
// The model the main window shows (given to init).
model::Model& shown_model();

// Start-up step 9: push ScreenState 0 and show the main window with the FILE menu open.
void open_main_window();
Window* main_window();
// Quitting: every window closed, the main window last, which ends the event loop.
void close_main_window();

// The macro indicator: " MACRO" on colour role 3 while a macro plays back, "KADRO 3+" on
// role 1 otherwise; drawn at once on the whole screen, then the top window is selected.
void macro_indicator(bool on);

// Rebuild the whole screen for a ScreenState code (after a model was loaded): everything
// cleared but the global hot keys, main window shown, the code's menu opened and its
// screen reopened (the screen table's reopen) for the cursor cell.
void rebuild_screen(model::Model& m, int code);
// The code being rebuilt during rebuild_screen, else -1 (the composite chart keeps its
// levels when it is 310).
int rebuilding_code();

// The model title dialog (Alt+O, a click on the TitleField, the descriptions window's
// "Title   :" button). Ignored while a name is typed, an element moved or connections
// edited.
void open_title_dialog();
Window* title_dialog();
// Its screen row: it opens again after the model was rebuilt (undo), and a signal keeps
// the title being typed.
void register_title_screen();

// Back to the state before start-up (no window built, hooks cleared). For tests.
void reset();

}  // namespace mainwin
