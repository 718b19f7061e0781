/*
 * Shows the model's elements as boxes on a grid of levels and positions, joined by lines, and
 * keeps the cursor, the scroll offsets and two scroll bars in step. One shared Editor object holds
 * the mode, cursor, bars and drawing permission that the functions read and change. Drawing starts
 * either under a Drawing guard or in draw_view; both set can_draw, which the cell and line
 * routines test. A full redraw paints lines first, boxes over them and ends with show_mode, unless
 * a saved picture still matches. Code that reaches the_model() needs a model attached first.
 */
#include "editor/hierarchy_view.h"


#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/colours.h"
#include "editor/view_clip.h"
#include "editor/view_internal.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/registry.h"
#include "model/history.h"
#include "platform/gfx.h"
#include "ui/caret.h"
#include "ui/window_stack.h"

namespace editor {
namespace detail {

Editor state;

// Leaves the scroll bars' own positions and sizes alone, so callers follow it with reset_view,
// which sizes the view and returns both bars to 0. The attached model is emptied but stays
// attached.
void Editor::reset() {
    if (view.model) {
        model::clear_model(*view.model);
        model::init_model(*view.model);
    }
    // The kind doubles as a sign that the view was set up before: a later reset keeps the place it
    // was given, while the first one falls back on ViewX and ViewY.
    const int x = view.kind == WidgetKind::HierarchyView ? view.x : ViewX;
    const int y = view.kind == WidgetKind::HierarchyView ? view.y : ViewY;
    view.kind = WidgetKind::HierarchyView;
    view.x = x;
    view.y = y;
    view.mode = Idle;
    view.layout = &DefaultLayout;
    view.first_level = view.first_position = 0;
    view.cursor_level = view.cursor_position = 0;
    view.source_level = view.source_position = 0;
    view.vbar = &vbar;
    view.hbar = &hbar;
    // No Drawing may be alive at this point: its destructor would take the depth below zero, and
    // the next guard would no longer count as the outermost.
    draw_depth = 0;
    can_draw = false;
    pressed_here = false;
    name[0] = 0;
    uppers.count = lowers.count = 0;
    saved_cursor = {0, 0};
}

namespace {

// The pointer is dereferenced unchecked, so a reset must have set the layout before any geometry
// is asked for.
const LayoutParams& layout() { return *state.view.layout; }
model::Model& the_model() {
    assert(state.view.model && "no model attached to the hierarchy view");
    return *state.view.model;
}

// Lines and their erasure: colour role 3 draws the hierarchy, the view lies on the
// window background.
int line_colour() { return colours::role[3]; }
int background() { return colours::colour_pair(colours::Plain).background; }

// Changes the global graphics settings, so each caller holds a gfx::SettingsGuard around it. The
// colour is not part of the pen and has to be set afterwards.
void plain_pen() {
    gfx::set_write_mode(gfx::CopyPut);
    gfx::set_line_style(gfx::SolidLn, 0xFFFF, gfx::NormWidth);
    gfx::set_text_style(gfx::DefaultFont, gfx::HorizDir, 1);
    gfx::set_text_justify(gfx::LeftText, gfx::TopText);
}

// Unusable weights in ShowMissing: several links without usable weights, or an
// alternative lacking a rating that a value-function parent needs.
bool missing_weights(model::Element& e) {
    if (e.link_count > 1) return !model::validate_weights(e);
    if (e.link_count == 0) return !model::ratings_complete(the_model(), e);
    return false;
}

// Searches the windows from the highest index down and walks each null-terminated member list.
// Null means that no window holds the view, and Drawing then refuses to draw.
Window* window_of_view() {
    for (int i = ui::window_count() - 1; i >= 0; --i) {
        Window* w = ui::window_at(i);
        if (Widget* const* m = w ? w->members : nullptr)
            for (; *m; ++m)
                if (*m == &state.view) return w;
    }
    return nullptr;
}

// Grows one bounding rectangle around everything crossed, so it can take in cells that no line
// touches; those are merely redrawn. A link between neighbouring levels, say 2 and 3, gives the
// empty range 3 to 2 and leaves the record unchanged. Positions must arrive in order, low before
// high.
void record_span(CellRecord& rec, int level_lo, int level_hi, int position_lo, int position_hi) {
    if (level_lo > level_hi) return;
    if (!rec.any) {
        rec = CellRecord{level_lo, level_hi, position_lo, position_hi, true};
        return;
    }
    rec.level_lo = std::min(rec.level_lo, level_lo);
    rec.level_hi = std::max(rec.level_hi, level_hi);
    rec.position_lo = std::min(rec.position_lo, position_lo);
    rec.position_hi = std::max(rec.position_hi, position_hi);
}

// Lines passing across an emptied cell are drawn again, so that erasing a box never
// cuts a line that crosses it.
void redraw_crossing(int level, int position) {
    // Only links that start left of the level and end right of it can cross the cell, and their
    // two positions must enclose its position. A link from (1, 2) to (3, 6) is drawn again for
    // cell (2, 4) but not for (2, 7).
    CellRecord rec{};
    const model::Model& m = the_model();
    for (int l = 0; l < level; ++l)
        for (int p = 0; p < model::MaxPositions; ++p) {
            const model::Element* e = m.grid[l][p];
            if (!e || moving_cell(l, p)) continue;
            for (int k = 0; k < e->link_count; ++k) {
                const int cl = e->link_level[k], cp = e->link_position[k];
                if (cl <= level || moving_cell(cl, cp)) continue;
                if (position < std::min(p, cp) || position > std::max(p, cp)) continue;
                draw_connection({l, p}, {cl, cp}, true, rec);
            }
        }
    // The fresh lines may run over other boxes, so those are repainted. This cannot recurse
    // without end: redraw_recorded visits occupied cells alone and never asks for an erasing
    // style.
    redraw_recorded(rec);
}

// redraw_view and draw_view copy the bars' positions back into the view, so a scroll made in the
// view has to be passed to the bars here or the next redraw would undo it.
void set_bar_positions() {
    state.hbar.position = state.view.first_level;
    state.vbar.position = state.view.first_position;
}

// Must run again after any change of place or layout, since the offsets, the extent and both bars
// derive from them. The width leaves one column gap on either side of the columns. In the height,
// row_pitch() - row_gap is simply LineHeight, so half a line is spare and a quarter of it goes
// above the first row.
void size_view() {
    HierarchyView& v = state.view;
    const LayoutParams& lp = layout();
    v.width = column_pitch() * lp.visible_levels + lp.column_gap;
    v.height = row_pitch() * lp.visible_positions + (row_pitch() - lp.row_gap) / 2 + 2 * lp.row_gap;
    v.left_offset = lp.column_gap;
    v.top_offset = (row_pitch() - lp.row_gap) / 4 + lp.row_gap;
    // Bars beside the view: positions to the right, levels below.
    const int vp = state.vbar.position, hp = state.hbar.position;
    ui::init_owned_scroll_bar(state.vbar, &v, v.x + v.width + 1, v.y, ui::ScrollBarWidth,
                              v.height, lp.visible_positions, model::MaxPositions);
    ui::init_owned_scroll_bar(state.hbar, &v, v.x, v.y + v.height + 1, v.width, 11,
                              lp.visible_levels, model::MaxLevels);
    // Both bars go through the same initialiser, so the horizontal one is given its kind
    // afterwards.
    state.hbar.kind = WidgetKind::HScrollBar;
    state.vbar.position = vp;
    state.hbar.position = hp;
}

}  // namespace

// --- drawing guard ----------------------------------------------------------------------

Drawing::Drawing() : outer_(state.draw_depth == 0) {
    if (outer_) {
        Window* w = window_of_view();
        state.can_draw = w && ui::top_window() == w;
        if (state.can_draw) ui::select_window(w);
    }
    ++state.draw_depth;
    mouse::hide();
}

// Each guard undoes its own mouse::hide, and the permission ends with the outermost one, so cells
// drawn outside a guard have no effect.
Drawing::~Drawing() {
    mouse::show();
    --state.draw_depth;
    if (outer_) state.can_draw = false;
}

// --- geometry --------------------------------------------------------------------------

int box_pixels() { return layout().box_width * ui::CharWidth + 2 * ui::Margin; }
// Distance from one box's left edge to the next one's: the box and the gap after it. A box of 80
// with a gap of 20 repeats every 100 pixels.
int column_pitch() { return box_pixels() + layout().column_gap; }
int row_pitch() { return ui::LineHeight + layout().row_gap; }
// Gives a coordinate for levels scrolled out of sight too. With first_level 2, level 3 lies one
// pitch right of the left offset and level 0 two pitches left of it; lines to hidden boxes rely on
// this.
int cell_x(int level) {
    return state.view.x + state.view.left_offset + column_pitch() * (level - state.view.first_level);
}
int cell_y(int position) {
    return state.view.y + state.view.top_offset +
           row_pitch() * (position - state.view.first_position);
}
bool cell_visible(int level, int position) {
    const HierarchyView& v = state.view;
    return level >= v.first_level && level < v.first_level + layout().visible_levels &&
           position >= v.first_position && position < v.first_position + layout().visible_positions;
}
bool is_cursor(int level, int position) {
    return level == state.view.cursor_level && position == state.view.cursor_position;
}
// In Moving mode the cursor cell is the element being carried, and the routines that draw many
// lines leave out its links until the move ends.
bool moving_cell(int level, int position) {
    return state.view.mode == Moving && is_cursor(level, position);
}

// --- cells and lines ---------------------------------------------------------------------

void draw_cell(int level, int position, int style) {
    // Repaints one cell in full, background included, so it needs no erasing first. Does nothing
    // for a cell out of view or without drawing permission.
    if (!state.can_draw || !cell_visible(level, position)) return;
    model::Element* e = model::element_at(the_model(), level, position);
    // The cursor cell is left out so that it keeps the style the caller asked for, even when its
    // own weights are missing.
    if (state.view.mode == ShowMissing && e && !is_cursor(level, position) && missing_weights(*e))
        style = StyleMarked;
    // An empty cell has no normal look and is erased instead. Styles from StyleCursor up still
    // fill it, which is how the cursor shows on an empty cell.
    if (!e && style < StyleCursor) style = StyleErase;
    {
        gfx::SettingsGuard guard;
        plain_pen();
        const colours::ColourPair pair = colours::colour_pair(style);
        const int x = cell_x(level), y = cell_y(position), b = box_pixels();
        gfx::set_fill_style(gfx::SolidFill, pair.background);
        // The bar includes both end coordinates, so a box covers box_pixels() + 1 by LineHeight +
        // 1 pixels. The line ends and boxes_in_view count on this extent.
        gfx::bar(x, y, x + b, y + ui::LineHeight);
        if (style > StyleErase && e) {
            gfx::set_colour(pair.foreground);
            if (style == StyleMarked) gfx::set_line_style(gfx::DashedLn, 0, gfx::NormWidth);
            gfx::rectangle(x, y, x + b, y + ui::LineHeight);
            gfx::set_line_style(gfx::SolidLn, 0xFFFF, gfx::NormWidth);
            char name[model::NameSize];
            // The name is cut to the box_width characters the box was sized for, and also to what
            // the buffer holds with its terminator. A 20-character name in a box of 12 shows its
            // first 12.
            const std::size_t n = strnlen(e->name, std::min<std::size_t>(layout().box_width, sizeof name - 1));
            std::memcpy(name, e->name, n);
            name[n] = 0;
            gfx::out_text_xy(x + ui::Margin, y + ui::TextInset, name);
        }
    }
    // Filling the cell also wiped any line passing through it, so those lines come back now, once
    // the guard has restored the settings.
    if (style == StyleErase || (style < StyleCursor && !e)) redraw_crossing(level, position);
}

// Picks the style from the mode, so that a redrawn box keeps its mark. The order matters: while
// connecting, the source stays marked even with the cursor on it. In Idle mode the cursor is not
// shown at all.
void draw_cell_as_shown(int level, int position) {
    const int mode = state.view.mode;
    const bool source = level == state.view.source_level && position == state.view.source_position;
    if (mode == Connecting && source) {
        draw_cell(level, position, StyleMarked);
    } else if (mode != Idle && is_cursor(level, position)) {
        if (mode == Naming) {
            draw_cell(level, position, StyleMarked);
            // The text being typed lives in the name buffer, not yet in the element, so it has to
            // be painted over the box just drawn.
            draw_name_buffer();
        } else {
            draw_cell(level, position, mode == Moving ? StyleMarked : StyleCursor);
        }
    } else {
        draw_cell(level, position, StyleNormal);
    }
}

// Where the boxes stand, computed once for a drawing of many lines.
struct Geometry {
    int x0, y0;          // box of level 0, position 0 (outside the view when scrolled)
    int column, row;     // pitches
    int box;             // box width
    ClipRect view;
};
// A snapshot: it goes stale as soon as the view scrolls or its layout changes, so it is taken anew
// for each drawing. The clip rectangle names the last pixels inside the view, hence the - 1.
Geometry geometry() {
    const HierarchyView& v = state.view;
    return {cell_x(0), cell_y(0), column_pitch(), row_pitch(), box_pixels(),
            {v.x, v.y, v.x + v.width - 1, v.y + v.height - 1}};
}

// The part of a connection inside the view, its crossed cells recorded; false when there
// is nothing to draw.
struct Segment {
    int x1, y1, x2, y2;
};
// Takes the ends in either order and swaps them so that the line runs from the lower-numbered
// level to the higher. Links within one level and links to an empty or outside cell are refused
// before anything is recorded.
bool connection_segment(model::Cell upper, model::Cell lower, const Geometry& g, CellRecord& record,
                        Segment& s) {
    if (upper.level > lower.level) std::swap(upper, lower);
    const bool in_grid = lower.level >= 0 && lower.level < model::MaxLevels && lower.position >= 0 &&
                         lower.position < model::MaxPositions;
    if (upper.level == lower.level || !in_grid || !the_model().grid[lower.level][lower.position])
        return false;
    // Recorded ahead of the permission and clipping tests, so the record may hold cells outside
    // the view; redraw_recorded trims it.
    record_span(record, upper.level + 1, lower.level - 1, std::min(upper.position, lower.position),
                std::max(upper.position, lower.position));
    if (!state.can_draw) return false;
    // The line runs at mid-height from one pixel right of the first box to one pixel left of the
    // second. With x0 = 10, boxes of 80 and a pitch of 100, a link from level 0 to level 2 goes
    // from x = 91 to x = 209.
    s = {g.x0 + g.column * upper.level + g.box + 1, g.y0 + g.row * upper.position + ui::LineHeight / 2,
         g.x0 + g.column * lower.level - 1, g.y0 + g.row * lower.position + ui::LineHeight / 2};
    return clip_segment(s.x1, s.y1, s.x2, s.y2, g.view);
}

// Erasing is drawing the same line in the background colour, which also cuts boxes and lines it
// crosses. The caller passes the record on to redraw_recorded to repair the boxes, and can gather
// several lines in one record first.
void draw_connection(model::Cell upper, model::Cell lower, bool draw, CellRecord& record) {
    Segment s;
    if (!connection_segment(upper, lower, geometry(), record, s)) return;
    gfx::SettingsGuard guard;
    plain_pen();
    gfx::set_colour(draw ? line_colour() : background());
    gfx::line(s.x1, s.y1, s.x2, s.y2);
}

void redraw_recorded(CellRecord& rec) {
    if (!rec.any) return;
    // Copied and marked empty before drawing, so the caller can reuse the record at once and a
    // second call does nothing.
    const CellRecord done = rec;
    rec.any = false;
    const HierarchyView& v = state.view;
    // Trimmed to the visible cells. A record of levels 0 to 6 in a view showing levels 2 to 5
    // repaints 2 to 5.
    const int l1 = std::max(done.level_lo, v.first_level);
    const int l2 = std::min(done.level_hi, v.first_level + layout().visible_levels - 1);
    const int p1 = std::max(done.position_lo, v.first_position);
    const int p2 = std::min(done.position_hi, v.first_position + layout().visible_positions - 1);
    for (int l = l1; l <= l2; ++l)
        for (int p = p1; p <= p2; ++p)
            if (model::element_at(the_model(), l, p)) draw_cell_as_shown(l, p);
}

// To erase the lines of an element about to be removed, call this while it still stands in the
// grid: connection_segment refuses a line whose deeper end is an empty cell, so the lines from its
// parents would stay on the screen.
void draw_element_connections(int level, int position, bool draw) {
    const model::Model& m = the_model();
    CellRecord rec{};
    model::CellList list = model::children_of(m, level, position);
    for (int i = 0; i < list.count; ++i) draw_connection({level, position}, list.cell[i], draw, rec);
    list = model::parents_of(m, level, position);
    for (int i = 0; i < list.count; ++i) draw_connection(list.cell[i], {level, position}, draw, rec);
    redraw_recorded(rec);
}

// The last whole view drawn in a quiet mode, kept with a key of everything it shows: a
// repair of the main window (a box closing over it) or a redraw with nothing changed copies
// it back instead of drawing every line again.
struct ViewPicture {
    bool valid = false;
    std::uint64_t key = 0;
    int width = 0, height = 0;
    // One byte for each pixel. A view with more than 640 * 350 pixels is never kept and is drawn
    // afresh each time.
    std::uint8_t pixels[640 * 350];
};
ViewPicture picture;

// Four lanes taken in turn, so that the hash of a large model's links is not one long chain
// of multiplications: it is computed at every fresh drawing.
struct KeyHash {
    std::uint64_t lane[4] = {1469598103934665603ull, 1, 2, 3};
    unsigned next = 0;
    void word(std::uint64_t w) {
        // The counter picks the lane, so both the value of a word and its place in the sequence
        // affect the result.
        std::uint64_t& h = lane[next++ & 3];
        h = (h ^ w) * 0x9E3779B97F4A7C15ull;
        h ^= h >> 29;
    }
    void add(const void* data, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(data);
        for (; n >= 8; b += 8, n -= 8) {
            std::uint64_t w;
            std::memcpy(&w, b, 8);
            word(w);
        }
        // The last 0 to 7 bytes go in as one more word: 20 bytes make two full words and one
        // holding the remaining 4.
        std::uint64_t w = n;
        std::memcpy(&w, b, n);
        word(w);
    }
    // Going through uint32_t stops sign extension, and the extra bit sets every int apart from a
    // plain zero word: 0 becomes 0x100000000 and -1 becomes 0x1FFFFFFFF.
    void add(int v) { word(static_cast<std::uint64_t>(static_cast<std::uint32_t>(v)) | 0x100000000ull); }
    std::uint64_t value() const {
        std::uint64_t h = lane[0];
        for (int i = 1; i < 4; ++i) h = (h ^ lane[i]) * 0x9E3779B97F4A7C15ull;
        return h ^ (h >> 29);
    }
};

// Everything the drawing of the whole view depends on: where it stands on the screen, its
// geometry, scroll, mode and cursor, the colours, and every element's name and links.
std::uint64_t picture_key(const gfx::ViewPort& vp) {
    const HierarchyView& v = state.view;
    const LayoutParams& lp = layout();
    KeyHash k;
    // Viewport and origin are added to give the place on the screen, so the same view in a moved
    // window gets a new key.
    for (int x : {vp.left + gfx::origin_x(), vp.top + gfx::origin_y(), v.x, v.y, v.width, v.height,
                  v.left_offset, v.top_offset, v.mode, v.first_level, v.first_position, v.cursor_level,
                  v.cursor_position, lp.box_width, lp.visible_levels, lp.visible_positions,
                  lp.column_gap, lp.row_gap, gfx::screen_width(), gfx::screen_height()})
        k.add(x);
    k.add(colours::role, sizeof colours::role);
    const model::Model& m = the_model();
    for (int l = 0; l < model::MaxLevels; ++l)
        for (int p = 0; p < model::MaxPositions; ++p) {
            const model::Element* e = m.grid[l][p];
            if (!e) continue;
            // The cell's number in the grid, different for each cell, so that moving an element to
            // another cell changes the key even if its name and links stay the same.
            k.add(l * model::MaxPositions + p);
            // Whole arrays are hashed, including bytes after the name's end and unused link slots.
            // Leftovers there can cost a needless redraw but never hide a change.
            k.add(e->name, sizeof e->name);
            k.add(e->link_count);
            k.add(e->link_level, sizeof e->link_level);
            k.add(e->link_position, sizeof e->link_position);
        }
    return k.value();
}

void draw_whole_view();

// The way to refresh the complete view. In Idle, Select and Browse it first tries the kept
// picture; in the other modes it always draws.
void redraw_whole() {
    if (!state.can_draw) return;
    const HierarchyView& v = state.view;
    // The editing modes change the picture at every key; the marks of ShowMissing follow
    // weights and ratings, which the key does not see.
    const int mode = v.mode;
    if (mode != Idle && mode != Select && mode != Browse) return draw_whole_view();
    const gfx::ViewPort vp = gfx::viewport();
    // Taken before drawing and stored below with the pixels, so key and picture describe the same
    // state.
    const std::uint64_t key = picture_key(vp);
    if (picture.valid && picture.key == key && picture.width == v.width && picture.height == v.height) {
        gfx::put_image(v.x, v.y, v.width, v.height, picture.pixels);
        return;
    }
    draw_whole_view();
    // Kept only when the whole view was drawn, not a piece of it under a repair's clip.
    const int ax = vp.left + gfx::origin_x() + v.x, ay = vp.top + gfx::origin_y() + v.y;
    const bool whole = !vp.clip || (ax >= vp.left && ay >= vp.top && ax + v.width - 1 <= vp.right &&
                                    ay + v.height - 1 <= vp.bottom);
    // The pixels are read back from the screen, so the view must lie wholly on it and fit the
    // buffer. Otherwise the older picture is dropped as well.
    picture.valid = whole && ax >= 0 && ay >= 0 && ax + v.width <= gfx::screen_width() &&
                    ay + v.height <= gfx::screen_height() && v.width * v.height <= int(sizeof picture.pixels);
    if (!picture.valid) return;
    picture.key = key;
    picture.width = v.width;
    picture.height = v.height;
    gfx::get_image(v.x, v.y, v.width, v.height, picture.pixels);
}

// The boxes of the view, every one of which is drawn over the lines: the lines need not
// write the pixels they cover.
gfx::Boxes boxes_in_view() {
    const HierarchyView& v = state.view;
    const LayoutParams& lp = layout();
    const model::Model& m = the_model();
    gfx::Boxes b{};
    b.y0 = cell_y(v.first_position);
    b.pitch = row_pitch();
    b.height = ui::LineHeight + 1;
    // One bit of present stands for each row, so 64 rows is the limit. The other two bounds keep
    // the grid index below within the model when the view reaches past its end.
    b.count = std::min({lp.visible_positions, model::MaxPositions - v.first_position, 64});
    b.columns = std::min({lp.visible_levels, model::MaxLevels - v.first_level, gfx::MaxBoxColumns});
    for (int j = 0; j < b.columns; ++j) {
        const int level = v.first_level + j;
        gfx::BoxColumn& c = b.column[j];
        c.x0 = cell_x(level);
        c.x1 = c.x0 + box_pixels();
        c.present = 0;
        // Elements in the first and third visible rows set bits 0 and 2, giving 5; the empty row
        // between them stays open to lines.
        for (int i = 0; i < b.count; ++i)
            if (m.grid[level][v.first_position + i]) c.present |= std::uint64_t{1} << i;
    }
    return b;
}

void draw_whole_view() {
    const HierarchyView& v = state.view;
    const LayoutParams& lp = layout();
    // The caret comes back with the name buffer, where the cell is still in sight.
    if (v.mode == Naming) ui::caret(false);
    {
        gfx::SettingsGuard guard;
        gfx::set_fill_style(gfx::SolidFill, background());
        gfx::bar(v.x, v.y, v.x + v.width - 1, v.y + v.height - 1);
    }
    // A margin of two levels and positions brings in lines from just outside.
    const model::Model& m = the_model();
    const int l1 = std::max(0, v.first_level - 2);
    const int l2 = std::min(model::MaxLevels - 1, v.first_level + lp.visible_levels - 1 + 2);
    const int p1 = std::max(0, v.first_position - 2);
    const int p2 = std::min(model::MaxPositions - 1, v.first_position + lp.visible_positions - 1 + 2);
    const auto in_range = [&](int l, int p) { return l >= l1 && l <= l2 && p >= p1 && p <= p2; };
    CellRecord rec{};
    {
        // One pen for every line.
        gfx::SettingsGuard guard;
        plain_pen();
        gfx::set_colour(line_colour());
        const Geometry g = geometry();
        const gfx::Boxes boxes = boxes_in_view();
        // Runs for every link and fills rec as it goes, even for lines that turn out to lie
        // outside the view, so rec is complete when the boxes are drawn.
        const auto connect = [&](model::Cell upper, model::Cell lower) {
            Segment s;
            if (!connection_segment(upper, lower, g, rec, s)) return;
            // Under the boxes of the levels between the two ends.
            if (lower.level - upper.level > 1)
                gfx::line_under(s.x1, s.y1, s.x2, s.y2, boxes, upper.level + 1 - v.first_level,
                                lower.level - 1 - v.first_level);
            else
                gfx::line(s.x1, s.y1, s.x2, s.y2);
        };
        // Every link with an end in reach, once: a link from a cell in reach, and a link
        // down into one. Lines of one pen in copy mode make the same picture in any order.
        // The element being moved shows no lines until the move ends.
        const bool moving = v.mode == Moving;
        // Starts at level 0 and takes every position, because a long link into the visible part
        // can begin far outside it.
        for (int l = 0; l <= l2; ++l)
            for (int p = 0; p < model::MaxPositions; ++p) {
                const model::Element* e = m.grid[l][p];
                if (!e || (moving && moving_cell(l, p))) continue;
                const bool from_reach = in_range(l, p);
                for (int i = 0; i < e->link_count; ++i) {
                    const model::Cell child{e->link_level[i], e->link_position[i]};
                    // A link whose upper end is out of reach is still wanted if it leads down into
                    // reach. Each link is visited at its owning element alone, so none is drawn
                    // twice.
                    if (!from_reach && !(child.level > l && in_range(child.level, child.position))) continue;
                    if (moving && moving_cell(child.level, child.position)) continue;
                    connect({l, p}, child);
                }
            }
    }
    // The boxes after the lines, which never enter a box they do not cross: a crossed box
    // is drawn once, by the redraw of the crossed boxes.
    const auto crossed = [&](int l, int p) {
        return rec.any && l >= rec.level_lo && l <= rec.level_hi && p >= rec.position_lo &&
               p <= rec.position_hi;
    };
    // The margin cells are visited too, but draw_cell drops those that are not visible.
    for (int l = l1; l <= l2; ++l)
        for (int p = p1; p <= p2; ++p)
            if (m.grid[l][p] && !crossed(l, p)) draw_cell(l, p, StyleNormal);
    redraw_recorded(rec);
    // Comes last because the boxes outside the crossed area were painted as normal, without regard
    // to the cursor or mode.
    show_mode();
}

// --- cursor and scrolling ------------------------------------------------------------------

model::Cell mouse_cell() {
    const HierarchyView& v = state.view;
    const int rx = ui::mouse_x() - v.x, ry = ui::mouse_y() - v.y;
    int level = (rx - v.left_offset) / column_pitch() + v.first_level;
    int position = (ry - v.top_offset) / row_pitch() + v.first_position;
    // The right margin needs this step: the width less the left offset is a whole number of
    // pitches, so division alone stops at the last visible level. The strip below the last row is
    // already past a whole number of row pitches and divides to the next position by itself.
    if (rx > v.width - v.left_offset) ++level;
    // Division rounds towards zero, so a point in the left margin would land on the first visible
    // level. With offset 20, pitch 100 and first_level 3, rx = 10 gives 3 and is lowered to 2
    // here.
    if (rx < v.left_offset) --level;
    if (ry < v.top_offset) --position;
    level = std::clamp(level, 0, model::MaxLevels - 1);
    position = std::clamp(position, 0, model::MaxPositions - 1);
    return {level, position};
}

// Scrolls by the least amount that brings the cursor into view and returns true if it did, in
// which case the whole view was refreshed and the caller has no cells left to draw. With 5 visible
// levels from 0, a cursor on level 6 makes level 2 the first.
bool keep_visible() {
    HierarchyView& v = state.view;
    const LayoutParams& lp = layout();
    int fl = v.first_level, fp = v.first_position;
    if (v.cursor_level < fl)
        fl = v.cursor_level;
    else if (v.cursor_level > fl + lp.visible_levels - 1)
        fl = v.cursor_level - (lp.visible_levels - 1);
    if (v.cursor_position < fp)
        fp = v.cursor_position;
    else if (v.cursor_position > fp + lp.visible_positions - 1)
        fp = v.cursor_position - (lp.visible_positions - 1);
    if (fl == v.first_level && fp == v.first_position) return false;
    v.first_level = fl;
    v.first_position = fp;
    // The order counts: update_bars judges by the bars' positions, so these must be current first.
    set_bar_positions();
    update_bars(false);
    redraw_whole();
    if (state.can_draw) {
        ui::draw(&state.vbar);
        ui::draw(&state.hbar);
    }
    return true;
}

// Out-of-range targets are clamped to the grid, so callers may pass cursor + 1 at the edge.
// leave_old keeps the mark on the cell being left, and draw_new is off when the mode shows no
// cursor.
void move_cursor(int level, int position, bool leave_old, bool draw_new) {
    HierarchyView& v = state.view;
    const int old_level = v.cursor_level, old_position = v.cursor_position;
    v.cursor_level = std::clamp(level, 0, model::MaxLevels - 1);
    v.cursor_position = std::clamp(position, 0, model::MaxPositions - 1);
    if (keep_visible()) return;
    // The cursor has already moved here, so is_cursor on the old cell is true only if it stayed
    // put; it is then not painted as normal first.
    if (!leave_old && !is_cursor(old_level, old_position)) draw_cell(old_level, old_position, StyleNormal);
    if (draw_new) draw_cell(v.cursor_level, v.cursor_position, StyleCursor);
}

void update_bars(bool draw) {
    const model::Model& m = the_model();
    const LayoutParams& lp = layout();
    // A bar loses its thumb when there is nowhere to scroll: it stands at 0 and the last used
    // index fits. Index 9 fits in 10 visible positions, index 10 does not. A scrolled bar keeps
    // its thumb even if all would fit, so the user can get back.
    const int v_off = state.vbar.position == 0 && model::last_used_position(m) < lp.visible_positions;
    const int h_off = state.hbar.position == 0 && model::deepest_level(m) < lp.visible_levels;
    const bool v_changed = state.vbar.no_thumb != v_off, h_changed = state.hbar.no_thumb != h_off;
    state.vbar.no_thumb = v_off;
    state.hbar.no_thumb = h_off;
    // The flags are already stored by now, so a call without drawing uses up the change, and a
    // later call will not repaint the bar for it.
    if (!draw || !state.can_draw) return;
    if (v_changed) ui::draw(&state.vbar);
    if (h_changed) ui::draw(&state.hbar);
}

}  // namespace detail

using namespace detail;

// --- public interface ----------------------------------------------------------------------

HierarchyView& view() { return state.view; }
// Keeps just the address: the model must outlive its use by the view. Bars and cursor are not
// adapted to the new model here.
void attach_model(model::Model& m) { state.view.model = &m; }
ScrollBar* vertical_bar() { return &state.vbar; }
ScrollBar* horizontal_bar() { return &state.hbar; }

void register_editor_classes() {
    ui::set_widget_class(WidgetKind::HierarchyView, {draw_view, install_view, handle_view, false});
    ui::set_widget_class(WidgetKind::OverviewMap, {draw_overview_map, nullptr, nullptr, false});
}

// Needs an attached model, since update_bars looks at its extent. It moves the bars along with the
// view but draws nothing.
void place_view(int x, int y) {
    state.view.x = x;
    state.view.y = y;
    size_view();
    update_bars(false);
}

// Empties the model and returns scroll, cursor, mode and layout to their starting values without
// drawing. It works with no model attached, so it sets the bars' flags itself instead of calling
// update_bars.
void reset_view() {
    HierarchyView& v = state.view;
    if (v.model) {   // none yet while the program starts
        model::Model& m = *v.model;
        model::clear_model(m);
        m.unchanged = 1;
        m.title[0] = 0;
        model::forget_history(m);
    }
    // Set ahead of size_view, which measures by it.
    v.layout = &DefaultLayout;
    v.mode = Idle;
    v.first_level = v.first_position = 0;
    v.cursor_level = v.cursor_position = 0;
    v.source_level = v.source_position = 0;
    state.vbar.position = state.hbar.position = 0;
    size_view();
    state.vbar.no_thumb = state.hbar.no_thumb = 1;
}

// Returns the reader's result: 0 puts the new model in place, a negative value changes nothing,
// and a positive one leaves an empty model and a reset view. If the allocation fails it returns 1
// with the old model untouched. Nothing is drawn here.
int load_view(int (*read)(model::Model& m, void* context), void* context, bool from_file_menu) {
    // Read into a model of its own: a file that could not even be opened (a negative
    // result) must leave the model on the screen as it was.
    model::Model* staged = new (std::nothrow) model::Model;
    if (!staged) return 1;
    model::init_model(*staged);
    // A missing reader counts as a failed read, so the view ends up empty.
    const int result = read ? read(*staged, context) : 1;
    if (result < 0) {
        model::clear_model(*staged);
        delete staged;
        return result;
    }
    // Clears the old model's elements before the assignment below overwrites the pointers to them.
    reset_view();
    if (result == 0)
        the_model() = *staged;  // the elements change owner
    else
        model::clear_model(*staged);
    // Deleted without clear_model after a successful read, because the elements now belong to the
    // attached model.
    delete staged;
    model::forget_history(the_model());
    HierarchyView& v = state.view;
    v.first_level = v.first_position = 0;
    set_bar_positions();
    const model::Model& m = the_model();
    state.vbar.no_thumb = model::last_used_position(m) < v.layout->visible_positions;
    state.hbar.no_thumb = model::deepest_level(m) < v.layout->visible_levels;
    // A file picked from the menu opens at its top element, or at cell (0, 0) if none is found.
    // Other loads go back to the cursor last stored by save_cursor, which reset_view leaves alone.
    if (from_file_menu) {
        model::Cell top{0, 0};
        if (!model::find_top_element(m, top)) top = {0, 0};
        place_cursor(top.level, top.position);
    } else {
        place_cursor(state.saved_cursor.level, state.saved_cursor.position);
    }
    return result;
}

model::Cell cursor() { return {state.view.cursor_level, state.view.cursor_position}; }

void save_cursor() { state.saved_cursor = cursor(); }

model::Element* cursor_element() {
    return model::element_at(the_model(), state.view.cursor_level, state.view.cursor_position);
}

// The visible way to move the cursor, in contrast to place_cursor. While connecting, leaving the
// source cell keeps its mark on the screen.
void set_cursor(int level, int position) {
    Drawing d;
    const int mode = state.view.mode;
    move_cursor(level, position, mode == Connecting && is_cursor(state.view.source_level,
                                                                  state.view.source_position),
                mode != Idle);
}

// Uses the same scrolling rule as keep_visible but paints nothing, so it can be called before the
// view is on the screen.
void place_cursor(int level, int position) {
    HierarchyView& v = state.view;
    v.cursor_level = std::clamp(level, 0, model::MaxLevels - 1);
    v.cursor_position = std::clamp(position, 0, model::MaxPositions - 1);
    // Scroll silently so that the next draw shows the cursor.
    const LayoutParams& lp = layout();
    if (v.cursor_level < v.first_level)
        v.first_level = v.cursor_level;
    else if (v.cursor_level > v.first_level + lp.visible_levels - 1)
        v.first_level = v.cursor_level - (lp.visible_levels - 1);
    if (v.cursor_position < v.first_position)
        v.first_position = v.cursor_position;
    else if (v.cursor_position > v.first_position + lp.visible_positions - 1)
        v.first_position = v.cursor_position - (lp.visible_positions - 1);
    set_bar_positions();
    update_bars(false);
}

int mode() { return state.view.mode; }

bool editing() {
    const int m = state.view.mode;
    return m == Naming || m == Moving || m == Connecting;
}

void set_mode_button_hook(void (*fn)(int mode, bool active)) { state.mode_button_hook = fn; }

// Here the bars lead and the view follows: first_level and first_position are overwritten from
// them, so a scroll is made by setting a bar's position and calling this.
void redraw_view() {
    Drawing d;
    state.view.first_level = state.hbar.position;
    state.view.first_position = state.vbar.position;
    update_bars(true);
    redraw_whole();
}

// Draws without a Drawing guard, so it also works when the view's window is not the top one.
void draw_view(Widget* w) {
    if (w != &state.view) return;
    HierarchyView& v = state.view;
    v.first_level = state.hbar.position;
    v.first_position = state.vbar.position;
    // Remembered because update_bars(false) stores the new flags without repainting; the
    // comparison below finds the bars that changed.
    const int v_off = state.vbar.no_thumb, h_off = state.hbar.no_thumb;
    update_bars(false);
    // A bar scrolled back to the start may turn disabled: redraw it then, but only when
    // the view stands at its own place (not shifted for a repair of a piece).
    const bool in_place = state.vbar.x == v.x + v.width + 1 && state.hbar.y == v.y + v.height + 1;
    if (in_place && state.vbar.no_thumb != v_off) ui::draw(&state.vbar);
    if (in_place && state.hbar.no_thumb != h_off) ui::draw(&state.hbar);
    // Drawn as a member of its window: the viewport is already the window's (or a piece
    // of it during a repair).
    const bool saved = state.can_draw;
    // Permission is granted directly, and the raised depth makes any Drawing created further down
    // a nested one, which would otherwise work out can_draw again and clear it at its end. The old
    // value is put back afterwards.
    state.can_draw = true;
    ++state.draw_depth;
    redraw_whole();
    --state.draw_depth;
    state.can_draw = saved;
}

// The mouse region uses the widget's place and size at this moment, so the view must have been
// placed first.
void install_view(Widget* w) {
    registry::register_mouse_region(w->x, w->y, w->width, w->height, w);
    registry::register_key_range(KeyHome, KeyDel, w);
    registry::register_key_range(KeyCtrlLeft, KeyCtrlHome, w);
    registry::register_key(KeyCtrlPgUp, w);
    registry::register_key_range(32, 256, w);
    registry::register_key(KeyEnter, w);
    registry::register_key(KeyEsc, w);
    registry::register_key(KeyBackspace, w);
}

// Draws a small map with one short stroke for each element and a frame around the cursor's stroke.
// A map without a view or with no cells to show is left blank.
void draw_overview_map(Widget* w) {
    OverviewMap* map = static_cast<OverviewMap*>(w);
    if (!map->view || map->visible_levels <= 0 || map->visible_positions <= 0) return;
    // Whole pixels for each cell; a remainder stays unused at the right and bottom. A width of 100
    // over 8 levels gives a = 12, and strokes of 9 leave a gap of 3.
    const int a = map->width / map->visible_levels, c = map->height / map->visible_positions;
    const int length = int(0.75f * float(a));
    const model::Model& m = *map->view->model;
    gfx::SettingsGuard guard;
    plain_pen();
    gfx::set_colour(colours::role[2]);
    for (int i = 0; i < map->visible_levels; ++i)
        for (int j = 0; j < map->visible_positions; ++j) {
            if (!model::element_at(m, map->first_level + i, map->first_position + j)) continue;
            const int x = map->x + a * i, y = map->y + c * j;
            gfx::line(x, y, x + length, y);
        }
    // One pixel outside the stroke on each side: a stroke from x = 24 to 33 is framed from 23 to
    // 34.
    const int x = map->x + a * (map->view->cursor_level - map->first_level) - 1;
    const int y = map->y + c * (map->view->cursor_position - map->first_position) - 1;
    gfx::set_colour(colours::role[3]);
    gfx::rectangle(x, y, x + length + 2, y + 2);
}

// The order matters: state.reset() restores the layout and view fields, then reset_view sizes the
// view and sets the bars, which the first step leaves as they were.
void reset() {
    ui::caret(false);
    state.reset();
    reset_view();
}

namespace {
// The view is usable (sized, bars placed) before start-up calls anything.
struct StartUp {
    StartUp() {
        state.reset();
        reset_view();
    }
} start_up;
}  // namespace

}  // namespace editor
