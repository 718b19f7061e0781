// The ScreenState stack and the table of screens.
#include "ui/screen_state.h"
#include "ui/screens.h"

#include <gtest/gtest.h>

namespace {

// Both tests start from an empty stack and an empty table, so neither can see entries the other
// left. TearDown clears only the table; the stack waits for the next SetUp.
class ScreenStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen_state::reset();
        screens::reset();
    }
    void TearDown() override { screens::reset(); }
};

TEST_F(ScreenStateTest, PushPopTopAndReplaceTopWithinTheLimits) {
    EXPECT_EQ(screen_state::top(), -1);
    // With no top to replace, the call must not turn into a push, so the depth stays 0.
    screen_state::replace_top(100);
    EXPECT_EQ(screen_state::depth(), 0);

    screen_state::push(0);
    screen_state::replace_top(300);
    screen_state::push(310);
    EXPECT_EQ(screen_state::top(), 310);
    screen_state::pop();
    EXPECT_EQ(screen_state::top(), 300);

    // One entry, 300, is already on the stack, so the loop starts at 1 and its MaxDepth - 1 pushes
    // fill the stack exactly.
    for (int i = 1; i < screen_state::MaxDepth; ++i) screen_state::push(1000 + i);
    EXPECT_EQ(screen_state::depth(), screen_state::MaxDepth);
    EXPECT_EQ(screen_state::top(), 1000 + screen_state::MaxDepth - 1);
    EXPECT_EQ(screen_state::at(0), 300);
}

// A push past the limit, a pop of an empty stack and a second owner of a screen row are
// programmer errors: they stop a debug build, and a release build refuses them aloud.
TEST_F(ScreenStateTest, MisuseIsNeverSilent) {
    for (int i = 0; i < screen_state::MaxDepth; ++i) screen_state::push(1000 + i);
    screens::define(screens::Plane, {.report = nullptr, .print_area = [] {
                                         return screens::Area{1, 2, 3, 4};
                                     }});
    auto second_owner = [] {
        screens::define(screens::Plane, {.print_area = [] { return screens::Area{}; }});
    };
#ifdef NDEBUG
    const struct {
        void (*misuse)();
        const char* said;
    } cases[] = {
        {[] { screen_state::push(7); }, "not stored"},
        {second_owner, "defined twice"},
        {[] {
             screen_state::clear();
             screen_state::pop();
         },
         "empty stack"},
    };
    // The cases depend on their order: the first needs the full stack built above, and the last
    // empties it, which is why the depth is 0 afterwards.
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        c.misuse();
        EXPECT_NE(testing::internal::GetCapturedStderr().find(c.said), std::string::npos)
            << c.said;
    }
    EXPECT_EQ(screen_state::depth(), 0);
    EXPECT_EQ(screens::row(screens::Plane).behaviour.print_area().x1, 1) << "first owner kept";
#else
    // EXPECT_DEATH runs its statement in a child process, so this process still has the full stack
    // and must clear it itself before the pop is tried.
    EXPECT_DEATH(screen_state::push(7), "overflow");
    EXPECT_DEATH(second_owner(), "defined twice");
    screen_state::clear();
    EXPECT_DEATH(screen_state::pop(), "empty");
#endif
}

}  // namespace
