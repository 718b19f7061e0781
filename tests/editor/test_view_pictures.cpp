// The whole view of a large, densely linked model at several scroll positions and modes,
// against the pictures the view has always drawn (hashes of the framebuffer, recorded from
// a drawing that drew every connection from both of its ends).
#include "view_fixture.h"

#include "base/colours.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

std::uint64_t picture_hash() {
    std::uint64_t h = 1469598103934665603ull;
    for (std::uint8_t b : ui_harness::snapshot()) h = (h ^ b) * 1099511628211ull;
    return h;
}

struct Scene {
    int mode, level, position;
    std::uint64_t hash;
};

class ViewPictures : public ViewFixture {
protected:
    // Each scene drawn afresh: the cursor moved there in browse mode, then the mode set.
    template <std::size_t N>
    void expect_scenes(const Scene (&scenes)[N]) {
        for (const Scene& c : scenes) {
            editor::set_mode(editor::Browse);
            editor::set_cursor(c.level, c.position);
            editor::set_mode(c.mode);
            editor::redraw_view();
            EXPECT_EQ(picture_hash(), c.hash) << "mode " << c.mode << " at " << c.level << "," << c.position;
        }
        editor::set_mode(editor::Browse);
    }

    // Every cell of the first 12 levels filled; each element linked to up to 30 cells of
    // the next levels, some skipping a level, some lower elements missing.
    void dense_model() {
        char name[9];
        for (int l = 0; l < 12; ++l)
            for (int p = 0; p < model::MaxPositions; ++p) {
                if ((l * 7 + p * 3) % 11 == 0 && l > 0) continue;   // gaps
                std::snprintf(name, sizeof name, "E%d_%d", l, p);
                add(l, p, name);
            }
        for (int l = 0; l + 1 < 12; ++l)
            for (int p = 0; p < model::MaxPositions; ++p) {
                if (!m().grid[l][p]) continue;
                for (int k = 0; k < model::MaxLinks; ++k) {
                    const int tl = (k % 6 == 5 && l + 2 < 12) ? l + 2 : l + 1;
                    const int tp = (p + 7 * k + l) % model::MaxPositions;
                    if (m().grid[tl][tp]) model::connect_elements(m(), l, p, tl, tp);
                }
            }
    }
};

TEST_F(ViewPictures, RedrawsAsItAlwaysHas) {
    dense_model();
    const Scene scenes[] = {
        {editor::Browse, 0, 0, 0x1fbaa578e90bb35bull},
        {editor::Browse, 8, 30, 0xf11166595a1ef1b7ull},
        {editor::Select, 11, 49, 0x43d67815ce9a59e7ull},
        {editor::ShowMissing, 5, 20, 0x2db22c4301d01061ull},
        {editor::Idle, 3, 44, 0xaa093d8eb48ddf63ull},
    };
    expect_scenes(scenes);
}

// Every element linked to 30 elements two levels down, some cells empty: each line passes
// the boxes of a level, or the places of missing ones, in every mode that draws the view.
TEST_F(ViewPictures, LinesUnderBoxesDrawAsTheyAlwaysHave) {
    char name[9];
    for (int l = 0; l < 12; ++l)
        for (int p = 0; p < model::MaxPositions; ++p) {
            if (l % 2 == 1 && (p * 5 + l) % 13 == 0) continue;  // gaps in the levels passed
            std::snprintf(name, sizeof name, "T%d_%d", l, p);
            add(l, p, name);
        }
    for (int l = 0; l + 1 < 12; ++l)
        for (int p = 0; p < model::MaxPositions; ++p) {
            if (!m().grid[l][p]) continue;
            for (int k = 0; k < model::MaxLinks; ++k) {
                const int tl = std::min(l + 2, 11), tp = (p + k) % model::MaxPositions;
                if (m().grid[tl][tp]) model::connect_elements(m(), l, p, tl, tp);
            }
        }
    const Scene scenes[] = {
        {editor::Browse, 0, 0, 0xe6e261bd98ac2494ull},
        {editor::Browse, 6, 25, 0x8b453f88ca25da8bull},
        {editor::Browse, 11, 49, 0x2a1aa49eefa57fd0ull},
        {editor::Connecting, 8, 35, 0x2651d44834740d38ull},
        {editor::Moving, 5, 10, 0xe36ed6fff317582cull},
        {editor::Naming, 4, 40, 0x66bfa752a97c2f3aull},
        {editor::ShowMissing, 7, 21, 0x000fbbff5aaaaa9full},
        {editor::Select, 3, 47, 0x8dbac4533b7f7ed6ull},
    };
    expect_scenes(scenes);
}

// The lines with an end in reach, and only those: a link from far above the levels in sight
// (beyond the margin of two) down into a box shown crosses the view from its left edge; a
// malformed upward link from beyond the positions in reach never shows.
TEST_F(ViewPictures, LinesOfEveryEndInReachAndNoOthers) {
    const auto drawn_at = [](int level, int position) {
        editor::set_mode(editor::Browse);
        editor::set_cursor(level, position);
        editor::redraw_view();
        return picture_hash();
    };
    add(0, 5, "TOP");
    add(9, 5, "LOW");
    add(9, 6, "OTHER");
    const std::uint64_t without = drawn_at(9, 6);
    ASSERT_GE(editor::view().first_level, 3);
    link(0, 5, 9, 5);
    EXPECT_NE(drawn_at(9, 6), without);

    add(4, 5, "UP");
    model::Element* e = add(6, 45, "BELOW");
    const std::uint64_t no_upward = drawn_at(4, 5);
    ASSERT_LT(editor::view().first_position + 22, 45);
    e->link_level[e->link_count] = 4;
    e->link_position[e->link_count] = 5;
    ++e->link_count;
    EXPECT_EQ(drawn_at(4, 5), no_upward);
    --e->link_count;
}

}  // namespace

namespace {

// A redraw with nothing changed copies the last picture back; any change of what it shows
// (a name, a link, the scroll, the colours) draws anew.
TEST_F(ViewPictures, KeptPictureFollowsEveryChange) {
    dense_model();
    editor::set_mode(editor::Browse);
    editor::set_cursor(2, 3);
    editor::redraw_view();
    const std::uint64_t before = picture_hash();
    editor::redraw_view();
    EXPECT_EQ(picture_hash(), before);

    model::Element* e = m().grid[2][4];
    char saved[model::NameSize];
    std::memcpy(saved, e->name, sizeof saved);
    std::snprintf(e->name, sizeof e->name, "Renamed");
    editor::redraw_view();
    EXPECT_NE(picture_hash(), before) << "a new name shows";
    std::memcpy(e->name, saved, sizeof saved);
    editor::redraw_view();
    EXPECT_EQ(picture_hash(), before);

    ASSERT_EQ(model::disconnect_elements(m(), 1, 0, 2, 0), 1);
    editor::redraw_view();
    EXPECT_NE(picture_hash(), before) << "a removed link shows";
    ASSERT_EQ(model::connect_elements(m(), 1, 0, 2, 0), 1);

    const int line_role = colours::role[3];
    colours::role[3] = colours::role[2] == 9 ? 10 : 9;
    editor::redraw_view();
    EXPECT_NE(picture_hash(), before) << "a new line colour shows";
    colours::role[3] = line_role;
}

}  // namespace
