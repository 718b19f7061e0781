// The value-function graph: an attribute's value function over its range, with four-part
// axes, dotted guide lines at the assessment levels, the curve and one or three square
// handles. A press or drag on a guide line moves its point; only the curve and the handles
// are then redrawn, by exclusive-or over their stored positions.
#pragma once

#include "ui/widget.h"

namespace model {
struct Element;
}

// Kind ValueFunctionGraph. It is the one member of a Group whose notify hook follows
// each press and drag (the window writes the point fields there).
struct ValueFunctionGraph : Member {
    model::Element* function;  // whose value-function block is drawn; nullptr: only axes
    int plot_left, plot_bottom;  // plot origin, window-relative (computed by draw)
    int plot_width, plot_height;
};

namespace charts {

constexpr int MaxCurvePoints = 21;
constexpr int MaxHandles = 3;
constexpr int HandleSize = 7;      // square outline, corner to corner
constexpr int GuideTolerance = 5;  // a press hits a guide line nearer than this

// What was drawn last: the same figures drawn again in exclusive-or erase it.
struct DrawnCurve {
    int point_count;            // segments + 1 (5 or 21), 0 before the first draw
    int dx[MaxCurvePoints], dy[MaxCurvePoints];  // offsets from the plot origin
    int handle_count;           // 1 or 3, 0 before the first draw
    int hx[MaxHandles], hy[MaxHandles];          // handle corners, offsets from the origin
    bool hair_vertical;         // bisection handles carry vertical hair lines
};
const DrawnCurve& drawn_curve();

// Class-table row of kind 24.
void register_value_graph_class();
void draw_value_graph(Widget* w);
void install_value_graph(Widget* w);
int handle_value_graph(Widget* w, int key);

// Erase the curve and handles drawn last and draw the present ones (after a change of the
// points outside the graph, e.g. a typed point or "Linearize"). The graph must have been
// drawn; x, y as during its window's draw.
void redraw_curve(ValueFunctionGraph* g);

// Forget the stored curve (tests, and a graph about to be drawn afresh).
void reset_value_graph();

}  // namespace charts
