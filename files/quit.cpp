// "QUIT alt-X" and the window's close button: the questions, then the end of the run.
#include <cassert>
#include <cstdio>

#include "editor/hierarchy_view.h"
#include "files/commands.h"
#include "files/dialogs.h"
#include "model/model.h"
#include "ui/box.h"
#include "ui/screens.h"
#include "ui/screen_state.h"
#include "ui/window_stack.h"

namespace files {
namespace {

// Frees every element and closes the main window, which ends the event loop.
void quit_now() {
    model::clear_model(screens::context().model);
    assert(detail::hooks().close_main_window && "quit used before the file commands were wired");
    if (detail::hooks().close_main_window) detail::hooks().close_main_window();
}

void save_and_quit() {
    char name[NameSize];
    std::snprintf(name, sizeof name, "%s", state.model_name);
    if (!save_model(screens::context().model, name)) {
        detail::saving_unsuccessful();   // the program stays
        return;
    }
    quit_now();
}

void quit_confirmed() {
    if (screens::context().model.unchanged) {
        quit_now();
        return;
    }
    ui::show_box(SaveBeforeQuitState, ui::question_box_3,
                 messages::text(detail::MsgNotSaved), 100, 35, save_and_quit, quit_now,
                 state.model_name);
}

}  // namespace

void quit_command() {
    if (editor::editing()) return;
    ui::show_box(QuitState, ui::question_box,
                 messages::text(detail::MsgReallyQuit), 380, 40, quit_confirmed);
}

void close_button() {
    // Before the main window opens (the title screen) there is nothing to ask over.
    if (ui::window_count() == 0) return;
    // Asking now would replace the question on screen and strand its ScreenState entry.
    if (ui::is_open(ui::main_box())) return;
    quit_command();
}

}  // namespace files
