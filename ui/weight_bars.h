// A row of vertical weight bars, one per lower element, with the element names written
// vertically under them; a numeric mode shows and takes the weights as numbers.
// WeightBars is editable (weight set 1 only), WeightBarsView only draws.
#pragma once

#include "ui/widget.h"

namespace model {
struct Element;
struct Model;
}

struct WeightBars : Member {
    int count;                 // bars n, 0..MaxBars
    float maximum;             // value of a full-height bar
    float values[30];
    const char* labels[30];    // name of each lower element
    int current;               // current bar
    int weight_set;            // 0 pairwise, 1 direct (the only editable set)
    int bar_width;             // 3 * unit (computed by draw)
    int area_height;           // height of the bar area (computed by draw)
    int unit;                  // spacing unit (computed by draw)
    int numeric;               // non-zero: numbers instead of bars
};
using WeightBarsView = WeightBars;  // kind WeightBarsView

namespace ui {

constexpr int MaxBars = 30;
constexpr int PairwiseSet = 0;
constexpr int DirectSet = 1;
constexpr int BarsEditSize = 6;  // edit buffer: 5 characters and the terminator

// Fill the class-table rows of kinds 11 and 16.
void register_weight_bars_classes();

// Fill the bars from element e (the one at the hierarchy cursor; nullptr gives no bars),
// labels from the names of its lower elements in m.
void bars_load(const model::Model& m, model::Element* e, WeightBars* bars, int weight_set);
// Scale the values to sum 1; all zero becomes 1/n for the direct set only.
void bars_normalise(WeightBars* bars);
// Write the normalised values into e's weights of the set (nothing when e is nullptr).
void bars_store(model::Element* e, const WeightBars* bars, int weight_set);
// The "G" button: flip the numeric mode of the bars drawn last, normalise and draw them.
void bars_toggle_numeric();

// The number being typed into a cell of the numeric mode: Backspace drops the last
// character; a digit, or a point when there is none yet, is added while the cell has room
// (5 characters, 4 in a narrow cell but for "0.xyz"). True when the buffer changed.
bool bars_edit_key(char* edit, int key, bool narrow);
// What the buffer reads as (0 when empty).
float bars_edit_value(const char* edit);

// Shared state of the kind, for callers and tests.
WeightBars* bars_drawn_last();
const char* bars_edit_buffer();
bool bars_narrow();
// Forget the shared state (tests).
void reset_weight_bars();

// Class-table operations.
void draw_weight_bars(Widget* w);
void install_weight_bars(Widget* w);
int handle_weight_bars(Widget* w, int key);

}  // namespace ui
