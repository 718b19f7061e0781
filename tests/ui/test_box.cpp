// Message and question boxes: sizes, line splitting, button placement, answers and the
// ScreenState entry each box pops when it closes.
#include "ui/box.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "input/keys.h"
#include "input/registry.h"
#include "platform/display.h"
#include "platform/gfx.h"
#include "support/ui_harness.h"
#include "ui/screen_state.h"
#include "ui/screens.h"
#include "ui/window_stack.h"

namespace {

// Names of the callbacks that ran, in order. The boxes take plain functions, which can carry no
// state, so the record lives at file level and SetUp empties it.
std::vector<std::string> answers;
void yes() { answers.push_back("yes"); }
void no() { answers.push_back("no"); }
void graph() { answers.push_back("graph"); }

class BoxTest : public ui_harness::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        answers.clear();
    }
};

enum Kind { Message, Question, Question3, Notice, Notice2 };

// Shows a box at (50, 60), the position the size test expects. The text is passed as an argument
// to "%s", so a percent sign in it is not read as a format.
void show_box(Kind kind, const char* text) {
    switch (kind) {
        case Message: ui::message_box("%s", 50, 60, text); break;
        case Question: ui::question_box("%s", 50, 60, yes, text); break;
        case Question3: ui::question_box_3("%s", 50, 60, yes, no, text); break;
        case Notice: ui::notice_box("%s", 50, 60, text); break;
        case Notice2: ui::notice_box_2("%s", 50, 60, text); break;
    }
}

// Collects the push buttons in member order, which is also their order from left to right; the
// member list ends with a null pointer.
std::vector<Button*> buttons_of(Window* w) {
    std::vector<Button*> v;
    for (Widget* const* p = w->members; *p; ++p)
        if ((*p)->kind == WidgetKind::PushButton) v.push_back(static_cast<Button*>(*p));
    return v;
}

TEST_F(BoxTest, SizesAndButtonPositions) {
    const std::string long_line(30, 'x');  // 240 pixels
    // The expected numbers follow from 8 pixels a character plus 20: 30 characters give 260, while
    // "Short" would give 60 and gets the smallest width of its kind, 100, 120 or 180. The buttons
    // are centred as a row with gaps of 10: three of 50 take 170, so in 260 they start at (260 -
    // 170) / 2 = 45 and follow every 60. A second line makes message and question boxes 10 higher
    // and moves the buttons down by 10; the notices keep their height.
    struct Case {
        Kind kind;
        std::string text;
        int width, height;
        std::vector<int> button_x;
        int button_y, button_width;
    } cases[] = {
        {Message, "Short", 100, 50, {30}, 30, 40},
        {Question, "Short", 120, 50, {5, 65}, 30, 50},
        {Question3, "Short", 180, 50, {5, 65, 125}, 30, 50},
        {Message, long_line, 260, 50, {110}, 30, 40},
        {Question3, long_line, 260, 50, {45, 105, 165}, 30, 50},
        {Message, "one\n" + long_line, 260, 60, {110}, 40, 40},
        {Question, long_line + "\nsecond", 260, 60, {75, 135}, 40, 50},
        {Notice, "a\nb", 100, 50, {30}, 30, 40},
        {Notice, long_line, 260, 50, {110}, 30, 40},
        {Notice2, "one\n" + long_line, 260, 50, {110}, 30, 40},
        {Notice2, "one", 100, 50, {30}, 30, 40},
    };
    for (const Case& c : cases) {
        // A fresh start for each case, so the box of the case before is no longer on the stack.
        ui_harness::start();
        show_box(c.kind, c.text.c_str());
        Window* w = ui::top_window();
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE("box " + std::to_string(c.kind) + " \"" + c.text + "\"");
        EXPECT_EQ(w->x, 50);
        EXPECT_EQ(w->y, 60);
        EXPECT_EQ(w->width, c.width);
        EXPECT_EQ(w->height, c.height);
        // The first member is the frame, 2 pixels smaller than the window each way.
        EXPECT_EQ(w->members[0]->width, c.width - 2) << "frame";
        EXPECT_EQ(w->members[0]->height, c.height - 2);
        std::vector<Button*> bs = buttons_of(w);
        ASSERT_EQ(bs.size(), c.button_x.size());
        for (size_t i = 0; i < bs.size(); ++i) {
            EXPECT_EQ(bs[i]->x, c.button_x[i]);
            EXPECT_EQ(bs[i]->y, c.button_y);
            EXPECT_EQ(bs[i]->width, c.button_width);
        }
    }
}

TEST_F(BoxTest, TwoLineMessageDrawsBothLines) {
    ui::message_box("%s is less than minimum; set to min ?\n  (minimum will be used in calculations)",
                    50, 60, "3.5");
    // Counts the pixels in a row that differ from (52, 62), a point just inside the box's corner
    // that serves as its background.
    auto ink = [](int y) {
        int n = 0;
        for (int x = 60; x < 300; ++x) n += ui_harness::pixel(x, y) != ui_harness::pixel(52, 62);
        return n;
    };
    // With the box at y = 60 the text lines fill rows 70 to 77 and 80 to 87. Each band is summed
    // on its own, so a missing second line is not hidden by the first.
    int first = 0, second = 0;
    for (int y = 70; y < 78; ++y) first += ink(y);
    for (int y = 80; y < 88; ++y) second += ink(y);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
}

TEST_F(BoxTest, AnswersByKeyAndClick) {
    // 1049 is Alt+N: the question box has no callback for No and just closes, while the
    // three-button box calls no(). A plain 'n' does nothing and leaves the box open.
    struct Case {
        Kind kind;
        int key;  // 0: right click
        std::vector<std::string> answers;
        bool closed;
    } cases[] = {
        {Question, KeyEnter, {"yes"}, true},  {Question, KeyEsc, {}, true},
        {Question, 0, {}, true},              {Question, 1021, {"yes"}, true},  // Alt+Y
        {Question, 1049, {}, true},           {Question3, KeyEnter, {"yes"}, true},
        {Question3, KeyEsc, {}, true},        {Question3, 0, {}, true},
        {Question3, 1049, {"no"}, true},      {Question3, 'n', {}, false},
        {Message, KeyEnter, {}, true},        {Message, 1024, {}, true},        // Alt+O
        {Message, 'x', {}, false},
    };
    for (const Case& c : cases) {
        ui_harness::start();
        answers.clear();
        // An entry below the box's own shows that closing pops exactly one: the depth goes from 2
        // to 1, not to 0.
        screen_state::push(0);
        show_box(c.kind, "Question ?");
        // Showing the box directly pushes no state, so the test pushes the entry that the box pops
        // on closing.
        screen_state::push(999);
        if (c.key)
            ui_harness::key(c.key);
        else
            ui_harness::right_click(10, 10);
        SCOPED_TRACE("box " + std::to_string(c.kind) + " key " + std::to_string(c.key));
        EXPECT_EQ(answers, c.answers);
        EXPECT_EQ(ui::window_count(), c.closed ? 0 : 1);
        EXPECT_EQ(screen_state::depth(), c.closed ? 1 : 2);
    }
}

TEST_F(BoxTest, TheEventLoopServesTheBoxUntilItCloses) {
    ui::question_box("Quit ?", 50, 60, yes);
    screen_state::push(999);
    scripted::push_key('x');       // not the box's: dropped
    scripted::push_key(KeyEnter);  // "Yes": closes the box, which ends the loop
    registry::event_loop();
    EXPECT_EQ(answers, std::vector<std::string>{"yes"});
    // The box's own rows are gone from the registry; one row remains.
    EXPECT_EQ(registry::count(), 1);
    EXPECT_EQ(scripted::pending_keys(), 0);
}

TEST_F(BoxTest, ClickOnNoInTheThreeButtonBox) {
    ui::show_box(screens::Box, ui::question_box_3, "Save ?", 50, 60, yes, no);
    // Button 1 is No. Its position is relative to the box, so the click adds the box's origin and
    // 5 pixels to land inside: x is 50 + 65 + 5 = 120.
    Button* b = buttons_of(ui::main_box())[1];
    ui_harness::click(50 + b->x + 5, 60 + b->y + 5);
    EXPECT_EQ(answers, std::vector<std::string>{"no"});
}

TEST_F(BoxTest, NoticeOverAMessageBoxReturnsToIt) {
    // One picture before each box opens; closing the boxes in reverse order has to bring back each
    // of them pixel for pixel.
    const auto empty = ui_harness::snapshot();
    ui::message_box("First message", 50, 60);
    screen_state::push(999);
    const auto with_message = ui_harness::snapshot();
    // At (80, 80) the notice overlaps the message, so closing it must restore part of the message
    // box too.
    ui::notice_box("A notice", 80, 80);
    screen_state::push(999);
    ASSERT_EQ(ui::window_count(), 2);

    ui_harness::key(KeyEnter);
    EXPECT_EQ(ui::window_count(), 1);
    EXPECT_EQ(ui::top_window(), ui::main_box());
    EXPECT_EQ(screen_state::depth(), 1);
    EXPECT_EQ(ui_harness::first_difference(ui_harness::snapshot(), with_message), "");

    ui_harness::key(KeyEnter);
    EXPECT_EQ(ui::window_count(), 0);
    EXPECT_EQ(screen_state::depth(), 0);
    EXPECT_EQ(ui_harness::first_difference(ui_harness::snapshot(), empty), "");
}

// A global key (Alt+F9, F6, F10) may show a message while a question waits.
TEST_F(BoxTest, MessageOverAnOpenQuestionLeavesTheQuestion) {
    ui::question_box("Do you really want to quit ?", 380, 40, yes);
    // A number other than the message's 999 shows which of the two entries is left after the first
    // close.
    screen_state::push(510);
    ui::message_box("Printing done", 50, 60);
    screen_state::push(999);
    ASSERT_EQ(ui::window_count(), 2);
    // The message opened in another window, so the main box still holds the question's text.
    EXPECT_EQ(ui_harness::main_box_text(), "Do you really want to quit ?");

    ui_harness::key(KeyEnter);   // OK of the message
    EXPECT_EQ(ui::top_window(), ui::main_box());
    EXPECT_EQ(screen_state::top(), 510);
    // The first Enter reached only the message on top; the question has not been answered by it.
    EXPECT_TRUE(answers.empty());
    ui_harness::key(KeyEnter);   // Yes of the question
    EXPECT_EQ(answers, std::vector<std::string>{"yes"});
    EXPECT_EQ(ui::window_count(), 0);
    EXPECT_EQ(screen_state::depth(), 0);
}

TEST_F(BoxTest, ClosingOntoTheValueFunctionStateRedrawsItsGraph) {
    ui::set_value_graph_hook(graph);
    // With 997 below the box's entry, closing the box brings 997 back to the top, and that makes
    // the graph hook run.
    screen_state::push(997);
    ui::question_box("Set to min ?", 50, 60, yes);
    screen_state::push(999);
    ui_harness::key(KeyEnter);
    // The graph is redrawn while the box closes, before the answer's callback runs.
    EXPECT_EQ(answers, (std::vector<std::string>{"graph", "yes"}));
    // Cleared so that the hook does not outlast this test.
    ui::set_value_graph_hook(nullptr);
}

TEST_F(BoxTest, OverlongTextIsCutToTheBuffer) {
    // The main box keeps 240 characters, the notice 79: the last kept one is the last
    // one the box shows.
    struct Case {
        Window* (*window)();
        int kept;
    } cases[] = {{ui::main_box, 240}, {ui::notice_window, 79}};
    for (const Case& c : cases) {
        // "Z" is the last character that fits: for 79 it follows 78 times "y". Cutting one
        // character early would end the text in "y", one late in "q".
        const std::string text = std::string(c.kept - 1, 'y') + "Z" + std::string(160, 'q');
        if (c.window == ui::main_box)
            ui::message_box("%s", 0, 0, text.c_str());
        else
            ui::notice_box("%s", 0, 0, text.c_str());
        // Member 0 is the frame and member 1 the first label; its text field points to the string
        // pointer, hence the extra dereference.
        const std::string shown = *static_cast<Label*>(c.window()->members[1])->text;
        EXPECT_EQ(shown.back(), 'Z') << c.kept;
    }
}

// A box whose text is wider than the screen, or that would reach past its edge, stays on
// the screen: its buttons can be seen and clicked and both ends of its lines are shown.
TEST_F(BoxTest, BoxesStayOnTheScreen) {
    // The path has 96 characters, 768 pixels at 8 each, so it is wider than the 640-pixel screen
    // on its own.
    const std::string path = "averyveryverylongdirectoryname/anotherverylongdirectoryname/"
                             "yetanotherlongdirectory/BADMODEL.MOD";
    // The last two texts would fit but start too far right or down: 28 characters make a box 244
    // wide, which from x = 600 would end at 844.
    struct Case {
        Kind kind;
        std::string text;
        int x, y;
    } cases[] = {
        {Message, "File load error in file " + path + " : Not a model file", 50, 50},
        {Question3, " " + path + " has not been saved, save now ?", 100, 35},
        {Question, "second line too\n" + path + path, 30, 31},
        {Notice2, "! note\n" + path + " and more", 50, 62},
        {Notice, std::string(60, 'n') + "END", 300, 340},
        {Message, "Do you really want to quit ?", 600, 340},
    };
    for (const Case& c : cases) {
        ui_harness::start();
        // An empty box shows which window this kind uses; the window is reused after the restart,
        // which the ASSERT_EQ below confirms.
        show_box(c.kind, "");  // the box's window, to find it below
        Window* box = ui::top_window();
        ui_harness::start();
        switch (c.kind) {
            case Message: ui::message_box("%s", c.x, c.y, c.text.c_str()); break;
            case Question: ui::question_box("%s", c.x, c.y, yes, c.text.c_str()); break;
            case Question3: ui::question_box_3("%s", c.x, c.y, yes, no, c.text.c_str()); break;
            case Notice: ui::notice_box("%s", c.x, c.y, c.text.c_str()); break;
            case Notice2: ui::notice_box_2("%s", c.x, c.y, c.text.c_str()); break;
        }
        SCOPED_TRACE("box " + std::to_string(c.kind) + " \"" + c.text + "\"");
        ASSERT_EQ(ui::top_window(), box);
        EXPECT_GE(box->x, 0);
        EXPECT_GE(box->y, 0);
        EXPECT_LE(box->x + box->width, 640);
        EXPECT_LE(box->y + box->height, 350);
        for (Button* b : buttons_of(box)) EXPECT_LE(box->x + b->x + b->width, 640);
        // Each line keeps the start and the end of what was asked for.
        const std::string full = c.text;
        // Without a newline nl is npos: substr(0, npos) is then the whole text and the second line
        // stays empty.
        const size_t nl = full.find('\n');
        const std::string lines[2] = {full.substr(0, nl),
                                      nl == std::string::npos ? "" : full.substr(nl + 1)};
        for (int i = 0; i < 2; ++i) {
            Widget* const* m = box->members;
            Label* label = nullptr;
            // Only labels advance n, so the frame and the buttons do not disturb the count, and i
            // picks the first or second label.
            for (int n = 0; *m; ++m)
                if ((*m)->kind == WidgetKind::Label && n++ == i) label = static_cast<Label*>(*m);
            if (!label || lines[i].empty()) continue;
            const std::string shown = *label->text;
            // By this rule a line of at most 77 characters fits the screen: 77 * 8 + 20 = 636.
            EXPECT_LE(int(shown.size()) * 8 + 20, box->width) << shown;
            EXPECT_EQ(shown.substr(0, 6), lines[i].substr(0, 6));
            // Only the middle of a line may be left out. Every line in the table needs at least 6
            // characters, as "! note" just has; a shorter one would make size() - 6 wrap around
            // and substr throw.
            EXPECT_EQ(shown.substr(shown.size() - 6), lines[i].substr(lines[i].size() - 6));
        }
    }
}

}  // namespace
