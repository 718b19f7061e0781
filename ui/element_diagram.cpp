/*
 * Draws an element's box with lines to a column of boxes for its lower elements, and lets the user
 * choose one or two of them. Drawing, installing and handling each call layout() first, as the row
 * numbers depend on the present link count. The chosen indices live with the owner and are reached
 * through i and j; a click or key writes them, and diagram_draw_change then repaints only the
 * boxes affected.
 */
#include "ui/element_diagram.h"

#include <algorithm>
#include <cstdio>

#include "base/colours.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/registry.h"
#include "platform/gfx.h"

namespace ui {
namespace {

constexpr int BoxChars = 8;  // what a box of the hierarchy geometry shows of a name
constexpr int LineEndMargin = 3;

const model::Element* weighted(const ElementDiagram* d) {
    return d->model ? model::element_at(*d->model, d->cell.level, d->cell.position) : nullptr;
}

// Limited to 0..MaxLinks, so that each k below it is a valid index into the link arrays.
int lower_count(const ElementDiagram* d) {
    const model::Element* e = weighted(d);
    if (!e || e->link_count < 0) return 0;
    return std::min<int>(e->link_count, model::MaxLinks);
}

const model::Element* lower(const ElementDiagram* d, int k) {
    const model::Element* e = weighted(d);
    if (!e || k < 0 || k >= lower_count(d)) return nullptr;
    return model::element_at(*d->model, e->link_level[k], e->link_position[k]);
}

void layout(ElementDiagram* d) {
    d->count = lower_count(d);
    // E stands level with the middle of the column, at row 4 or lower on the screen. With 5 lower
    // elements top_row is max(3, 4) = 4 and the column starts at 4 - 2 = row 2, filling rows 2 to
    // 6; with 10 it starts at 5 - 4 = row 1.
    d->top_row = std::max((d->count + 1) / 2, 4);
    d->lower_top_row = d->top_row - (d->count - 1) / 2;
}

int lower_x(const ElementDiagram* d) { return d->x + DiagramColumnPitch; }
int row_y(const ElementDiagram* d, int row) { return d->y + DiagramRowPitch * row; }
int lower_y(const ElementDiagram* d, int k) { return row_y(d, d->lower_top_row + k); }

// Boxes must end one line above the window's lower edge.
int box_limit(const ElementDiagram* d) { return d->bottom - LineHeight; }

bool chosen(const ElementDiagram* d, int k) {
    if (d->i && *d->i == k) return true;
    return d->selection != DiagramSingle && d->j && *d->j == k;
}

void pen() {
    gfx::set_write_mode(gfx::CopyPut);
    gfx::set_line_style(gfx::SolidLn, 0xFFFF, gfx::NormWidth);
    gfx::set_text_style(gfx::DefaultFont, gfx::HorizDir, 1);
    gfx::set_text_justify(gfx::LeftText, gfx::TopText);
}

void draw_box(int x, int y, const model::Element* e, int style) {
    const colours::ColourPair pair = colours::colour_pair(style);
    gfx::set_fill_style(gfx::SolidFill, pair.background);
    gfx::bar(x, y, x + DiagramBoxWidth, y + DiagramBoxHeight);
    gfx::set_colour(pair.foreground);
    gfx::rectangle(x, y, x + DiagramBoxWidth, y + DiagramBoxHeight);
    if (e) {
        char name[model::NameSize];
        std::snprintf(name, sizeof name, "%.*s", BoxChars, e->name);
        gfx::out_text_xy(x + Margin, y + TextInset, name);
    }
}

// Lower boxes that end above the last line of the window.
int fitting(const ElementDiagram* d) {
    int k = 0;
    while (k < d->count && lower_y(d, k) + DiagramBoxHeight < box_limit(d)) ++k;
    return k;
}

// Box k of the lower column; the first one that would reach the last line is "..."
// instead, and nothing is drawn below it.
void draw_lower(const ElementDiagram* d, int k) {
    const int x = lower_x(d), y = lower_y(d, k), shown = fitting(d);
    if (k < shown) {
        draw_box(x, y, lower(d, k), chosen(d, k) ? colours::Selected : colours::Normal);
    } else if (k == shown) {
        gfx::set_colour(colours::role[2]);
        gfx::out_text_xy(x + Margin, y + TextInset, "...");
    }
}

int row_at_mouse(const ElementDiagram* d) {
    const int dy = mouse_y() - d->y;
    // Rounds down for a negative dy too, then counts from the first lower row. With lower_top_row
    // 2, dy = 40 gives row 3 and so index 1. A point in the gap under a box counts for that box,
    // and the clamp sends points outside the column to the first or last box.
    int row = (dy < 0 ? dy - (DiagramRowPitch - 1) : dy) / DiagramRowPitch - d->lower_top_row;
    return std::clamp(row, 0, std::max(d->count - 1, 0));
}

}  // namespace

ElementDiagram make_element_diagram(int x, int y, int bottom, const model::Model* m,
                                    model::Cell cell, int* i, int* j, int selection) {
    auto d = make_record<ElementDiagram>(WidgetKind::ElementChooser, x, y,
                                         DiagramColumnPitch + DiagramBoxWidth + 1,
                                         std::max(bottom - y, 0));
    d.model = m;
    d.cell = cell;
    d.i = i;
    d.j = j;
    d.selection = selection;
    d.bottom = bottom;
    layout(&d);
    return d;
}

void diagram_repair(ElementDiagram* d) {
    const int n = lower_count(d);
    if (!d->i) return;
    if (d->selection == DiagramSingle || !d->j) {
        *d->i = n > 0 ? std::clamp(*d->i, 0, n - 1) : 0;
        return;
    }
    int& i = *d->i;
    int& j = *d->j;
    // For n = 4 and i = j = 3, j becomes 4 and then 1, giving the pair (3, 1); i need not be the
    // smaller one after a repair.
    if (i == j) ++j;
    if (i >= n) i = 0;
    if (j >= n) j = 1;
}

void draw_element_diagram(Widget* w) {
    ElementDiagram* d = static_cast<ElementDiagram*>(w);
    layout(d);
    diagram_repair(d);
    d->width = DiagramColumnPitch + DiagramBoxWidth + 1;
    d->height = std::max(d->bottom - d->y, 0);
    const model::Element* e = weighted(d);
    if (!e) return;
    gfx::SettingsGuard guard;
    pen();
    const int ex = d->x, ey = row_y(d, d->top_row);
    gfx::set_colour(colours::role[3]);
    for (int k = 0; k < d->count; ++k) {
        const int mid = lower_y(d, k) + DiagramBoxHeight / 2;
        // Looser than the limit for boxes, so the row that shows "..." can still get its line.
        if (mid < d->bottom - LineEndMargin)
            gfx::line(ex + DiagramBoxWidth + 1, ey + DiagramBoxHeight / 2, lower_x(d) - 1, mid);
    }
    draw_box(ex, ey, e, colours::Normal);
    for (int k = 0; k < d->count; ++k) draw_lower(d, k);
}

void diagram_draw_change(ElementDiagram* d, int old_i, int old_j) {
    diagram_repair(d);
    if (!weighted(d)) return;
    const bool single = d->selection == DiagramSingle;
    const int now_i = d->i ? *d->i : -1, now_j = !single && d->j ? *d->j : -1;
    if (single) old_j = -1;
    gfx::SettingsGuard guard;
    pen();
    mouse::hide();
    // The indices already hold the new choice here, and draw_lower takes its style from them.
    // Going from (1, 3) to (1, 4) redraws 3 and 4 and skips 1, which is in both pairs.
    for (int k : {old_i, old_j, now_i, now_j}) {
        if (k < 0 || k >= d->count) continue;
        const bool was = k == old_i || k == old_j, is = k == now_i || k == now_j;
        if (was != is) draw_lower(d, k);  // a box that keeps its style is not touched
    }
    mouse::show();
}

void install_element_diagram(Widget* w) {
    ElementDiagram* d = static_cast<ElementDiagram*>(w);
    layout(d);
    // The whole column: a click above or below the boxes picks the first or the last.
    registry::register_mouse_region(lower_x(d), d->y, DiagramBoxWidth + 1,
                                    std::max(d->bottom - d->y, DiagramBoxHeight), d);
    // Pair mode leaves Up and Down unregistered, as only a click changes the pair.
    if (d->selection == DiagramSingle) {
        registry::register_key(KeyUp, d);
        registry::register_key(KeyDown, d);
    }
}

int handle_element_diagram(Widget* w, int key) {
    ElementDiagram* d = static_cast<ElementDiagram*>(w);
    layout(d);
    if (!d->i || d->count < 1) return -1;
    const int old_i = *d->i, old_j = d->j ? *d->j : -1;
    if (d->selection == DiagramSingle) {
        int& i = *d->i;
        if (key == MouseLeftDown) i = row_at_mouse(d);
        else if (key == KeyUp && i > 0) --i;
        else if (key == KeyDown && i < d->count - 1) ++i;
        else return -1;
        if (i != old_i) diagram_draw_change(d, old_i, -1);
        return -1;
    }
    if (key != MouseLeftDown || !d->j) return -1;
    const int row = row_at_mouse(d);
    int& i = *d->i;
    int& j = *d->j;
    // A click on a box already chosen changes nothing, so a click cannot make i and j equal.
    if (row == i || row == j) return -1;
    (d->selection == DiagramReplaceI ? i : j) = row;
    // The next click replaces the older choice in either case. From (1, 3) with i to be replaced,
    // a click on 4 gives (4, 3), swapped to (3, 4): the new index now sits in j, so selection
    // stays and i = 3 goes next. A click on 2 gives (2, 3) without a swap, so selection flips to
    // j.
    if (j < i) std::swap(i, j);
    else d->selection = d->selection == DiagramReplaceI ? DiagramReplaceJ : DiagramReplaceI;
    diagram_draw_change(d, old_i, old_j);
    return -1;
}

void register_element_diagram_class() {
    set_widget_class(WidgetKind::ElementChooser,
                     {draw_element_diagram, install_element_diagram, handle_element_diagram, true});
}

}  // namespace ui
