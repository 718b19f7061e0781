// The pairwise mode of the PRIORITIES window: E's lower elements compared two at a time on
// the verbal scale, the comparison matrix, the weights chart and the consistency verdict,
// and the hint that names the one judgement whose change makes the matrix most consistent.
#pragma once

#include "weighting/priorities.h"

namespace priorities::pairwise {

// The row of the mode table.
ModeOps mode_ops();
// Class rows of the element diagram and the comparison matrix.
void register_classes();

// What the consistency line shows for the consistency value `cr` of an element with n
// lower elements: CR (or CM) with three significant digits cut to five characters, empty
// below 0.001 or with fewer than three elements; the verdict index 0..4 (0 none, 1..3
// ever more inconsistent, 4 a failed computation), always 0 on a non-standard scale.
struct Consistency {
    char text[6];
    int verdict;
};
Consistency consistency_of(float cr, int n, bool default_scale);

// The mode's state, for tests.
int pair_i();
int pair_j();
int selected_step();   // 0 none, 1..9
int selected_side();   // 0 X, 1 Y
const char* consistency_text();
int verdict_index();
bool scale_column_shown();
// The members of the mode in drawing order (nullptr after the last); -1 the last one.
Widget* member(int index);

// "Next", "Clear" (asks), "Hint", as their buttons do.
void next();
void clear();
void hint();

void reset();

}  // namespace priorities::pairwise
