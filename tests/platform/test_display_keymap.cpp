// Window-system key presses and text input as the program's key codes.
#include <SDL2/SDL_keyboard.h>
#include <gtest/gtest.h>

#include <cstring>

#include "platform/display_keymap.h"

namespace {

// One row of the table: an SDL key symbol, the KMOD_ bits held with it, and the code map_key_down
// must return. A code of 0 means the press gives nothing by itself. The text in what serves only
// to name the row when it fails.
struct Press {
    const char* what;
    int sym, mod;
    int code;
};

// Keys without a character of their own come back as 1000 plus their BIOS scan code, so Alt+Q,
// scan code 16, gives 1016. Ctrl with a letter gives its place in the alphabet, so Ctrl+C gives 3.
// Shift leaves that unchanged for Ctrl+A, but Ctrl+Shift+Z gives 25, the same as Ctrl+Y. Right Alt
// counts as Alt for F10 but not for Q or 2, where it types a character.
TEST(KeyMap, PressesGiveTheProgramsCodes) {
    const Press cases[] = {
        {"F1", SDLK_F1, 0, 1059},
        {"F10", SDLK_F10, 0, 1068},
        {"Shift+F1", SDLK_F1, KMOD_LSHIFT, 1084},
        {"Shift+F10", SDLK_F10, KMOD_RSHIFT, 1093},
        {"Ctrl+F1", SDLK_F1, KMOD_LCTRL, 1094},
        {"Ctrl+F10", SDLK_F10, KMOD_RCTRL, 1103},
        {"Alt+F4", SDLK_F4, KMOD_LALT, 1107},
        {"Alt+F10", SDLK_F10, KMOD_RALT, 1113},
        {"Alt+X", SDLK_x, KMOD_LALT, 1045},
        {"Alt+A", SDLK_a, KMOD_LALT, 1030},
        {"Alt+Shift+Q", SDLK_q, KMOD_LALT | KMOD_LSHIFT, 1016},
        {"Alt+M", SDLK_m, KMOD_LALT, 1050},
        {"Alt+1", SDLK_1, KMOD_LALT, 1120},
        {"Alt+9", SDLK_9, KMOD_LALT, 1128},
        {"Alt+0", SDLK_0, KMOD_LALT, 1129},
        {"Shift+Tab", SDLK_TAB, KMOD_LSHIFT, 1015},
        {"Tab", SDLK_TAB, 0, 9},
        {"Enter", SDLK_RETURN, 0, 13},
        {"keypad Enter", SDLK_KP_ENTER, KMOD_NUM, 13},
        {"Esc", SDLK_ESCAPE, 0, 27},
        {"Backspace", SDLK_BACKSPACE, 0, 8},
        {"Ctrl+C", SDLK_c, KMOD_LCTRL, 3},
        {"Ctrl+A", SDLK_a, KMOD_RCTRL, 1},
        {"Ctrl+Z", SDLK_z, KMOD_LCTRL, 26},
        {"Ctrl+Y", SDLK_y, KMOD_LCTRL, 25},
        {"Ctrl+Shift+Z", SDLK_z, KMOD_LCTRL | KMOD_LSHIFT, 25},
        {"Ctrl+Shift+A", SDLK_a, KMOD_LCTRL | KMOD_LSHIFT, 1},
        {"Up", SDLK_UP, 0, 1072},
        {"Down", SDLK_DOWN, 0, 1080},
        {"Left", SDLK_LEFT, 0, 1075},
        {"Right", SDLK_RIGHT, 0, 1077},
        {"Home", SDLK_HOME, 0, 1071},
        {"End", SDLK_END, 0, 1079},
        {"PgUp", SDLK_PAGEUP, 0, 1073},
        {"PgDn", SDLK_PAGEDOWN, 0, 1081},
        {"Ins", SDLK_INSERT, 0, 1082},
        {"Del", SDLK_DELETE, 0, 1083},
        {"Ctrl+Left", SDLK_LEFT, KMOD_LCTRL, 1115},
        {"Ctrl+Right", SDLK_RIGHT, KMOD_LCTRL, 1116},
        {"Ctrl+End", SDLK_END, KMOD_LCTRL, 1117},
        {"Ctrl+PgDn", SDLK_PAGEDOWN, KMOD_LCTRL, 1118},
        {"Ctrl+Home", SDLK_HOME, KMOD_LCTRL, 1119},
        {"Ctrl+PgUp", SDLK_PAGEUP, KMOD_LCTRL, 1132},
        {"keypad 8, Num Lock off", SDLK_KP_8, 0, 1072},
        {"keypad . , Num Lock off", SDLK_KP_PERIOD, 0, 1083},
        // Characters come as text input; the press alone must give nothing, or the
        // key would arrive twice.
        {"a", SDLK_a, 0, 0},
        {"Shift+a", SDLK_a, KMOD_LSHIFT, 0},
        {"1", SDLK_1, 0, 0},
        {"space", SDLK_SPACE, 0, 0},
        {"keypad 8, Num Lock on", SDLK_KP_8, KMOD_NUM, 0},
        {"AltGr+q (types @)", SDLK_q, KMOD_RALT, 0},
        {"AltGr+2 (types @)", SDLK_2, KMOD_RALT, 0},
        {"Shift alone", SDLK_LSHIFT, KMOD_LSHIFT, 0},
    };
    for (const Press& p : cases)
        EXPECT_EQ(display::map_key_down(p.sym, p.mod), p.code) << p.what;
}

TEST(KeyMap, AltLettersFollowTheScanCodeTable) {
    const char* order = "QWERTYUIOPASDFGHJKLZXCVBNM";  // keyboard rows, as the BIOS numbers them
    // The codes are not continuous from row to row: the first row ends at 1025 and the second
    // starts at 1030, so each row needs its own start.
    const int first[] = {1016, 1030, 1044};
    const int row_len[] = {10, 9, 7};
    // k runs on through all 26 letters while i restarts in each row. In row 1 with i = 2, k is 12,
    // the letter is D and the expected code is 1032. SDL names letter keys by their lower-case
    // character, hence the conversion from order.
    int k = 0;
    for (int row = 0; row < 3; ++row)
        for (int i = 0; i < row_len[row]; ++i, ++k)
            EXPECT_EQ(display::map_key_down('a' + (order[k] - 'A'), KMOD_LALT), first[row] + i)
                << "Alt+" << order[k];
}

TEST(KeyMap, TextInputBecomesCodePage437) {
    // Both sides are spelled as bytes, so the source encoding plays no part. The euro literal is
    // split before b because a hex escape would otherwise take the b as another digit.
    struct Case {
        const char* utf8;
        const char* cp437;
    } cases[] = {
        {"a", "a"},
        {"\xC3\xA4", "\x84"},  // ä
        {"\xC3\xB6", "\x94"},  // ö
        {"\xC3\xA5", "\x86"},  // å
        {"\xC3\x84", "\x8E"},  // Ä
        {"\xC3\x96", "\x99"},  // Ö
        {"\xC3\x85", "\x8F"},  // Å
        {"\xC3\xA9", "\x82"},  // é
        {"\xC2\xBD", "\xAB"},  // ½
        {"A\xE2\x82\xAC" "b", "Ab"},  // € has no place: dropped, the rest kept
        {"\xC3", ""},                 // cut-off sequence
        {"\x80x", "x"},               // stray continuation byte
        {"\xF0\x9F\x98\x80", ""},     // outside the basic plane
    };
    for (const Case& c : cases) {
        unsigned char out[32];
        int n = display::utf8_to_cp437(c.utf8, out, 32);
        // The returned count sets the length of the string, so the comparison does not depend on a
        // terminating zero in out.
        EXPECT_EQ(std::string(reinterpret_cast<char*>(out), n), std::string(c.cp437))
            << "input bytes " << c.utf8;
    }
    // With room for two bytes the conversion stops there and reports 2, not the 4 the whole text
    // would need.
    unsigned char small[2];
    EXPECT_EQ(display::utf8_to_cp437("abcd", small, 2), 2);
}

TEST(KeyMap, UpperHalfCodePointsFindTheirBytes) {
    // Samples from each block of the upper half, its ends included.
    static const unsigned samples[][2] = {{0x00C7, 0x80}, {0x00FF, 0x98}, {0x2591, 0xB0},
                                          {0x2580, 0xDF}, {0x03B1, 0xE0}, {0x00A0, 0xFF}};
    // Each pair holds a Unicode code point and the code page 437 byte expected for it.
    for (auto& s : samples) EXPECT_EQ(display::unicode_to_cp437(s[0]), static_cast<int>(s[1]));
    // Control codes get 0, meaning that no byte is produced for them.
    EXPECT_EQ(display::unicode_to_cp437(0x7F), 0);
    EXPECT_EQ(display::unicode_to_cp437(0x1F), 0);
}

}  // namespace
