// Selectable text lines (ListItem, KeyedItem, ActionItem) and the scrolling ListBox with
// its own vertical scroll bar.
#pragma once

#include "ui/scroll.h"
#include "ui/widget.h"

// Kinds ListItem, KeyedItem and ActionItem share this record. An id below 0 draws the
// item plain. The box is columns * CharWidth + 2 * Margin wide and LineHeight high.
struct ListItem : Member {
    messages::Slot* text;  // a message slot or a variable of the owner holding the text
    int columns;
    int key;               // KeyedItem, ActionItem: an extra key (0 none)
    void (*action)();      // ActionItem: called when the item is chosen
    int second_key;        // ActionItem: a further accepted key, not registered (0 none)
};
using KeyedItem = ListItem;
using ActionItem = ListItem;

struct ListBox : Member {
    const char* const* items;  // one text per item (nullptr entries are drawn empty)
    int columns;               // row width in characters
    int rows;                  // visible rows
    int count;
    int top;                   // first visible item
    int current;
    ScrollBar scroll_bar;      // right of the list, owned by it
};

namespace ui {

// An item record of kind ListItem, KeyedItem or ActionItem, one line high and as wide as
// its columns ask.
ListItem make_item(WidgetKind kind, int x, int y, int columns, messages::Slot* text, int key,
                   int id = 0, Group* parent = nullptr);

// A list record of `rows` visible rows `columns` characters wide; list_set_items sizes it.
ListBox make_list(int x, int y, int columns, int rows, int id = 0, Group* parent = nullptr);

// Fill the class-table rows of kinds 7, 9, 13 and 14 (and the scroll bars').
void register_list_classes();

int item_width(const ListItem* item);

// Before the list is shown: items and count, the list's size from columns and rows, the
// scroll bar beside it; current and top 0.
void list_set_items(ListBox* list, const char* const* items, int count);
// Text of the current item, nullptr when there is none.
const char* list_current_text(const ListBox* list);
// Redraw only the rows (and the thumb), as after a key.
void list_draw_rows(ListBox* list);

// Class-table operations.
void draw_list_item(Widget* w);
void install_list_item(Widget* w);
int handle_list_item(Widget* w, int key);    // ListItem, KeyedItem: pass everything
int handle_action_item(Widget* w, int key);  // ActionItem: runs the action
void draw_list_box(Widget* w);
void install_list_box(Widget* w);
int handle_list_box(Widget* w, int key);

}  // namespace ui
