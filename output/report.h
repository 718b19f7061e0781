// The text reports: what the window on top shows, as plain text for a word processor or a
// spreadsheet. The formatters append to a string ("\n" line ends, code page 437, texts in
// the current language); the report command writes it to the output file, where "\n"
// becomes CR LF. Each window that has a report registers a screen behaviour that calls
// its formatter with what it shows.
//
// Two layouts: columnar (columns padded with blanks, for a fixed-width font) and tabs
// (columns separated by tab characters, for a spreadsheet).
#pragma once

#include <string>

#include "model/model.h"

namespace report {

// Modes of the PRIORITIES window (the index of its mode radio group).
enum Mode : int { DirectMode = 0, PairwiseMode = 1, ValueFunctionMode = 2 };

// One row of the element tables (element descriptions, visible elements).
struct ElementRow {
    char level[4];              // level number counted from 1 at the first level in use
    char name[model::NameSize];
    char type[3];               // status symbol of the descriptions window ("Pw", "**", "--")
    char description[model::DescriptionSize];
    model::Element* element;
};

// Every element of the model, levels from the top, each level in position order, at most
// `max` rows, with the status symbols of the descriptions window (which makes stale
// weights current). Returns the row count.
int element_rows(model::Model& m, ElementRow* rows, int max);

// "MODEL REPORT" of the menus: the rows rebuilt from the model.
void model_report(model::Model& m, const char* model_name, bool tabs, std::string& out);
// The same for the element descriptions window, with the rows as that window lists them;
// the element count is the model's.
void model_report(model::Model& m, const char* model_name, const ElementRow* rows,
                  int row_count, bool tabs, std::string& out);

// The entries of the value-function window, as texts (what its fields show).
struct ValueFunctionTexts {
    char value_min[16], value_max[16];
    char attribute_min[16], attribute_max[16];
    char unit[model::UnitSize + 1];
    char point[3][16];  // 1/4, 1/2, 3/4 in display units; 1/4 and 3/4 empty with one point
};
// The texts as the value-function window writes them from the element.
ValueFunctionTexts value_function_texts(const model::Element& e);

// Weights report of the PRIORITIES window of `element` in `mode`. A window in Direct mode
// stores its editor's weights into the element before calling this. `texts`: what the
// value-function window's fields show; nullptr takes value_function_texts(element).
void weights_report(model::Model& m, const char* model_name, model::Cell element, int mode,
                    bool tabs, std::string& out, const ValueFunctionTexts* texts = nullptr);

// Composite priorities report of the chart of `top`: its bar and segment levels and the
// composite table it shows (model::composite after composite_table for those levels).
// `selected_only`: the visible-elements selection is in force (hidden elements left out).
void composite_report(const model::Model& m, const char* model_name, model::Cell top,
                      int bar_level, int segment_level, const model::CompositeResults& table,
                      bool selected_only, bool tabs, std::string& out);

// One row of a ratings window, as texts.
struct RatingRow {
    char name[model::NameSize];
    char rating[16];
    char minimum[16];
    char maximum[16];
    char unit[model::UnitSize + 1];
};
constexpr int MaxRatingRows = model::MaxRatings;
// Whether the ratings window of `element` lists its alternatives (an attribute: it has
// lower elements and none of them has lower elements), rather than its own ratings.
bool is_attribute(const model::Model& m, const model::Element& element);
// The rows as the ratings window of `element` fills them, without changing the model
// (a missing rating shows as an empty text). Returns the row count.
int rating_rows(const model::Model& m, model::Cell element, RatingRow* rows, int max);
// Ratings report of the ratings window of `element` with the rows it shows.
void ratings_report(const model::Model& m, const char* model_name, model::Cell element,
                    const RatingRow* rows, int row_count, bool tabs, std::string& out);

// Report of the visible-elements dialog, which shares its ScreenState code with the
// ratings windows: the choice (All / Selected) and every row with its level, name and
// show mark as the dialog shows them.
struct VisibleRow {
    char level[4];
    char name[model::NameSize];
    char mark;  // 'X' shown, ' ' hidden
};
void visible_elements_report(const model::Model& m, const char* model_name,
                             const VisibleRow* rows, int row_count, bool selected_only,
                             bool tabs, std::string& out);
// The same with the rows and the choice of the open dialog.
void visible_elements_report(const model::Model& m, const char* model_name, bool tabs,
                             std::string& out);

}  // namespace report
