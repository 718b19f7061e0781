// One-line entry fields with append-only editing. A TextField stands alone; FormFields
// share a Group whose current id says which one has the focus.
#pragma once

#include "ui/widget.h"

// The field box is maximum * CharWidth + 2 * Margin wide and LineHeight high; the
// header's width and height are not used.
struct Field : Member {
    char** text;   // slot holding the buffer (maximum + 1 bytes), owned by the window
    int maximum;
};
using TextField = Field;
using FormField = Field;

namespace ui {

// A notify hook stores this as the group's current id to refuse a change of focus.
constexpr int SelectionVeto = -99;

// A field record of kind TextField or FormField over the owner's buffer slot.
Field make_field(WidgetKind kind, int x, int y, char** text, int maximum, int id = 0,
                 Group* parent = nullptr);

int field_width(const Field* f);
bool has_focus(const Field* f);

// Class-table operations of kinds 8 and 19 (also usable by kinds built on fields).
void draw_field(Widget* w);
void install_text_field(Widget* w);
void install_form_field(Widget* w);
int handle_text_field(Widget* w, int key);   // typing
int handle_form_field(Widget* w, int key);   // typing and focus moves

}  // namespace ui
