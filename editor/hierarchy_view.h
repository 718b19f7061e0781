// The hierarchy view: the main window's grid of element boxes joined by lines, with the
// cursor every PRIORITIES and ANALYSIS command acts on, its two scroll bars, and the
// editing modes of the MODEL menu. Levels are columns from left to right, positions rows
// from the top. The view shows the model attached to it; the program owns that model.
//
// Drawing happens in the current viewport at the view's own x, y (relative to the main
// window, like every member). Operations called from outside a draw of the main window
// (mode switches, cursor moves, delete, restore) draw only while the window holding the
// view is the top one; otherwise they change the state alone and the next repair of the
// main window shows it.
#pragma once

#include "model/model.h"
#include "ui/scroll.h"
#include "ui/widget.h"

namespace editor {

enum ViewMode : int {
    Idle = 0,         // no cursor, keys and clicks ignored
    Select = 1,       // cursor keys and clicks move the cursor
    Browse = 2,       // as Select; a drag on an element starts Moving
    Naming = 3,
    Moving = 4,
    Connecting = 5,
    ShowMissing = 10  // as Select, elements with unusable weights drawn marked
};

// Cell drawing styles (the colour pair asked for).
constexpr int StyleErase = 0, StyleNormal = 1, StyleCursor = 2, StyleMarked = 3;

struct LayoutParams {
    int box_width;          // characters of a box, and the longest name typed
    int visible_levels;
    int visible_positions;
    int column_gap;         // pixels between boxes of neighbouring levels
    int row_gap;            // pixels between boxes of neighbouring positions
};
inline constexpr LayoutParams DefaultLayout = {8, 6, 20, 20, 2};

// Default place in the main window.
constexpr int ViewX = 10, ViewY = 70;

}  // namespace editor

struct HierarchyView : Widget {  // kind HierarchyView
    int mode;                    // editor::ViewMode
    const editor::LayoutParams* layout;
    int first_level;             // horizontal scroll position
    int first_position;          // vertical scroll position
    int cursor_level, cursor_position;
    int source_level, source_position;  // the Connecting source / element being moved
    model::Model* model;                // the program's model, attached at start-up
    int left_offset, top_offset;        // pixels from the view's corner to the first cell
    ScrollBar* vbar;                    // positions (member 13 of the main window)
    ScrollBar* hbar;                    // levels (member 14)
};

struct OverviewMap : Widget {    // kind OverviewMap
    HierarchyView* view;
    int visible_levels;          // 6
    int visible_positions;       // 20
    int first_level;
    int first_position;
};

namespace editor {

// The program's one view and its scroll bars. The main window lists view(), then
// vertical_bar() and horizontal_bar() among its members.
HierarchyView& view();
// The model the view shows and edits (the program's one model). Until one is attached the
// view must not be drawn or reset.
void attach_model(model::Model& m);
ScrollBar* vertical_bar();    // kind VScrollBar
ScrollBar* horizontal_bar();  // kind HScrollBar

// Class rows of kinds 10 and 20. Called once by the composition root.
void register_editor_classes();

// Put the view at (x, y) of the main window; sizes it and places both bars beside it.
void place_view(int x, int y);

// Reset (at start, for a new model, before a load): clear_model, default layout, mode
// Idle, scroll, cursor and source to 0, unchanged 1, size recomputed, both bars at 0
// and disabled. Draws nothing.
void reset_view();

// Load through `read` (the model file reader; 0 = success, below 0 = the file could not
// be opened, above 0 = a read error): reset, read, reset again on a read error, scroll
// (0, 0) into sight, enable the bars the model needs. Below 0 the model, the cursor and
// the mode stay as they were.
// The cursor then goes as by Ctrl+Home when `from_file_menu`, else back to the saved
// cursor. Returns what `read` returned. Draws nothing: the
// caller redraws the main window (bars included).
int load_view(int (*read)(model::Model& m, void* context), void* context, bool from_file_menu);

// --- cursor -----------------------------------------------------------------------------
model::Cell cursor();
// One saved copy of the cursor: the Load command keeps it when its dialog opens, a load
// that does not start from the FILE menu puts it back.
void save_cursor();
model::Element* cursor_element();  // nullptr when the cursor cell is empty
// Move the cursor (clamped to the grid), keep it visible and draw old and new cell.
void set_cursor(int level, int position);
// Without drawing (for windows that rebuild the screen anyway).
void place_cursor(int level, int position);

// --- modes (the menus' switch) ----------------------------------------------------------
int mode();
// Naming, Moving or Connecting: the commands that would disturb them are ignored.
bool editing();
// End the active mode: a name being typed is stored, a move completed, connecting ended.
// Leaves the view in Browse when it was editing, else in its mode.
void end_mode();
// End the active mode, then enter Idle, Select, Browse or ShowMissing (drawing the
// cursor, or removing it for Idle). Entering or leaving ShowMissing redraws the view.
void set_mode(int mode);
// MODEL items (F2, F3, F4): end the active mode, then enter that mode unless it was
// the one active (then Browse).
void toggle_naming();
void toggle_moving();
void toggle_connecting();
// F8 and F7 on the cursor cell; ignored while editing.
void delete_at_cursor();
void undelete_at_cursor();

// The MODEL menu's "Name   F2", "Move   F3", "ConnectF4" are drawn highlighted while their
// mode is active: the main window draws them through this hook (mode, active).
void set_mode_button_hook(void (*fn)(int mode, bool active));

// --- drawing ----------------------------------------------------------------------------
// Whole view with its margin, then the mode entered again (cursor, marked element).
void redraw_view();
// Class-table draw of kind 10 (takes the scroll positions from the bars first).
void draw_view(Widget* w);
void install_view(Widget* w);
int handle_view(Widget* w, int key);
void draw_overview_map(Widget* w);

// Back to the start-up state (view reset; the hooks stay). For tests.
void reset();

}  // namespace editor
