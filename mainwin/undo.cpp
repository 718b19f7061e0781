#include "mainwin/undo.h"

#include "editor/hierarchy_view.h"
#include "mainwin/main_window.h"
#include "model/history.h"
#include "ui/screen_state.h"
#include "ui/screens.h"

namespace mainwin {
namespace {

bool (*undo_allowed)(int code) = nullptr;

bool allowed() {
    const int top = screen_state::top();
    if (!screens::allows(top, screens::AllowUndo)) return false;
    return !undo_allowed || undo_allowed(top);
}

// The stack as it was, built again: the deepest screen a rebuild opens (a menu, or the
// window standing on one), then each screen above it by its reopen.
void show_model_again(model::Model& m) {
    int codes[screen_state::MaxDepth];
    const int n = screen_state::depth();
    for (int i = 0; i < n; ++i) codes[i] = screen_state::at(i);
    int base = 0;
    while (base + 1 < n && screens::row(codes[base + 1]).menu >= 0) ++base;
    rebuild_screen(m, n > 0 ? codes[base] : screens::FileMenu);
    for (int i = base + 1; i < n; ++i) {
        const screens::Row& row = screens::row(codes[i]);
        if (!row.behaviour.reopen) break;
        const int depth = screen_state::depth();
        row.behaviour.reopen({m, editor::cursor()});
        if (screen_state::depth() == depth) break;  // declined: what stood on it goes too
    }
}

// Typing not yet taken over is the newest change: Ctrl+Z takes it back first, and Ctrl+Y
// keeps it (stored, it will drop the steps to redo), where showing the model again would
// throw it away.
bool held_edits(bool put_back) {
    bool (*held)(bool) = screens::top_row().behaviour.held_edits;
    return held && held(put_back);
}

}  // namespace

void undo_command(model::Model& m) {
    if (!allowed() || held_edits(true)) return;
    if (model::undo(m)) show_model_again(m);
}

void redo_command(model::Model& m) {
    if (!allowed() || held_edits(false)) return;
    if (model::redo(m)) show_model_again(m);
}

void set_undo_allowed_hook(bool (*fn)(int code)) { undo_allowed = fn; }

}  // namespace mainwin
