// Undo and redo of the changes to the program's model.
//
// Every operation of the model that changes an element record, a grid cell, the undelete
// ring, the title or the conversion mode first hands the old contents to the history, once
// per step. A step runs from one begin_step to the next. A step is kept only when it
// changed something a user changes; what is merely brought up to date (weights computed
// for a chart, a window storing weights as it closes) makes no step of its own: it joins
// the newest step, or, when steps were undone, waits for the next step (an undo or redo
// first takes it back).
//
// Kept per step: the byte runs of each record that differ before and after it, the cells,
// the ring, the title. Elements that leave the model stay allocated while a step refers to
// them and are freed when the last step that could bring them back is dropped.
#pragma once

#include <cstddef>

#include "model/model.h"

namespace model {

constexpr int HistorySteps = 100;  // steps kept; older ones are dropped

// From now on `m` keeps a history (the program's model; one model at a time).
void enable_history(Model& m);
void disable_history();  // frees what only the history held

// A user action begins: the step before it, if it changed anything, is done.
void begin_step(Model& m);
// Load, New: an empty history; nothing is taken back. The model as it stands counts as
// saved when its unchanged flag says so.
void forget_history(Model& m);
// Save: the model as it stands is the one in the file; undoing or redoing back to this
// point makes it unchanged again, leaving it marks it changed.
void mark_saved(Model& m);
// What a user did since the last save (or load) is still there: steps taken since it, or
// changes of the step in progress. False for a model without a history.
bool differs_from_saved(const Model& m);

int can_undo(const Model& m);  // 1 or 0
int can_redo(const Model& m);
int undo(Model& m);  // 1 when a step was taken back
int redo(Model& m);  // 1 when a step was made again

// For code that writes into a record in place (an editor bound to an element's text or
// weights): call before writing. Elements outside the model are ignored.
void will_change(Element& e);
// The same for what is only brought up to date (recomputed weights, stale marks): such a
// change alone makes no step.
void will_update(Element& e);

// While one lives, what the model's operations change counts as brought up to date (a
// window filling in placeholders, or storing as it opens or closes what it shows).
class UpdatesOnly {
public:
    UpdatesOnly();
    ~UpdatesOnly();
    UpdatesOnly(const UpdatesOnly&) = delete;
    UpdatesOnly& operator=(const UpdatesOnly&) = delete;
};

// What was stored as brought up to date since the step began is a change after all (for a
// window that can tell only after storing, against what it showed at opening).
void count_updates_as_change();

// Model-wide values, through the history.
void set_title(Model& m, const char* title);  // at most 40 characters
void set_conversion_mode(Model& m, int mode);
// An element made by create_element into an empty cell (1), or refused (0: the cell is
// taken or outside the grid).
int place_element(Model& m, int level, int position, Element* e);

// What the steps hold now, in bytes (the kept steps and the pending records).
std::size_t history_bytes();
int history_steps();  // done and undone steps kept

}  // namespace model
