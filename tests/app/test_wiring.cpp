// The composition root defines every screen row that has a behaviour, each by its owner.
#include "app/wiring.h"

#include <gtest/gtest.h>

#include "support/ui_harness.h"
#include "ui/screens.h"

namespace {

class Wiring : public ui_harness::UiTest {};

TEST_F(Wiring, EveryScreenGetsTheBehaviourItsWindowHas) {
    using namespace screens;
    const struct {
        int code;
        bool reopen, report, print_area;
    } rows[] = {
        {Empty, false, false, true},
        {FileMenu, false, true, true},       {ModelMenu, false, true, true},
        {PrioritiesMenu, false, true, true}, {AnalysisMenu, false, true, true},
        {Priorities, true, true, false},     {AllComparisonsDone, true, false, false},
        {ClearMatrixQuestion, true, false, false},
        {Composite, true, true, false},      {Sensitivity, true, false, false},
        {Plane, true, false, false},         {Descriptions, true, true, false},
        {Ratings, true, true, false},        {Settings, true, false, false},
        {ColourSetting, true, false, false}, {TitleDialog, true, false, false},
        {Box, false, false, false},          {LoadDialog, false, false, false},
    };
    for (const auto& r : rows) {
        const Behaviour& b = row(r.code).behaviour;
        EXPECT_EQ(b.reopen != nullptr, r.reopen) << r.code;
        EXPECT_EQ(b.report != nullptr, r.report) << r.code;
        EXPECT_EQ(b.print_area != nullptr, r.print_area) << r.code;
    }
}

}  // namespace
