// The COMPOSITE PRIORITIES window: for the element at the hierarchy cursor, the composite
// priorities of the elements of one level as vertical bars, each bar split into the parts
// that flow through the elements of a second level. Two rows of radio buttons choose the
// levels; "G" switches to a table of numbers, "F" freezes the scale, "S" opens the
// visible-elements dialog.
#pragma once

#include "model/model.h"
#include "ui/scroll.h"
#include "ui/screens.h"
#include "ui/widget.h"

// Kind CompositeChart. The fields after `show_all` are the chart's data, not drawn state.
struct CompositeChart : Widget {
    int bar_count;          // bar elements of the table
    int numbers;            // 0 bars, 1 table of numbers
    float scale_top;        // value at the top of the vertical axis
    int bar_width;          // 3 * unit
    int plot_height;        // PH
    int unit;               // gap between bars
    int axis_x, axis_bottom;
    int visible_bars, visible_segments;
    int show_all;           // 1: every element drawn; 0: hidden ones left out
    // The composite table shown: x elements the bars, y elements the segments.
    const model::CompositeResults* table;
};

namespace composite_chart {

// The composite table of (top, bar level, segment level) into `table`, which the window
// keeps while other windows compute their own. 0 on success, otherwise the computation's
// error code (the failing names are in `table`).
int compute_table(model::Model& m, model::Cell top, int bar_level, int segment_level,
                  model::CompositeResults& table);

// Text of a table value: 3 significant digits cut to 5 characters; with `narrow` (columns
// too small for a leading zero) "0.25" becomes ".25" and "0" becomes ".0".
void number_text(float value, bool narrow, char out[6]);

// The ANALYSIS menu's "Composite priorities" for the element at `cell`: nothing for an
// empty cell, the analysis error box when the table cannot be computed, else the window
// with the default levels (bars: the deepest level, segments: the element's own level).
void open(model::Model& m, model::Cell cell);
// The same after a load rebuilt the screen: the levels chosen before are kept (clamped).
void reopen(const screens::Context& c);

// The chart's class row; the behaviour of ScreenState 310. Each called once by the
// composition root.
void register_classes();
void register_screens();

// For tests and the other views: the window, its chart and its buttons.
Window* window();
CompositeChart* chart();
Button* visible_button();
Button* numbers_button();
Button* freeze_button();
ScrollBar* scroll_bar();
Group* bar_selector();
Group* segment_selector();
int bar_level();
int segment_level();
bool frozen();

// The chart's class-table draw and install.
void draw_chart(Widget* w);
void install_chart(Widget* w);

// Window closed, default levels, scale free, bars mode. For tests.
void reset();

}  // namespace composite_chart
