// The ScreenState stack.
#include "ui/screen_state.h"

#include <gtest/gtest.h>

namespace {

// Checks that the stack gives -1 when empty, ignores pop and replace_top then, and drops pushes
// beyond its limit. Each test starts from reset(), because the stack is shared by the whole
// program.
class ScreenStateTest : public ::testing::Test {
protected:
    void SetUp() override { screen_state::reset(); }
};

TEST_F(ScreenStateTest, PushPopTopAndReplaceTopWithinTheLimits) {
    EXPECT_EQ(screen_state::top(), -1);
    screen_state::pop();  // empty: nothing
    screen_state::replace_top(100);
    EXPECT_EQ(screen_state::depth(), 0);

    screen_state::push(0);
    screen_state::replace_top(300);
    screen_state::push(310);
    EXPECT_EQ(screen_state::top(), 310);
    screen_state::pop();
    EXPECT_EQ(screen_state::top(), 300);

    for (int i = 0; i < 25; ++i) screen_state::push(1000 + i);
    EXPECT_EQ(screen_state::depth(), screen_state::MaxDepth);
    // 300 holds index 0, so 1000 + i lands at index i + 1 and the last index, MaxDepth - 1, holds
    // i = MaxDepth - 2.
    EXPECT_EQ(screen_state::top(), 1000 + screen_state::MaxDepth - 2) << "extra pushes dropped";
    EXPECT_EQ(screen_state::at(0), 300);
}


}  // namespace
