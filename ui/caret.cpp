/*
 * Keeps one caret for the screen and draws it as a thin vertical line, erasing it by drawing the
 * same line in the background of the Editing colours. caret() starts or stops it at the current
 * graphics position, caret_blink() toggles it in idle steps, and both work through paint() and
 * the_caret. The position is kept in absolute coordinates, so a blink can find the line again
 * whatever viewport or origin is set by then.
 */
#include "ui/caret.h"

#include "base/colours.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "platform/clock.h"
#include "platform/gfx.h"
#include "ui/widget.h"

namespace ui {
namespace {

struct Caret {
    CaretState state = CaretState::Off;
    int x = 0, y = 0;  // absolute
    long last = 0;     // ticks of the last change
    bool held = false;
    void reset() { *this = Caret{}; }
};

Caret the_caret;

void paint(bool visible) {
    colours::ColourPair pair = colours::colour_pair(colours::Editing);
    gfx::SettingsGuard guard;  // keeps the graphics position where it was
    // Cancels the current origin, since x and y already include it; otherwise the line would be
    // shifted twice.
    gfx::OriginGuard absolute(-gfx::origin_x(), -gfx::origin_y());
    mouse::hide();
    gfx::set_viewport(0, 0, gfx::max_x(), gfx::max_y(), true);
    gfx::set_write_mode(gfx::CopyPut);
    gfx::set_line_style(gfx::SolidLn, 0xFFFF, gfx::NormWidth);
    gfx::set_colour(visible ? pair.foreground : pair.background);
    gfx::line(the_caret.x, the_caret.y, the_caret.x, the_caret.y + CaretHeight - 2);
    mouse::show();
}

}  // namespace

void caret(bool on) {
    if (on && the_caret.held) return;
    // Must come before the position is overwritten below, or the old line would stay on the
    // screen.
    if (the_caret.state != CaretState::Off) paint(false);
    if (!on) {
        the_caret.state = CaretState::Off;
        return;
    }
    gfx::ViewPort vp = gfx::viewport();
    the_caret.x = gfx::get_x() + vp.left + gfx::origin_x();
    the_caret.y = gfx::get_y() + vp.top + gfx::origin_y();
    paint(true);
    the_caret.state = CaretState::Shown;
    the_caret.last = timer::ticks();
}

void caret_blink() {
    if (the_caret.state == CaretState::Off) return;
    const long now = timer::ticks();
    // Without a readable clock the caret changes at every idle step.
    if (now < 0 || (now - the_caret.last) / timer::TicksPerSecond > 0.2) {
        const bool show = the_caret.state == CaretState::Hidden;
        paint(show);
        the_caret.state = show ? CaretState::Shown : CaretState::Hidden;
        the_caret.last = now;
    }
    // The next change: the first whole tick more than 0.2 s after this one.
    if (now >= 0)
        keys::idle_due_at(timer::ms_at_tick(the_caret.last + static_cast<long>(0.2 * timer::TicksPerSecond) + 1));
}

void hold_caret(bool held) { the_caret.held = held; }

CaretState caret_state() { return the_caret.state; }
int caret_x() { return the_caret.x; }
int caret_y() { return the_caret.y; }
void reset_caret() { the_caret.reset(); }

}  // namespace ui
