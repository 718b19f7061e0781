// The two-row menu of the main window: the menu bar (four menu titles and two plain
// commands) and the SubmenuBar, which shows the items of the menu chosen last side by
// side. Hot letters come from the capital letter of each label, so they follow the
// language.
#pragma once

#include "ui/widget.h"

namespace mainwin {

enum Menu : int { FileMenu = 0, ModelMenu = 1, PrioritiesMenu = 2, AnalysisMenu = 3 };

// Members of the main window that the menus own, in the window's drawing order:
// FILE, MODEL, QUIT, sEtup, PRIORITIES, ANALYSIS, then the SubmenuBar.
Widget* menu_title(int menu);  // RadioButton of the menu-title group
Widget* setup_button();
Widget* quit_button();
Group* submenu_bar();

// Choose a menu title, as a click or its hot key does: end the view's mode, put the view
// into the menu's mode, rebuild the SubmenuBar, replace the ScreenState top
// (0, 100, 200, 300), and select the title in its group.
void open_menu(int menu);
int open_menu_index();  // the selected title of the group

// Items of the open menu (nullptr-terminated, member 0 the background bar).
Widget* const* submenu_items(int menu);
// The show/hide missing item of the PRIORITIES menu.
Button* missing_button();

// Set up the menu records (labels, positions, keys), afresh on every call. Called when the
// main window's records are built or reset.
void init_menus();
// The editor's mode-button hook. Called once by the composition root (mainwin::install).
void install_menus();

}  // namespace mainwin
