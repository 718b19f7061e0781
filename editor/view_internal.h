// State and drawing helpers shared by the view's drawing and its editing modes.
#pragma once

#include "editor/hierarchy_view.h"

namespace editor::detail {

constexpr int NameBufferSize = 9;  // box width characters and the terminator

struct Editor {
    HierarchyView view;
    model::Cell saved_cursor;   // kept by the Load command, put back after a load
    ScrollBar vbar;
    ScrollBar hbar;
    void (*mode_button_hook)(int mode, bool active);
    // Drawing is allowed only while the view's window is on top (or during its own draw).
    int draw_depth;
    bool can_draw;
    // The left button went down on the view: only a drag begun there moves an element.
    bool pressed_here;
    // Naming
    char name[NameBufferSize];
    // Moving: the element's links when the move began.
    model::CellList uppers;
    model::CellList lowers;
    void reset();
};
extern Editor state;

// Lasting for one drawing operation started outside a draw of the main window: selects
// the view's window when it is the top one, else suppresses drawing; hides the pointer.
class Drawing {
public:
    Drawing();
    ~Drawing();
    Drawing(const Drawing&) = delete;
    Drawing& operator=(const Drawing&) = delete;

private:
    bool outer_;
};

// Geometry (pixels).
int box_pixels();   // B
int column_pitch();
int row_pitch();
int cell_x(int level);
int cell_y(int position);
bool cell_visible(int level, int position);
bool is_cursor(int level, int position);

// Cells the lines of one group crossed, redrawn when the group is done.
struct CellRecord {
    int level_lo, level_hi, position_lo, position_hi;
    bool any;
};

void draw_cell(int level, int position, int style);
// The style the cell shows in the current mode (cursor, marked source) and its text.
void draw_cell_as_shown(int level, int position);
// upper must be the cell with the lower level number. draw false erases.
void draw_connection(model::Cell upper, model::Cell lower, bool draw, CellRecord& record);
void redraw_recorded(CellRecord& record);
// All upper and lower connections of an element, then the crossed boxes.
void draw_element_connections(int level, int position, bool draw);
void redraw_whole();
// Cursor, marked element and name buffer of the current mode (no state change).
void show_mode();
// The editing buffer of Naming with the caret after it.
void draw_name_buffer();

model::Cell mouse_cell();
// Cursor to a new cell: scrolls it into view (then the whole view is redrawn), otherwise
// draws the old cell normally unless leave_old and the new one as cursor if draw_new.
void move_cursor(int level, int position, bool leave_old, bool draw_new);
// Scrolls when the cursor is outside the window; true when it did (view redrawn).
bool keep_visible();
// Enabled state of both bars from the scroll positions and the model's extent; draws
// the bars whose state changed when draw.
void update_bars(bool draw);

// The element being moved (its current cell), or none.
bool moving_cell(int level, int position);

}  // namespace editor::detail
