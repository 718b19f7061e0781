// The model a test's hierarchy view shows, as the program's composition root owns one.
#pragma once

#include "editor/hierarchy_view.h"
#include "model/model.h"

inline model::Model& fixture_model() {
    static model::Model m = [] {
        model::Model fresh;
        model::init_model(fresh);
        return fresh;
    }();
    return m;
}

// Attach the fixture model to the view; the model the view shows, in every test.
inline model::Model& shown_model() {
    if (!editor::view().model) editor::attach_model(fixture_model());
    return *editor::view().model;
}
