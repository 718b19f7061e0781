/*
 * Turns SDL key symbols with their modifiers into the program's key codes, and typed Unicode text
 * into code page 437 bytes. The two paths complement each other: map_key_down gives 0 for keys
 * that merely type a character, and that character is expected through utf8_to_cp437 instead.
 * Navigation keys and function keys become an offset plus a scan code, while control keys become
 * small ASCII values. No state is kept between calls.
 */
#include <SDL2/SDL_keyboard.h>

#include "platform/display_keymap.h"

#include <cstring>

#include "platform/cp437.h"

namespace display {

namespace {

// Scan codes of a navigation key: plain, with Ctrl, with Alt (0: none).
struct NavKey {
    int plain, ctrl, alt;
};

// On false k is left unset, so the caller may read it only after true.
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

// Added to scan codes to keep them apart from ASCII results: Home is 1071, while plain 71 would be
// the letter G.
constexpr int Ext = 1000;

}  // namespace

// The result 0 means that there is no key code to act on. Where several modifiers are held, the
// order of the tests decides: Alt wins over Ctrl, and Ctrl over Shift.
int map_key_down(int sym, int mod) {
    const bool shift = mod & KMOD_SHIFT;
    const bool ctrl = mod & KMOD_CTRL;
    const bool alt = mod & KMOD_ALT;
    // Right Alt is AltGr on the Nordic keyboards: it types characters (@, {, ...), so
    // only left Alt makes Alt+letter and Alt+digit.
    const bool left_alt = mod & KMOD_LALT;

    // Relies on SDL numbering F1 to F10 consecutively. Shift+F3 has i = 2 and gives 1000 + 84 + 2
    // = 1086.
    if (sym >= SDLK_F1 && sym <= SDLK_F10) {
        int i = sym - SDLK_F1;
        if (alt) return Ext + 104 + i;
        if (ctrl) return Ext + 94 + i;
        if (shift) return Ext + 84 + i;
        return Ext + 59 + i;
    }

    // Shift reverses Num Lock here: with both, keypad 7 goes on as Home and gives 1071.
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
        // Ctrl+Shift+Z is redo, as Ctrl+Y is.
        if (ctrl && !alt && shift && sym == 'z') return 25;
        // Requiring no Alt at all keeps a Ctrl reported together with AltGr from turning a typed
        // character into a control code.
        if (ctrl && !alt) return sym - 'a' + 1;  // Ctrl+A 1 .. Ctrl+C 3 .. Ctrl+Z 26
        return 0;
    }
    if (left_alt) {
        if (sym >= '1' && sym <= '9') return Ext + 120 + (sym - '1');
        if (sym == '0') return Ext + 129;
        if (sym == '-') return Ext + 130;
        if (sym == '=') return Ext + 131;
    }
    // These follow the ASCII control range, the character less 64: '[' is 91 and gives 27, the
    // same code as Escape.
    if (ctrl && !alt) {
        if (sym == '[') return 27;
        if (sym == '\\') return 28;
        if (sym == ']') return 29;
    }
    return 0;
}

int unicode_to_cp437(unsigned cp) {
    if (cp >= 32 && cp < 127) return int(cp);
    if (cp < 128) return 0;  // control characters come as key presses
    int byte = cp437::from_unicode(cp);
    return byte < 0 ? 0 : byte;
}

// Writes at most max bytes and no terminating NUL, so the caller must use the returned count.
// Characters without a code page 437 byte are dropped, which can make the count smaller than the
// number of characters typed.
int utf8_to_cp437(const char* text, unsigned char* out, int max) {
    int n = 0;
    const auto* s = reinterpret_cast<const unsigned char*>(text);
    std::size_t left = std::strlen(text);
    while (left > 0 && n < max) {
        int used;
        long cp = cp437::decode_utf8(s, left, used);
        s += used;
        left -= std::size_t(used);
        if (cp < 0) continue;  // malformed sequence
        if (int c = unicode_to_cp437(unsigned(cp))) out[n++] = static_cast<unsigned char>(c);
    }
    return n;
}

}  // namespace display
