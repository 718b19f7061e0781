// The main window opened on the scripted screen, with every command of the menus
// recorded by name instead of opening its window.
#pragma once

#include <string>
#include <vector>

#include "base/messages.h"
#include "input/commands.h"
#include "editor/hierarchy_view.h"
#include "mainwin/main_window.h"
#include "mainwin/menus.h"
#include "support/fixture_model.h"
#include "support/ui_harness.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/window_stack.h"

namespace mainwin_test {

inline std::vector<std::string> ran;

#define KADRO_RECORDING(name) \
    [] { ran.push_back(name); }

inline void record_commands() {
    commands::Commands& c = commands::table();
    c.load = KADRO_RECORDING("load");
    c.save = KADRO_RECORDING("save");
    c.new_model = KADRO_RECORDING("new");
    c.delete_file = KADRO_RECORDING("delete");
    c.chdir = KADRO_RECORDING("chdir");
    c.setup = KADRO_RECORDING("setup");
    c.quit = KADRO_RECORDING("quit");
    c.priorities = KADRO_RECORDING("priorities");
    c.rating = KADRO_RECORDING("rating");
    c.composite = KADRO_RECORDING("composite");
    c.sensitivity = KADRO_RECORDING("sensitivity");
    c.plane = KADRO_RECORDING("plane");
}
#undef KADRO_RECORDING

class MainWindowTest : public ui_harness::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ran.clear();
        editor::attach_model(fixture_model());
        editor::reset();
        mainwin::reset();
        mainwin::init(fixture_model());
        record_commands();
        editor::place_view(editor::ViewX, editor::ViewY);
        mainwin::open_main_window();
    }

    // A language command of the setup window: new texts, every window redrawn.
    static void switch_language(int language) {
        messages::set_current_language(language);
        messages::select_language(language);
        ui::redraw_all();
    }
};

}  // namespace mainwin_test
