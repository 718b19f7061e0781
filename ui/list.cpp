/*
 * Draws and handles two kinds of selectable text, single lines and a scrolling list box, through
 * functions that register_list_classes enters in the widget class table. For a list box,
 * list_set_items must run first, since it sets the size and the bar. Keys and presses change the
 * current item and the first visible one, then list_draw_rows clamps, repaints and copies the
 * scroll position to the bar. A full draw goes the other way and takes the position from the bar.
 */
#include "ui/list.h"

#include "base/colours.h"
#include "input/keys.h"
#include "input/registry.h"
#include "platform/gfx.h"

namespace ui {
namespace {

void prepare_text() {
    gfx::set_text_style(gfx::DefaultFont, gfx::HorizDir, 1);
    gfx::set_text_justify(gfx::LeftText, gfx::TopText);
}

// A member without a parent counts as selected; inside a group only the one whose id equals the
// group's current does.
bool has_selection(const Member* m) { return !m->parent || m->id == m->parent->current; }

// One less than the list's width, so that a row starting at x + 1 ends just inside the right
// outline at x + width.
int row_width(const ListBox* l) { return l->columns * CharWidth + 2 * Margin - 1; }

// The embedded bar follows the list wherever the list is drawn (also inside a group).
void place_scroll_bar(ListBox* l) {
    l->scroll_bar.x = l->x + l->width + 1;
    l->scroll_bar.y = l->y;
}

// The lower bound comes last on purpose: with count 0 the first test gives -1 and the second
// brings it back to 0.
void clamp_current(ListBox* l) {
    if (l->current > l->count - 1) l->current = l->count - 1;
    if (l->current < 0) l->current = 0;
}

// The outline's right column, x + width, still belongs to the rows.
bool right_of_list(const ListBox* l) { return mouse_x() > l->x + l->width; }

}  // namespace

int item_width(const ListItem* item) { return item->columns * CharWidth + 2 * Margin; }

// Items -----------------------------------------------------------------------------

void draw_list_item(Widget* w) {
    ListItem* item = static_cast<ListItem*>(w);
    int style = colours::Normal;
    if (item->id < 0)
        style = colours::Plain;
    else if (has_selection(item))
        style = colours::Selected;
    const colours::ColourPair pair = colours::colour_pair(style);
    gfx::SettingsGuard guard;
    prepare_text();
    gfx::set_fill_style(gfx::SolidFill, pair.background);
    gfx::bar(item->x, item->y, item->x + item_width(item), item->y + LineHeight);
    if (const char* t = slot_text(item->text)) {
        gfx::set_colour(pair.foreground);
        gfx::out_text_xy(item->x + Margin, item->y + TextInset, t);
    }
}

void install_list_item(Widget* w) {
    ListItem* item = static_cast<ListItem*>(w);
    registry::register_mouse_region(item->x, item->y, item_width(item), LineHeight, item);
    registry::register_key_range(KeyUp, KeyDown, item);
    // A plain ListItem never registers its extra key, even when one is set; 0 means there is none.
    if (item->kind != WidgetKind::ListItem && item->key != 0) registry::register_key(item->key, item);
}

// The generic handle passes the code and the item's id to the parent's notify hook,
// which decides (select, for example); the item itself lets everything pass, so one
// arrow key reaches every item of the window.
int handle_list_item(Widget*, int) { return 0; }

// Any code below 256 chooses the item, as do a left press and its two extra keys. The result is -1
// even when nothing was run, unlike handle_list_item, which returns 0.
int handle_action_item(Widget* w, int key) {
    ListItem* item = static_cast<ListItem*>(w);
    const bool chosen = key < 256 || key == MouseLeftDown || (item->key != 0 && key == item->key) ||
                        (item->second_key != 0 && key == item->second_key);
    if (chosen && item->action) item->action();
    return -1;
}

// ListBox ---------------------------------------------------------------------------

ListItem make_item(WidgetKind kind, int x, int y, int columns, messages::Slot* text, int key,
                   int id, Group* parent) {
    ListItem item = make_member<ListItem>(kind, x, y, 0, LineHeight, id, parent);
    item.text = text;
    item.columns = columns;
    item.key = key;
    // Must follow the columns assignment, because item_width reads it.
    item.width = item_width(&item);
    return item;
}

ListBox make_list(int x, int y, int columns, int rows, int id, Group* parent) {
    ListBox l = make_member<ListBox>(WidgetKind::ListBox, x, y, 0, 0, id, parent);
    l.columns = columns;
    l.rows = rows;
    return l;
}

// Keeps the caller's array instead of copying it, so the array has to outlive its use by the list.
// The size is worked out before the bar is set up, since the bar's place and height come from it.
void list_set_items(ListBox* l, const char* const* items, int count) {
    l->items = items;
    l->count = count;
    l->width = l->columns * CharWidth + 2 * Margin;
    l->height = l->rows * LineHeight + 1;
    init_owned_scroll_bar(l->scroll_bar, l, l->x + l->width + 1, l->y, ScrollBarWidth, l->height,
                          l->rows, count);
    l->current = 0;
    l->top = 0;
}

const char* list_current_text(const ListBox* l) {
    // An empty list has current 0, which the count test turns into nullptr.
    if (!l->items || l->current < 0 || l->current >= l->count) return nullptr;
    return l->items[l->current];
}

void list_draw_rows(ListBox* l) {
    // Handlers may leave current one step or more out of range; it is corrected here before a row
    // is compared with it.
    clamp_current(l);
    if (!l->items) return;
    gfx::SettingsGuard guard;
    prepare_text();
    mouse::hide();
    const bool selectable = has_selection(l);
    for (int i = 0; i < l->rows; ++i) {
        const int rx = l->x + 1, ry = l->y + i * LineHeight + 1;
        const int index = l->top + i;
        const colours::ColourPair pair = colours::colour_pair(
            index == l->current && selectable ? colours::Selected : colours::Normal);
        gfx::set_fill_style(gfx::SolidFill, pair.background);
        // Painted even for rows past the last item and for nullptr entries, so old text there is
        // wiped.
        gfx::bar(rx, ry, rx + row_width(l) - 1, ry + LineHeight - 1);
        if (index < l->count && l->items[index]) {
            gfx::set_colour(pair.foreground);
            gfx::out_text_xy(rx + Margin, ry + TextInset, l->items[index]);
        }
    }
    mouse::show();
    place_scroll_bar(l);
    // Keeps the bar equal to top; otherwise the next draw_list_box would take the old position
    // back from it.
    l->scroll_bar.position = l->top;
    scroll_move_thumb(&l->scroll_bar);
}

void draw_list_box(Widget* w) {
    ListBox* l = static_cast<ListBox*>(w);
    // The bar may have been moved by the user: it decides what is shown.
    if (l->scroll_bar.position != l->top) l->top = l->scroll_bar.position;
    place_scroll_bar(l);
    draw_scroll_bar(&l->scroll_bar);
    {
        const colours::ColourPair pair = colours::colour_pair(colours::Normal);
        gfx::SettingsGuard guard;
        gfx::set_line_style(gfx::SolidLn, 0xFFFF, gfx::NormWidth);
        gfx::set_write_mode(gfx::CopyPut);
        gfx::set_fill_style(gfx::SolidFill, pair.background);
        gfx::bar(l->x, l->y, l->x + l->width - 1, l->y + l->height);
        gfx::set_colour(pair.foreground);
        gfx::rectangle(l->x, l->y, l->x + l->width, l->y + l->height);
    }
    clamp_current(l);
    if (l->top > l->count - l->rows) l->top = l->count - l->rows - 1;
    // A list shorter than its box gives a negative first row, which must not be used as an index.
    if (l->top < 0) l->top = 0;
    list_draw_rows(l);
}

void install_list_box(Widget* w) {
    ListBox* l = static_cast<ListBox*>(w);
    place_scroll_bar(l);
    // The region takes in the bar's width too, so presses on the bar arrive at the list, which
    // hands them on.
    registry::register_mouse_region(l->x, l->y, l->width + ScrollBarWidth, l->height, l);
    registry::register_key_range(KeyUp, KeyDown, l);
    registry::register_key_range(KeyPgUp, KeyPgDn, l);
}

int handle_list_box(Widget* w, int key) {
    ListBox* l = static_cast<ListBox*>(w);
    const bool moving = key == KeyUp || key == KeyDown || key == KeyPgUp || key == KeyPgDn;
    // An unselected list lets movement keys pass by returning 0, so that another member can act on
    // them.
    if (moving && !has_selection(l)) return 0;
    InWindow place(l);
    place_scroll_bar(l);
    if (is_wheel_code(key)) return handle_scroll_bar(&l->scroll_bar, key);
    switch (key) {
    case MouseLeftDown:
        if (right_of_list(l)) return handle_scroll_bar(&l->scroll_bar, key);
        {
            // A press on the bottom outline belongs to the last visible row.
            int row = (mouse_y() - l->y) / LineHeight;
            if (row > l->rows - 1) row = l->rows - 1;
            if (row < 0) row = 0;
            // May point past the last item: with 3 items in 10 rows, a press on row 7 gives 7, and
            // list_draw_rows clamps it to 2.
            l->current = l->top + row;
        }
        break;
    case MouseLeftDrag:
        if (right_of_list(l)) return handle_scroll_bar(&l->scroll_bar, key);
        return -1;
    case KeyUp:
        --l->current;
        // At the first item current is now -1; the test for 0 stops top from following it below
        // zero.
        if (l->current >= 0 && l->current < l->top) --l->top;
        break;
    case KeyDown:
        ++l->current;
        if (l->current < l->count && l->current >= l->top + l->rows) ++l->top;
        break;
    case KeyPgUp:
        // A page is one row less than the box, which keeps a row of context: with 10 rows, current
        // 12 and top 8 both become 3.
        l->current -= l->rows - 1;
        if (l->current < 0) l->current = 0;
        if (l->current < l->top) l->top = l->current;
        break;
    case KeyPgDn:
        l->current += l->rows - 1;
        if (l->current > l->count - 1) l->current = l->count - 1;
        // Puts the current item on the last visible row: with 10 rows, top 0 and current 5,
        // current becomes 14 and top 5.
        if (l->current >= l->top + l->rows) l->top = l->current - l->rows + 1;
        break;
    default:
        return -1;
    }
    list_draw_rows(l);
    return -1;
}

void register_list_classes() {
    set_widget_class(WidgetKind::ListItem, {draw_list_item, install_list_item, handle_list_item, true});
    set_widget_class(WidgetKind::KeyedItem, {draw_list_item, install_list_item, handle_list_item, true});
    set_widget_class(WidgetKind::ActionItem,
                     {draw_list_item, install_list_item, handle_action_item, true});
    set_widget_class(WidgetKind::ListBox, {draw_list_box, install_list_box, handle_list_box, true,
                                          extent_with_scroll_bar});
}

}  // namespace ui
