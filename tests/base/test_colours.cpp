/*
 * Checks how colour roles, style pairs and palette schemes depend on each other, reading the
 * results back from the graphics layer. The argument of setup_roles chooses between the colour and
 * the monochrome role table, and both colour_pair and apply_scheme behave differently after it.
 * Applying a scheme also reports its number and asks for a redraw through hooks, which are
 * recorded in two counters here.
 */
#include "base/colours.h"

#include "platform/gfx.h"

#include <gtest/gtest.h>

namespace {

int redraws;
// SetUp puts -1 here, which is no scheme number, so even scheme 0 proves that the hook was called.
int chosen;
void count_redraw() { ++redraws; }
void note_choice(int index) { chosen = index; }

class Colours : public ::testing::Test {
protected:
    void SetUp() override {
        gfx::init_screen(640, 350);
        colours::reset();
        redraws = 0;
        chosen = -1;
    }
    void TearDown() override { colours::reset(); }
};

TEST_F(Colours, PairsFollowTheRolesInColourAndMonochrome) {
    struct Case {
        int style;
        colours::ColourPair colour, mono;
    } cases[] = {
        {colours::Plain, {2, 1}, {1, 0}},
        {colours::Normal, {2, 8}, {1, 0}},
        {colours::Selected, {4, 3}, {0, 1}},
        {colours::Editing, {6, 5}, {0, 1}},
        {4, {2, 1}, {1, 0}},     // unknown styles give Plain
        {-1, {2, 1}, {1, 0}},
    };
    colours::setup_roles(15);
    EXPECT_FALSE(colours::monochrome());
    for (const auto& c : cases) {
        auto p = colours::colour_pair(c.style);
        EXPECT_EQ(p.foreground, c.colour.foreground) << "style " << c.style;
        EXPECT_EQ(p.background, c.colour.background) << "style " << c.style;
    }
    colours::setup_roles(1);
    EXPECT_TRUE(colours::monochrome());
    // The mono pairs above are the colour pairs looked up in this table: Selected {4, 3} gives {0,
    // 1} because entry 4 is 0 and entry 3 is 1.
    const int mono_roles[16] = {1, 0, 1, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    for (int k = 0; k < 16; ++k) EXPECT_EQ(colours::role[k], mono_roles[k]) << "role " << k;
    for (const auto& c : cases) {
        auto p = colours::colour_pair(c.style);
        EXPECT_EQ(p.foreground, c.mono.foreground) << "style " << c.style;
        EXPECT_EQ(p.background, c.mono.background) << "style " << c.style;
    }
    // Going back to 15 must restore every role to its own number, with nothing left from the
    // monochrome table.
    colours::setup_roles(15);
    for (int k = 0; k < 16; ++k) EXPECT_EQ(colours::role[k], k);
}

TEST_F(Colours, SchemesSetThePaletteThenRedrawAll) {
    // One row for each scheme, one column for each palette entry. The last two rows are inverses:
    // where one has 0 the other has 63.
    const int palettes[4][16] = {
        {0, 7, 0, 60, 0, 61, 0, 3, 63, 58, 61, 60, 57, 62, 59, 63},
        {0, 1, 63, 60, 63, 4, 63, 57, 0, 58, 61, 60, 57, 62, 59, 63},
        {0, 63, 0, 0, 63, 0, 63, 63, 63, 63, 63, 63, 63, 63, 63, 63},
        {63, 0, 63, 63, 0, 63, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    };
    EXPECT_EQ(colours::current_scheme(), 2);
    colours::set_redraw_all_hook(count_redraw);
    colours::set_scheme_choice_hook(note_choice);
    for (int s = 0; s < 4; ++s) {
        // A background other than 0 is set before each scheme, so the 0 read afterwards must come
        // from apply_scheme and not from the previous pass.
        gfx::set_bk_colour(5);
        colours::apply_scheme(s);
        EXPECT_EQ(colours::current_scheme(), s);
        EXPECT_EQ(chosen, s);
        EXPECT_EQ(redraws, s + 1);
        EXPECT_EQ(gfx::bk_colour(), 0);
        for (int k = 0; k < 16; ++k)
            EXPECT_EQ(gfx::palette_entry(k), palettes[s][k]) << "scheme " << s << " entry " << k;
    }
    // A scheme number that names no scheme (say, from a damaged configuration) changes nothing.
    colours::apply_scheme(4);
    colours::apply_scheme(-1);
    EXPECT_EQ(colours::current_scheme(), 3);
    EXPECT_EQ(redraws, 4);
}

TEST_F(Colours, MonochromeSchemesAllLookAlikeButStillRedraw) {
    colours::setup_roles(1);
    colours::set_redraw_all_hook(count_redraw);
    for (int s = 0; s < 4; ++s) {
        // Marker values are written again on each pass. Without them, entries 0 and 1 would still
        // be right from the pass before, and a scheme that set nothing would go unnoticed. The 40
        // in entry 2 has to survive.
        gfx::set_palette(0, 20);
        gfx::set_palette(1, 30);
        gfx::set_palette(2, 40);
        colours::apply_scheme(s);
        EXPECT_EQ(gfx::palette_entry(0), 0);
        EXPECT_EQ(gfx::palette_entry(1), 1);
        EXPECT_EQ(gfx::palette_entry(2), 40) << "only entries 0 and 1 are set";
        EXPECT_EQ(gfx::bk_colour(), 1);
        EXPECT_EQ(colours::current_scheme(), s);
    }
    EXPECT_EQ(redraws, 4);
}

}  // namespace
