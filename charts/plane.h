// The PRIORITY PLANE window: the alternatives under the element at the hierarchy cursor
// as patterned squares with their names on a plane whose axes each show one quantity,
// chosen in a list: the composite priority under the element, or the rating on an
// attribute every alternative has. Either axis can be inverted; "S" opens the
// visible-elements dialog.
#pragma once

#include "model/model.h"
#include "ui/list.h"
#include "ui/widget.h"

// Kind PriorityPlane. values->a holds the x coordinates, values->b the y coordinates.
struct PriorityPlane : Widget {
    const model::PlaneResults* values;
    int invert_x, invert_y;  // 1: the axis runs reversed
};

namespace plane {

// One axis of the plot: the drawn values' range widened from 0..0.1, in round steps;
// reversed (min and max exchanged, step negated) when inverted.
struct AxisScale {
    float min, max, step;
    int steps;
};
AxisScale axis_scale(const float values[], const bool drawn[], int count, bool invert);

// Left end of a caption of `length` characters: 90, moved 8 pixels left for every
// character beyond 47, so that a long caption ends where one of 47 does.
int caption_x(int length);

// The ANALYSIS menu's "pRiority plane" for the element at `cell`: nothing for an empty
// cell, the analysis error box when the composite priorities fail (2 when the element
// has no alternatives), else the window with the composite priority on both axes.
void open(model::Model& m, model::Cell cell);

// The plot's class row; the behaviour of ScreenState 325. Each called once by the
// composition root.
void register_classes();
void register_screens();

// For tests.
Window* window();
PriorityPlane* plot();
Group* lists();           // current 0: the X list is active, 1: the Y list
ListBox* x_list();
ListBox* y_list();
Button* invert_x_button();
Button* invert_y_button();
Button* visible_button();
int x_entry();            // 0 the composite priority, else attribute entry
int y_entry();
int entry_count();
const char* entry(int i);
const char* caption();
const Label* caption_label();

void draw_plot(Widget* w);

// Window closed, nothing computed. For tests.
void reset();

}  // namespace plane
