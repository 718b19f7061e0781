// The LOAD, SAVE, DELETE and CHANGE DIRECTORY windows and what their buttons do.
#include "files/dialogs.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "input/keys.h"
#include "platform/dosfs.h"
#include "ui/box.h"
#include "ui/screens.h"
#include "ui/field.h"
#include "ui/list.h"
#include "ui/screen_state.h"
#include "ui/widget.h"
#include "ui/window_stack.h"

namespace files::detail {
namespace {

void load_pressed();
void save_pressed();
void delete_pressed();
void chdir_pressed();
void close_top_dialog();
void typed_in_field(Group*, int, int key);
void chosen_in_list(Group*, int, int key);

using ui::make_label;

Window make_window(int width, int height, Widget* const* members) {
    return Window{{WidgetKind::Window, 30, 30, width, height}, members};
}

// The file list shared by LOAD and DELETE: one text per listed name.
const char* listed_items[MaxListed];

int fill_file_list() {
    state.listed_count = list_model_files(state.listed);
    for (int i = 0; i < MaxListed; ++i) listed_items[i] = state.listed[i];
    return state.listed_count;
}

// LOAD -------------------------------------------------------------------------------------

struct LoadDialog {
    ui::DialogParts parts;
    char* name_text = state.dialog_name;
    Label name_label = make_label(115, 48, MsgName);
    Widget* field_members[2] = {&name_field, nullptr};
    // Groups of one member, so that their notify hooks hear every key the member takes.
    Group field_group = ui::make_group(0, 0, field_members, typed_in_field);
    Field name_field = ui::make_field(WidgetKind::TextField, 162, 45, &name_text,
                                      DialogNameChars, 0, &field_group);
    Widget* list_members[2] = {&list, nullptr};
    Group list_group = ui::make_group(0, 0, list_members, chosen_in_list);
    ListBox list = ui::make_list(10, 30, DialogNameChars, 9, 0, &list_group);
    Button load = ui::make_button(WidgetKind::PushButton, 130, 90, 80, MsgLoadButton,
                                  KeyEnter, load_pressed);
    // The field is installed before the list, so the arrow keys reach the list.
    Widget* members[9] = {&parts.frame, &parts.title_bar, &parts.esc, &parts.title, &name_label,
                          &field_group, &list_group, &load, nullptr};
    Window window = make_window(245, 136, members);
    // Whether the name to load is the list's current one (chosen there after the last
    // character typed) or the one in the field.
    bool list_chosen = false;
};

// SAVE -------------------------------------------------------------------------------------

struct SaveDialog {
    ui::DialogParts parts;
    char* name_text = state.dialog_name;
    Label name_label = make_label(30, 33, MsgName);
    Field name_field = ui::make_field(WidgetKind::TextField, 80, 33, &name_text,
                                      DialogNameChars);
    Button save = ui::make_button(WidgetKind::PushButton, 65, 60, 60, MsgSaveButton,
                                  KeyEnter, save_pressed);
    Widget* members[8] = {&parts.frame, &parts.title_bar, &parts.esc,  &parts.title,
                          &name_label,  &name_field,      &save,       nullptr};
    Window window = make_window(190, 90, members);
    // Opened over LOAD (F6 is a hot key): the name LOAD holds, given back when SAVE closes,
    // so that its field keeps showing what Load will use.
    bool over_load = false;
    char load_name[NameSize] = "";
};

// DELETE -----------------------------------------------------------------------------------

struct DeleteDialog {
    ui::DialogParts parts;
    ListBox list = ui::make_list(10, 30, DialogNameChars, 5);
    Button remove = ui::make_button(WidgetKind::PushButton, 130, 70, 60, MsgDeleteButton,
                                    0, delete_pressed);
    Widget* members[7] = {&parts.frame, &parts.title_bar, &parts.esc, &parts.title,
                          &list,        &remove,          nullptr};
    Window window = make_window(224, 120, members);
    char chosen[ListedNameSize] = "";   // the name the question is about
};

// CHANGE DIRECTORY ---------------------------------------------------------------------------

struct ChdirDialog {
    ui::DialogParts parts;
    char* directory_text = state.directory;
    Label directory_label = make_label(30, 33, MsgDirectory);
    Field directory_field = ui::make_field(WidgetKind::TextField, 115, 30,
                                           &directory_text, DirectoryChars);
    Button change = ui::make_button(WidgetKind::PushButton, 135, 50, 140, MsgChdirButton,
                                    KeyEnter, chdir_pressed);
    Widget* members[8] = {&parts.frame,     &parts.title_bar,  &parts.esc, &parts.title,
                          &directory_label, &directory_field, &change,    nullptr};
    Window window = make_window(410, 70, members);
    // The text as shown: confirmed unchanged it means "stay", also where it cannot name
    // the directory again (cut to fit the field, or host letters outside the code page).
    char shown[DirectoryChars + 1] = "";
};

struct Dialogs {
    LoadDialog load;
    SaveDialog save;
    DeleteDialog remove;
    ChdirDialog chdir;
    void reset() {
        ui::init_dialog(load.parts, 245, 136, messages::slot(MsgLoadTitle), close_top_dialog);
        ui::init_dialog(save.parts, 190, 90, messages::slot(MsgSaveTitle), close_top_dialog);
        ui::init_dialog(remove.parts, 224, 120, messages::slot(MsgDeleteTitle), close_top_dialog);
        ui::init_dialog(chdir.parts, 410, 70, messages::slot(MsgChdirTitle), close_top_dialog);
    }
};

Dialogs& all() { return ui::built_once<Dialogs>(); }

void typed_in_field(Group*, int, int key) {
    if (key == KeyBackspace || (key >= 32 && key <= 255)) all().load.list_chosen = false;
}

void chosen_in_list(Group*, int, int key) {
    ListBox& l = all().load.list;
    const bool on_rows = key == MouseLeftDown && ui::mouse_x() <= l.x + l.width;
    if (on_rows || key == KeyUp || key == KeyDown || key == KeyPgUp || key == KeyPgDn)
        all().load.list_chosen = true;
}

void close_top_dialog() { close_dialog(ui::top_window()); }

void show_box(int message, int x, int y, int code) {
    ui::show_box(code, ui::message_box, messages::text(message), x, y);
}

// Button actions ------------------------------------------------------------------------------

void load_pressed() {
    LoadDialog& d = all().load;
    if (d.list_chosen) {
        if (const char* chosen = ui::list_current_text(&d.list))
            std::snprintf(state.dialog_name, NameSize, "%s", chosen);
    }
    char file[NameSize + 4];
    std::snprintf(file, sizeof file, "%s.MOD", state.dialog_name);
    dosfs::File* f = dosfs::open(file, "r");
    if (!f) {
        show_box(MsgNotFound, 30, 30, LoadErrorState);
        return;
    }
    dosfs::close(f);
    close_dialog(&d.window);
    load_after_dialog();
}

void save_pressed() {
    SaveDialog& d = all().save;
    // The writability test is the save itself: the new file replaces the old one only once
    // it is complete, so a failure leaves the old file and the dialog as they were.
    char name[NameSize];
    std::snprintf(name, sizeof name, "%s", state.dialog_name);
    // " .MOD" would be a file the list never shows.
    if (name[std::strspn(name, " ")] == '\0') {
        show_box(messages::MsgGiveName, 30, 31, SaveErrorState);
        return;
    }
    if (!save_model(screens::context().model, name)) {
        saving_unsuccessful();
        return;
    }
    close_dialog(&d.window);
}

void delete_confirmed() {
    DeleteDialog& d = all().remove;
    char file[ListedNameSize + 4];
    std::snprintf(file, sizeof file, "%s.MOD", d.chosen);
    if (!dosfs::exists(file) || !dosfs::remove_file(file)) {
        show_box(MsgNotFound, 30, 31, DeleteErrorState);
        return;
    }
    int top = d.list.top, current = d.list.current;
    const int count = fill_file_list();
    ui::list_set_items(&d.list, listed_items, count);
    // The place in the list stays; when the last name went, the one before it becomes
    // current and stays in view, so that the next question names a name the user sees.
    if (current > count - 1) current = count - 1;
    if (current < 0) current = 0;
    if (top > count - d.list.rows) top = count - d.list.rows;
    if (top > current) top = current;
    if (top < 0) top = 0;
    d.list.top = top;
    d.list.current = current;
    d.list.scroll_bar.position = top;
    ui::select_window(&d.window);
    ui::draw(&d.list);
}

void delete_pressed() {
    DeleteDialog& d = all().remove;
    const char* chosen = ui::list_current_text(&d.list);
    if (!chosen) return;   // nothing listed
    std::snprintf(d.chosen, sizeof d.chosen, "%s", chosen);
    ui::show_box(DeleteQuestionState, ui::question_box,
                 messages::text(MsgDeletePermanently), 30, 31, delete_confirmed, d.chosen);
}

void chdir_pressed() {
    ChdirDialog& d = all().chdir;
    const char* rest = state.directory;
    if (state.directory[0] && state.directory[1] == ':') {
        const int drive = std::toupper(static_cast<unsigned char>(state.directory[0])) - 'A';
        if (drive < 0 || drive >= dosfs::drive_count() || !dosfs::change_drive(drive)) {
            show_box(MsgNoDisk, 30, 31, BoxState);
            return;
        }
        rest = state.directory + 2;
    }
    const bool unchanged = std::strcmp(state.directory, d.shown) == 0;
    if (*rest && !unchanged && !dosfs::change_directory(rest)) {
        show_box(MsgNoDirectory, 30, 31, ChdirErrorState);
        return;
    }
    close_dialog(&d.window);
}

void open_dialog(Window* w, int code) {
    ui::show(w);
    screen_state::push(code);
}

}  // namespace

void close_dialog(Window* w) {
    SaveDialog& save = all().save;
    if (w == &save.window && save.over_load) {
        // Before the close repaints LOAD's field.
        std::snprintf(state.dialog_name, NameSize, "%s", save.load_name);
        save.over_load = false;
    }
    ui::close(w);
    screen_state::pop();
}

void saving_unsuccessful() { show_box(MsgSavingFailed, 30, 31, SaveErrorState); }

void open_load_dialog() {
    LoadDialog& d = all().load;
    ui::list_set_items(&d.list, listed_items, fill_file_list());
    std::snprintf(state.dialog_name, NameSize, "%s", state.model_name);
    d.list_chosen = false;
    open_dialog(&d.window, LoadState);
}

void open_save_dialog() {
    SaveDialog& d = all().save;
    d.over_load = ui::is_open(&all().load.window);
    if (d.over_load) std::snprintf(d.load_name, NameSize, "%s", state.dialog_name);
    std::snprintf(state.dialog_name, NameSize, "%s", state.model_name);
    open_dialog(&d.window, SaveState);
}

void open_delete_dialog() {
    DeleteDialog& d = all().remove;
    ui::list_set_items(&d.list, listed_items, fill_file_list());
    open_dialog(&d.window, DeleteState);
}

void open_chdir_dialog() {
    ChdirDialog& d = all().chdir;
    dosfs::current_directory_text(state.directory, sizeof state.directory);
    std::snprintf(d.shown, sizeof d.shown, "%s", state.directory);
    open_dialog(&d.window, ChdirState);
}

}  // namespace files::detail

namespace files {

Window* load_dialog() { return &detail::all().load.window; }
Window* save_dialog() { return &detail::all().save.window; }
Window* delete_dialog() { return &detail::all().remove.window; }
Window* chdir_dialog() { return &detail::all().chdir.window; }

}  // namespace files
