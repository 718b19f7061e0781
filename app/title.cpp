#include "app/title.h"

#include "base/colours.h"
#include "platform/gfx.h"

namespace title {
namespace {

// Palette of the picture (palette indices and their EGA colours); the colour scheme
// comes back when the screen ends.
enum Ink { Sky = 0, Deep = 1, Net = 2, Node = 3, Shadow = 4, Letters = 5, Rule = 6, Small = 7 };
const int InkColours[8] = {8, 1, 1, 57, 0, 63, 62, 7};

int ink(int i) { return colours::monochrome() ? (i == Sky || i == Shadow || i == Deep ? 0 : 1) : i; }

void set_inks() {
    if (colours::monochrome()) {
        gfx::set_palette(0, 0);
        gfx::set_palette(1, 63);
        return;
    }
    for (int i = 0; i < 8; ++i) gfx::set_palette(i, InkColours[i]);
}

// A small decision hierarchy: one goal, three criteria, five alternatives, all
// connected, drawn as a quiet backdrop in the lower half.
void draw_hierarchy(int width, int height) {
    const int rows[3] = {1, 3, 5};
    const int y[3] = {height * 59 / 100, height * 74 / 100, height * 88 / 100};
    auto x_of = [&](int level, int i) { return width * (2 * i + 1) / (2 * rows[level]); };

    gfx::set_colour(ink(Net));
    gfx::set_line_style(gfx::SolidLn, 0xFFFF, gfx::NormWidth);
    for (int level = 0; level < 2; ++level)
        for (int a = 0; a < rows[level]; ++a)
            for (int b = 0; b < rows[level + 1]; ++b)
                gfx::line(x_of(level, a), y[level], x_of(level + 1, b), y[level + 1]);

    for (int level = 0; level < 3; ++level)
        for (int i = 0; i < rows[level]; ++i) {
            int x = x_of(level, i), cy = y[level];
            int w = level == 0 ? 26 : 18;
            gfx::set_fill_style(gfx::SolidFill, ink(Deep));
            gfx::bar(x - w, cy - 6, x + w, cy + 6);
            gfx::set_colour(ink(Node));
            gfx::rectangle(x - w, cy - 6, x + w, cy + 6);
        }
}

void centred(int x, int y, const char* text) {
    gfx::set_text_justify(gfx::CenterText, gfx::TopText);
    gfx::out_text_xy(x, y, text);
}

// Stroked letters are one pixel thin; drawing them a few times side by side makes
// them heavy enough for a title.
void centred_bold(int x, int y, const char* text, int weight) {
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < weight; ++dx) centred(x + dx, y + dy, text);
}

}  // namespace

bool ends_title(KeyCode code) {
    switch (code) {
    case MouseLeftUp:
    case MouseRightUp:
    case MouseLeftDrag:
    case MouseRightDrag:
    case MouseWheelUp:  // a turn of the wheel is no press either
    case MouseWheelDown:
    case MouseWheelLeft:
    case MouseWheelRight:
    case 0:
        return false;
    default:
        return true;
    }
}

void draw() {
    gfx::SettingsGuard keep;
    gfx::set_viewport(0, 0, gfx::max_x(), gfx::max_y(), true);
    const int width = gfx::screen_width(), height = gfx::screen_height();
    set_inks();

    gfx::set_fill_style(gfx::SolidFill, ink(Sky));
    gfx::bar(0, 0, width - 1, height - 1);
    draw_hierarchy(width, height);

    // Name with a drop shadow, a rule, then the version.
    const int cx = width / 2;
    gfx::set_text_style(gfx::SansSerifFont, gfx::HorizDir, 10);
    const int name_y = height * 8 / 100;
    gfx::set_colour(ink(Shadow));
    centred_bold(cx + 4, name_y + 4, ProductName, 4);
    gfx::set_colour(ink(Letters));
    centred_bold(cx, name_y, ProductName, 4);

    const int name_h = gfx::text_height(ProductName);
    const int rule_y = name_y + name_h + 8;
    const int rule_half = gfx::text_width(ProductName) / 2 + 20;
    gfx::set_fill_style(gfx::SolidFill, ink(Rule));
    gfx::bar(cx - rule_half, rule_y, cx + rule_half, rule_y + 1);

    gfx::set_text_style(gfx::SansSerifFont, gfx::HorizDir, 3);
    gfx::set_colour(ink(Small));
    centred_bold(cx, rule_y + 8, Version, 2);

    gfx::set_colour(ink(Node));
    gfx::rectangle(4, 4, width - 5, height - 5);
    gfx::set_colour(ink(Net));
    gfx::rectangle(7, 7, width - 8, height - 8);
}

KeyCode show() {
    draw();
    KeyCode code;
    do {
        code = keys::get_key();
    } while (!ends_title(code));

    // Cleared in the scheme's background colour, which apply_scheme sets.
    gfx::reset_state();
    colours::apply_scheme(colours::current_scheme());
    gfx::clear_device();
    return code;
}

}  // namespace title
