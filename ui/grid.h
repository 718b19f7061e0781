// The toolkit's table: up to five columns of text cells over a number of rows, with a
// cell cursor, editable and toggle columns, and a vertical scroll bar.
#pragma once

#include "ui/scroll.h"
#include "ui/widget.h"

namespace ui {
constexpr int MaxGridColumns = 5;
// Column types.
constexpr int GridHidden = 0;    // read-only, the cursor never enters, drawn plain
constexpr int GridReadOnly = 1;  // read-only, the cursor may stand on it
constexpr int GridText = 2;      // editable text up to the column width
constexpr int GridToggle = 3;    // switches between the grid's two toggle texts
constexpr int GridFlagged = 4;   // editable where flags is nullptr or flags[row] != 0
}  // namespace ui

struct GridColumn {
    int type;
    int width;                    // characters
    const char** values;          // one text per row; editable cells must point to
                                  // writable buffers of width + 1 bytes
    const unsigned char* flags;   // one byte per row, or nullptr
    int offset;                   // x within the grid (computed by grid_setup)
};

struct Grid : Member {
    int columns;        // at most 5
    int visible_rows;
    int row_count;
    int top;            // first visible row
    int current_column;
    int current_row;
    ScrollBar scroll_bar;  // right of the grid, owned by it
    GridColumn column[ui::MaxGridColumns];
    const char* first_toggle;   // shown after leaving the second
    const char* second_toggle;
};

namespace ui {

// A grid record of `columns` columns over `visible_rows` rows; the columns are defined
// and grid_setup sizes it before it is shown.
Grid make_grid(int x, int y, int columns, int visible_rows, int id = 0, Group* parent = nullptr);

// Fill the class-table row of kind 23 (and the scroll bars').
void register_grid_classes();

// Column numbers of 5 or more are ignored.
void grid_define_column(Grid* grid, int column, int type, int width, const char** values,
                        const unsigned char* flags);
// After the columns: row count, toggle texts, offsets and size, the scroll bar; cursor
// and top to 0.
void grid_setup(Grid* grid, int row_count, const char* first_toggle, const char* second_toggle);
// Text reference of the current cell (nullptr when there is none).
const char** grid_current_text(Grid* grid);
bool grid_cell_editable(const Grid* grid, int column, int row);
// Move the cell cursor, scrolling the rows into view or not.
void grid_move(Grid* grid, int column, int row, bool scroll);

// Class-table operations.
void draw_grid(Widget* w);
void install_grid(Widget* w);
int handle_grid(Widget* w, int key);

}  // namespace ui
