/*
 * Shows the pairwise comparisons of one element's links as a square grid and lets the mouse or
 * arrow keys move the current pair. The element is looked up in the model on each call, so the
 * grid's size follows the model, and a missing element gives size 0. The current pair lives in two
 * ints owned by the caller; the handler changes them first and then repaints the old and new
 * pairs, as cell colours are chosen from those ints at drawing time. The model itself is only
 * read.
 */
#include "weighting/comparison_matrix.h"

#include <algorithm>

#include "base/colours.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/registry.h"
#include "platform/gfx.h"

namespace mainwin {
namespace {

const model::Element* weighted(const ComparisonMatrix* mx) {
    return mx->model ? model::element_at(*mx->model, mx->cell.level, mx->cell.position) : nullptr;
}

// Every loop and bounds check here uses this count, so links past MaxPairwiseLinks are neither
// drawn nor selectable.
int size(const ComparisonMatrix* mx) {
    const model::Element* e = weighted(mx);
    if (!e || e->link_count < 0) return 0;
    return std::min<int>(e->link_count, model::MaxPairwiseLinks);
}

// Needs a weighted element and k below size(); it checks neither. The drawing loops meet this
// because size() is 0 without an element.
const char* name(const ComparisonMatrix* mx, int k) {
    const model::Element* e = weighted(mx);
    const model::Element* lower = model::element_at(*mx->model, e->link_level[k], e->link_position[k]);
    return lower ? lower->name : "";
}

int origin_x(const ComparisonMatrix* mx) { return mx->x + MatrixOffset; }
int origin_y(const ComparisonMatrix* mx) { return mx->y + MatrixOffset; }

// True for both mirrored cells, so pair (1, 3) highlights row 1 column 3 and row 3 column 1.
bool current(const ComparisonMatrix* mx, int a, int b) {
    const int i = *mx->i, j = *mx->j;
    return (a == i && b == j) || (a == j && b == i);
}

void pen() {
    gfx::set_write_mode(gfx::CopyPut);
    gfx::set_line_style(gfx::SolidLn, 0xFFFF, gfx::NormWidth);
    gfx::set_text_style(gfx::DefaultFont, gfx::HorizDir, 1);
    gfx::set_text_justify(gfx::LeftText, gfx::TopText);
}

// Cell of row a, column b (0-based).
void draw_cell(const ComparisonMatrix* mx, int a, int b) {
    const model::Element* e = weighted(mx);
    const int n = size(mx);
    if (!e || a < 0 || b < 0 || a >= n || b >= n) return;
    const int x = origin_x(mx) + MatrixCell * b, y = origin_y(mx) + MatrixCell * a;
    const colours::ColourPair pair =
        colours::colour_pair(current(mx, a, b) ? colours::Selected : colours::Normal);
    gfx::set_fill_style(gfx::SolidFill, pair.background);
    gfx::bar(x, y, x + MatrixCell - 1, y + MatrixCell - 1);
    // Comparisons are numbered from 1, rows and columns here from 0.
    const int code = model::get_comparison(*e, a + 1, b + 1);
    char text[2] = {0, 0};
    // One character fits a cell: 7 shows as 7, 12 is capped to 9, any negative code becomes a
    // slash, and 0 leaves the cell blank.
    if (code > 0) text[0] = char('0' + std::min(code, 9));
    if (code < 0) text[0] = '/';
    if (text[0]) {
        gfx::set_colour(pair.foreground);
        gfx::out_text_xy(x + 1, y + 1, text);
    }
}

}  // namespace

ComparisonMatrix make_comparison_matrix(int x, int y, const model::Model* m, model::Cell cell,
                                        int* i, int* j) {
    auto mx = ui::make_record<ComparisonMatrix>(WidgetKind::ComparisonMatrix, x, y, 0, 0);
    mx.model = m;
    mx.cell = cell;
    mx.i = i;
    mx.j = j;
    return mx;
}

void comparison_matrix_extent(const Widget* w, int& width, int& height) {
    // The extra 1 is for the frame, whose right and bottom lines lie one pixel past the last cell.
    // It is computed afresh because the header holds 0 by 0 until the first draw.
    width = height = MatrixOffset + MatrixCell * size(static_cast<const ComparisonMatrix*>(w)) + 1;
}

void draw_comparison_matrix(Widget* w) {
    ComparisonMatrix* mx = static_cast<ComparisonMatrix*>(w);
    const int n = size(mx);
    const int ox = origin_x(mx), oy = origin_y(mx);
    mx->width = MatrixOffset + MatrixCell * n + 1;
    mx->height = MatrixOffset + MatrixCell * n + 1;
    if (n == 0) return;
    gfx::SettingsGuard guard;
    pen();
    gfx::set_colour(colours::role[2]);
    gfx::set_text_justify(gfx::RightText, gfx::TopText);
    for (int a = 0; a < n; ++a) gfx::out_text_xy(ox - ui::Margin, oy + MatrixCell * a + 1, name(mx, a));
    gfx::set_text_style(gfx::DefaultFont, gfx::VertDir, 1);
    gfx::set_text_justify(gfx::LeftText, gfx::BottomText);
    for (int b = 0; b < n; ++b) gfx::out_text_xy(ox + MatrixCell * b + 1, oy - ui::Margin, name(mx, b));
    // Puts back horizontal, top-left text after the vertical column names; the cell digits depend
    // on it.
    pen();
    gfx::set_colour(colours::role[2]);
    gfx::rectangle(ox - 1, oy - 1, ox + MatrixCell * n, oy + MatrixCell * n);
    for (int a = 0; a < n; ++a)
        for (int b = 0; b < n; ++b) draw_cell(mx, a, b);
}

void matrix_draw_pair(ComparisonMatrix* mx, int a, int b) {
    gfx::SettingsGuard guard;
    pen();
    mouse::hide();
    draw_cell(mx, a, b);
    draw_cell(mx, b, a);
    mouse::show();
}

// Call after *i and *j have changed: the old pair then no longer counts as current and is
// repainted in the normal colours.
void matrix_draw_change(ComparisonMatrix* mx, int old_i, int old_j) {
    if (old_i == *mx->i && old_j == *mx->j) return;
    matrix_draw_pair(mx, old_i, old_j);
    matrix_draw_pair(mx, *mx->i, *mx->j);
}

void install_comparison_matrix(Widget* w) {
    ComparisonMatrix* mx = static_cast<ComparisonMatrix*>(w);
    const int n = size(mx);
    // The region covers the cells alone, not the names beside and above them.
    registry::register_mouse_region(origin_x(mx), origin_y(mx), MatrixCell * n, MatrixCell * n, mx);
    for (int key : {KeyUp, KeyDown, KeyLeft, KeyRight}) registry::register_key(key, mx);
}

// Keeps i < j, so a pair is always held by its cell above the diagonal. Every key is reported as
// consumed, even when nothing moves.
int handle_comparison_matrix(Widget* w, int key) {
    ComparisonMatrix* mx = static_cast<ComparisonMatrix*>(w);
    const int n = size(mx);
    if (n < 2) return -1;
    int& i = *mx->i;
    int& j = *mx->j;
    const int old_i = i, old_j = j;
    switch (key) {
    case MouseLeftDown: {
        const int dx = ui::mouse_x() - origin_x(mx), dy = ui::mouse_y() - origin_y(mx);
        // Tested before dividing, because integer division rounds towards zero and would count a
        // point just outside the grid as row or column 0.
        if (dx < 0 || dy < 0) break;
        const int a = dy / MatrixCell, b = dx / MatrixCell;
        if (a == b || a >= n || b >= n) break;
        // A click on either mirrored cell picks the same pair: row 3, column 1 gives i = 1, j = 3.
        // Diagonal cells were left out above.
        i = std::min(a, b);
        j = std::max(a, b);
        break;
    }
    case KeyUp:
        if (i > 0) --i;
        break;
    case KeyDown:
        // Stops short of the diagonal: from i = 1, j = 3 one press gives i = 2 and the next does
        // nothing.
        if (i + 1 < j) ++i;
        break;
    case KeyLeft:
        if (j - 1 > i) --j;
        break;
    case KeyRight:
        if (j + 1 < n) ++j;
        break;
    default:
        break;
    }
    matrix_draw_change(mx, old_i, old_j);
    return -1;
}

}  // namespace mainwin
