// The SENSITIVITY ANALYSIS window: for the element at the hierarchy cursor, how the
// composite priorities of the alternatives change while one of its lower elements is
// varied (its weight from 0 to 1, or, under a value function, the chosen alternative's
// rating over the attribute range). A diagram of the element chooses the lower element;
// the graph draws one curve per alternative, a legend and a line at the present value.
// "S" opens the visible-elements dialog.
#pragma once

#include <cstdint>

#include "model/model.h"
#include "ui/element_diagram.h"
#include "ui/screens.h"
#include "ui/widget.h"

// Kind SensitivityGraph. It draws what `results` holds for the element and the lower
// element the chooser shows.
struct SensitivityGraph : Widget {
    ElementDiagram* chooser;
    model::SensitivityResults* results;
    int bottom;  // the window's lower edge, where the legend must end
};

namespace sensitivity_chart {

// How the graph reads the results, decided at each draw from the analysed element.
enum GraphMode : int {
    WeightMode = 0,   // straight lines from weight 0 to weight 1
    SteppedMode = 1,  // AHP->value conversion: points at irregular weights
    RatingMode = 2,   // value function: the chosen alternative's rating over its range
};
int graph_mode(const model::Model& m, const model::Element& e);

// Curve k of the legend: its palette colour on sixteen-colour screens and its line pattern.
int curve_colour(int k);
std::uint16_t curve_pattern(int k);

// Where the graph puts its plot, from its header.
struct Geometry {
    int x, y;        // origin: the foot of the vertical axis
    int width;       // plot width PW
    int height;      // plot height PH
};
Geometry geometry(const Widget* graph);

// The ANALYSIS menu's "Sensitivity analysis" for the element at `cell`: nothing for an
// empty cell or an element with fewer than two lower elements, the analysis error box
// for any other failure, else the window with the first lower element chosen.
void open(model::Model& m, model::Cell cell);
void reopen(const screens::Context& c);

// Vary another lower element, as a click or Up/Down in the chooser does. On a failure
// the error box is shown and the previous choice stays.
void choose(int index);

// The graph's class row; the behaviour of ScreenState 320. Each called once by the
// composition root.
void register_classes();
void register_screens();

// For tests and the benchmark.
Window* window();
SensitivityGraph* graph();
ElementDiagram* chooser();
Button* visible_button();
int chosen();                                    // index of the varied lower element
const model::SensitivityResults& results();
const char* caption();

void draw_graph(Widget* w);

// Window closed, nothing computed. For tests.
void reset();

}  // namespace sensitivity_chart
