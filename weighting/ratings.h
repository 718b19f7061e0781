// The two ratings windows of "Rating" in the PRIORITIES menu: the ratings of one
// alternative on its attributes, or the ratings of an attribute's alternatives on it.
// Both are a table of up to 30 rows whose texts are checked and stored when the window is
// left ("ESC", and "Update" in the alternative's window). A stored, removed, cleared or
// updated rating marks the model as changed.
#pragma once

#include "model/model.h"
#include "ui/widget.h"

namespace ratings {

constexpr int MaxRows = 30;

enum Kind : int {
    NoWindow = 0,
    AlternativeWindow = 1,  // the element has no lower elements: its ratings on attributes
    AttributeWindow = 2,    // every lower element is an alternative: their ratings on it
};

// Which window "Rating" opens for a cell (NoWindow for an empty cell and for an element
// some of whose lower elements have lower elements themselves).
int window_kind(const model::Model& m, model::Cell cell);

// Open the window for the element in `cell` and push ScreenState 341; nothing for
// NoWindow.
void open(model::Model& m, model::Cell cell);
Window* window();

// A rating text as the check reads it: false when it is not one number; the value is
// held to -1e30 .. 1e30.
bool read_rating(const char* text, float& value);

// The rows as the open window shows them, for the ratings report.
struct RowTexts {
    const char* name;
    const char* rating;
    const char* minimum;
    const char* maximum;
    const char* unit;
};
RowTexts row(int index);    // index 0..MaxRows-1

// The ratings report of ScreenState 341 (the visible-elements dialog, which shares the
// code, gives the model report). Called once at start-up.
void register_screens();

// No window open. For tests.
void reset();

}  // namespace ratings
