// Shared between the model's own source files only.
#pragma once

namespace model {

struct Model;
struct Element;

void reset_value_function_cache();

// The history's records, taken before the change (model/history.cpp). `user`: a change a
// user made; false for weights merely brought up to date.
void record_element(Model& m, Element* e, bool user = true);
void record_owned(Element& e, bool user = true);  // only if e belongs to the recorded model
void record_cell(Model& m, int level, int position);
void record_ring(Model& m);
// An element the model lets go of for good: freed now, or once no step can bring it back.
void release_element(Model& m, Element* e);
// Before the model is emptied: its history goes.
void detach_history(Model& m);

}  // namespace model
