// The model title dialog: an entry field over an edit copy of the title; "OK" stores it.
#include <cstdio>
#include <cstring>

#include "editor/hierarchy_view.h"
#include "input/keys.h"
#include "mainwin/main_window.h"
#include "model/history.h"
#include "model/model.h"
#include "ui/field.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/window_stack.h"

namespace mainwin {
namespace {

constexpr int MsgOk = 0, MsgEsc = 1, MsgTitle = 29;
// One less than the buffer, leaving the last char of edit for the terminating zero.
constexpr int TitleChars = model::TitleSize - 1;
constexpr int TitleDialogState = screens::TitleDialog;

void ok_action();
void esc_action();

struct TitleDialog {
    Window window;
    Frame frame;
    Label label;
    TextField field;
    char edit[model::TitleSize];
    // The field is built on the address of this pointer, so it must stay in place and keep
    // pointing at edit.
    char* edit_text;
    Button ok, esc;
    Widget* members[6];

    // The member list and the field hold addresses inside this object, so a copy of it would still
    // refer to the original.
    void reset() {
        window = Window{{WidgetKind::Window, 90, 48, 430, 50}, members};
        frame = Frame{{WidgetKind::Frame, 1, 1, 428, 48}};
        label = ui::make_label(10, 13, MsgTitle);
        edit[0] = '\0';
        edit_text = edit;
        field = ui::make_field(WidgetKind::TextField, 90, 10, &edit_text, TitleChars);
        ok = ui::make_button(WidgetKind::PushButton, 160, 30, 50, MsgOk, KeyEnter, ok_action);
        esc = ui::make_button(WidgetKind::PushButton, 220, 30, 50, MsgEsc, KeyEsc, esc_action);
        Widget* const list[] = {&frame, &label, &field, &ok, &esc, nullptr};
        for (int i = 0; i < 6; ++i) members[i] = list[i];
    }
};

TitleDialog& dialog() { return ui::built_once<TitleDialog>(); }

void close_dialog() {
    ui::close(&dialog().window);
    screen_state::pop();
}

// A new title is unsaved work like any edit: quitting asks before it is lost.
void store_title() {
    model::Model& m = shown_model();
    // Compared before set_title, since afterwards the two texts would no longer differ; an
    // unedited title leaves the flag as it was.
    if (std::strcmp(m.title, dialog().edit) != 0) m.unchanged = 0;
    model::set_title(m, dialog().edit);
}

void ok_action() {
    store_title();
    close_dialog();
}

void esc_action() { close_dialog(); }

// True while the typed text differs from the model's title. With title "A" and "AB" typed,
// undo_command passes true: the field returns to "A" and the history stays put; the next Ctrl+Z
// finds them equal and steps back. Redo passes false, which keeps "AB" and takes no step.
bool held_title(bool put_back) {
    const char* title = shown_model().title;
    if (std::strcmp(title, dialog().edit) == 0) return false;
    if (put_back) {
        std::snprintf(dialog().edit, sizeof dialog().edit, "%s", title);
        ui::draw(&dialog().field);
    }
    return true;
}

}  // namespace

void init_title_dialog() { dialog().reset(); }

Window* title_dialog() { return &dialog().window; }

void register_title_screen() {
    // The run ends with the dialog open: the text typed is kept, as "OK" would keep it.
    screens::define(TitleDialogState,
                    {.reopen = [](const screens::Context&) { open_title_dialog(); },
                     .held_edits = held_title,
                     .keep = [](const screens::Context&) {
                         // With the dialog closed, edit holds an old or empty text that would
                         // overwrite the title.
                         if (ui::is_open(&dialog().window)) store_title();
                     }});
}

void open_title_dialog() {
    // Returning before the push leaves the depth unchanged, by which show_model_again knows that
    // the reopen was declined.
    if (editor::editing()) return;
    std::snprintf(dialog().edit, sizeof dialog().edit, "%s", shown_model().title);
    ui::show(&dialog().window);
    screen_state::push(TitleDialogState);
}

}  // namespace mainwin
