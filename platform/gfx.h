// Palette-indexed framebuffer with the drawing model the program was written for:
// viewports from absolute coordinates, inclusive right/bottom edges, numbered fill
// patterns, line patterns, exclusive-or writes, a current position and 8x8 bitmap text.
// Everything draws into memory; display backends present the frame.
#pragma once

#include <cstdint>

namespace gfx {

constexpr int MaxScreenWidth = 720;  // Hercules
constexpr int MaxScreenHeight = 350;

// Screen geometry is chosen once by graphics start-up (640x350, or 720x348 on Hercules).
void init_screen(int width, int height);
int screen_width();
int screen_height();
int max_x();  // screen_width() - 1
int max_y();
// One byte per pixel, palette index 0..15, row-major, screen_width() bytes a row.
const std::uint8_t* pixels();

// --- palette -------------------------------------------------------------------
// Sixteen entries holding EGA 6-bit colour numbers (bits rgbRGB).
void set_palette(int index, int ega_colour);
int palette_entry(int index);
// Background colour: the palette index that clear_device and clear_viewport fill with
// (the program sets 0 in colour operation and 1 in monochrome operation).
void set_bk_colour(int index);
int bk_colour();
// Monochrome adapters show index 0 as black and every other index as white.
void set_monochrome(bool on);
bool monochrome();
// 0xRRGGBB of an EGA 6-bit colour number through the standard EGA mapping.
std::uint32_t ega_to_rgb(int ega_colour);
// 0xRRGGBB currently shown for palette index `index`.
std::uint32_t palette_rgb(int index);

// --- viewport --------------------------------------------------------------------
struct ViewPort {
    int left, top, right, bottom;  // absolute, inclusive
    bool clip;
};
// Without clipping, drawing may leave the viewport but is always cut at the screen edges.
// A viewport with left > right or top > bottom is refused (the old one stays).
void set_viewport(int left, int top, int right, int bottom, bool clip);
ViewPort viewport();
void clear_viewport();  // fill the viewport with bk_colour(), position to (0, 0)
void clear_device();    // whole screen to bk_colour(), viewport reset to the screen

// --- drawing state -------------------------------------------------------------
void set_colour(int index);
int colour();

enum FillPattern {
    EmptyFill = 0,  // background colour
    SolidFill,
    LineFill,
    LtSlashFill,
    SlashFill,
    BkSlashFill,
    LtBkSlashFill,
    HatchFill,
    XHatchFill,
    InterleaveFill,
    WideDotFill,
    CloseDotFill,
    UserFill
};
void set_fill_style(int pattern, int colour);
void set_fill_pattern(const std::uint8_t rows[8], int colour);  // user pattern
int fill_pattern();
int fill_colour();

// Line patterns are 16 bits, the most significant first: pixel k of a line (k = 0 at the
// line's start point, counted along its major axis) is drawn when bit 15 - (k mod 16) is
// set. The phase restarts at the start point of every line, line_to segment and rectangle
// side (a horizontal side counts from its left end, a vertical side from its top end).
// Dotted is 0xCCCC. Thick lines are three parallel strokes, one pixel apart across the
// major axis, each with the same pattern.
enum LineStyle { SolidLn = 0, DottedLn = 1, CenterLn = 2, DashedLn = 3, UserBitLn = 4 };
constexpr int NormWidth = 1;
constexpr int ThickWidth = 3;
void set_line_style(int style, std::uint16_t user_pattern, int thickness);
int line_style();
std::uint16_t line_pattern();  // the 16-bit pattern in force (0xFFFF for solid)
int line_thickness();

// In exclusive-or mode a line or a rectangle writes each of its pixels exactly once, so
// drawing it twice restores the picture. Lines include both end points: consecutive
// line_to segments share their joint pixel, which two exclusive-or writes clear again
// (line(x, y, x, y) puts back a single exclusive-or pixel there).
enum WriteMode { CopyPut = 0, XorPut = 1 };
void set_write_mode(int mode);  // applies to lines and rectangles; bars, text and put_pixel copy
int write_mode();

// --- current position and shapes (viewport-relative) ---------------------------
void move_to(int x, int y);
void move_rel(int dx, int dy);
int get_x();
int get_y();
void line(int x1, int y1, int x2, int y2);  // does not move the current position
// Boxes a caller paints over its lines once they are drawn: columns of `count` boxes, box i
// of a column covering its x0 .. x1 and rows y0 + i * pitch .. y0 + i * pitch + height - 1
// when bit i of `present` is set. Columns left to right, apart; height at most pitch.
struct BoxColumn {
    int x0, x1;
    std::uint64_t present;
};
constexpr int MaxBoxColumns = 8;
struct Boxes {
    int y0, pitch, height, count;
    int columns;
    BoxColumn column[MaxBoxColumns];
};
// line(), less pixels of the boxes of columns first .. last, the ones it may pass under:
// the same picture once the boxes are painted, drawn in less time where a line runs
// under many of them. Only thin solid lines in copy mode leave pixels out.
void line_under(int x1, int y1, int x2, int y2, const Boxes& boxes, int first, int last);
void line_to(int x, int y);
void line_rel(int dx, int dy);
void rectangle(int left, int top, int right, int bottom);  // outline, edges included
void bar(int left, int top, int right, int bottom);        // fill only, edges included
void put_pixel(int x, int y, int colour);
int get_pixel(int x, int y);  // palette index, viewport-relative
// A block of pixels, viewport-relative, row after row (width * height bytes). get_image
// reads the screen (outside it: 0); put_image writes in copy mode, clipped like a bar.
void get_image(int x, int y, int width, int height, std::uint8_t* out);
void put_image(int x, int y, int width, int height, const std::uint8_t* in);

// --- text --------------------------------------------------------------------------
enum Font { DefaultFont = 0, TriplexFont = 1, SmallFont = 2, SansSerifFont = 3, GothicFont = 4 };
enum Direction { HorizDir = 0, VertDir = 1 };
enum HorizJustify { LeftText = 0, CenterText = 1, RightText = 2 };
enum VertJustify { BottomText = 0, VCenterText = 1, TopText = 2 };
constexpr int UserCharSize = 0;

struct TextSettings {
    int font, direction, size, horiz, vert;
    int mult_x, div_x, mult_y, div_y;  // user size (size == UserCharSize)
};
// DefaultFont is the 8x8 bitmap font (size n draws each font pixel as an n x n block);
// every other font number gives the stroked sans-serif font, whose size 4 (or a user
// size of 1:1) draws its grid doubled: capitals 24 pixels high. Sizes are cut to 1..10;
// UserCharSize selects the user size for the stroked font (size 1 for the bitmap font).
//
// Placement: a text is a box text_width() long and text_height() thick. Horizontal text:
// left/centre/right put the box's left edge at x, its middle at x, or its end just before
// x (the box spans x - width .. x - 1); top/centre/bottom do the same on y. Vertical text
// is the horizontal text turned a quarter turn anticlockwise (reading upwards, the first
// character at the bottom) and its turned box is placed by the same rule on the screen
// axes: left/top puts the box's top-left corner at (x, y), the text hanging down from y.
void set_text_style(int font, int direction, int size);
void set_user_char_size(int mult_x, int div_x, int mult_y, int div_y);
void set_text_justify(int horiz, int vert);
TextSettings text_settings();
// Texts are code page 437 bytes. Left-justified horizontal out_text moves the current
// position to the end of the text.
void out_text(const char* text);
void out_text_xy(int x, int y, const char* text);
int text_width(const char* text);
int text_height(const char* text);

// Restores every drawing setting (viewport, colour, fill, line, write mode, text,
// current position) when it goes out of scope.
class SettingsGuard {
public:
    SettingsGuard();
    ~SettingsGuard();
    SettingsGuard(const SettingsGuard&) = delete;
    SettingsGuard& operator=(const SettingsGuard&) = delete;

private:
    ViewPort vp_;
    int colour_, fill_, fill_colour_, line_style_, thickness_, write_mode_, cx_, cy_;
    std::uint16_t pattern_;
    std::uint8_t user_fill_[8];
    TextSettings text_;
};

// A drawing origin inside the viewport: every coordinate given to a primitive (shapes, text,
// the current position, getpixel) is taken relative to it, so a widget inside a group
// draws at its own record's coordinates. The guard moves the origin by (dx, dy) and puts
// it back when it ends.
class OriginGuard {
public:
    OriginGuard(int dx, int dy);
    ~OriginGuard();
    OriginGuard(const OriginGuard&) = delete;
    OriginGuard& operator=(const OriginGuard&) = delete;

private:
    int x_, y_;
};
int origin_x();
int origin_y();

// Back to the state after start-up: whole-screen viewport, colour 15, solid fill 15,
// solid thin lines, copy mode, default font left/top, position (0, 0). Pixels untouched.
void reset_state();

}  // namespace gfx
