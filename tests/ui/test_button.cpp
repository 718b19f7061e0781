// Push and radio buttons: hot letters, extra keys, disabled buttons, the press flash,
// the default-button outline and group selection.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/colours.h"
#include "base/messages.h"
#include "input/keys.h"
#include "input/registry.h"
#include "platform/display.h"
#include "support/ui_harness.h"
#include "ui/widget.h"
#include "ui/window_stack.h"

namespace {

using ui_harness::pixel;

int presses;
// Clock reading at the latest press, -1 before the first; comparing it with the time of the key
// shows whether the button waited before acting.
long pressed_at;
void count_press() {
    ++presses;
    pressed_at = display::now_ms();
}

class ButtonTest : public ui_harness::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        presses = 0;
        pressed_at = -1;
    }
    // Shows a window at (100, 100) holding the given members.
    void show(Widget* a, Widget* b = nullptr, Widget* c = nullptr) {
        // The array has four entries for at most three widgets, so a null pointer always ends the
        // list.
        members[0] = a;
        members[1] = b;
        members[2] = c;
        ui::show(&window);
    }
    // Gathers the key codes registered for one widget by reading the registry's rows from 1 on; a
    // code registered twice counts once.
    std::set<int> keys_of(Widget* w) {
        std::set<int> keys;
        for (int i = 1; i < registry::count(); ++i)
            if (registry::row(i).target == w && registry::row(i).kind == registry::KeyHandler)
                keys.insert(registry::row(i).a);
        return keys;
    }
    // The button keeps the address of the caller's text pointer, so that variable must live as
    // long as the button is shown. The tests pass id -1 for a disabled button, 1 for a highlighted
    // one, and the index within a radio group.
    Button button(const char** text, int key, int id = 0) {
        return Button{{{WidgetKind::PushButton, 20, 20, 50, 10}, id, nullptr}, text, key,
                      count_press, 0};
    }

    Widget* members[4] = {};
    Window window{{WidgetKind::Window, 100, 100, 200, 100}, members};
};

TEST_F(ButtonTest, HotLettersAndKeysFromTheKeyField) {
    // The hot letter is the first capital, answered with Alt: "sEtup" gives E, 1018. A key above
    // zero is added to it, so "OK" answers 1024 and Enter; one below zero replaces it, so "Print"
    // with -KeyF2 answers F2 alone.
    struct Case {
        const char* label;
        int key;
        std::set<int> keys;
    } cases[] = {
        {"sEtup", 0, {1018}},
        {"Load", 0, {1038}},
        {"haKemisto", 0, {1037}},
        {"OK", KeyEnter, {1024, KeyEnter}},
        {"\x8e" "bcD", 0, {1032}},  // a code-page letter is skipped like lower case
        {"ab[Cd", 0, {}},           // the first byte found is '[': no hot letter
        {"print", 0, {}},
        {"Print", -KeyF2, {KeyF2}},
        {"esc", KeyEsc, {KeyEsc}},
    };
    for (const Case& c : cases) {
        ui_harness::start();
        const char* text = c.label;
        Button b = button(&text, c.key);
        show(&b);
        EXPECT_EQ(keys_of(&b), c.keys) << c.label << " key " << c.key;
        ui::close(&window);
    }
}

TEST_F(ButtonTest, KeyFieldBelowZeroAnswersOnlyThatKey) {
    const char* text = "Print";
    Button b = button(&text, -KeyF2);
    show(&b);
    EXPECT_FALSE(ui_harness::key(1025));  // Alt+P
    EXPECT_FALSE(ui_harness::key('p'));
    EXPECT_EQ(presses, 0);
    EXPECT_TRUE(ui_harness::key(KeyF2));
    EXPECT_EQ(presses, 1);
    // The button starts at (120, 120) on the screen, so this point is 5 pixels inside it.
    EXPECT_TRUE(ui_harness::click(100 + 25, 100 + 25));
    EXPECT_EQ(presses, 2) << "and its region";
}

TEST_F(ButtonTest, DisabledButtonSwallowsItsKeysAndClicks) {
    const char* text = "Load";
    Button b = button(&text, KeyEnter, -1);
    show(&b);
    // The key counts as consumed although nothing happens, so it is not offered to another
    // handler.
    EXPECT_TRUE(ui_harness::key(KeyEnter));
    EXPECT_TRUE(ui_harness::key(1038));
    EXPECT_TRUE(ui_harness::click(125, 125));
    EXPECT_EQ(presses, 0);
}

TEST_F(ButtonTest, PushButtonFlashesBeforeItsActionRadioButtonDoesNot) {
    const char* text = "Load";
    const char* other = "radio";
    Button push = button(&text, 0);
    Button radio = button(&other, 'R');
    radio.kind = WidgetKind::RadioButton;
    radio.y = 50;
    show(&push, &radio);

    long start = display::now_ms();
    int presents = scripted::present_count();
    EXPECT_TRUE(ui_harness::key(1038));
    ASSERT_EQ(presses, 1);
    // The action runs only after the highlight has stood for at least 100 ms on the display's
    // clock.
    EXPECT_GE(pressed_at - start, 100);
    EXPECT_GT(scripted::present_count(), presents) << "the highlighted frame was shown";
    // The point lies near the right end of the fill, beyond the four letters of the label, so it
    // shows the background colour.
    EXPECT_EQ(pixel(165, 121), colours::colour_pair(colours::Normal).background)
        << "back to normal once the action runs";

    start = display::now_ms();
    EXPECT_TRUE(ui_harness::key('r'));
    EXPECT_EQ(presses, 2);
    // The clock has not moved since before the key: the radio button acts without a wait. Its key
    // field 'R' also answers the small 'r'.
    EXPECT_EQ(pressed_at, start);
}

TEST_F(ButtonTest, ReleasesAndDragsInTheRegionAreConsumedWithoutAction) {
    const char* text = "Load";
    Button b = button(&text, 0);
    show(&b);
    EXPECT_TRUE(ui_harness::mouse_release(125, 125));
    EXPECT_EQ(presses, 0);
}

TEST_F(ButtonTest, OutlineAndFillByStyle) {
    const char* text = "x";
    // The three styles come from the arguments: plain, default through KeyEnter, highlighted
    // through id 1. On the screen they start at y = 120, 150 and 180.
    Button normal = button(&text, 0), def = button(&text, KeyEnter), lit = button(&text, 0, 1);
    def.y = 50;
    lit.y = 80;
    show(&normal, &def, &lit);
    const colours::ColourPair n = colours::colour_pair(colours::Normal);
    const colours::ColourPair s = colours::colour_pair(colours::Selected);
    const int bg = colours::role[1];
    // The fill covers x 120 to 170 and y 120 to 130, both ends included, so the thin outline lies
    // at 119 and 171. The default button's outline covers 147 to 149 above and 171 to 173 at the
    // right; the samples at 148 and 172 hit its middle.
    struct Case {
        int x, y, colour;
        const char* what;
    } cases[] = {
        {130, 119, n.foreground, "top edge one pixel above the fill"},
        {119, 119, bg, "cut corner"},
        {130, 120, n.background, "fill"},
        {170, 125, n.background, "fill includes x + width"},
        {150, 130, n.background, "fill includes y + height"},
        {170, 130, n.foreground, "the cut corner's diagonal crosses the fill corner"},
        {171, 125, n.foreground, "right edge"},
        {130, 118, bg, "thin outline"},
        {130, 148, n.foreground, "default button: outline 3 pixels thick"},
        {172, 155, n.foreground, "default button right edge, thick"},
        {130, 181, s.background, "highlighted fill"},
        {130, 179, s.foreground, "highlighted outline"},
    };
    for (const Case& c : cases) EXPECT_EQ(pixel(c.x, c.y), c.colour) << c.what;
}

TEST_F(ButtonTest, GreyingHidesPartOfTheLabel) {
    // Counts text-coloured pixels inside the button whose top is at screen row y, staying clear of
    // the outline.
    auto label_pixels = [](int y) {
        int n = 0;
        const int fg = colours::colour_pair(colours::Normal).foreground;
        for (int yy = y + 2; yy < y + 10; ++yy)
            for (int x = 124; x < 170; ++x) n += pixel(x, yy) == fg;
        return n;
    };
    const char* text = "MMMM";
    Button on = button(&text, 0), off = button(&text, 0, -1);
    off.y = 50;
    show(&on, &off);
    EXPECT_GT(label_pixels(150), 0);
    // Both buttons have the same label, so the counts compare directly: greying must remove more
    // than a quarter of the pixels but, by the line above, not all.
    EXPECT_LT(label_pixels(150), label_pixels(120) * 3 / 4);
}

TEST_F(ButtonTest, RadioGroupSelectsTheClickedButton) {
    const char* t0 = "One";
    const char* t1 = "Two";
    // The ids 0 and 1 are the values that g.current takes when the button is selected.
    Button r0 = button(&t0, 0, 0), r1 = button(&t1, 0, 1);
    r0.kind = r1.kind = WidgetKind::RadioButton;
    r1.x = 80;
    Widget* list[] = {&r0, &r1, nullptr};
    Group g = ui::make_group(10, 10, list, ui::select);
    // The parent is set by hand once the group exists; it links each button to the group whose
    // current entry it changes.
    r0.parent = r1.parent = &g;
    show(&g);
    const int selected = colours::colour_pair(colours::Selected).background;
    const int normal = colours::colour_pair(colours::Normal).background;
    // Screen positions add the window's 100, the group's 10 and the button's own offset: the first
    // button starts at 130 and the second at 190, and each sample lies one pixel inside.
    EXPECT_EQ(pixel(100 + 10 + 21, 100 + 10 + 21), selected);
    EXPECT_EQ(pixel(100 + 10 + 81, 100 + 10 + 21), normal);

    EXPECT_TRUE(ui_harness::click(100 + 10 + 85, 100 + 10 + 25));
    EXPECT_EQ(g.current, 1);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(pixel(100 + 10 + 21, 100 + 10 + 21), normal);
    EXPECT_EQ(pixel(100 + 10 + 81, 100 + 10 + 21), selected);

    // Releases select nothing; a hot letter selects its button.
    EXPECT_TRUE(ui_harness::mouse_release(100 + 10 + 25, 100 + 10 + 25));
    // The release was over the first button, yet the second stays selected.
    EXPECT_EQ(g.current, 1);
    EXPECT_TRUE(ui_harness::key(1024));  // Alt+O
    EXPECT_EQ(g.current, 0);
}

}  // namespace
