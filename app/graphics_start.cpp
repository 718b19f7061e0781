#include "app/graphics_start.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "base/colours.h"
#include "platform/gfx.h"

namespace graphics {
namespace {

struct AdapterRow {
    const char* name;
    Adapter adapter;
    int driver;
    int width, height;
    int max_colour;
    bool mono_display;   // shows index 0 black and every other index white
};

// EGA with 64 KB is a colour card run with the monochrome roles: its palette still shows
// colours. EGA monochrome and Hercules show two shades only.
const AdapterRow Adapters[] = {
    {"VGA", Adapter::Vga, DriverVga, 640, 350, 15, false},
    {"EGA", Adapter::Ega, DriverEga, 640, 350, 15, false},
    {"EGA64", Adapter::Ega64, DriverEga64, 640, 350, 1, false},
    {"EGAMONO", Adapter::EgaMono, DriverEgaMono, 640, 350, 1, true},
    {"HERC", Adapter::Herc, DriverHerc, 720, 348, 1, true},
    {"NONE", Adapter::None, DriverNone, 0, 0, 1, false},
};

struct GraphicsState {
    bool open = false;
    int driver = DriverNone;
    int max_colour = 15;
};
GraphicsState state;

const AdapterRow& row_of(Adapter a) {
    for (const auto& r : Adapters)
        if (r.adapter == a) return r;
    return Adapters[0];
}

bool same_name(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::toupper(static_cast<unsigned char>(*a)) != *b) return false;
    return *a == *b;
}

void say(const char* line) {
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace

bool adapter_from_name(const char* name, Adapter& out) {
    for (const auto& r : Adapters)
        if (same_name(name, r.name)) {
            out = r.adapter;
            return true;
        }
    return false;
}

bool start(Adapter adapter, display::Backend backend) {
    // The drivers and the title font are built in, so registering them cannot fail.
    const AdapterRow& r = row_of(adapter);

    // Detection: an adapter is there when the display layer can show its screen.
    int detected = DriverNone;
    if (r.driver != DriverNone && display::open(backend, r.width, r.height)) detected = r.driver;
    if (detected == DriverNone) say(NotDetectedMessage);
    if (detected < 2) {
        say(SorryMessage);
        return false;
    }

    gfx::init_screen(r.width, r.height);
    gfx::set_monochrome(r.mono_display);
    gfx::reset_state();
    state.open = true;
    state.driver = detected;
    state.max_colour = r.max_colour;
    colours::setup_roles(r.max_colour);

    gfx::set_text_style(gfx::DefaultFont, gfx::HorizDir, 1);
    gfx::set_text_justify(gfx::LeftText, gfx::TopText);
    return true;
}

void close() {
    if (!state.open) return;
    display::close();
    state = GraphicsState{};
}

bool is_open() { return state.open; }
int driver() { return state.driver; }
int max_colour() { return state.max_colour; }

}  // namespace graphics
