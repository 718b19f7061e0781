// The decision model: a grid of levels and positions holding Element records, their
// down links and weights, and every computation on them (pairwise weights, direct
// weights, value functions, composite priorities, the axis scale of the charts).
// Nothing here draws, reads files or shows messages: operations return codes and the
// calling window turns them into messages.
//
// Cells are addressed (level, position), level 0 the top. Link numbers are 1-based in
// the comparison accessors (get_comparison, set_comparison, pair_index) and 0-based
// everywhere else (link arrays, link_weight, sensitivity).
#pragma once

#include <bit>
#include <cstdint>

namespace model {

// --- capacities ------------------------------------------------------------------
constexpr int MaxLevels = 20;
constexpr int MaxPositions = 50;
constexpr int MaxLinks = 30;
constexpr int MaxPairwiseLinks = 10;
constexpr int MaxRatings = 30;
constexpr int UndeleteSlots = 5;
constexpr int MaxPairs = MaxLinks * (MaxLinks - 1) / 2;  // 435
constexpr int MaxCells = MaxLevels * MaxPositions;

constexpr int NameSize = 11;         // 10 characters + terminator
constexpr int DescriptionSize = 41;  // 40 + terminator
constexpr int UnitSize = 10;         // 9 + terminator
constexpr int TitleSize = 41;        // 40 + terminator
constexpr int RatingNameSize = 11;   // one slot of the rating-name overlay
constexpr int NameChars = 10;        // what renaming and ratings copy at most

// --- Weighting codes ---------------------------------------------------------------
constexpr int WeightPairwise = 0;       // pairwise weights, current
constexpr int WeightDirect = 1;         // direct weights, normalised, current
constexpr int WeightUndefined = 2;      // nothing chosen (initial)
constexpr int WeightValueFunction = 3;  // links weighted by vf_value of the child's rating
constexpr int WeightPairwiseStale = 4;  // pairwise chosen, must be recomputed
constexpr int WeightDirectStale = 5;    // direct chosen, must be normalised

// --- conversion_mode -----------------------------------------------------------------
constexpr int NoConversion = 0;
constexpr int AhpToValue = 1;
constexpr int ValueToNormalised = 2;

// --- composite error codes --------------------------------------------------------------
constexpr int CompositeOk = 0;
constexpr int NoElementChosen = 1;       // "No element chosen"
constexpr int CannotCalculate = 2;       // "Cannot calculate"
constexpr int UndefinedWeights = 3;      // "Undefined weights in element %s"
constexpr int MissingRating = 4;         // "Element %s, missing %s"
constexpr int WeightsNotComputable = 5;  // "Cannot calculate weights for element %s ..."

// --- value-function block codes ------------------------------------------------------------
constexpr int ShapeIncreasing = 0;
constexpr int ShapeDecreasing = 1;
constexpr int CurveSmoothY = 0;  // exponential, points are values at fixed levels
constexpr int CurveSmoothX = 1;  // exponential, points are levels for fixed values
constexpr int CurveLinearY = 2;  // piecewise linear, values at fixed levels
constexpr int CurveLinearX = 3;  // piecewise linear, levels for fixed values
constexpr int OnePoint = 0;
constexpr int ThreePoints = 1;
// vf_param indices
constexpr int VfP1 = 0, VfP2 = 1, VfP3 = 2, VfMin = 3, VfMax = 4, VfLow = 5, VfHigh = 6;

// Stored where an alternative has no rating yet; to the model an ordinary value near 0.
inline constexpr float NoRating = std::bit_cast<float>(0x8228C364u);

// One element. Fixed size: all link, weight and comparison storage is inside the record.
// For a leaf the comparison block and pairwise_weight hold the ratings instead (see
// rating_name / rating_value below).
struct Element {
    char name[NameSize];
    char description[DescriptionSize];
    std::int16_t level;
    std::int16_t position;
    std::int16_t link_count;
    std::int8_t link_level[MaxLinks];
    std::int8_t link_position[MaxLinks];
    float consistency;  // CR or CM; -1.0 when the iteration did not converge
    float composite;    // composite priority relative to the top element
    float pairwise_weight[MaxLinks];
    float direct_weight[MaxLinks];
    std::int8_t comparison[MaxPairs];  // pair_index order
    std::int16_t weighting;
    std::int16_t hidden;
    std::uint8_t vf_shape;
    std::uint8_t vf_curve;
    std::uint8_t vf_points;
    float vf_param[7];
    char unit[UnitSize];
    std::int16_t rating_count;
};

// Rating overlay of a leaf: name slot i lives at byte 11*i of the comparison block,
// value i is entry i of pairwise_weight. (Accessors rather than a stored self-pointer,
// so that an Element may be copied safely.)
inline char* rating_name(Element& e, int i) { return reinterpret_cast<char*>(e.comparison) + RatingNameSize * i; }
inline const char* rating_name(const Element& e, int i) {
    return reinterpret_cast<const char*>(e.comparison) + RatingNameSize * i;
}
inline float& rating_value(Element& e, int i) { return e.pairwise_weight[i]; }
inline float rating_value(const Element& e, int i) { return e.pairwise_weight[i]; }

struct Cell {
    int level;
    int position;
    bool operator==(const Cell&) const = default;
};

struct CellList {
    int count = 0;
    Cell cell[MaxCells];
};

// The one model of the program (embedded in the hierarchy view).
struct Model {
    char title[TitleSize];
    Element* grid[MaxLevels][MaxPositions];  // owned; nullptr = empty cell
    std::int16_t unchanged;                  // 1 while nothing is unsaved
    Element* ring[UndeleteSlots];            // deleted elements awaiting undelete
    std::int16_t ring_index;
    int conversion_mode;  // NoConversion, AhpToValue, ValueToNormalised
};
// The comparison scale and its labels are model-wide but kept in ComparisonScale
// below, because the weight computations take one element only. The nine comparison
// texts in three languages belong to the message table (app), not here.

// Initialise a fresh Model (all empty, title empty, unchanged 1, ring empty, mode 0).
// Does not free anything: use clear_model on a model that holds elements.
void init_model(Model& m);

// --- elements and hierarchy ------------------------------------------------------------
// Cell inside the grid?
bool in_grid(int level, int position);
// Element of a cell, nullptr when empty or outside the grid.
Element* element_at(const Model& m, int level, int position);

Element* create_element(int level, int position, const char* name);  // nullptr: out of memory
void destroy_element(Element* e);  // frees an element that is in no grid cell or ring slot
void delete_element(Model& m, int level, int position);
void undelete_element(Model& m, int level, int position);
void clear_model(Model& m);
int count_elements(const Model& m);
int move_element(Model& m, int from_level, int from_position, int to_level, int to_position);
void rename_element(Model& m, int level, int position, const char* new_name);
int connect_elements(Model& m, int level_a, int position_a, int level_b, int position_b);
int disconnect_elements(Model& m, int level_a, int position_a, int level_b, int position_b);
int is_connected(const Model& m, int level_a, int position_a, int level_b, int position_b);
// Refused silently (nothing changes) when the element already has MaxLinks links or
// the cell is outside the grid.
void insert_link(Element& e, int level, int position);
int remove_link(Element& e, int level, int position);
void relink(Element& e, int old_level, int old_position, int new_level, int new_position);
CellList parents_of(const Model& m, int level, int position);
CellList children_of(const Model& m, int level, int position);
int deepest_level(const Model& m);
int last_used_position(const Model& m);
int find_top_element(const Model& m, Cell& top);  // 1 found, 0 grid empty
int first_connected_on_level(const Model& m, int level);
int last_connected_on_level(const Model& m, int level);
Cell climb_first_parents(const Model& m, Cell c);
Cell descend_first_children(const Model& m, Cell c);
int is_lowest_criterion(const Model& m, const Element& e);
void mark_pairwise_stale(Model& m);

// --- pairwise comparisons --------------------------------------------------------------------
// Index of the pair (i, j), 1 <= i < j, in the comparison block.
inline int pair_index(int i, int j) { return (j - 1) * (j - 2) / 2 + (i - 1); }
int get_comparison(const Element& e, int a, int b);            // a, b 1-based
void set_comparison(Element& e, int a, int b, int code);       // a, b 1-based
int validate_weights(Element& e);
int compute_pairwise(Element& e);

// A pairwise matrix of real values (entry [i][j]: how much more i than j), for matrices that
// are not made of scale codes: a group's geometric means, a completed matrix.
struct PairwiseMatrix {
    int n;
    float a[MaxPairwiseLinks][MaxPairwiseLinks];
    bool known[MaxPairwiseLinks][MaxPairwiseLinks];  // false: a missing comparison
};
// The matrix of e's codes under the current scale (the first MaxPairwiseLinks links).
PairwiseMatrix comparison_matrix(const Element& e);
// The principal-eigenvector weights and the consistency of a complete matrix, computed as
// compute_pairwise does (`measure`: the measure of a non-standard scale, not the ratio).
// 0 when an entry is missing or n > MaxPairwiseLinks.
int matrix_weights(const PairwiseMatrix& a, bool measure, float* weights, float& consistency);
// Fills the missing entries with the values that make the principal eigenvalue of the
// completed matrix least. 0 (nothing changed) when the known comparisons do not connect
// every row with every other.
int complete_matrix(PairwiseMatrix& a);

// The one judgement whose change lowers the element's consistency (CR on the default
// scale, CM otherwise, as compute_pairwise finds it) the most: every pair, every other code
// -9..9 but 0. Values closer than RejudgementTie count as equal; among them the first pair
// in the order (1,2), (1,3), (2,3), (1,4), ... wins, then the code fewest steps from the
// present one along -9 .. -2, +-1, 2 .. 9. The element is not changed.
constexpr float RejudgementTie = 1.0e-4f;
struct Rejudgement {
    bool found = false;  // false: matrix incomplete, or no single change lowers the measure
    int a = 0, b = 0;    // the pair, 1-based link indices, a < b
    int code = 0;        // the suggested code for set_comparison(e, a, b, code): -9..9, not 0
    float consistency = 0;  // the CR (default scale) or CM the matrix would then have, >= 0
};
Rejudgement best_rejudgement(const Element& e);

struct ComparisonScale {
    float scale_value[9];       // values of the codes 9, 8, ..., 1
    char scale_label[9][10];    // each value as "%.4g", same order
    void reset();               // the default 1-9 scale
};
extern ComparisonScale comparison_scale;

enum ScalePreset { DefaultScale = 0, NinthsScale = 1, BalancedScale = 2 };
void apply_scale_preset(int preset);
// Store nine typed values (code 9 first): made non-negative and non-increasing from
// code 9 down to code 1, then the labels are regenerated. Does not mark weights stale.
void set_scale_values(const float values[9]);
void regenerate_scale_labels();  // after writing scale_value directly
float code_value(int code);      // v(code) for code 1..9
int is_default_scale();

// --- direct weights, ratings, value functions -----------------------------------------------
void normalise_direct(Element& e);
int find_rating(const Element& alternative, const Element& attribute, float& value);
// By name (trailing blanks ignored); the form the plane window and the report use.
int find_rating_named(const Element& alternative, const char* name, float& value);
int set_rating(Element& alternative, const char* name, float value);
int rename_rating(Element& alternative, const char* old_name, const char* new_name);
void remove_rating(Element& alternative, const char* name);
int ratings_complete(const Model& m, const Element& e);

float vf_value(const Element& block, float rating);
float vf_curve_value(const Element& block, float t);
float vf_inverse(const Element& block, float y);
void vf_sanitise(Element& block);
int vf_is_default(const Element& block);
float point_to_units(const Element& block, float t);
float units_to_point(const Element& block, float x);
float solve_midpoint(float m);  // the exponential's b that puts value 1/2 at level m
float exp_curve(float u, float b);  // E(u, b)

// --- composite priorities --------------------------------------------------------------------
// What a failed computation names for its message: the element, and with MissingRating
// the attribute whose rating is missing.
struct Failure {
    Element* failed_element;
    Element* failed_attribute;              // may be nullptr when asked for by name only
    char failed_attribute_name[NameSize];   // always set with code MissingRating
};

// Weight of link i (0-based) of e during aggregation; 0 or MissingRating (with the
// failure filled in when one is given). Uses the per-call caches of composite_table.
int link_weight(const Model& m, const Element& e, int i, float& w, Failure* failure = nullptr);

// Every result structure belongs to its caller; the computations keep only scratch space.
struct CompositeResults : Failure {
    Element* y_elements[MaxPositions + 1];  // position order, nullptr after the last
    Element* x_elements[MaxPositions + 1];
    int y_count;
    int x_count;
    float contribution[MaxPositions][MaxPositions];  // [x index][y index]
    void reset();
};

int composite_table(Model& m, int top_level, int top_position, int level_x, int level_y,
                    CompositeResults& out);
// The composite priority of every element the top reaches, stored in the elements; one
// pass over the links. 0 when the table down to the deepest level cannot be computed.
int compute_composites(Model& m);

// Phase 0 <= 19 points, 2 around lo, <= 29 other weights, 1 after hi, <= 20 in phase 2,
// plus the start; rounded up.
constexpr int MaxSensitivityPoints = 80;
struct SensitivityResults : Failure {
    Element* alternatives[MaxPositions];
    int alternative_count;
    int alternative_level;
    float present_value;
    int point_count;
    float x[MaxSensitivityPoints];  // converted path; plain path: 0 and 1
    float priority[MaxSensitivityPoints][MaxPositions];  // [point][alternative]
    void reset();
};
int sensitivity(Model& m, int level, int position, int k, SensitivityResults& out);
// The level of the alternatives sensitivity() finds: the deepest level holding an element
// with a parent; -1 when no element has one.
int alternative_level(const Model& m);
// sensitivity() for every link k of one element, relative to `root` (the window's is
// climb_first_parents of the cell; a report's, its top element): out[k] and codes[k]
// (link_count entries each, MaxLinks at most) as sensitivity gives them with that root, the
// alternatives and the sums that do not depend on the element's weights found once.
void sensitivity_links(Model& m, Cell root, int level, int position, SensitivityResults* out, int* codes);

// The alternatives' table (composite_table of root with X = Y = alt_level, into out) computed
// again and again while only e's link weights change. vary_begin computes the whole table
// and keeps the sums as they stand before e; each vary_again, after e's weights changed,
// carries them on from e only, in the order the whole table adds them, so out holds the very
// floats composite_table would. After any other composite computation vary_again computes
// the whole table again.
int vary_begin(Model& m, Cell root, int alt_level, Element& e, CompositeResults& out);
int vary_again(Model& m, CompositeResults& out);

struct PlaneResults : Failure {
    Element* alternatives[MaxPositions];
    int alternative_count;
    float a[MaxPositions];  // first axis
    float b[MaxPositions];  // second axis
    void reset();
};
// attribute_a / attribute_b: an attribute name, or nullptr for the composite priority.
int plane_values(Model& m, int level, int position, const char* attribute_a, const char* attribute_b,
                 PlaneResults& out);

struct AttributeList {
    int count;
    char name[MaxRatings][NameSize];
    int direction[MaxRatings];
    void reset();
};
// Fills `out`; returns the count.
int common_attributes(const Model& m, int level, int position, AttributeList& out);
int attribute_direction(const AttributeList& list, const char* name);  // 0: no name / unknown

// --- chart axes --------------------------------------------------------------------------
struct NiceScale {
    float start;
    float end;
    float step;
    std::int16_t intervals;
};
NiceScale nice_scale(float lo, float hi);

// Every module-level table back to its initial state (tests).
void reset_state();

}  // namespace model
