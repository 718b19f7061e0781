// Our own stroked sans-serif font. Each glyph is a width and a list of polylines
// ("x,y x,y ...", strokes separated by ';') on the grid of font_stroke.h.
#include "platform/font_stroke.h"

#include <cstdlib>

namespace font_stroke {

namespace {

// Turns a code page 437 character into line segments on the grid, and into the distance to the
// next character. Both public functions look first among the plain glyphs, then among the accented
// letters, which are stored only as a base letter plus a mark and so take their width and strokes
// from the base. Stroke texts are parsed anew on each call, and the segments go straight to the
// caller's callback. The tables are constant and no state is kept between calls, so the calls need
// no particular order.
struct Glyph {
    unsigned char code;
    // Width of the drawing alone, without Spacing. It may be 0, as for 'I', which still advances 4
    // units.
    int width;
    const char* strokes;
};

// Order is free because the lookup is linear. The blank must stay in the table: advance()
// dereferences its entry for every unknown code.
constexpr Glyph Glyphs[] = {
    {' ', 4, ""},
    {'!', 0, "0,4 0,12;0,0 0,1"},
    {'"', 2, "0,12 0,9;2,12 2,9"},
    {'\'', 0, "0,12 0,9"},
    {'(', 3, "3,14 1,11 0,7 0,4 1,1 3,-2"},
    {')', 3, "0,14 2,11 3,7 3,4 2,1 0,-2"},
    {'+', 6, "3,2 3,8;0,5 6,5"},
    {',', 1, "1,1 1,0 0,-2"},
    {'-', 5, "0,5 5,5"},
    {'.', 1, "0,0 1,0 1,1 0,1 0,0"},
    {'/', 6, "0,0 6,12"},
    {':', 1, "0,0 1,0 1,1 0,1 0,0;0,7 1,7 1,8 0,8 0,7"},
    {'=', 6, "0,4 6,4;0,7 6,7"},
    {'?', 6, "0,10 2,12 4,12 6,10 6,8 3,6 3,4;3,0 3,1"},
    {'0', 6, "2,0 0,3 0,9 2,12 4,12 6,9 6,3 4,0 2,0"},
    {'1', 5, "1,10 3,12 3,0;1,0 5,0"},
    {'2', 6, "0,10 2,12 4,12 6,10 6,8 0,0 6,0"},
    {'3', 6, "0,10 2,12 4,12 6,10 6,8 4,6 2,6;4,6 6,4 6,2 4,0 2,0 0,2"},
    {'4', 6, "4,0 4,12 0,4 6,4"},
    {'5', 6, "6,12 0,12 0,7 4,7 6,5 6,2 4,0 1,0 0,1"},
    {'6', 6, "6,10 4,12 2,12 0,10 0,2 2,0 4,0 6,2 6,4 4,6 2,6 0,4"},
    {'7', 6, "0,12 6,12 2,0"},
    {'8', 6, "2,6 0,8 0,10 2,12 4,12 6,10 6,8 4,6 2,6 0,4 0,2 2,0 4,0 6,2 6,4 4,6"},
    {'9', 6, "6,8 4,6 2,6 0,8 0,10 2,12 4,12 6,10 6,2 4,0 2,0 0,2"},
    {'A', 8, "0,0 4,12 8,0;1,3 7,3"},
    {'B', 7, "0,0 0,12 5,12 7,10 7,8 5,6 0,6;5,6 7,4 7,2 5,0 0,0"},
    {'C', 8, "8,10 6,12 2,12 0,10 0,2 2,0 6,0 8,2"},
    {'D', 8, "0,0 0,12 5,12 8,9 8,3 5,0 0,0"},
    {'E', 7, "7,12 0,12 0,0 7,0;0,6 5,6"},
    {'F', 7, "7,12 0,12 0,0;0,6 5,6"},
    {'G', 8, "8,10 6,12 2,12 0,10 0,2 2,0 6,0 8,2 8,5 5,5"},
    {'H', 8, "0,0 0,12;8,0 8,12;0,6 8,6"},
    {'I', 0, "0,0 0,12"},
    {'J', 6, "6,12 6,2 4,0 2,0 0,2"},
    {'K', 7, "0,0 0,12;7,12 0,5;2,7 7,0"},
    {'L', 6, "0,12 0,0 6,0"},
    {'M', 10, "0,0 0,12 5,3 10,12 10,0"},
    {'N', 8, "0,0 0,12 8,0 8,12"},
    {'O', 9, "3,0 0,3 0,9 3,12 6,12 9,9 9,3 6,0 3,0"},
    {'P', 7, "0,0 0,12 5,12 7,10 7,8 5,6 0,6"},
    {'Q', 9, "3,0 0,3 0,9 3,12 6,12 9,9 9,3 6,0 3,0;5,3 9,-1"},
    {'R', 7, "0,0 0,12 5,12 7,10 7,8 5,6 0,6;4,6 7,0"},
    {'S', 7, "7,10 5,12 2,12 0,10 0,8 2,6 5,6 7,4 7,2 5,0 2,0 0,2"},
    {'T', 8, "0,12 8,12;4,12 4,0"},
    {'U', 8, "0,12 0,3 3,0 5,0 8,3 8,12"},
    {'V', 8, "0,12 4,0 8,12"},
    {'W', 12, "0,12 3,0 6,9 9,0 12,12"},
    {'X', 8, "0,0 8,12;0,12 8,0"},
    {'Y', 8, "0,12 4,6 8,12;4,6 4,0"},
    {'Z', 8, "0,12 8,12 0,0 8,0"},
    {'a', 6, "6,8 6,0;6,6 4,8 2,8 0,6 0,2 2,0 4,0 6,2"},
    {'b', 6, "0,12 0,0;0,6 2,8 4,8 6,6 6,2 4,0 2,0 0,2"},
    {'c', 6, "6,6 4,8 2,8 0,6 0,2 2,0 4,0 6,2"},
    {'d', 6, "6,12 6,0;6,6 4,8 2,8 0,6 0,2 2,0 4,0 6,2"},
    {'e', 6, "0,4 6,4 6,6 4,8 2,8 0,6 0,2 2,0 4,0 6,1"},
    {'f', 4, "4,12 2,12 1,11 1,0;0,8 4,8"},
    {'g', 6, "6,8 6,-2 4,-4 1,-4;6,6 4,8 2,8 0,6 0,2 2,0 4,0 6,2"},
    {'h', 6, "0,12 0,0;0,6 2,8 4,8 6,6 6,0"},
    {'i', 0, "0,0 0,8;0,10 0,11"},
    {'j', 2, "2,8 2,-2 0,-4;2,10 2,11"},
    {'k', 6, "0,0 0,12;6,8 0,3;2,5 6,0"},
    {'l', 0, "0,0 0,12"},
    {'m', 10, "0,0 0,8;0,6 2,8 3,8 5,6 5,0;5,6 7,8 8,8 10,6 10,0"},
    {'n', 6, "0,0 0,8;0,6 2,8 4,8 6,6 6,0"},
    {'o', 6, "2,0 0,2 0,6 2,8 4,8 6,6 6,2 4,0 2,0"},
    {'p', 6, "0,8 0,-4;0,6 2,8 4,8 6,6 6,2 4,0 2,0 0,2"},
    {'q', 6, "6,8 6,-4;6,6 4,8 2,8 0,6 0,2 2,0 4,0 6,2"},
    {'r', 4, "0,0 0,8;0,5 3,8 4,8"},
    {'s', 6, "6,7 4,8 2,8 0,7 0,5 6,3 6,1 4,0 2,0 0,1"},
    {'t', 4, "1,12 1,1 2,0 4,0;0,8 4,8"},
    {'u', 6, "0,8 0,2 2,0 4,0 6,2;6,8 6,0"},
    {'v', 6, "0,8 3,0 6,8"},
    {'w', 10, "0,8 2,0 5,7 8,0 10,8"},
    {'x', 6, "0,0 6,8;0,8 6,0"},
    {'y', 6, "0,8 3,0;6,8 2,-4 0,-4"},
    {'z', 6, "0,8 6,8 0,0 6,0"},
};

// Accented letters of code page 437: a base letter and a mark above it.
enum Mark { Diaeresis, Ring, Acute };
// The mark's position is not stored; mark() derives it from the base letter's width and case.
struct Accented {
    unsigned char code;
    char base;
    Mark mark;
};
// Each base must have an entry in Glyphs, since callers dereference the lookup without a null
// check. A code listed in Glyphs too would be drawn from there, without its mark.
constexpr Accented AccentedLetters[] = {
    {0x81, 'u', Diaeresis}, {0x82, 'e', Acute}, {0x84, 'a', Diaeresis}, {0x86, 'a', Ring},
    {0x89, 'e', Diaeresis}, {0x8E, 'A', Diaeresis}, {0x8F, 'A', Ring}, {0x90, 'E', Acute},
    {0x94, 'o', Diaeresis}, {0x98, 'y', Diaeresis}, {0x99, 'O', Diaeresis}, {0x9A, 'U', Diaeresis},
};

const Glyph* find(unsigned char code) {
    for (const Glyph& g : Glyphs)
        if (g.code == code) return &g;
    return nullptr;
}

const Accented* find_accented(unsigned char code) {
    for (const Accented& a : AccentedLetters)
        if (a.code == code) return &a;
    return nullptr;
}

// Expects well-formed strokes, as nothing is validated here. For '+', "3,2 3,8;0,5 6,5" yields
// (5,2)-(5,8) and (2,5)-(8,5), the x values including the left bearing of 2. An empty text yields
// no call.
void walk(const Glyph& g, SegmentFn fn, void* ctx) {
    const char* p = g.strokes;
    bool have = false;
    int px = 0, py = 0;
    while (*p) {
        if (*p == ';') {
            // Lifts the pen: the next point starts a new polyline instead of being joined to the
            // last one.
            have = false;
            ++p;
            continue;
        }
        if (*p == ' ') {
            ++p;
            continue;
        }
        char* end;
        const int x = static_cast<int>(std::strtol(p, &end, 10));
        p = end + 1;  // the comma
        const int y = static_cast<int>(std::strtol(p, &end, 10));
        // Now at a space, a ';' or the terminator, which the loop handles next.
        p = end;
        // The first point of a stroke only sets the pen, so n points give n - 1 segments.
        if (have) fn(ctx, px + Spacing / 2, py, x + Spacing / 2, y);
        px = x;
        py = y;
        have = true;
    }
}

// Positions are computed without the left bearing; the wrapper below adds it, so the mark lines up
// with what walk() emits.
void mark(const Glyph& base, Mark m, SegmentFn user_fn, void* user_ctx) {
    struct Shift {
        SegmentFn fn;
        void* ctx;
    } shift{user_fn, user_ctx};
    // The wrapper captures nothing, as it must convert to a plain function pointer; the caller's
    // callback and context travel through this local, which only has to last until mark() returns.
    void* ctx = &shift;
    SegmentFn fn = [](void* c, int x1, int y1, int x2, int y2) {
        const Shift& s = *static_cast<Shift*>(c);
        s.fn(s.ctx, x1 + Spacing / 2, y1, x2 + Spacing / 2, y2);
    };
    const bool capital = base.code >= 'A' && base.code <= 'Z';
    // Capitals start at 13, so marks end at 15, which is Ascent. Small letters here are 8 high, so
    // 10 leaves a gap and marks end at 12.
    const int y = capital ? CapHeight + 1 : 10;  // lowest row of the mark
    // Rounds down for odd widths: 'E' is 7 wide, so its mark centres on 3.
    const int mid = base.width / 2;
    switch (m) {
    case Diaeresis:
        fn(ctx, mid - 2, y + 1, mid - 2, y + 2);
        fn(ctx, mid + 2, y + 1, mid + 2, y + 2);
        break;
    case Ring:
        fn(ctx, mid - 1, y, mid + 1, y);
        fn(ctx, mid + 1, y, mid + 1, y + 2);
        fn(ctx, mid + 1, y + 2, mid - 1, y + 2);
        fn(ctx, mid - 1, y + 2, mid - 1, y);
        break;
    case Acute:
        fn(ctx, mid - 1, y, mid + 1, y + 2);
        break;
    }
}

}  // namespace

int advance(unsigned char code) {
    if (const Glyph* g = find(code)) return g->width + Spacing;
    // An accented letter advances exactly like its base: 0x84 uses 'a', 6 + 4 = 10.
    if (const Accented* a = find_accented(code)) return find(static_cast<unsigned char>(a->base))->width + Spacing;
    return find(' ')->width + Spacing;
}

// A code found in neither table produces no segments, though advance() still moves on by a blank's
// 8 units.
void for_each_segment(unsigned char code, SegmentFn fn, void* ctx) {
    if (const Glyph* g = find(code)) return walk(*g, fn, ctx);
    if (const Accented* a = find_accented(code)) {
        const Glyph& base = *find(static_cast<unsigned char>(a->base));
        walk(base, fn, ctx);
        mark(base, a->mark, fn, ctx);
    }
}

}  // namespace font_stroke
