// Colour roles, pairs and schemes. Roles are palette indices; in colour operation
// the scheme's palette decides what they look like, in monochrome operation the
// roles themselves carry the black/white choice.
#include "base/colours.h"

#include "platform/gfx.h"

namespace colours {

int role[RoleCount] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

namespace {

const unsigned char SchemePalettes[SchemeCount][RoleCount] = {
    {0, 7, 0, 60, 0, 61, 0, 3, 63, 58, 61, 60, 57, 62, 59, 63},       // 1 black on grey
    {0, 1, 63, 60, 63, 4, 63, 57, 0, 58, 61, 60, 57, 62, 59, 63},     // 2 white on blue
    {0, 63, 0, 0, 63, 0, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63},     // 3 black on white
    {63, 0, 63, 63, 0, 63, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},             // 4 white on black
};

const int MonochromeRoles[RoleCount] = {1, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Foreground and background role of each style.
const int PairRoles[4][2] = {{2, 1}, {2, 8}, {4, 3}, {6, 5}};

struct ColourState {
    int scheme = InitialScheme;
    bool monochrome = false;
    void (*redraw_all)() = nullptr;
    void (*scheme_choice)(int) = nullptr;
};
ColourState state;

void colour_roles() {
    for (int k = 0; k < RoleCount; ++k) role[k] = k;
}

}  // namespace

ColourPair colour_pair(int style) {
    if (style < Plain || style > Editing) style = Plain;
    return {role[PairRoles[style][0]], role[PairRoles[style][1]]};
}

void setup_roles(int max_colour) {
    state.monochrome = max_colour != 15;
    if (state.monochrome)
        for (int k = 0; k < RoleCount; ++k) role[k] = MonochromeRoles[k];
    else
        colour_roles();
}

bool monochrome() { return state.monochrome; }

const unsigned char* scheme_palette(int index) {
    if (index < 0 || index >= SchemeCount) return nullptr;
    return SchemePalettes[index];
}

int current_scheme() { return state.scheme; }

void set_scheme_palette(int index) {
    if (index < 0 || index >= SchemeCount) return;
    if (state.monochrome) {
        gfx::set_palette(0, 0);
        gfx::set_palette(1, 1);
        gfx::set_bk_colour(1);
        return;
    }
    gfx::set_bk_colour(0);
    for (int k = 0; k < RoleCount; ++k) gfx::set_palette(k, SchemePalettes[index][k]);
}

void apply_scheme(int index) {
    // A scheme number from outside (configuration) that names no scheme changes nothing.
    if (index < 0 || index >= SchemeCount) return;
    state.scheme = index;
    if (state.scheme_choice) state.scheme_choice(index);
    set_scheme_palette(index);
    if (state.redraw_all) state.redraw_all();
}

void set_redraw_all_hook(void (*fn)()) { state.redraw_all = fn; }
void set_scheme_choice_hook(void (*fn)(int)) { state.scheme_choice = fn; }

void reset() {
    state = ColourState{};
    colour_roles();
}

}  // namespace colours
