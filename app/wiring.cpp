#include "app/wiring.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "app/startup_signals.h"

#include "editor/descriptions.h"
#include "charts/composite_chart.h"
#include "charts/sensitivity.h"
#include "editor/hierarchy_view.h"
#include "editor/visible.h"
#include "files/commands.h"
#include "files/model_file.h"
#include "files/recovery.h"
#include "charts/value_graph.h"
#include "input/commands.h"
#include "input/keys.h"
#include "input/registry.h"
#include "mainwin/main_window.h"
#include "mainwin/menus.h"
#include "mainwin/undo.h"
#include "charts/plane.h"
#include "weighting/priorities.h"
#include "weighting/priorities_pairwise.h"
#include "weighting/ratings.h"
#include "model/history.h"
#include "model/model.h"
#include "output/print.h"
#include "platform/display.h"
#include "output/report_dialog.h"
#include "setup/config.h"
#include "setup/setup_windows.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/widget.h"

namespace wiring {
namespace {

// The program's one model: shown by the hierarchy view, acted on by every command.
model::Model program_model;
bool model_made = false;

model::Model& the_model() { return program_model; }

// F6 may come while an element is being moved or named: its links are fixed only when the
// move ends, and a name typed is stored only when it is confirmed. Both are finished first,
// so the file gets the hierarchy as it is shown.
void finish_move_or_name() {
    if (editor::mode() == editor::Moving || editor::mode() == editor::Naming) editor::end_mode();
}

void save_command() {
    finish_move_or_name();
    files::save_command();
}

// F5 of a changed model offers to save it first: the same holds as for F6.
void load_command() {
    finish_move_or_name();
    files::load_command();
}

// What the handlers of an open window act on: the program's model, the hierarchy cursor
// and the name the reports print.
screens::Context program_context() {
    return screens::Context{the_model(), editor::cursor(), files::state.model_name};
}

// The open windows' edits go into the model, as their ESC would store them. Whether that
// is unsaved work is judged by the file it makes and by the history: a window that only
// stores back what it was given changes nothing.
void keep_open_windows() {
    model::Model& m = the_model();
    const std::string before = model_file::format_model(m);
    const std::int16_t unchanged = m.unchanged;
    finish_move_or_name();
    const screens::Context context = program_context();
    for (int i = screen_state::depth() - 1; i >= 0; --i)
        if (auto keep = screens::row(screen_state::at(i)).behaviour.keep) keep(context);
    // Windows that store what they show as it is edited leave the flag to their closing:
    // the history tells whether anything was changed since the save.
    m.unchanged = unchanged && model_file::format_model(m) == before && !model::differs_from_saved(m);
}

// SIGTERM, SIGHUP, SIGINT, Ctrl+C: nobody is there to answer a question. A changed model,
// with what its open windows hold, is kept in a recovery file, and the run ends.
void end_on_signal(int) {
    keep_open_windows();
    startup::end_after_signal(files::keep_unsaved_work(the_model(), files::state.model_name, stderr));
}

// One user action, one step of the undo history: every code the loop offers begins one,
// but for those that carry on an action already begun (a drag, a move of an element, the
// typing of a description or of a weight's number). Weights set on the bars are stored
// first, as part of the step that set them.
void mark_step(int key) {
    priorities::flush_direct_edits();
    const bool typing_on = priorities::direct_typing_continues(key);
    switch (key) {
    case NoKey:
    case MouseLeftDrag:
    case MouseLeftUp:
    case MouseRightDrag:
    case MouseRightUp:
        return;
    default: break;
    }
    if (typing_on || editor::mode() == editor::Moving || editor::typing_continues(key)) return;
    model::begin_step(the_model());
}

void wire_commands() {
    commands::Commands& c = commands::table();
    c.load = load_command;
    c.save = save_command;
    c.new_model = files::new_command;
    c.delete_file = files::delete_command;
    c.chdir = files::chdir_command;
    c.quit = files::quit_command;
    c.setup = setup::open_settings;
    c.composite = [] { composite_chart::open(the_model(), editor::cursor()); };
    c.sensitivity = [] { sensitivity_chart::open(the_model(), editor::cursor()); };
    c.plane = [] { plane::open(the_model(), editor::cursor()); };
    c.priorities = [] { priorities::open(the_model(), editor::cursor()); };
    c.rating = [] { ratings::open(the_model(), editor::cursor()); };
    c.all_elements_visible = editor::all_elements_visible;
    c.descriptions = [] {
        editor::open_descriptions(the_model(), mainwin::title_dialog(), mainwin::open_title_dialog);
    };
    c.undo = [] { mainwin::undo_command(the_model()); };
    c.redo = [] { mainwin::redo_command(the_model()); };
    c.print = print::print_command;
    c.print_screen = print::print_screen_command;
    c.report = [] { report::report_command(false); };
    c.tab_report = [] { report::report_command(true); };

    files::Hooks hooks;
    hooks.rebuild_screen = [](int code) { mainwin::rebuild_screen(the_model(), code); };
    hooks.close_main_window = mainwin::close_main_window;
    hooks.show_title = display::set_title;
    files::set_hooks(hooks);
}

// The hooks by which lower layers call up into the toolkit and the windows.
void install_hooks() {
    screens::set_context_source(program_context);
    ui::install();
    mainwin::install();
    priorities::install_valuefn();
    setup::install();
    registry::set_dispatch_hook(mark_step);  // the steps of the undo history
    mainwin::set_undo_allowed_hook(setup::undo_allowed_in);
}

// The widget kinds beyond the built-in ones, each with its module's operations.
void register_classes() {
    ui::register_classes();
    editor::register_editor_classes();
    charts::register_value_graph_class();
    composite_chart::register_classes();
    sensitivity_chart::register_classes();
    priorities::pairwise::register_classes();
    plane::register_classes();
}

// Each row of the table of screens by the one module that owns it.
void define_screens() {
    print::register_screens();
    report::register_screens();
    composite_chart::register_screens();
    sensitivity_chart::register_screens();
    plane::register_screens();
    ratings::register_screens();
    priorities::register_screens();
    setup::register_screens();
    mainwin::register_title_screen();
}

void register_global_keys() { registry::register_global_keys(commands::table()); }

void open_main_window() {
    mainwin::open_main_window();
    // From now on the window's close button asks the quit question; on the title screen
    // it still ends the run at once.
    keys::set_quit_hook(files::close_button);
}

}  // namespace

void install() {
    install_hooks();
    register_classes();
    define_screens();
}

startup::Hooks startup_hooks() {
    if (!model_made) {
        model::init_model(program_model);
        model::enable_history(program_model);
        model_made = true;
    }
    keys::set_signal_hook(end_on_signal);
    wire_commands();
    startup::Hooks hooks;
    hooks.read_configuration = config::read_and_apply_config;
    hooks.init_hierarchy_view = [] { mainwin::init(the_model()); };
    hooks.register_global_keys = register_global_keys;
    hooks.open_main_window = open_main_window;
    hooks.load_model = [](const char* model_name, const char* file_name) {
        files::startup_load(the_model(), model_name, file_name);
    };
    hooks.startup_notes = [] { files::startup_notes(the_model()); };
    hooks.show_macro_indicator = [] { mainwin::macro_indicator(true); };
    return hooks;
}

}  // namespace wiring
