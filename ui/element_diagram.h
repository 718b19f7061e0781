// The element diagram: the box of one element E and the boxes of its lower elements, joined
// by lines, in the geometry of the hierarchy view (column pitch 92, row pitch 12, boxes
// 72x10). E stands in column 0, its lower elements in column 1; the chosen lower elements
// are drawn highlighted. A click in the column of lower elements chooses one: in pair mode
// it replaces one index of a pair (alternating which), in single mode it becomes the one
// index, which Up and Down also move.
#pragma once

#include "model/model.h"
#include "ui/widget.h"

// Kind ElementChooser. Its id and parent make it a member of the owner's group, whose
// notify hook hears about every code it handled.
struct ElementDiagram : Member {
    const model::Model* model;
    model::Cell cell;   // E
    int* i;             // the chosen lower element (0-based)
    int* j;             // the second one in pair mode; unused in single mode
    int selection;      // DiagramReplaceI / DiagramReplaceJ (pair mode), DiagramSingle
    int bottom;         // lower edge of the window, in the same coordinates as y
    // Computed by draw.
    int count;          // n, E's lower elements
    int top_row;        // row of E's box
    int lower_top_row;  // row of the first lower element
};

namespace ui {

// Pair mode: which index the next click replaces (flips after each click that did not
// swap the pair).
constexpr int DiagramReplaceI = 0;
constexpr int DiagramReplaceJ = 1;
constexpr int DiagramSingle = 2;

constexpr int DiagramColumnPitch = 92;
constexpr int DiagramRowPitch = 12;
constexpr int DiagramBoxWidth = 72;
constexpr int DiagramBoxHeight = 10;

// A diagram record for E at (x, y) of its window, whose lower edge is `bottom`.
ElementDiagram make_element_diagram(int x, int y, int bottom, const model::Model* m,
                                    model::Cell cell, int* i, int* j, int selection);

// Fill the class-table row of the kind.
void register_element_diagram_class();

// The pair repair done before every draw: i = j moves j on; i >= n becomes 0, j >= n 1.
// Also keeps a single index within 0..n-1.
void diagram_repair(ElementDiagram* d);

// Redraw only the boxes whose highlight changed from the pair (old_i, old_j) (old_j
// ignored in single mode) to the present one. The diagram must have been drawn.
void diagram_draw_change(ElementDiagram* d, int old_i, int old_j);

// Class-table operations.
void draw_element_diagram(Widget* w);
void install_element_diagram(Widget* w);
int handle_element_diagram(Widget* w, int key);

}  // namespace ui
