/*
 * Draws and edits one-line texts in buffers owned by the caller; typing appends at the end and
 * Backspace removes from the end. The text handler changes the buffer, updates the picture and
 * restarts the caret behind the text. The form handler wraps it with focus moves inside a group:
 * it first calls the group's notify hook, which can refuse by storing SelectionVeto as the current
 * id, and otherwise calls select.
 */
#include "ui/field.h"

#include <cstring>

#include "base/colours.h"
#include "input/keys.h"
#include "input/registry.h"
#include "platform/gfx.h"
#include "ui/caret.h"

namespace ui {
namespace {

// Fields inside a group are stored relative to it; typing draws outside the group's
// draw, so it adds the positions of the parent chain itself.
void screen_offset(const Field* f, int& dx, int& dy) {
    dx = dy = 0;
    for (const Group* g = f->parent; g; g = g->parent) {
        dx += g->x;
        dy += g->y;
    }
}

void draw_with(const Field* f, int x, int y, int style) {
    colours::ColourPair pair = colours::colour_pair(style);
    gfx::set_fill_style(gfx::SolidFill, pair.background);
    gfx::bar(x, y, x + field_width(f) - 1, y + LineHeight - 1);
    gfx::set_text_justify(gfx::LeftText, gfx::TopText);
    // Done even for an empty text, because draw_field starts the caret at the graphics position
    // left here.
    gfx::move_to(x + Margin, y + TextInset);
    if (f->text && *f->text) {
        gfx::set_colour(pair.foreground);
        gfx::out_text(*f->text);
    }
}

bool caret_inside(const Field* f) {
    // Turns the field's position into absolute coordinates in the same way as caret() does, since
    // caret_x() and caret_y() are absolute.
    gfx::ViewPort vp = gfx::viewport();
    const int x = f->x + vp.left + gfx::origin_x(), y = f->y + vp.top + gfx::origin_y();
    return caret_x() >= x && caret_x() <= x + field_width(f) && caret_y() >= y &&
           caret_y() < y + LineHeight;
}

}  // namespace

Field make_field(WidgetKind kind, int x, int y, char** text, int maximum, int id,
                 Group* parent) {
    return Field{{{kind, x, y, 0, 0}, id, parent}, text, maximum};
}

int field_width(const Field* f) { return f->maximum * CharWidth + 2 * Margin; }

bool has_focus(const Field* f) { return !f->parent || f->parent->current == f->id; }

void draw_field(Widget* w) {
    Field* f = static_cast<Field*>(w);
    gfx::SettingsGuard guard;
    if (has_focus(f)) {
        draw_with(f, f->x, f->y, colours::Editing);
        caret(true);
    } else {
        // Only the caret of this field: a focused field drawn earlier in the same
        // window keeps its caret.
        if (caret_state() != CaretState::Off && caret_inside(f)) caret(false);
        draw_with(f, f->x, f->y, colours::Normal);
    }
}

void install_text_field(Widget* w) {
    Field* f = static_cast<Field*>(w);
    registry::register_mouse_region(f->x, f->y, field_width(f), LineHeight, f);
    registry::register_key_range(KeyUp, KeyDown, f);
    registry::register_key_range(32, 256, f);
    registry::register_key(KeyBackspace, f);
}

void install_form_field(Widget* w) {
    install_text_field(w);
    registry::register_key(KeyTab, w);
    registry::register_key(KeyShiftTab, w);
    registry::register_key(KeyEnter, w);
}

int handle_text_field(Widget* w, int key) {
    Field* f = static_cast<Field*>(w);
    if (!f->text || !*f->text) return -1;
    if (f->parent && !has_focus(f)) return -1;
    char* text = *f->text;
    int dx, dy;
    screen_offset(f, dx, dy);
    const int x = f->x + dx, y = f->y + dy;
    colours::ColourPair pair = colours::colour_pair(colours::Editing);

    gfx::SettingsGuard guard;
    // Erase the caret before the text changes: it stands where the next character goes, and
    // erasing it later would cut a column out of that character.
    caret(false);
    mouse::hide();
    gfx::set_text_justify(gfx::LeftText, gfx::TopText);
    int len = int(std::strlen(text));
    if (len > f->maximum) {
        len = f->maximum < 0 ? 0 : f->maximum;
        text[len] = '\0';
    }
    if (key == KeyBackspace && len > 0) {
        // Measured before the text is shortened, so the bar covers just the last character's cell.
        const int end = x + Margin + gfx::text_width(text);
        gfx::set_fill_style(gfx::SolidFill, pair.background);
        gfx::bar(end - CharWidth, y + TextInset, end - 1, y + TextInset + CaretHeight - 1);
        text[--len] = '\0';
    } else if (key >= 32 && key <= 255 && len < f->maximum) {
        // With maximum 3 and "ab" in the buffer, the new character goes to index 2 and the
        // terminator to index 3, the last of the maximum + 1 bytes; a full field ignores the key.
        text[len++] = char(key);
        text[len] = '\0';
        gfx::move_to(x + Margin, y + TextInset);
        gfx::set_colour(pair.foreground);
        gfx::out_text(text);
    }
    gfx::move_to(x + Margin + gfx::text_width(text), y + TextInset);
    mouse::show();
    caret(true);
    return -1;
}

int handle_form_field(Widget* w, int key) {
    Field* f = static_cast<Field*>(w);
    Group* parent = f->parent;
    if (!parent) return handle_text_field(w, key);
    // Kept because a refusing hook overwrites current with SelectionVeto; the old focus is put
    // back from here.
    const int old = parent->current;
    if (key >= MouseRightDrag && key <= MouseLeftDown) {
        notify(parent, parent->current, key);
        if (parent->current == SelectionVeto)
            parent->current = old;
        else
            select(parent, f->id, MouseLeftDown);
        return -1;
    }
    if (!has_focus(f)) return 0;
    handle_text_field(w, key);
    // The neighbour is found by id, so the fields of a group need consecutive ids in the order Tab
    // visits them.
    int step = 0;
    if (key == KeyUp || key == KeyShiftTab) step = -1;
    if (key == KeyDown || key == KeyTab) step = 1;
    if (step != 0) {
        notify(parent, f->id, key);
        if (parent->current == SelectionVeto)
            parent->current = old;
        else
            select(parent, f->id + step, MouseLeftDown);
    }
    return -1;
}

}  // namespace ui
