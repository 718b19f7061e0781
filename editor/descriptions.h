// The element descriptions window (Alt+F2 and the "ALT-F2=Descr." field of the status
// line): every element with its level, name, weighting status and a description of up to
// 40 characters that is edited in place; its "Title   :" button opens the model title
// dialog. The rows are also what the model report prints.
#pragma once

#include "model/model.h"
#include "ui/screens.h"
#include "ui/widget.h"

namespace editor {

// Weighting status of an element, as the window and the model report show it.
enum ElementStatus : int {
    StatusMissing = 0,      // weights or ratings missing: "**"
    StatusPairwise = 1,
    StatusDirect = 2,
    StatusValueFunction = 3,
    StatusAlternative = 4,  // alternative with complete ratings
    StatusTag = 5,          // without any connection: "--"
};
// Validates the element's weights first, so stale ones are computed.
int element_status(const model::Model& m, model::Element& e);
// The two-character symbol of a status in a language (current language by default).
const char* status_symbol(int status, int language = -1);

constexpr int MaxDescriptionRows = 100;

struct DescriptionRow {
    char level[4];             // level number counted from 1 at the first used level
    model::Element* element;
    const char* status;        // status_symbol of the element
};
struct DescriptionRows {
    int count = 0;
    DescriptionRow row[MaxDescriptionRows];
};
// Every element level by level, each level by position, at most 100 rows. Without
// `with_status` the status stays nullptr and no weights are validated.
void fill_description_rows(const model::Model& m, DescriptionRows& rows, bool with_status = true);
// The rows the open window lists (count 0 before the first opening).
const DescriptionRows& description_rows();

// Open the window for `m` unless the screen on top forbids it (a name being typed, a move,
// a dialog): the title dialog `title_dialog` is moved 24 pixels up while the window is
// open, and the "Title   :" button calls `open_title_dialog`. Pushes ScreenState 340.
// Typing a description marks the model as changed; "ESC" removes trailing blanks.
void open_descriptions(model::Model& m, Window* title_dialog, void (*open_title_dialog)());
// The descriptions as "ESC" stores them (trailing blanks dropped), the window left open:
// the run ends.
void keep_descriptions();
Window* descriptions_window();
// Typing `key` goes on with the description typed into last, as one step of the undo
// history.
bool typing_continues(int key);
// The reopen of its screen: after an undo rebuilt the screen, the window again if it was
// open.
void reopen_descriptions(const screens::Context& c);

// No window open, no rows. For tests.
void reset_descriptions();

}  // namespace editor
