/*
 * Drives the user interface in-process on a scripted 640x350 display. start rebuilds the shared
 * global state and ends with install, which wires the handlers; stop tears the windows and display
 * down. Input helpers set a scripted mouse state, poll it and pass the resulting code to the
 * registry, the same dispatch that key uses. The remaining helpers read the screen or the main box
 * back for assertions.
 */
#include "ui_harness.h"

#include <cstdio>
#include <cstdlib>

#include "app/wiring.h"
#include "editor/hierarchy_view.h"
#include "files/commands.h"
#include "support/fixture_model.h"
#include "base/colours.h"
#include "base/messages.h"
#include "input/commands.h"
#include "input/keys.h"
#include "input/mouse.h"
#include "input/registry.h"
#include "output/png_file.h"
#include "platform/display.h"
#include "platform/gfx.h"
#include "ui/box.h"
#include "ui/caret.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/widget.h"
#include "ui/window_stack.h"

namespace ui_harness {

// A display left open by an earlier test is closed first, so each start begins from a fresh
// scripted one.
void start() {
    if (display::is_open()) display::close();
    display::open(display::Backend::Scripted, 640, 350);
    scripted::reset();
    gfx::init_screen(640, 350);
    gfx::reset_state();
    colours::reset();
    colours::setup_roles(15);
    colours::set_scheme_palette(colours::InitialScheme);
    gfx::set_bk_colour(0);
    gfx::clear_device();
    messages::reset();
    messages::select_language(messages::English);
    mouse::clear();
    mouse::reset();
    keys::reset();
    registry::clear();
    registry::set_count(1);
    ui::reset_window_stack();
    ui::reset_caret();
    screen_state::reset();
    install();
}

// Clears widget classes, screens and commands before wiring them again, so it can also be called
// on its own to drop what a test registered.
void install() {
    ui::reset_widget_classes();
    screens::reset();
    commands::reset();
    wiring::install();
    // The windows' handlers act on the model the test's hierarchy view shows.
    screens::set_context_source([] {
        // Built anew at each call, so handlers get the current cursor and model name; shown_model
        // attaches the fixture model if the view has none.
        return screens::Context{shown_model(), editor::cursor(), files::state.model_name};
    });
}

void stop() {
    ui::reset_caret();
    ui::reset_window_stack();
    registry::clear();
    if (display::is_open()) display::close();
}

// There is no range check: x and y must lie on the screen.
int pixel(int x, int y) { return gfx::pixels()[y * gfx::screen_width() + x]; }

std::vector<std::uint8_t> snapshot() {
    const std::uint8_t* p = gfx::pixels();
    return std::vector<std::uint8_t>(p, p + gfx::screen_width() * gfx::screen_height());
}

// Gives "" for equal snapshots. Positions use the current screen width: at 640, a difference at
// index 1285 reads "5,2: 0 vs 7" for values 0 and 7.
std::string first_difference(const std::vector<std::uint8_t>& a,
                             const std::vector<std::uint8_t>& b) {
    if (a.size() != b.size()) return "sizes differ";
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            char text[64];
            const int w = gfx::screen_width();
            std::snprintf(text, sizeof text, "%d,%d: %d vs %d", int(i % w), int(i / w), a[i],
                          b[i]);
            return text;
        }
    }
    return "";
}

// Does nothing unless KADRO_SHOT names a directory, which must already exist, so calls can stay in
// the tests.
void shot(const char* name) {
    const char* dir = std::getenv("KADRO_SHOT");
    if (!dir) return;
    FILE* f = std::fopen((std::string(dir) + "/" + name + ".png").c_str(), "wb");
    if (!f) return;
    print::Picture p{[](const void*, int x, int y) { return pixel(x, y); }, nullptr};
    std::uint32_t rgb[16];
    for (int i = 0; i < 16; ++i) rgb[i] = gfx::palette_rgb(i);
    {
        // The inner block ends the sink's life before the file it writes to is closed.
        print::Sink sink([](void* c, const std::uint8_t* d, std::size_t n) {
            std::fwrite(d, 1, n, static_cast<FILE*>(c));
        }, f);
        print::write_png(p, {0, 0, 640, 350}, rgb, 16, sink);
    }
    std::fclose(f);
}

bool key(int code) { return registry::dispatch(code); }

// Joins the non-empty labels with newlines, in member order; the member list ends at a null
// pointer. The result is "" when the box is not open.
std::string main_box_text() {
    Window* box = ui::main_box();
    if (!ui::is_open(box)) return "";
    std::string text;
    for (Widget* const* p = box->members; *p; ++p) {
        if ((*p)->kind != WidgetKind::Label) continue;
        // The label holds a pointer to its text pointer, so this reads the text as it is now.
        const char* line = *static_cast<Label*>(*p)->text;
        if (!line || !*line) continue;
        if (!text.empty()) text += "\n";
        text += line;
    }
    return text;
}

namespace {

// The poll's result is dropped: this only sets the starting state for the next deliver.
void move_to(int x, int y, bool left, bool right) {
    scripted::set_mouse(x, y, left, right);
    mouse::poll();
}

// Polls once with the new button state and delivers what the poll gives.
bool deliver(int x, int y, bool left, bool right) {
    scripted::set_mouse(x, y, left, right);
    int code = mouse::poll();
    return code != 0 && registry::dispatch(code);
}

}  // namespace

// The pointer arrives with its buttons up, so the next poll differs only by the press. The result
// tells whether the press was consumed; the release is delivered but its result is ignored.
bool click(int x, int y) {
    move_to(x, y, false, false);
    bool consumed = deliver(x, y, true, false);
    deliver(x, y, false, false);
    return consumed;
}

bool wheel(int x, int y, int notch) {
    move_to(x, y, false, false);
    scripted::push_wheel(x, y, notch);
    const int code = mouse::poll();
    return code != 0 && registry::dispatch(code);
}

// Leaves the left button down, so a test can drag or check the held state before mouse_release.
bool mouse_press(int x, int y) {
    move_to(x, y, false, false);
    return deliver(x, y, true, false);
}

// Moves with the button already held, so a release away from the press point works and only the
// release is dispatched.
bool mouse_release(int x, int y) {
    move_to(x, y, true, false);
    return deliver(x, y, false, false);
}

bool right_click(int x, int y) {
    move_to(x, y, false, false);
    bool consumed = deliver(x, y, false, true);
    deliver(x, y, false, false);
    return consumed;
}

}  // namespace ui_harness
