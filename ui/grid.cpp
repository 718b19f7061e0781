/*
 * Shows a table of texts with a cell cursor, a scroll bar and cells that can be typed in or
 * toggled. Define the columns first, then call grid_setup, which computes their offsets, the size
 * and the bar. Keys and clicks arrive in handle_grid, and cursor moves run through grid_move,
 * which repaints the old and the new cell or, when top changes, the visible rows. The texts stay
 * in the caller's arrays, and edits write straight into them.
 */
#include "ui/grid.h"

#include <cstring>

#include "base/colours.h"
#include "input/keys.h"
#include "input/registry.h"
#include "platform/gfx.h"
#include "ui/caret.h"

namespace ui {
namespace {

// One extra pixel line per row for the rule drawn above its cells.
constexpr int RowHeight = LineHeight + 1;
constexpr int ColumnGap = 11;

int column_count(const Grid* g) {
    if (g->columns < 0) return 0;
    return g->columns > MaxGridColumns ? MaxGridColumns : g->columns;
}

int type_of(const Grid* g, int c) { return c >= 0 && c < MaxGridColumns ? g->column[c].type : 0; }

int cell_width(const GridColumn& col) { return col.width * CharWidth + 2 * Margin - 1; }

bool visible(const Grid* g, int r) { return r >= g->top && r < g->top + g->visible_rows; }

bool has_selection(const Grid* g) { return !g->parent || g->id == g->parent->current; }

void place_scroll_bar(Grid* g) {
    g->scroll_bar.x = g->x + g->width + 1;
    g->scroll_bar.y = g->y;
}

const char* cell_text(const Grid* g, int c, int r) {
    const GridColumn& col = g->column[c];
    if (r < 0 || r >= g->row_count || !col.values) return nullptr;
    return col.values[r];
}

void prepare_pen() {
    gfx::set_write_mode(gfx::CopyPut);
    gfx::set_line_style(gfx::SolidLn, 0xFFFF, gfx::NormWidth);
    gfx::set_text_style(gfx::DefaultFont, gfx::HorizDir, 1);
    gfx::set_text_justify(gfx::LeftText, gfx::TopText);
}

// normal: draw the cell as not current (the cursor is leaving it).
void draw_cell(Grid* g, int c, int r, bool normal) {
    // Stopped even when the cell is outside the visible rows, so no caret stays behind when the
    // cursor moves out of view.
    caret(false);
    if (c < 0 || c >= column_count(g) || !visible(g, r)) return;
    const GridColumn& col = g->column[c];
    int style;
    if (col.type == GridHidden)
        style = colours::Plain;
    else if (c != g->current_column || r != g->current_row || normal || !has_selection(g))
        style = colours::Normal;
    else
        style = grid_cell_editable(g, c, r) ? colours::Editing : colours::Selected;
    const colours::ColourPair pair = colours::colour_pair(style);
    const int cx = g->x + col.offset, cy = g->y + (r - g->top) * RowHeight + 1;
    gfx::SettingsGuard guard;
    prepare_pen();
    mouse::hide();
    gfx::set_fill_style(gfx::SolidFill, pair.background);
    gfx::bar(cx, cy, cx + cell_width(col) - 1, cy + LineHeight - 1);
    if (const char* t = cell_text(g, c, r)) {
        gfx::set_colour(pair.foreground);
        gfx::move_to(cx + Margin, cy + TextInset);
        gfx::out_text(t);
        // Starts at the graphics position behind the text; a cell whose text is null gets no
        // caret.
        if (style == colours::Editing) caret(true);
    }
    mouse::show();
}

void normalise_cursor(Grid* g) {
    // The cursor never rests on a type-0 column; give up after two laps.
    for (int laps = 0; type_of(g, g->current_column) < 1 && laps < 2;) {
        if (++g->current_column >= MaxGridColumns) {
            g->current_column = 0;
            ++laps;
        }
    }
    // The upper bounds are applied before the lower ones, so a grid with no columns or no rows
    // ends at 0 and not at -1; cell_text then finds no row to show.
    if (g->current_column > column_count(g) - 1) g->current_column = column_count(g) - 1;
    if (g->current_column < 0) g->current_column = 0;
    if (g->current_row > g->row_count - 1) g->current_row = g->row_count - 1;
    if (g->current_row < 0) g->current_row = 0;
}

void redraw_cells(Grid* g) {
    normalise_cursor(g);
    // The current cell last: every cell draw stops the caret, the current one starts it.
    for (int c = 0; c < column_count(g); ++c)
        for (int r = g->top; r < g->top + g->visible_rows; ++r)
            if (c != g->current_column || r != g->current_row) draw_cell(g, c, r, false);
    draw_cell(g, g->current_column, g->current_row, false);
    place_scroll_bar(g);
    g->scroll_bar.position = g->top;
    scroll_move_thumb(&g->scroll_bar);
}

bool right_of_grid(const Grid* g) { return mouse_x() > g->x + g->width; }

int toggle(Grid* g) {
    if (type_of(g, g->current_column) != GridToggle) return -1;
    GridColumn& col = g->column[g->current_column];
    const int r = g->current_row;
    if (!col.values || r < 0 || r >= g->row_count) return -1;
    const char* shown = col.values[r];
    // Compares the text as well as the pointer, so a cell filled with the caller's own copy is
    // recognised. Null or another text counts as the first state and becomes second_toggle. The
    // cell receives the pointer itself, so both toggle strings must live as long as the cells that
    // show them.
    const bool second = shown && g->second_toggle &&
                        (shown == g->second_toggle || std::strcmp(shown, g->second_toggle) == 0);
    col.values[r] = second ? g->first_toggle : g->second_toggle;
    draw_cell(g, g->current_column, r, false);
    return -1;
}

int type_key(Grid* g, int key) {
    const int c = g->current_column, r = g->current_row;
    const char* text = cell_text(g, c, r);
    if (!text) return -1;
    // Editable columns hold writable buffers of width + 1 bytes (see GridColumn).
    char* buffer = const_cast<char*>(text);
    const int length = int(std::strlen(buffer));
    if (key == KeyBackspace) {
        if (length > 0) buffer[length - 1] = 0;
    } else if (length < g->column[c].width) {
        // With width 3 and two characters present, the new one goes to index 2 and the zero to
        // index 3, the end of the buffer; a full cell keeps its text.
        buffer[length] = char(key);
        buffer[length + 1] = 0;
    }
    draw_cell(g, c, r, false);
    return -1;
}

int press(Grid* g) {
    if (right_of_grid(g)) return handle_scroll_bar(&g->scroll_bar, MouseLeftDown);
    // With top 5, a click on the third visible row gives 5 + 2 = 7. A row past the last one is
    // pulled back by grid_move.
    int row = g->top + (mouse_y() - g->y) / RowHeight;
    const int px = mouse_x() - g->x;
    // Takes the last column that starts left of the click, so a click in a gap belongs to the
    // column on its left.
    int column = 0;
    for (int c = 0; c < column_count(g); ++c)
        if (g->column[c].offset < px) column = c;
    grid_move(g, column, row, false);
    // The move was refused or normalise_cursor went on to another column, so the clicked cell is
    // not toggled.
    if (g->current_column != column) return -1;
    // A click on a toggle cell moves there and toggles it in one step.
    return toggle(g);
}

}  // namespace

bool grid_cell_editable(const Grid* g, int c, int r) {
    if (c < 0 || c >= MaxGridColumns) return false;
    const GridColumn& col = g->column[c];
    // Without flags the whole column is editable; with them a row needs a non-zero entry.
    if (col.type == GridFlagged) return !col.flags || (r >= 0 && r < g->row_count && col.flags[r] != 0);
    return col.type == GridText;
}

Grid make_grid(int x, int y, int columns, int visible_rows, int id, Group* parent) {
    Grid g = make_member<Grid>(WidgetKind::Grid, x, y, 0, 0, id, parent);
    g.columns = columns;
    g.visible_rows = visible_rows;
    return g;
}

void grid_define_column(Grid* g, int column, int type, int width, const char** values,
                        const unsigned char* flags) {
    if (column < 0 || column >= MaxGridColumns) return;
    // The offset stays 0 until grid_setup lays out the columns. Values and flags are kept as
    // pointers and must stay valid while the grid is used.
    g->column[column] = GridColumn{type, width, values, flags, 0};
}

void grid_setup(Grid* g, int row_count, const char* first_toggle, const char* second_toggle) {
    g->row_count = row_count;
    g->first_toggle = first_toggle;
    g->second_toggle = second_toggle;
    if (g->columns > MaxGridColumns) g->columns = MaxGridColumns;
    int s = 0;
    for (int c = 0; c < column_count(g); ++c) {
        // Column 0 starts at 1; if its width is 5, column 1 starts at 5 * CharWidth + 2 * Margin +
        // ColumnGap + 1.
        g->column[c].offset = s + 1;
        s += g->column[c].width * CharWidth + 2 * Margin + ColumnGap;
    }
    g->width = s;
    g->height = g->visible_rows * RowHeight;
    init_owned_scroll_bar(g->scroll_bar, g, g->x + g->width + 1, g->y, ScrollBarWidth, g->height,
                          g->visible_rows, row_count);
    g->top = 0;
    g->current_column = 0;
    g->current_row = 0;
}

// Gives the address of the cell's slot, so the caller can replace the text pointer as well as read
// it.
const char** grid_current_text(Grid* g) {
    const int c = g->current_column, r = g->current_row;
    if (c < 0 || c >= MaxGridColumns || r < 0 || r >= g->row_count || !g->column[c].values)
        return nullptr;
    return &g->column[c].values[r];
}

void grid_move(Grid* g, int c, int r, bool scroll) {
    if (c >= 0 && c < MaxGridColumns && g->column[c].type == GridHidden) return;
    // Must come before the cursor changes, as it repaints the old cell without its highlight.
    draw_cell(g, g->current_column, g->current_row, true);
    g->current_column = c;
    g->current_row = r;
    normalise_cursor(g);
    if (scroll && g->current_row < g->top) {
        g->top = g->current_row;
        redraw_cells(g);
    } else if (scroll && g->current_row >= g->top + g->visible_rows) {
        // Scrolls just far enough: with 10 visible rows and top 0, moving to row 10 sets top to 1.
        g->top = g->current_row - g->visible_rows + 1;
        redraw_cells(g);
    } else {
        draw_cell(g, g->current_column, g->current_row, false);
    }
}

void draw_grid(Widget* w) {
    Grid* g = static_cast<Grid*>(w);
    // The bar's position wins: a scroll made on the bar reaches the cells here, and a top set by
    // other code is lost unless the bar's position was set too.
    if (g->scroll_bar.position != g->top) g->top = g->scroll_bar.position;
    place_scroll_bar(g);
    draw_scroll_bar(&g->scroll_bar);
    {
        const colours::ColourPair pair = colours::colour_pair(colours::Plain);
        gfx::SettingsGuard guard;
        prepare_pen();
        gfx::set_fill_style(gfx::SolidFill, pair.background);
        for (int c = 1; c < column_count(g); ++c) {
            const int gx = g->x + g->column[c].offset;
            gfx::bar(gx - 10, g->y, gx - 1, g->y + g->height);
        }
        gfx::set_colour(pair.background);
        for (int i = 0; i < g->visible_rows; ++i)
            gfx::line(g->x, g->y + i * RowHeight, g->x + g->width, g->y + i * RowHeight);
        gfx::set_colour(pair.foreground);
        gfx::rectangle(g->x, g->y, g->x + g->width, g->y + g->height);
    }
    if (g->current_row > g->row_count - 1) g->current_row = g->row_count - 1;
    if (g->current_row < 0) g->current_row = 0;
    if (g->top > g->row_count - g->visible_rows) g->top = g->row_count - g->visible_rows - 1;
    if (g->top < 0) g->top = 0;
    redraw_cells(g);
}

void install_grid(Widget* w) {
    Grid* g = static_cast<Grid*>(w);
    place_scroll_bar(g);
    registry::register_key_range(32, 256, g);
    registry::register_key(KeyBackspace, g);
    registry::register_key(KeyEnter, g);
    registry::register_key_range(KeyHome, KeyPgDn, g);
    // Includes the scroll bar, whose mouse codes arrive here and are passed on by handle_grid.
    registry::register_mouse_region(g->x, g->y, g->width + ScrollBarWidth, g->height, g);
}

int handle_grid(Widget* w, int key) {
    Grid* g = static_cast<Grid*>(w);
    InWindow place(g);
    place_scroll_bar(g);
    const bool typing = (key >= 32 && key <= 255) || key == KeyBackspace;
    // Tested before the switch, so a space is text in an editable cell and a toggle key elsewhere.
    if (typing && grid_cell_editable(g, g->current_column, g->current_row)) return type_key(g, key);
    if (is_wheel_code(key)) return handle_scroll_bar(&g->scroll_bar, key);
    switch (key) {
    case MouseLeftDown:
        return press(g);
    case KeyEnter:
    case ' ':
        return toggle(g);
    case MouseLeftDrag:
        if (right_of_grid(g)) return handle_scroll_bar(&g->scroll_bar, key);
        return -1;
    case KeyUp:
        grid_move(g, g->current_column, g->current_row - 1, true);
        return -1;
    case KeyDown:
        grid_move(g, g->current_column, g->current_row + 1, true);
        return -1;
    case KeyPgUp:
        // A page is one row less than the visible count, which keeps one row in common: with 10
        // visible rows, Page Up goes from row 12 to row 3.
        grid_move(g, g->current_column, g->current_row - (g->visible_rows - 1), true);
        return -1;
    case KeyPgDn:
        grid_move(g, g->current_column, g->current_row + (g->visible_rows - 1), true);
        return -1;
    case KeyLeft:
    case KeyRight: {
        // Stop at the first and the last column.
        int c = g->current_column + (key == KeyLeft ? -1 : 1);
        if (c < 0) c = 0;
        if (c > column_count(g) - 1) c = column_count(g) - 1;
        if (c != g->current_column) grid_move(g, c, g->current_row, false);
        return -1;
    }
    default:
        return -1;
    }
}

void register_grid_classes() {
    set_widget_class(WidgetKind::Grid,
                     {draw_grid, install_grid, handle_grid, true, extent_with_scroll_bar});
}

}  // namespace ui
