/*
 * Draws scroll bars, turns pointer, wheel and key input into a new item position, and redraws the
 * widget that owns the bar. draw_scroll_bar computes the track and thumb pixels that press, drag
 * and scroll_move_thumb read later, so a bar has to be drawn before it takes input.
 * handle_scroll_bar gets a new position from one of the step functions and, if it differs, stores
 * it and calls changed, which clamps it, moves the outline and draws the owner. Both directions
 * share these functions, which ask vertical for the axis.
 */
#include "ui/scroll.h"

#include "base/colours.h"
#include "input/keys.h"
#include "input/registry.h"
#include "platform/gfx.h"

namespace ui {
namespace {

bool vertical(const ScrollBar* b) { return b->kind == WidgetKind::VScrollBar; }

// Length of the arrow box along the bar's axis.
int arrow_box(const ScrollBar* b) { return vertical(b) ? LineHeight : HArrowBox; }

// Proportional geometry in 32-bit floats, cut toward zero as the pixel positions always were.
int proportion(int part, int total, int track) {
    if (total <= 0) return 0;  // an owner may clear no-thumb before it has items
    // Page 10 of 40 items on a 100 pixel track gives a length of 25; position 7 gives 17.5, cut to
    // 17.
    return int(float(part) / float(total) * float(track));
}

void clamp_position(ScrollBar* b) {
    // The upper limit is applied first, so a page larger than total gives a negative position that
    // the next line raises to 0. With total 40 and page 10 the last position is 30.
    if (b->position > b->total - b->page) b->position = b->total - b->page;
    if (b->position < 0) b->position = 0;
}

// The outline stays one pixel inside the bar's border, so erasing it in the background colour does
// not cut the border.
void outline_thumb(const ScrollBar* b, int offset, int colour) {
    gfx::set_colour(colour);
    if (vertical(b))
        gfx::rectangle(b->x + 1, b->y + LineHeight + offset + 1, b->x + b->width - 1,
                       b->y + LineHeight + offset + b->thumb_length - 1);
    else
        gfx::rectangle(b->x + HArrowBox + 1 + offset, b->y + 1,
                       b->x + HArrowBox - 1 + offset + b->thumb_length, b->y + b->height - 1);
}

void prepare_pen() {
    gfx::set_write_mode(gfx::CopyPut);
    gfx::set_line_style(gfx::SolidLn, 0xFFFF, gfx::NormWidth);
    gfx::set_text_style(gfx::DefaultFont, gfx::HorizDir, 1);
    gfx::set_text_justify(gfx::LeftText, gfx::TopText);
}

void changed(ScrollBar* b) {
    // The thumb is moved first because that also clamps the position; the owner then draws from a
    // value within range.
    scroll_move_thumb(b);
    if (b->owner) draw(b->owner);
}

int key_step(ScrollBar* b, int key) {
    const bool v = vertical(b);
    const int back = v ? KeyUp : KeyLeft, forward = v ? KeyDown : KeyRight;
    const int page_back = v ? KeyPgUp : KeyCtrlLeft, page_forward = v ? KeyPgDn : KeyCtrlRight;
    int p = b->position;
    if (key == back) {
        if (p > 0) --p;
    } else if (key == forward) {
        // Keys may step as far as total - 1 here; the clamp in scroll_move_thumb brings the stored
        // position back to total - page before the owner is drawn.
        if (p < b->total - 1) ++p;
    } else if (key == page_back) {
        p -= b->page;
        if (p < 0) p = 0;
    } else if (key == page_forward) {
        p += b->page;
        if (p > b->total - 1) p = b->total - 1;
    }
    return p;
}

// One item back or on, as an arrow box moves the bar.
int arrow_step(const ScrollBar* b, bool forward) {
    const int p = b->position;
    if (!forward) return p > 0 ? p - 1 : p;
    return p < b->total - b->page ? p + 1 : p;
}

int wheel_step(ScrollBar* b, int key) {
    return arrow_step(b, !(key == MouseWheelUp || key == MouseWheelLeft));
}

int press(ScrollBar* b) {
    // Three zones along the axis: the first arrow box, the track and the second arrow box. Arrow
    // boxes move one item, the track on either side of the thumb moves one page, and a press on
    // the thumb itself changes nothing.
    const int box = arrow_box(b);
    const int r = vertical(b) ? mouse_y() - b->y : mouse_x() - b->x;
    int p = b->position;
    if (r < box) {
        p = arrow_step(b, false);
    } else if (r > b->track + box) {
        p = arrow_step(b, true);
    } else {
        const int t = r - box;
        if (t < b->thumb_offset) {
            p -= b->page;
            if (p < 0) p = 0;
        } else if (t > b->thumb_offset + b->thumb_length) {
            p += b->page;
            if (p > b->total - b->page) p = b->total - b->page;
        }
    }
    return p;
}

// The thumb follows the pointer only while the pointer is just outside it, by less
// than half the thumb's length; on the thumb nothing moves.
int drag(ScrollBar* b) {
    int t = (vertical(b) ? mouse_y() - b->y : mouse_x() - b->x) - arrow_box(b);
    const int offset = b->thumb_offset, length = b->thumb_length;
    const bool above = t < offset && t > 0 && t > offset - length / 2;
    const bool below = t > offset + length && t < b->track && t < offset + length + length / 2;
    if (!above && !below) return b->position;
    // Below the thumb its lower end follows the pointer.
    if (below && b->total > 0) t -= length - (b->track / b->total) / 2;
    if (b->track <= 0) return b->position;
    // With track 100, total 50, page 10 and position 10, the thumb has offset 20 and length 20. A
    // pointer at 15 gives 15 * 50 / 100 = 7. At 45, below the thumb, t first drops by 20 - 1 to
    // 26, which gives 13.
    int p = t * b->total / b->track;
    if (p > b->total - b->page) p = b->total - b->page;
    if (p < 0) p = 0;
    return p;
}

}  // namespace

void init_owned_scroll_bar(ScrollBar& bar, Widget* owner, int x, int y, int width, int height,
                           int page, int total) {
    // The track and thumb pixel fields are not set here; they get their values when the bar is
    // drawn.
    bar.kind = WidgetKind::VScrollBar;
    bar.x = x;
    bar.y = y;
    bar.width = width;
    bar.height = height;
    bar.id = 0;
    bar.parent = nullptr;
    bar.keys = 0;
    bar.position = 0;
    bar.page = page;
    bar.total = total;
    bar.owner = owner;
    bar.no_thumb = 0;
}

void draw_scroll_bar(Widget* w) {
    ScrollBar* b = static_cast<ScrollBar*>(w);
    const bool v = vertical(b);
    if (v) {
        if (b->width < CharWidth) b->width = CharWidth;
        b->track = b->height - 2 * LineHeight;
    } else {
        if (b->height < LineHeight) b->height = LineHeight;
        b->track = b->width - 2 * HArrowBox;
    }
    // Drawing only ever sets no-thumb; the owner clears it when the items grow.
    if (b->page >= b->total) {
        b->no_thumb = 1;
    } else {
        b->thumb_length = proportion(b->page, b->total, b->track);
        // A long list would shrink the thumb to almost nothing: page 10 of 1000 on a 100 pixel
        // track gives 1, raised to 8.
        if (b->thumb_length < 8) b->thumb_length = 8;
        clamp_position(b);
        b->thumb_offset = proportion(b->position, b->total, b->track);
    }

    gfx::SettingsGuard guard;
    prepare_pen();
    const int x1 = b->x, y1 = b->y, x2 = b->x + b->width, y2 = b->y + b->height;
    // The flag may still be set from an earlier draw although page is now below total; the bar
    // then stays empty until the owner clears it.
    if (b->no_thumb) {
        gfx::set_fill_style(gfx::SolidFill, colours::colour_pair(colours::Plain).background);
        gfx::bar(x1, y1, x2, y2);
        return;
    }
    const colours::ColourPair pair = colours::colour_pair(colours::Normal);
    gfx::set_fill_style(gfx::SolidFill, pair.background);
    gfx::bar(x1, y1, x2, y2);
    gfx::set_colour(pair.foreground);
    gfx::rectangle(x1, y1, x2, y2);
    if (v) {
        gfx::line(x1, y1 + LineHeight, x2, y1 + LineHeight);
        gfx::line(x1, y2 - LineHeight, x2, y2 - LineHeight);
        const int ax = x1 + b->width / 2 - CharWidth / 2 + 1;
        gfx::out_text_xy(ax, y1 + TextInset, "\x1E");
        gfx::out_text_xy(ax, y2 - LineHeight + TextInset, "\x1F");
    } else {
        gfx::line(x1 + HArrowBox, y1, x1 + HArrowBox, y2);
        gfx::line(x2 - HArrowBox - 1, y1, x2 - HArrowBox - 1, y2);
        gfx::out_text_xy(x1 + 2, y1 + TextInset, "\x11");
        gfx::out_text_xy(x2 - 10, y1 + TextInset, "\x10");
    }
    outline_thumb(b, b->thumb_offset, pair.foreground);
}

void scroll_move_thumb(ScrollBar* b) {
    if (!b || b->no_thumb) return;
    clamp_position(b);
    const int offset = proportion(b->position, b->total, b->track);
    const colours::ColourPair pair = colours::colour_pair(colours::Normal);
    gfx::SettingsGuard guard;
    prepare_pen();
    mouse::hide();
    // The old outline is erased at the stored offset before the new one is drawn, so thumb_offset
    // must keep describing what is on screen until the last line replaces it.
    outline_thumb(b, b->thumb_offset, pair.background);
    outline_thumb(b, offset, pair.foreground);
    mouse::show();
    b->thumb_offset = offset;
}

void install_scroll_bar(Widget* w) {
    ScrollBar* b = static_cast<ScrollBar*>(w);
    registry::register_mouse_region(b->x, b->y, b->width, b->height, b);
    if (!b->keys) return;
    if (vertical(b)) {
        // Other codes that fall inside these ranges do no harm, since key_step returns the
        // position unchanged for keys it does not know.
        registry::register_key_range(KeyUp, KeyPgUp, b);
        registry::register_key_range(KeyDown, KeyPgDn, b);
    } else {
        registry::register_key_range(KeyLeft, KeyRight, b);
        registry::register_key(KeyCtrlLeft, b);
        registry::register_key(KeyCtrlRight, b);
    }
}

int handle_scroll_bar(Widget* w, int key) {
    ScrollBar* b = static_cast<ScrollBar*>(w);
    if (b->no_thumb) return -1;
    // Pointer coordinates and drawing become relative to the bar's group. A bar without a parent
    // adds no offset, so an owner already standing in its own guard can pass codes on without
    // shifting them twice.
    InWindow place(b);
    int p = b->position;
    if (key == MouseLeftDown)
        p = press(b);
    else if (key == MouseLeftDrag)
        p = drag(b);
    else if (is_wheel_code(key))
        p = wheel_step(b, key);
    else if (b->keys)
        p = key_step(b, key);
    if (p != b->position) {
        b->position = p;
        changed(b);
    }
    return -1;
}

void register_scroll_classes() {
    // The last value marks the kind as a Member, which lets ui::handle report its input to the
    // parent group.
    const WidgetClass ops{draw_scroll_bar, install_scroll_bar, handle_scroll_bar, true};
    set_widget_class(WidgetKind::VScrollBar, ops);
    set_widget_class(WidgetKind::HScrollBar, ops);
}

}  // namespace ui
