// The comparison matrix of the pairwise window: one 10x10 cell per pair of E's lower
// elements, with the names beside the rows and written upwards above the columns. A cell
// shows the code of its pair (a digit when the row element is preferred, "/" when the
// column element is, nothing before the pair is compared); the cells of the current pair
// are highlighted. A click on a cell or the arrows choose the current pair.
#pragma once

#include "model/model.h"
#include "ui/widget.h"

// Kind ComparisonMatrix. A member of the pairwise window's pair group.
struct ComparisonMatrix : Member {
    const model::Model* model;
    model::Cell cell;  // E
    int* i;            // current pair, i < j, 0-based
    int* j;
};

namespace mainwin {

constexpr int MatrixCell = 10;
constexpr int MatrixOffset = 8 * 10 + 4;  // eight lines for the names and the text margin

ComparisonMatrix make_comparison_matrix(int x, int y, const model::Model* m, model::Cell cell,
                                        int* i, int* j);

// Redraw only the cells of the pair (a, b) and its mirror (0-based).
void matrix_draw_pair(ComparisonMatrix* mx, int a, int b);
// After the current pair changed from (old_i, old_j): the four cells involved.
void matrix_draw_change(ComparisonMatrix* mx, int old_i, int old_j);

void draw_comparison_matrix(Widget* w);
void comparison_matrix_extent(const Widget* w, int& width, int& height);
void install_comparison_matrix(Widget* w);
int handle_comparison_matrix(Widget* w, int key);

}  // namespace mainwin
