/*
 * Checks the start of graphics and the title screen on the scripted display, which needs no real
 * screen and takes its keys from a queue. Starting an adapter sets the screen size, the number of
 * colours and the colour roles together, so these are compared side by side. Graphics, colours and
 * keys are state shared by the whole process, so the fixture puts them back around each test.
 */
#include "app/graphics_start.h"

#include "base/colours.h"
#include "app/title.h"
#include "input/keys.h"
#include "platform/gfx.h"
#include "platform/scripted.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Screen : public ::testing::Test {
protected:
    void SetUp() override {
        colours::reset();
        scripted::reset();
    }
    // Runs even when an ASSERT leaves a test early, so graphics left open there cannot reach the
    // next test. After a test that closed them itself, this is a second close.
    void TearDown() override {
        graphics::close();
        colours::reset();
        keys::reset();
    }
};

TEST_F(Screen, AdaptersGetTheirModeAndColourOperation) {
    struct Case {
        const char* name;
        int driver, width, height, max_colour;
    } cases[] = {
        {"VGA", graphics::DriverVga, 640, 350, 15},      // 640x350, not 640x480
        {"ega", graphics::DriverEga, 640, 350, 15},
        {"EGA64", graphics::DriverEga64, 640, 350, 1},
        {"EgaMono", graphics::DriverEgaMono, 640, 350, 1},
        {"HERC", graphics::DriverHerc, 720, 348, 1},
    };
    for (const auto& c : cases) {
        graphics::Adapter a;
        ASSERT_TRUE(graphics::adapter_from_name(c.name, a)) << c.name;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(graphics::start(a, display::Backend::Scripted)) << c.name;
        // A successful start prints nothing. Reading the output also ends the capture, which must
        // happen before the next round begins a new one.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << c.name;
        EXPECT_EQ(graphics::driver(), c.driver) << c.name;
        EXPECT_EQ(gfx::screen_width(), c.width) << c.name;
        EXPECT_EQ(gfx::screen_height(), c.height) << c.name;
        EXPECT_EQ(graphics::max_colour(), c.max_colour) << c.name;
        EXPECT_EQ(colours::monochrome(), c.max_colour == 1) << c.name;
        // With two colours role 1 falls to colour 0; with sixteen it keeps colour 1.
        EXPECT_EQ(colours::role[1], c.max_colour == 1 ? 0 : 1) << c.name;
        auto t = gfx::text_settings();
        EXPECT_EQ(t.font, gfx::DefaultFont);
        EXPECT_EQ(t.horiz, gfx::LeftText);
        EXPECT_EQ(t.vert, gfx::TopText);
        graphics::close();
        EXPECT_FALSE(graphics::is_open());
    }
    graphics::Adapter a;
    EXPECT_FALSE(graphics::adapter_from_name("CGA", a));
    EXPECT_FALSE(graphics::adapter_from_name("", a));
    EXPECT_FALSE(graphics::adapter_from_name("VGAX", a));
}

TEST_F(Screen, NoAdapterPrintsDetectionErrorAndSorry) {
    testing::internal::CaptureStdout();
    EXPECT_FALSE(graphics::start(graphics::Adapter::None, display::Backend::Scripted));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Graphics hardware not detected\n"
              "Sorry, this program requires Hercules, EGA or VGA graphics\n\n");
    EXPECT_FALSE(graphics::is_open());
}

// Releases and drags must not end the title, so letting go of a button pressed earlier does not
// skip it. NoKey does end it.
TEST_F(Screen, TitleEndsOnAKeyOrPressOnly) {
    struct Case {
        KeyCode code;
        bool ends;
    } cases[] = {
        {'x', true},           {KeyEsc, true},        {KeyF1, true},
        {MouseLeftDown, true}, {NoKey, true},         {MouseLeftUp, false},
        {MouseRightUp, false}, {MouseLeftDrag, false}, {MouseRightDrag, false},
    };
    for (const auto& c : cases) EXPECT_EQ(title::ends_title(c.code), c.ends) << c.code;
}

TEST_F(Screen, TitleScreenShowsThenClearsAndRestoresTheScheme) {
    ASSERT_TRUE(graphics::start(graphics::Adapter::Vga, display::Backend::Scripted));
    colours::apply_scheme(1);
    // Queued before the title is drawn, so that show() finds a key waiting; it must return this
    // same key.
    scripted::push_key('k');
    title::draw();
    // Name and version are drawn: the screen is not one colour.
    int differing = 0;
    const auto* px = gfx::pixels();
    for (int i = 1; i < 640 * 350; ++i) differing += px[i] != px[0];
    EXPECT_GT(differing, 1000);

    EXPECT_EQ(title::show(), 'k');
    EXPECT_EQ(colours::current_scheme(), 1);
    const int scheme1[16] = {0, 1, 63, 60, 63, 4, 63, 57, 0, 58, 61, 60, 57, 62, 59, 63};
    for (int k = 0; k < 16; ++k) EXPECT_EQ(gfx::palette_entry(k), scheme1[k]) << k;
    px = gfx::pixels();
    // Each pixel must have the background colour; the loop stops at the first that differs, as a
    // title left standing would otherwise report thousands.
    for (int i = 0; i < 640 * 350; ++i)
        if (px[i] != gfx::bk_colour()) {
            ADD_FAILURE() << "pixel " << i << " not cleared";
            break;
        }
}

}  // namespace
