// What the tests of the analysis windows share: the fixture model shown by the hierarchy
// view, the window's module reset and its screens registered, the ANALYSIS menu below it,
// and small hierarchies built in the model.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "editor/hierarchy_view.h"
#include "editor/visible.h"
#include "model/model.h"
#include "support/fixture_model.h"
#include "support/ui_harness.h"
#include "ui/screen_state.h"
#include "ui/screens.h"

class AnalysisWindowTest : public ui_harness::UiTest {
protected:
    model::Model& m = fixture_model();

    // The window's own reset.
    virtual void register_window() = 0;

    void SetUp() override {
        UiTest::SetUp();
        editor::attach_model(m);
        editor::reset();
        editor::reset_visible_elements();
        register_window();
        screen_state::push(screens::AnalysisMenu);
    }
    void TearDown() override {
        model::clear_model(m);
        m.conversion_mode = model::NoConversion;
        UiTest::TearDown();
    }

    model::Element* add(int level, int position, const char* name) {
        m.grid[level][position] = model::create_element(level, position, name);
        return m.grid[level][position];
    }
    // A link from `upper` to `lower` of the given weight; the upper element is weighted
    // directly, its weights taken as they stand.
    virtual void link(model::Cell upper, model::Cell lower, float weight) {
        ASSERT_TRUE(model::connect_elements(m, upper.level, upper.position, lower.level, lower.position));
        model::Element* e = m.grid[upper.level][upper.position];
        e->weighting = model::WeightDirect;
        for (int i = 0; i < e->link_count; ++i)
            if (e->link_level[i] == lower.level && e->link_position[i] == lower.position)
                e->direct_weight[i] = weight;
    }
    // Goal (0, 0) over criteria C1.. on level 1 with the given weights, each criterion over
    // alternatives A1.. on level 2 with its row of weights (0: no link).
    void hierarchy(std::initializer_list<float> criteria,
                   std::initializer_list<std::initializer_list<float>> alternatives) {
        add(0, 0, "Goal");
        int c = 0;
        for (float w : criteria) {
            add(1, c, ("C" + std::to_string(c + 1)).c_str());
            link({0, 0}, {1, c}, w);
            ++c;
        }
        c = 0;
        for (const auto& row : alternatives) {
            int a = 0;
            for (float w : row) {
                if (!m.grid[2][a]) add(2, a, ("A" + std::to_string(a + 1)).c_str());
                if (w > 0.0f) link({1, c}, {2, a}, w);
                ++a;
            }
            ++c;
        }
    }
};
