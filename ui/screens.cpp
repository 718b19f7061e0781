#include "ui/screens.h"

#include <cassert>
#include <cstdio>

#include "ui/screen_state.h"

namespace screens {

namespace {

constexpr unsigned Menu = AllowLoad | AllowSave | AllowSetup | AllowDescriptions | AllowPrint;
// Windows and boxes standing on the PRIORITIES or ANALYSIS menu.
constexpr unsigned Analysis = AllowLoad | AllowSave | AllowDescriptions;

// Who may act where. Load: every state up to the priority plane but its own and the save
// dialog; save: every state but its dialog and the print dialog; setup: the menus, the
// PRIORITIES window, the composite chart, the sensitivity analysis; descriptions: the menus
// and 200..325; print: the menus, the windows of the analysis, descriptions and ratings;
// undo: the menus and the windows that edit the model (the conversion modes share 420 with
// the colours, and their module tells them apart).
constexpr Row BuiltIn[] = {
    {Empty, -1, AllowLoad | AllowSave | AllowSetup | AllowPrint | QuietReport, {}},
    {FileMenu, FileMenu, Menu | AllowUndo, {}},
    {LoadDialog, -1, AllowSave, {}},
    {LoadError, -1, AllowLoad | AllowSave, {}},
    {SaveDialog, -1, 0, {}},
    {SaveError, -1, AllowLoad | AllowSave, {}},
    {NewQuestion, -1, AllowLoad | AllowSave, {}},
    {DeleteDialog, -1, AllowLoad | AllowSave, {}},
    {DeleteQuestion, -1, AllowLoad | AllowSave, {}},
    {DeleteError, -1, AllowLoad | AllowSave, {}},
    {ChdirDialog, -1, AllowLoad | AllowSave, {}},
    {ChdirError, -1, AllowLoad | AllowSave, {}},
    {ModelMenu, ModelMenu, Menu | AllowUndo, {}},
    {Naming, -1, AllowLoad | AllowSave | QuietReport, {}},
    {Moving, -1, AllowLoad | AllowSave | QuietReport, {}},
    {Connecting, -1, AllowLoad | AllowSave | QuietReport, {}},
    {PrioritiesMenu, PrioritiesMenu, Menu | AllowUndo, {}},
    {Priorities, PrioritiesMenu, Analysis | AllowSetup | AllowPrint | AllowUndo, {}},
    {AllComparisonsDone, -1, Analysis, {}},
    {ClearMatrixQuestion, -1, Analysis, {}},
    {AnalysisMenu, AnalysisMenu, Menu | AllowUndo, {}},
    {Composite, AnalysisMenu, Analysis | AllowSetup | AllowPrint, {}},
    {Sensitivity, AnalysisMenu, Analysis | AllowSetup | AllowPrint, {}},
    {Plane, AnalysisMenu, Analysis | AllowPrint, {}},
    {AnalysisError, -1, AllowSave, {}},
    {Descriptions, -1, AllowSave | AllowPrint | AllowUndo, {}},
    {Ratings, -1, AllowSave | AllowPrint | AllowUndo, {}},
    {Settings, -1, AllowSave, {}},
    {PrinterSetting, -1, AllowSave, {}},
    {ColourSetting, -1, AllowSave | AllowUndo, {}},
    {ComparisonTexts, -1, AllowSave, {}},
    {QuitQuestion, -1, AllowSave, {}},
    {SaveBeforeQuit, -1, AllowSave, {}},
    {TitleDialog, -1, AllowSave | AllowUndo, {}},
    {RangeWarning, -1, AllowSave, {}},
    {Box, -1, AllowSave | QuietReport, {}},
    {PrintDialog, -1, 0, {}},
    {ReportDialog, -1, AllowSave, {}},
};
constexpr int RowCount = sizeof BuiltIn / sizeof BuiltIn[0];

struct Table {
    Row rows[RowCount];
    bool defined[RowCount];
    void reset() {
        for (int i = 0; i < RowCount; ++i) {
            rows[i] = BuiltIn[i];
            defined[i] = false;
        }
    }
    Table() { reset(); }
};
Table table;
ContextSource context_source = nullptr;

constexpr Row NoRow = {-2, -1, 0, {}};

Row* find(int code) {
    for (Row& r : table.rows)
        if (r.code == code) return &r;
    return nullptr;
}

}  // namespace

const Row& row(int code) {
    const Row* r = find(code);
    return r ? *r : NoRow;
}

const Row& top_row() { return row(screen_state::top()); }

bool allows(int code, Allow command) { return (row(code).allow & command) != 0; }

bool top_allows(Allow command) { return allows(screen_state::top(), command); }

void define(int code, const Behaviour& behaviour) {
    Row* r = find(code);
    assert(r && "a screen code without a row in the table");
    if (!r) return;
    bool& defined = table.defined[r - table.rows];
    assert(!defined && "a screen row defined twice");
    if (defined) {
        // The first owner keeps the row: a second one would change it behind its back.
        std::fprintf(stderr, "kadro: screen %d defined twice; the second is ignored\n", code);
        return;
    }
    r->behaviour = behaviour;
    defined = true;
}

void set_context_source(ContextSource source) { context_source = source; }

Context context() {
    assert(context_source && "the context asked for before the composition root gave it");
    if (context_source) return context_source();
    // A release build acts on an empty model rather than on nothing.
    static model::Model none = [] {
        model::Model fresh;
        model::init_model(fresh);
        return fresh;
    }();
    return Context{none, {0, 0}, ""};
}

int fallback_after_failed_load(int code) {
    const Row& r = row(code);
    return r.menu >= 0 ? r.menu : code;
}

void reset() {
    table.reset();
    context_source = nullptr;
}

}  // namespace screens
