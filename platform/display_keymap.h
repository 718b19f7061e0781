// Keyboard events of the window system turned into the program's key codes. Pure
// functions (no window needed); the SDL backend feeds them SDL key symbols and
// modifier bits.
#pragma once

namespace display {

// BIOS scan codes of the letters A..Z; Alt+letter is 1000 + this.
constexpr unsigned char LetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36,
                                               37, 38, 50, 49, 24, 25, 16, 19, 31, 20,
                                               22, 47, 17, 45, 21, 44};

// The code of a key press, or 0 when the press gives none by itself (a character key:
// its character arrives as text input) or the key has no code.
int map_key_down(int sdl_keycode, int sdl_modifiers);

// Unicode code point as code page 437, 0 when it has no place there.
int unicode_to_cp437(unsigned code_point);
// UTF-8 text input as code page 437 characters; characters without a place are
// dropped. Returns the number stored (at most max).
int utf8_to_cp437(const char* text, unsigned char* out, int max);

}  // namespace display
