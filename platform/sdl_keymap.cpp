#include <SDL2/SDL_keyboard.h>

#include "platform/display_keymap.h"

namespace display {

namespace {

// Scan codes of a navigation key: plain, with Ctrl, with Alt (0: none).
struct NavKey {
    int plain, ctrl, alt;
};

bool nav_key(int sym, NavKey& k) {
    switch (sym) {
    case SDLK_HOME: k = {71, 119, 151}; return true;
    case SDLK_UP: k = {72, 141, 152}; return true;
    case SDLK_PAGEUP: k = {73, 132, 153}; return true;
    case SDLK_LEFT: k = {75, 115, 155}; return true;
    case SDLK_RIGHT: k = {77, 116, 157}; return true;
    case SDLK_END: k = {79, 117, 159}; return true;
    case SDLK_DOWN: k = {80, 145, 160}; return true;
    case SDLK_PAGEDOWN: k = {81, 118, 161}; return true;
    case SDLK_INSERT: k = {82, 146, 162}; return true;
    case SDLK_DELETE: k = {83, 147, 163}; return true;
    default: return false;
    }
}

// The keypad gives digits with Num Lock on (they arrive as text) and the navigation
// keys with it off.
int keypad_as_nav(int sym) {
    switch (sym) {
    case SDLK_KP_7: return SDLK_HOME;
    case SDLK_KP_8: return SDLK_UP;
    case SDLK_KP_9: return SDLK_PAGEUP;
    case SDLK_KP_4: return SDLK_LEFT;
    case SDLK_KP_6: return SDLK_RIGHT;
    case SDLK_KP_1: return SDLK_END;
    case SDLK_KP_2: return SDLK_DOWN;
    case SDLK_KP_3: return SDLK_PAGEDOWN;
    case SDLK_KP_0: return SDLK_INSERT;
    case SDLK_KP_PERIOD: return SDLK_DELETE;
    default: return 0;
    }
}

constexpr int Ext = 1000;

}  // namespace

int map_key_down(int sym, int mod) {
    const bool shift = mod & KMOD_SHIFT;
    const bool ctrl = mod & KMOD_CTRL;
    const bool alt = mod & KMOD_ALT;
    // Right Alt is AltGr on the Nordic keyboards: it types characters (@, {, ...), so
    // only left Alt makes Alt+letter and Alt+digit.
    const bool left_alt = mod & KMOD_LALT;

    if (sym >= SDLK_F1 && sym <= SDLK_F10) {
        int i = sym - SDLK_F1;
        if (alt) return Ext + 104 + i;
        if (ctrl) return Ext + 94 + i;
        if (shift) return Ext + 84 + i;
        return Ext + 59 + i;
    }

    if (int nav = keypad_as_nav(sym)) {
        if ((mod & KMOD_NUM) && !shift) return 0;  // a digit, as text
        sym = nav;
    }
    NavKey k;
    if (nav_key(sym, k)) {
        if (alt) return Ext + k.alt;
        if (ctrl) return Ext + k.ctrl;
        return Ext + k.plain;
    }

    switch (sym) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        if (alt) return Ext + 28;
        return ctrl ? 10 : 13;
    case SDLK_ESCAPE: return alt ? Ext + 1 : 27;
    case SDLK_BACKSPACE:
        if (alt) return Ext + 14;
        return ctrl ? 127 : 8;
    case SDLK_TAB:
        if (ctrl) return Ext + 148;
        return shift ? Ext + 15 : 9;
    default: break;
    }

    if (sym >= 'a' && sym <= 'z') {
        if (left_alt) return Ext + LetterScanCodes[sym - 'a'];
        if (ctrl && !alt) return sym - 'a' + 1;  // Ctrl+A 1 .. Ctrl+C 3 .. Ctrl+Z 26
        return 0;
    }
    if (left_alt) {
        if (sym >= '1' && sym <= '9') return Ext + 120 + (sym - '1');
        if (sym == '0') return Ext + 129;
        if (sym == '-') return Ext + 130;
        if (sym == '=') return Ext + 131;
    }
    if (ctrl && !alt) {
        if (sym == '[') return 27;
        if (sym == '\\') return 28;
        if (sym == ']') return 29;
    }
    return 0;
}

int unicode_to_cp437(unsigned cp) {
    // Code page 437 from 128 up.
    static const unsigned short high[128] = {
        0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
        0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
        0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
        0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
        0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
        0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
        0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
        0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
        0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
        0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
        0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
        0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
        0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
        0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
        0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
        0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};
    if (cp >= 32 && cp < 127) return static_cast<int>(cp);
    for (int i = 0; i < 128; ++i)
        if (high[i] == cp) return 128 + i;
    return 0;
}

int utf8_to_cp437(const char* text, unsigned char* out, int max) {
    int n = 0;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(text);
    while (*s && n < max) {
        unsigned cp;
        int extra;
        if (*s < 0x80) {
            cp = *s;
            extra = 0;
        } else if ((*s & 0xE0) == 0xC0) {
            cp = *s & 0x1F;
            extra = 1;
        } else if ((*s & 0xF0) == 0xE0) {
            cp = *s & 0x0F;
            extra = 2;
        } else if ((*s & 0xF8) == 0xF0) {
            cp = *s & 0x07;
            extra = 3;
        } else {
            ++s;  // stray continuation byte
            continue;
        }
        ++s;
        bool ok = true;
        for (int i = 0; i < extra; ++i) {
            if ((*s & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (*s++ & 0x3F);
        }
        if (!ok) continue;
        if (int c = unicode_to_cp437(cp)) out[n++] = static_cast<unsigned char>(c);
    }
    return n;
}

}  // namespace display
