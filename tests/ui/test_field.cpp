// Entry fields: append-only typing, the caret, and focus moves between form fields.
#include "ui/field.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/colours.h"
#include "input/keys.h"
#include "input/registry.h"
#include "platform/clock.h"
#include "platform/display.h"
#include "support/ui_harness.h"
#include "ui/caret.h"
#include "ui/window_stack.h"

namespace {

using ui_harness::key;
using ui_harness::pixel;

// Shows real text fields in a window and checks the text buffer, the caret and single pixels after
// each scripted key, click or clock step. The widgets must be in members before ui::show, which
// draws them and places the caret. FieldTest works with a lone field, which has focus without a
// group. FormTest puts two fields in one group, where group.current decides which field gets the
// typed keys and the caret. Expected positions add the window origin, the field origin and an
// offset inside the box.
constexpr int WX = 100, WY = 100;  // window origin

class FieldTest : public ui_harness::UiTest {
protected:
    // Entries left null end the widget list that window points to.
    Widget* members[3] = {};
    Window window{{WidgetKind::Window, WX, WY, 300, 100}, members};
};

TEST_F(FieldTest, TypingAppendsUpToTheMaximumAndBackspaceRemoves) {
    // Room for the field's maximum of 4 characters plus the terminating zero.
    char buffer[5] = "ab";
    char* text = buffer;
    Field f{{{WidgetKind::TextField, 10, 20, 0, 0}, 0, nullptr}, &text, 4};
    members[0] = &f;
    ui::show(&window);
    const colours::ColourPair edit = colours::colour_pair(colours::Editing);
    EXPECT_EQ(ui::caret_state(), ui::CaretState::Shown) << "a field without a parent has focus";
    // The caret stands after "ab": two characters of 8 pixels give the 16.
    EXPECT_EQ(ui::caret_x(), WX + 10 + ui::Margin + 16);
    EXPECT_EQ(ui::caret_y(), WY + 20 + ui::TextInset);
    EXPECT_EQ(pixel(WX + 10, WY + 20), edit.background);
    // The box covers x 10 to 49 and y 20 to 29 in the window, so this is its last pixel and x 50
    // in the next check lies outside.
    EXPECT_EQ(pixel(WX + 10 + 4 * 8 + 7, WY + 29), edit.background) << "box 4*8+2*4 by 10";
    EXPECT_NE(pixel(WX + 10 + 4 * 8 + 8, WY + 20), edit.background);

    struct Step {
        int key;
        const char* text;
    } steps[] = {{'c', "abc"}, {'D', "abcD"}, {'e', "abcD"},  {8, "abc"},
                 {KeyUp, "abc"}, {8, "ab"},   {8, "a"},      {8, ""},
                 {8, ""},        {255, "\xff"}};
    // The steps build on each other. At four characters 'e' is consumed but not stored, Backspace
    // on empty text leaves it empty, and 255 is stored as a character like any other.
    for (const Step& s : steps) {
        EXPECT_TRUE(key(s.key)) << s.key;
        EXPECT_STREQ(buffer, s.text) << "after key " << s.key;
        EXPECT_EQ(ui::caret_x(), WX + 10 + ui::Margin + 8 * int(std::strlen(buffer)))
            << "caret at the end after key " << s.key;
    }
    // The cell freed by Backspace is cleared to the editing background.
    key(8);
    // Before this Backspace the cell held the character 255. Column 0 is skipped except for its
    // lowest row, because the caret covers the rows above it.
    for (int y = 0; y < ui::CaretHeight; ++y)
        for (int x = 0; x < ui::CharWidth; ++x)
            if (x != 0 || y == ui::CaretHeight - 1) {  // the caret stands in column 0
                ASSERT_EQ(pixel(WX + 14 + x, WY + 22 + y), edit.background) << x << "," << y;
            }
}

TEST_F(FieldTest, OverlongTextIsCutToTheMaximumBeforeTyping) {
    char buffer[16] = "abcdefgh";
    char* text = buffer;
    Field f{{{WidgetKind::TextField, 10, 20, 0, 0}, 0, nullptr}, &text, 3};
    members[0] = &f;
    ui::show(&window);
    // The cut leaves "abc", which already fills the maximum of 3, so 'x' finds no room.
    key('x');
    EXPECT_STREQ(buffer, "abc");
}

TEST_F(FieldTest, CaretBlinksAfterAFifthOfASecond) {
    char buffer[5] = "";
    char* text = buffer;
    Field f{{{WidgetKind::TextField, 10, 20, 0, 0}, 0, nullptr}, &text, 4};
    members[0] = &f;
    ui::show(&window);
    const colours::ColourPair edit = colours::colour_pair(colours::Editing);
    const int cx = ui::caret_x(), cy = ui::caret_y();
    EXPECT_EQ(pixel(cx, cy), edit.foreground);
    EXPECT_EQ(pixel(cx, cy + ui::CaretHeight - 2), edit.foreground);
    EXPECT_EQ(pixel(cx, cy + ui::CaretHeight - 1), edit.background) << "7 pixels long";

    ui::caret_blink();
    EXPECT_EQ(ui::caret_state(), ui::CaretState::Shown) << "too early";
    // 250 ms is past the fifth of a second after which the next caret_blink changes the state; the
    // call before it came too soon and changed nothing.
    timer::delay_ms(250);
    ui::caret_blink();
    EXPECT_EQ(ui::caret_state(), ui::CaretState::Hidden);
    EXPECT_EQ(pixel(cx, cy), edit.background);
    timer::delay_ms(250);
    ui::caret_blink();
    EXPECT_EQ(pixel(cx, cy), edit.foreground);

    ui::close(&window);
    EXPECT_EQ(ui::caret_state(), ui::CaretState::Off) << "closing a window stops it";
}

// Lives outside the fixture because blink_and_note is passed as a plain function to the idle hook.
// Each run must clear it first.
std::vector<long> caret_changes;
void blink_and_note() {
    const ui::CaretState before = ui::caret_state();
    ui::caret_blink();
    // Only calls that change the state are noted, so calls that come too early leave no trace
    // here.
    if (ui::caret_state() != before) caret_changes.push_back(display::now_ms());
}

// Waiting for a key with the caret shown, the program wakes when the caret is due and not
// between: the caret changes at the same moments as under an idle step every millisecond.
TEST_F(FieldTest, WaitingForAKeyTheCaretKeepsItsPaceWithAWakeUpForEachChange) {
    char buffer[5] = "";
    char* text = buffer;
    Field f{{{WidgetKind::TextField, 10, 20, 0, 0}, 0, nullptr}, &text, 4};
    members[0] = &f;
    constexpr long KeyAt = 2000;

    ui::show(&window);
    caret_changes.clear();
    // The reference run: step the clock by a millisecond at a time and offer the caret a blink at
    // each step.
    for (long t = display::now_ms(); t < KeyAt; t = display::now_ms()) {
        blink_and_note();
        display::wait_event(1);
    }
    // A copy, because the second run clears and refills caret_changes.
    const std::vector<long> every_millisecond = caret_changes;
    ui::close(&window);

    // The lists hold absolute times, so both runs have to start from the same clock value to
    // compare equal.
    scripted::reset();  // the clock back to 0
    ui::show(&window);
    caret_changes.clear();
    keys::set_idle_hook(blink_and_note);
    scripted::push_key_at(KeyAt, 'k');
    EXPECT_EQ(keys::get_key(), 'k');
    EXPECT_EQ(display::now_ms(), KeyAt);
    EXPECT_EQ(caret_changes, every_millisecond);
    // Changes about 200 ms apart fit nine times before 2000 ms, the ninth near 1800.
    EXPECT_EQ(every_millisecond.size(), 9u) << "about five a second";
    // Nine waits end in a caret change and the tenth ends with the key, which makes 10.
    EXPECT_EQ(scripted::wait_count(), int(every_millisecond.size()) + 1) << "one more until the key";
    ui::close(&window);
}

// Two form fields of one group, ids 0 and 1; the notify hook can veto.
bool veto;
int notifications;
// Counts the call before looking at veto, so vetoed calls count too. A veto is given by
// overwriting the group's current, and the group afterwards shows the old member again.
void notify_hook(Group* g, int, int) {
    ++notifications;
    if (veto) g->current = ui::SelectionVeto;
}

class FormTest : public FieldTest {
protected:
    void SetUp() override {
        FieldTest::SetUp();
        veto = false;
        notifications = 0;
        // The parent links must be in place before ui::show, since a field without a parent counts
        // as focused and both would then claim the caret.
        f0.parent = f1.parent = &group;
        members[0] = &group;
        ui::show(&window);
    }
    char b0[9] = "one", b1[9] = "two";
    char* t0 = b0;
    char* t1 = b1;
    // Members are initialised in declaration order, so t0 and t1 already point at their buffers
    // here, and list is filled before make_group receives it.
    Field f0 = ui::make_field(WidgetKind::FormField, 10, 10, &t0, 8, 0);
    Field f1 = ui::make_field(WidgetKind::FormField, 10, 30, &t1, 8, 1);
    Widget* list[3] = {&f0, &f1, nullptr};
    Group group = ui::make_group(0, 0, list, notify_hook);
};

TEST_F(FormTest, TabArrowsAndShiftTabMoveTheFocusAndStopAtTheEnds) {
    struct Step {
        int key, focus;
    } steps[] = {{KeyShiftTab, 0}, {KeyUp, 0}, {KeyTab, 1}, {KeyTab, 1},
                 {KeyDown, 1},     {KeyUp, 0}, {KeyDown, 1}, {KeyShiftTab, 0}};
    // Each step starts from the focus the last one left: the second KeyTab finds it on 1, the last
    // field, and it stays there instead of wrapping to 0.
    for (const Step& s : steps) {
        EXPECT_TRUE(key(s.key));
        EXPECT_EQ(group.current, s.focus) << "after key " << s.key;
    }
}

TEST_F(FormTest, KeysReachTheFocusedFieldThoughTheOtherRegisteredLater) {
    key('a');
    EXPECT_STREQ(b0, "onea");
    EXPECT_STREQ(b1, "two");
    EXPECT_EQ(notifications, 1) << "a typed key notifies once";
    key(KeyTab);
    // One call from the typed 'a' plus two from the move make 3.
    EXPECT_EQ(notifications, 3) << "a focus move notifies twice";
    key('b');
    EXPECT_STREQ(b1, "twob");
    EXPECT_EQ(ui::caret_y(), WY + 30 + ui::TextInset);
}

TEST_F(FormTest, AClickMovesTheFocusAndTheCaretFollows) {
    const colours::ColourPair edit = colours::colour_pair(colours::Editing);
    const colours::ColourPair normal = colours::colour_pair(colours::Normal);
    EXPECT_EQ(pixel(WX + 10, WY + 10), edit.background);
    EXPECT_EQ(pixel(WX + 10, WY + 30), normal.background);
    EXPECT_EQ(ui::caret_y(), WY + 10 + ui::TextInset) << "the focused field shows the caret";

    EXPECT_TRUE(ui_harness::click(WX + 20, WY + 35));
    EXPECT_EQ(group.current, 1);
    EXPECT_EQ(pixel(WX + 10, WY + 10), normal.background);
    EXPECT_EQ(pixel(WX + 10, WY + 30), edit.background);
    EXPECT_EQ(ui::caret_state(), ui::CaretState::Shown);
    EXPECT_EQ(ui::caret_y(), WY + 30 + ui::TextInset);
    // The caret stands behind "two", three characters of 8 pixels.
    EXPECT_EQ(ui::caret_x(), WX + 10 + ui::Margin + 24);
}

TEST_F(FormTest, AVetoKeepsTheFocusInTheFieldBeingLeft) {
    veto = true;
    EXPECT_TRUE(key(KeyTab));
    EXPECT_EQ(group.current, 0);
    EXPECT_TRUE(ui_harness::click(WX + 20, WY + 35));
    EXPECT_EQ(group.current, 0);
    // veto is still set, so the notification for this key is vetoed as well, yet the character is
    // stored.
    key('x');
    EXPECT_STREQ(b0, "onex") << "typing still reaches the field that kept the focus";
}

}  // namespace
