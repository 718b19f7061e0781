// Load, Save, New, Delete and Chdir, the model load and save, and the start-up load.
#include "files/commands.h"

#include <cassert>
#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "editor/hierarchy_view.h"
#include "files/dialogs.h"
#include "files/model_file.h"
#include "input/macro.h"
#include "model/history.h"
#include "model/model.h"
#include "platform/cp437.h"
#include "platform/dosfs.h"
#include "setup/config.h"
#include "ui/box.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/window_stack.h"

namespace files {

// Carries out the file commands and the load at start-up. A name chosen for loading waits in
// state.dialog_name while the user is asked about unsaved work; load_model then adds the
// extension, and load_file reads through the editor, renames the model, has the screen rebuilt and
// shows notes or an error. Saving writes the file first and marks the model unchanged after that.
// The hooks have to be set before a load, which needs one of them to rebuild the screen.
FileCommands state = {"noname", "noname", "", {}, 0};

void FileCommands::reset() { *this = FileCommands{"noname", "noname", "", {}, 0}; }

namespace {

Hooks the_hooks;

// What the dialogs' and questions' answers act on.
model::Model& the_model() { return screens::context().model; }

// Fits the reader to the function pointer editor::load_view expects; the context has to be the
// open dosfs::File that load_file passes.
int read_stream(model::Model& m, void* stream) {
    return model_file::read_model(static_cast<dosfs::File*>(stream), m);
}

void rebuild(int code) {
    assert(the_hooks.rebuild_screen && "file commands used before they were wired");
    // With asserts compiled out, a missing hook means the rebuild is skipped and the load goes on.
    if (the_hooks.rebuild_screen) the_hooks.rebuild_screen(code);
}

// The notes after a successful load.
void load_notes(const model::Model& m) {
    const bool conversion = m.conversion_mode != model::NoConversion;
    const bool scale = !model::is_default_scale();
    if (conversion && scale) {
        ui::notice_box_2("%s\n%s", 50, 62, messages::text(detail::MsgConversionNote),
                         messages::text(detail::MsgScaleNote));
    } else if (conversion || scale) {
        ui::notice_box_2("%s", 50, 60,
                         messages::text(conversion ? detail::MsgConversionNote
                                                   : detail::MsgScaleNote));
    } else {
        // No box was opened, so the push below must not happen: it would leave a box state on the
        // stack with no box to go with it.
        return;
    }
    screen_state::push(BoxState);
}

// The model's name, shown in the window's title too; nullptr: no model (the empty one
// after a failed load).
void name_model(const char* name) {
    // When the caller passes state.model_name itself, the copy is skipped, because snprintf must
    // not read from the buffer it writes. The comparison is of addresses, not of text.
    if (name != state.model_name)
        std::snprintf(state.model_name, NameSize, "%s", name ? name : messages::text(detail::MsgNoname));
    if (the_hooks.show_title) the_hooks.show_title(window_title(name).c_str());
}

// file: the DOS name with its extension. The model name becomes the dialog name on success.
int load_file(model::Model& m, const char* file) {
    // Taken before any box below pushes a state of its own. It selects the screen to rebuild, and
    // 0 makes the editor place the cursor as by Ctrl+Home instead of at the saved cell.
    const int code = screen_state::top();
    dosfs::File* f = dosfs::open(file, "r");
    // A file that does not open ends the load before the editor is touched, so the model, its name
    // and an active editing mode stay as they were.
    if (!f) {
        ui::show_box(BoxState, ui::message_box,
                     model_file::LoadErrorFormat, 50, 50, file, dosfs::error_text(dosfs::last_error()));
        return -1;
    }
    // Has to come before the read: ending Naming stores the typed name, which belongs to the old
    // model and not to the one about to replace it.
    if (editor::editing()) editor::end_mode();
    const int result = editor::load_view(read_stream, f, code == 0);
    dosfs::close(f);
    if (result != 0) {
        // The model is empty now: under the old name, the next Save would put the empty
        // model over that model's file.
        name_model(nullptr);
        rebuild(screens::fallback_after_failed_load(code));
        // Opened after the rebuild, so that the box lies on the new screen.
        ui::show_box(BoxState, ui::message_box,
                     model_file::LoadErrorFormat, 50, 50, file, model_file::read_message());
        return 1;
    }
    name_model(state.dialog_name);
    rebuild(code);
    load_notes(m);
    return 0;
}

void just_load() { load_model(the_model(), state.dialog_name); }

void save_then_load() {
    char name[NameSize];
    // The save goes under the model's own name; state.dialog_name already holds the name of the
    // file to be loaded.
    std::snprintf(name, sizeof name, "%s", state.model_name);
    // The load would discard the work the user asked to keep.
    if (!save_model(the_model(), name)) {
        detail::saving_unsuccessful();
        return;
    }
    load_model(the_model(), state.dialog_name);
}

void new_confirmed() {
    // Ended before the reset, while the model that a pending name or move belongs to is still
    // there.
    editor::end_mode();
    editor::reset_view();
    model::Model& m = the_model();
    // Passing the text, not nullptr, puts the placeholder name into the window title; after a
    // failed load the title shows the program name alone.
    name_model(messages::text(detail::MsgNoname));
    m.conversion_mode = model::NoConversion;
    // As at start-up: the built-in scale and texts, then what kd.cnf holds.
    model::comparison_scale.reset();
    for (int language = 0; language < messages::LanguageCount; ++language)
        config::restore_builtin_texts(language);
    config::read_config_scale(m);
    config::read_config_texts();
    // Comes last, so that the screen is drawn with the scale and texts just read.
    ui::redraw_all();
}

bool main_box_open() { return ui::is_open(ui::main_box()); }

}  // namespace

namespace detail {

const Hooks& hooks() { return the_hooks; }

void load_after_dialog() {
    // An unchanged model has nothing to lose and is replaced without a question.
    if (the_model().unchanged) {
        just_load();
        return;
    }
    ui::show_box(BoxState, ui::question_box_3,
                 messages::text(MsgNotSaved), 100, 50, save_then_load, just_load, state.model_name);
}

}  // namespace detail

void set_hooks(const Hooks& hooks) { the_hooks = hooks; }

std::string window_title(const char* model_name) {
    // Without a name there is no dash either. Otherwise the name is converted from code page 437,
    // so that accented DOS characters come out right in a UTF-8 title.
    if (!model_name) return "KADRO";
    return "KADRO \u2013 " + cp437::to_utf8(model_name);
}

// --- commands --------------------------------------------------------------------------------

void load_command() {
    if (ui::is_open(load_dialog()) || ui::is_open(save_dialog())) return;
    if (!screens::top_allows(screens::AllowLoad)) return;
    // A question waiting for its answer would be stranded by the rebuild after the load.
    if (main_box_open()) return;
    // Saved before the dialog opens, for load_view to put back when the load does not start from
    // screen state 0.
    editor::save_cursor();
    detail::open_load_dialog();
}

void save_command() {
    if (ui::is_open(save_dialog()) || !screens::top_allows(screens::AllowSave)) return;
    detail::open_save_dialog();
}

void new_command() {
    // Asked whether or not the model has unsaved changes; the work is done in new_confirmed.
    ui::show_box(NewState, ui::question_box,
                 messages::text(detail::MsgDiscard), 55, 32, new_confirmed);
}

void delete_command() { detail::open_delete_dialog(); }

void chdir_command() { detail::open_chdir_dialog(); }

// --- operations ------------------------------------------------------------------------------

int load_model(model::Model& m, const char* name) {
    // just_load passes state.dialog_name itself, and copying a buffer onto itself with snprintf is
    // undefined.
    if (name != state.dialog_name) std::snprintf(state.dialog_name, NameSize, "%s", name);
    // A name of NameSize - 1 characters, the 4 of ".MOD" and the terminator fill exactly NameSize
    // + 4.
    char file[NameSize + 4];
    std::snprintf(file, sizeof file, "%s.MOD", state.dialog_name);
    return load_file(m, file);
}

bool save_model(model::Model& m, const char* name) {
    char file[NameSize + 4];
    std::snprintf(file, sizeof file, "%s.MOD", name);
    // On failure the function leaves before the model is marked saved or renamed, so the changes
    // still count as unsaved.
    if (!model_file::save_model_file(file, m)) return false;
    m.unchanged = 1;
    model::mark_saved(m);
    name_model(name);
    return true;
}

bool can_save(const char* name) {
    // Builds the file name just as save_model does, so the answer is about the file a save would
    // write.
    char file[NameSize + 4];
    std::snprintf(file, sizeof file, "%s.MOD", name);
    return dosfs::can_write(file);
}

// --- start-up --------------------------------------------------------------------------------

void startup_load(model::Model& m, const char* model_name, const char* file_name) {
    // load_file names the model after dialog_name on success, so it is set first. The file name is
    // used as given, with no extension added.
    std::snprintf(state.dialog_name, NameSize, "%s", model_name);
    load_file(m, file_name);
}

void startup_notes(const model::Model& m) {
    const bool conversion = m.conversion_mode != model::NoConversion;
    if (!model::is_default_scale()) {
        if (conversion)
            ui::message_box("%s\n%s", 50, 60, messages::text(detail::MsgScaleNote),
                            messages::text(detail::MsgConversionNote));
        else
            ui::message_box("%s", 50, 60, messages::text(detail::MsgScaleNote));
    } else if (conversion && !macro::playing()) {
        ui::message_box("%s", 50, 60, messages::text(detail::MsgConversionNote));
    } else {
        return;
    }
    screen_state::push(BoxState);
}

void reset() {
    state.reset();
    // Clears the hooks too, so set_hooks has to be called again before the next load.
    the_hooks = Hooks{};
}

}  // namespace files
