// The table of screens: one row for every ScreenState code the program pushes. A row says
// which menu the screen stands on, which global commands may act while it is on top of the
// ScreenState stack, and, filled in by the module that owns the screen (as widget kinds
// fill their class rows), how it is reopened after a load, what F10 writes and what F9
// prints there. Global commands look their permission up here instead of testing codes.
#pragma once

#include <string>

#include "model/model.h"

namespace screens {

// ScreenState codes.
enum Code : int {
    Empty = -1,  // the stack is empty
    FileMenu = 0,
    LoadDialog = 10, LoadError = 11,
    SaveDialog = 20, SaveError = 21,
    NewQuestion = 30,
    DeleteDialog = 40, DeleteQuestion = 41, DeleteError = 42,
    ChdirDialog = 50, ChdirError = 51,
    ModelMenu = 100,
    Naming = 110, Moving = 120, Connecting = 130,
    PrioritiesMenu = 200,
    Priorities = 220, AllComparisonsDone = 221, ClearMatrixQuestion = 222,
    AnalysisMenu = 300,
    Composite = 310, Sensitivity = 320, Plane = 325,
    AnalysisError = 330,
    Descriptions = 340,
    Ratings = 341,          // a ratings window, or the visible-elements dialog
    Settings = 400, PrinterSetting = 410,
    ColourSetting = 420,    // or the conversion modes window
    ComparisonTexts = 430,
    QuitQuestion = 510, SaveBeforeQuit = 600,
    TitleDialog = 700,
    RangeWarning = 997,
    Box = 999,              // any message or question box
    PrintDialog = 1000, ReportDialog = 1001,
};

// Global commands a screen may allow.
enum Allow : unsigned {
    AllowLoad = 1u << 0,          // F5, "Load"
    AllowSave = 1u << 1,          // F6, "Save"
    AllowSetup = 1u << 2,         // "sEtup"
    AllowDescriptions = 1u << 3,  // Alt+F2
    AllowPrint = 1u << 4,         // F9 (Alt+F9 prints from every screen)
    QuietReport = 1u << 5,        // F10 is ignored here; without it and without a report
                                  // writer, F10 says "No text report available here"
    AllowUndo = 1u << 6,          // Ctrl+Z, Ctrl+Y: the main window and the windows that
                                  // edit the model
};

// A rectangle in the coordinates of the viewport the print is read through.
struct Area {
    int x1, y1, x2, y2;
};

// What a screen's behaviour is given: the program's model, the hierarchy cursor cell and
// the model's name (as the reports print it).
struct Context {
    model::Model& model;
    model::Cell cursor;
    const char* model_name = "";
};

// What the owning module fills in. Unset parts: no reopen (the rebuild shows the menu
// only), no report, the print reads the top window's interior.
struct Behaviour {
    // After the rebuild has opened the row's menu: open the screen again for the element
    // at the cursor (it may decline, e.g. when the loaded model has no element there).
    void (*reopen)(const Context& c) = nullptr;
    // F10 / Alt+F10: append the report of this screen to `out` ("\n" line ends, code
    // page 437), columnar or tab-separated.
    void (*report)(const Context& c, std::string& out, bool tabs) = nullptr;
    // F9: set the viewport to read from and give the rectangle in it.
    Area (*print_area)() = nullptr;
    // Edits the screen holds that are not in the model yet (text typed into a field, marks,
    // a choice): whether there are any; with `put_back`, they give way to what the model
    // has, drawn at once. Ctrl+Z takes such typing back before any step of the history.
    bool (*held_edits)(bool put_back) = nullptr;
    // The run ends without asking (a signal): store what the open window holds, as
    // closing it would, into the model without closing it, asking or drawing a box.
    void (*keep)(const Context& c) = nullptr;
};

struct Row {
    int code;
    int menu;        // menu screen it stands on (0, 100, 200, 300), -1 none
    unsigned allow;  // Allow bits
    Behaviour behaviour;
};

// The row of a code; codes without a row allow nothing and have no behaviour.
const Row& row(int code);
// The row of the ScreenState top (Empty for an empty stack).
const Row& top_row();
bool allows(int code, Allow command);
bool top_allows(Allow command);

// Filled in, in one call, by the one module that owns the screen. Asserts that the code
// has a row and that no other call defined it before (the second is ignored in release).
void define(int code, const Behaviour& behaviour);

// The context for code that is handed none: the actions of buttons, notify hooks and hot
// keys of an open window read the model, the cursor and the model's name here instead of
// keeping a pointer of their own. The composition root says where it comes from; asking
// before it has asserts.
using ContextSource = Context (*)();
void set_context_source(ContextSource source);
Context context();

// The code a screen is rebuilt on after a failed load emptied the model: a screen that
// would be reopened falls back to its menu, any other code stays.
int fallback_after_failed_load(int code);

// All rows back to their built-in data, no behaviour, no context source. For tests.
void reset();

}  // namespace screens
