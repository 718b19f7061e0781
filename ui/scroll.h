// Vertical and horizontal scroll bars in item units: position (first visible item),
// page (visible items) and total; the thumb is drawn in proportion. Lists, the grid and
// the hierarchy view own one and are redrawn when the user moves it.
#pragma once

#include "ui/widget.h"

struct ScrollBar : Member {
    int keys;        // non-zero: the bar answers to keys itself
    int position;    // first visible item
    int page;        // visible items
    int total;       // items
    Widget* owner;   // redrawn after the position changes, or nullptr
    int no_thumb;    // non-zero: drawn empty, ignores input (set by draw when page >= total)
    int track;       // pixels between the two arrow boxes (computed by draw)
    int thumb_offset;  // pixels from the start of the track
    int thumb_length;
};
using VScrollBar = ScrollBar;  // kind VScrollBar
using HScrollBar = ScrollBar;  // kind HScrollBar

namespace ui {

constexpr int ScrollBarWidth = 15;  // of the bars that lists and grids embed
constexpr int HArrowBox = 12;       // width of a horizontal bar's arrow boxes

// Fill the class-table rows of kinds 21 and 22.
void register_scroll_classes();

// A bar owned by another widget, as lists and grids set theirs up: kind 21, keys 0,
// position 0, no parent, no thumb 0.
void init_owned_scroll_bar(ScrollBar& bar, Widget* owner, int x, int y, int width, int height,
                           int page, int total);

// After the position changed: clamps it and moves the thumb outline (nothing when the
// bar has no thumb). The owner may also change the fields and draw the bar.
void scroll_move_thumb(ScrollBar* bar);

// Class-table operations (an owner passes mouse codes straight to handle_scroll_bar).
void draw_scroll_bar(Widget* w);
void install_scroll_bar(Widget* w);
// The widgets a bar scrolls pass the wheel's notches on to it too: one item a notch, as
// the bar's arrow boxes move it; up and left go back, down and right on.
int handle_scroll_bar(Widget* w, int key);

}  // namespace ui
