// The PRIORITIES window: the frame every weighting mode shares (title bar, "ESC", the mode
// radio group "Direct" / "Pairwise" / "Valuefn"), its opening for the element at the
// cursor, the switch of the member list between modes and the one close path. The modes
// slot in through a table of operations, one row per mode, each given by the module that
// owns the mode. The pairwise mode is this module's own.
#pragma once

#include "model/model.h"
#include "ui/weight_bars.h"
#include "ui/widget.h"

namespace report {
struct ValueFunctionTexts;
}

namespace priorities {

// Index of the mode radio group.
enum Mode : int { DirectMode = 0, PairwiseMode = 1, ValuefnMode = 2 };
constexpr int ModeCount = 3;

constexpr int WindowX = 5, WindowY = 5, WindowWidth = 615, WindowHeight = 328;

// What every mode works on while the window is open. The model is handed to each
// operation: the opening's, or the context's for a handler.
struct Shared {
    model::Cell cell;         // cell of the weighted element E
    model::Element* element;  // E
    int mode;                 // the mode shown (the selected index of the radio group)
    bool valuefn_enabled;     // every lower element of E is an alternative
    // The direct-weights editor, WeightBars at (10,70) 365x200, weight set 1. The frame
    // loads it from E's direct weights at the opening and stores it back (normalised) on
    // closing and on the way into Pairwise; the Direct mode lists it among its members.
    WeightBars direct_editor;
    // The weights chart of the pairwise mode, WeightBarsView at (390,40) 200x180. Closing
    // stores its values as last loaded into E's pairwise weights (not when all are 0).
    WeightBarsView weights_chart;
};
// Valid while the window is open (and after it, until the next opening).
Shared& shared();

// One row of the mode table.
struct ModeOps {
    // Every opening of the window, before its mode is chosen (state that starts afresh
    // with each opening, such as the current pair).
    void (*opened)(Shared& s, model::Model& m) = nullptr;
    // The mode's members after the frame's, in drawing order, nullptr-terminated.
    Widget* const* members = nullptr;
    // Entering the mode (its radio button, or the opening): everything the mode does before
    // the window is drawn. false refuses: the window keeps its mode and radio selection
    // (the mode shows its own message). The frame then switches the member list, selects
    // the radio button and shows the window.
    bool (*enter)(Shared& s, model::Model& m) = nullptr;
    // Leaving the mode for another one, and closing: commit what the mode still holds (a
    // field being typed, the value function).
    void (*leave)(Shared& s, model::Model& m) = nullptr;
};
// The rows of the Direct and Valuefn modes, from their modules, which the frame takes when
// it is first used and at each reset; each call also resets that mode's state.
ModeOps direct_mode_ops(Shared& shared);
ModeOps valuefn_mode_ops();
// A number typed into a Valuefn field: false when the text is not one number (the field
// then keeps its value); held to -1e30 .. 1e30.
bool read_field_number(const char* text, float& value);
// The box layer's redraw of the value graph under the range warning. Called once by the
// composition root.
void install_valuefn();
// What the Valuefn mode's fields show, for the weights report; false when the window is
// not showing that mode.
bool valuefn_field_texts(report::ValueFunctionTexts& texts);
// Whether a Valuefn field holds typed text not yet taken over; with `put_back` the fields
// show the record again.
bool valuefn_held_typing(bool put_back);

// "Priorities" of the PRIORITIES menu: the window for the element at `cell`. Nothing
// happens when the cell is empty or its element has fewer than two lower elements.
// Pushes ScreenState 220.
void open(model::Model& m, model::Cell cell);
// A radio button of the mode group (also for tests): leave the current mode, enter the
// new one and show the window in it, unless the new mode refuses.
void switch_mode(int mode);
// Draw the whole window again in its mode (draw and install), e.g. after a mode changed
// its member list's contents.
void redraw();
// "ESC" / Esc: commit the mode, store the weights of both editors into E, mark the model
// changed, close the window and pop its ScreenState.
void close();
bool is_open();
// Weights set on the direct-weights editor go into the element before the next user action
// begins, so that each change of the bars is one step of the undo history.
void flush_direct_edits();
// Whether `key` goes on typing the number of the same weight as the key before it, which
// makes one step of the two. Called once for each key, before it is offered.
bool direct_typing_continues(int key);
Window* window();

// Screens 220, 221 and 222: the rebuild reopens the window for the cursor element.
void register_screens();

// Back to the start-up state (window closed, every mode afresh). Tests.
void reset();

}  // namespace priorities
