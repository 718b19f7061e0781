// The composition root defines every screen row that has a behaviour, each by its owner.
#include "app/wiring.h"

#include <gtest/gtest.h>

#include "editor/hierarchy_view.h"
#include "files/commands.h"
#include "support/ui_harness.h"
#include "ui/screens.h"
#include "ui/widget.h"

namespace {

class Wiring : public ui_harness::UiTest {};

TEST_F(Wiring, EveryScreenGetsTheBehaviourItsWindowHas) {
    using namespace screens;
    // A second owner of a row stops a debug build; a release build says so on stderr.
    screens::reset();
    ui::reset_widget_classes();
    testing::internal::CaptureStderr();
    wiring::install();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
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

// The handlers of an open window act on the context: in the program, the model the
// hierarchy view shows, the cursor and the file commands' model name.
TEST_F(Wiring, TheContextIsTheModelTheProgramShows) {
    screens::reset();
    wiring::install();  // without the harness's own context
    wiring::startup_hooks().init_hierarchy_view();
    const screens::Context c = screens::context();
    EXPECT_EQ(&c.model, editor::view().model);
    EXPECT_EQ(c.model_name, files::state.model_name);
    EXPECT_EQ(c.cursor.level, editor::cursor().level);
    EXPECT_EQ(c.cursor.position, editor::cursor().position);
}

}  // namespace
