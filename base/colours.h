// Colour roles, colour pairs and the four selectable colour schemes.
#pragma once

namespace colours {

constexpr int RoleCount = 16;
constexpr int SchemeCount = 4;
constexpr int InitialScheme = 2;

// Palette indices by role; drawing code reads these directly, and a bar may
// keep a pointer to one so that a scheme change recolours it on the next draw.
extern int role[RoleCount];

enum Style { Plain = 0, Normal = 1, Selected = 2, Editing = 3 };

struct ColourPair {
    int foreground, background;
};

// The pair for a widget style, read from the roles at call time; unknown styles give Plain.
ColourPair colour_pair(int style);

// Roles for the adapter in use: 15 = colour (role k is k), anything else = monochrome values.
void setup_roles(int max_colour);
bool monochrome();

// EGA colour numbers (0..63) of a scheme's palette entries 0..15.
const unsigned char* scheme_palette(int index);

int current_scheme();
// Store the index, set the palette (or the monochrome pair), then redraw all through the hook.
void apply_scheme(int index);
// Only the palette part of apply_scheme (no redraw, index unchanged).
void set_scheme_palette(int index);
void set_redraw_all_hook(void (*fn)());
// Called with the index whenever a scheme is applied (the setup window's selector follows it).
void set_scheme_choice_hook(void (*fn)(int index));

void reset();   // colour roles, scheme 2, no hooks (tests)

}  // namespace colours
