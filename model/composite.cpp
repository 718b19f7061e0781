// Composite priorities: link weights with the two conversions, the composite table,
// the composites stored in the elements, the one-weight sensitivity analysis and the
// queries of the priority plane.
//
// A composite priority is the sum over every path from the top element of the products
// of the link weights. Links always lead down a level or more (the editor makes no other
// kind), so the (level, position) order of the cells is a topological order, and one
// sweep over the cells in that order does what a walk over every path would:
//   1. checks: every cell such a walk meets, in the states it meets it in ("through the
//      source level yet or not"), has its weights validated and its link weights stored;
//      only when that sweep meets a failure does a depth-first walk in link order, which
//      remembers what it has checked, name the failure such a walk meets first;
//   2. sums carried level by level: each element passes its accumulated products to its
//      children, a vector over the source-level elements where the paths must be told
//      apart. Each link is touched once per source element.
// A link that does not lead down (possible only in a hand-made file) is reported as
// "Cannot calculate" instead of looping forever.
#include "model/model.h"
#include "model/internal.h"

#include <cstring>
#include <initializer_list>

namespace model {

void CompositeResults::reset() { std::memset(this, 0, sizeof *this); }
void SensitivityResults::reset() { std::memset(this, 0, sizeof *this); }
void PlaneResults::reset() { std::memset(this, 0, sizeof *this); }
void AttributeList::reset() { std::memset(this, 0, sizeof *this); }

namespace {

constexpr int NoIndex = -1;
constexpr std::uint8_t ModeFree = 1;     // reached by a path that has not met the source level
constexpr std::uint8_t ModeThrough = 2;  // reached through an element of the source level

// Scratch space of the computations, valid for cells whose stamp equals `generation`.
// Results go to the caller's structures.
struct Aggregation {
    unsigned generation = 0;
    bool active = false;  // inside composite_table: the caches may be used
    const Model* model = nullptr;
    CompositeResults* out = nullptr;
    int source_level = 0;  // where a path gets its index d: min(X, Y)
    int target_level = 0;  // where it adds its product: max(X, Y)
    int level_x = 0, level_y = 0;
    Cell top{0, 0};

    // link_weight caches (conversion minimum/maximum, value sums)
    unsigned range_stamp[MaxLevels][MaxPositions];
    bool lowest[MaxLevels][MaxPositions];
    float range_min[MaxLevels][MaxPositions];
    float range_max[MaxLevels][MaxPositions];
    unsigned sum_stamp[MaxLevels][MaxPositions];
    float value_sum[MaxLevels][MaxPositions];

    // the sweep: the states each cell is reached in, and its stored link weights
    unsigned reach_stamp[MaxLevels][MaxPositions];
    std::uint8_t reach[MaxLevels][MaxPositions];
    std::int8_t weights_known[MaxLevels][MaxPositions];
    float weight[MaxLevels][MaxPositions][MaxLinks];

    // the depth-first walk that names a failure, and the collection of the table's elements
    unsigned visit_stamp[MaxLevels][MaxPositions];
    std::uint8_t visited[MaxLevels][MaxPositions];
    unsigned collect_stamp[MaxLevels][MaxPositions];
    int x_index[MaxPositions];
    int y_index[MaxPositions];

    // sums
    float free_mass[MaxLevels][MaxPositions];
    float through_mass[MaxLevels][MaxPositions][MaxPositions];

    // tables the model computes for itself (composites, sensitivity, plane)
    CompositeResults table;
    float base[MaxPositions];                // sensitivity: priorities without the varied element
    float reach_of_link[MaxPositions][MaxLinks];  // sensitivity: [alternative][link] path sums

    // a variation of one element's weights (vary_begin): the sums just before that element
    struct Variation {
        bool ready = false;
        unsigned generation = 0;
        CompositeResults* out = nullptr;
        Element* element = nullptr;
        Cell root{0, 0};
        int alt_level = 0;
        float free_mass[MaxLevels][MaxPositions];
    } variation;
};

Aggregation agg;

// Deepest level the sums visit: a level asked for may lie below the grid.
int last_level() { return agg.target_level < MaxLevels ? agg.target_level : MaxLevels - 1; }

bool stamped(const unsigned (&stamp)[MaxLevels][MaxPositions], int l, int p) {
    return stamp[l][p] == agg.generation;
}

void next_generation() {
    ++agg.generation;
    if (agg.generation == 0) {  // wrapped: old stamps could match again
        std::memset(agg.range_stamp, 0, sizeof agg.range_stamp);
        std::memset(agg.sum_stamp, 0, sizeof agg.sum_stamp);
        std::memset(agg.reach_stamp, 0, sizeof agg.reach_stamp);
        std::memset(agg.visit_stamp, 0, sizeof agg.visit_stamp);
        std::memset(agg.collect_stamp, 0, sizeof agg.collect_stamp);
        agg.generation = 1;
    }
}

float current_weight(const Element& e, int i) {
    return e.weighting == WeightPairwise ? e.pairwise_weight[i] : e.direct_weight[i];
}

void weight_range(const Model& m, const Element& e, bool& lowest, float& lo, float& hi) {
    lowest = is_lowest_criterion(m, e) != 0;
    lo = hi = e.link_count > 0 ? current_weight(e, 0) : 0.0f;
    for (int i = 1; i < e.link_count; ++i) {
        float w = current_weight(e, i);
        if (w < lo) lo = w;
        if (w > hi) hi = w;
    }
}

// Sum of the children's values; false when a child has no rating (or no element).
bool children_value_sum(const Model& m, const Element& e, float& sum) {
    sum = 0.0f;
    for (int i = 0; i < e.link_count; ++i) {
        const Element* child = element_at(m, e.link_level[i], e.link_position[i]);
        float r;
        if (!child || !find_rating(*child, e, r)) return false;
        sum += vf_value(e, r);
    }
    return true;
}

bool cacheable(const Element& e) { return agg.active && in_grid(e.level, e.position); }

void clear_failure(Failure& f) {
    f.failed_element = nullptr;
    f.failed_attribute = nullptr;
    f.failed_attribute_name[0] = '\0';
}

void set_missing(Failure* f, Element* alternative, Element* attribute, const char* name) {
    if (!f) return;
    f->failed_element = alternative;
    f->failed_attribute = attribute;
    std::memset(f->failed_attribute_name, 0, NameSize);
    int n = 0;
    for (; n < NameChars && name[n]; ++n) f->failed_attribute_name[n] = name[n];
    while (n > 0 && f->failed_attribute_name[n - 1] == ' ') f->failed_attribute_name[--n] = '\0';
}

// --- the collection walk -----------------------------------------------------------------

void collect(const Model& m, int level, int position) {
    if (level > agg.target_level) return;
    const Element* e = element_at(m, level, position);
    if (!e || stamped(agg.collect_stamp, level, position)) return;
    agg.collect_stamp[level][position] = agg.generation;
    if (level == agg.level_x) agg.out->x_elements[position] = const_cast<Element*>(e);
    if (level == agg.level_y) agg.out->y_elements[position] = const_cast<Element*>(e);
    for (int i = 0; i < e->link_count; ++i)
        if (e->link_level[i] > level) collect(m, e->link_level[i], e->link_position[i]);
}

// Entries sit at their positions during the walk; close the gaps, keep the order.
int compact(Element* (&list)[MaxPositions + 1], int (&index)[MaxPositions]) {
    int n = 0;
    for (int p = 0; p < MaxPositions; ++p) {
        index[p] = NoIndex;
        if (list[p]) {
            index[p] = n;
            list[n++] = list[p];
        }
    }
    for (int p = n; p <= MaxPositions; ++p) list[p] = nullptr;
    return n;
}

// What an element's first meeting does before anything else: a single link is weighted 1
// directly; the weights must be usable.
int first_meeting(Element& e) {
    if (e.link_count == 1 && e.weighting != WeightValueFunction) {
        if (e.weighting != WeightDirect || e.direct_weight[0] != 1.0f) record_owned(e, false);
        e.weighting = WeightDirect;
        e.direct_weight[0] = 1.0f;
    }
    if (!validate_weights(e) && e.link_count > 0) return UndefinedWeights;
    if (e.consistency < 0.0f) return WeightsNotComputable;
    return CompositeOk;
}

// --- pass 1: the checks, in level order ------------------------------------------------

// The states the children of a cell are reached in, from the states the cell is reached
// in: the source level turns every path "through"; at the target level a path that has
// come through ends.
std::uint8_t child_modes(int level, std::uint8_t modes) {
    std::uint8_t out = 0;
    for (std::uint8_t mode : {ModeFree, ModeThrough}) {
        if (!(modes & mode)) continue;
        const bool through = mode == ModeThrough || level == agg.source_level;
        if (level == agg.target_level && through) continue;
        out |= through ? ModeThrough : ModeFree;
    }
    return out;
}

// Plain weights pass as they are; only the conversions need link_weight.
bool passes_plain(const Model& m, const Element& e) {
    return (e.weighting == WeightPairwise || e.weighting == WeightDirect) && m.conversion_mode != AhpToValue;
}

// True when the walk over every path would meet no failure. Stores the link weights of
// every element that passes paths on.
bool sweep_checks(Model& m) {
    const Cell top = agg.top;
    agg.reach_stamp[top.level][top.position] = agg.generation;
    agg.reach[top.level][top.position] = ModeFree;
    for (int l = top.level; l <= last_level(); ++l)
        for (int p = 0; p < MaxPositions; ++p) {
            if (!stamped(agg.reach_stamp, l, p)) continue;
            Element* e = m.grid[l][p];
            agg.weights_known[l][p] = 0;
            if (first_meeting(*e) != CompositeOk) return false;
            const std::uint8_t modes = child_modes(l, agg.reach[l][p]);
            if (!modes) continue;
            const bool plain = passes_plain(m, *e);
            const float* plain_weights = e->weighting == WeightPairwise ? e->pairwise_weight : e->direct_weight;
            float* stored = agg.weight[l][p];
            for (int i = 0; i < e->link_count; ++i) {
                if (plain) {
                    stored[i] = plain_weights[i];
                } else if (link_weight(m, *e, i, stored[i], nullptr) != CompositeOk) {
                    return false;
                }
                agg.weights_known[l][p] = static_cast<std::int8_t>(i + 1);
                const int cl = e->link_level[i], cp = e->link_position[i];
                if (cl > agg.level_x && cl > agg.level_y) continue;
                if (cl <= l || !in_grid(cl, cp) || !m.grid[cl][cp]) return false;
                if (!stamped(agg.reach_stamp, cl, cp)) {
                    agg.reach_stamp[cl][cp] = agg.generation;
                    agg.reach[cl][cp] = 0;
                }
                agg.reach[cl][cp] |= modes;
            }
        }
    return true;
}

// The depth-first walk in link order, remembering what it has checked per state: the
// failure a walk over all paths meets first, with the element it names.
int first_failure(Model& m, int level, int position, bool through) {
    if (level > agg.level_x && level > agg.level_y) return CompositeOk;
    Element* e = element_at(m, level, position);
    if (!e) return CannotCalculate;
    std::uint8_t mode = through ? ModeThrough : ModeFree;
    if (!stamped(agg.visit_stamp, level, position)) {
        agg.visit_stamp[level][position] = agg.generation;
        agg.visited[level][position] = 0;
    }
    std::uint8_t& seen = agg.visited[level][position];
    if (seen & mode) return CompositeOk;  // everything below was checked from this state
    if (seen == 0) {
        const int r = first_meeting(*e);
        if (r != CompositeOk) {
            agg.out->failed_element = e;
            return r;
        }
    }
    seen |= mode;
    if (level == agg.source_level) through = true;
    if (level == agg.target_level && through) return CompositeOk;
    for (int i = 0; i < e->link_count; ++i) {
        float w;
        int r = link_weight(m, *e, i, w, agg.out);
        if (r) return r;
        int cl = e->link_level[i], cp = e->link_position[i];
        if (cl > agg.level_x && cl > agg.level_y) continue;
        if (cl <= level || !in_grid(cl, cp)) return CannotCalculate;
        r = first_failure(m, cl, cp, through);
        if (r) return r;
    }
    return CompositeOk;
}

// --- pass 2: sums carried level by level ---------------------------------------------------

// The sums start: nothing carried yet, the top's mass 1.
void clear_sums() {
    CompositeResults& out = *agg.out;
    const int width = agg.source_level == agg.level_x ? out.x_count : out.y_count;
    for (int l = agg.top.level; l <= last_level(); ++l)
        for (int p = 0; p < MaxPositions; ++p)
            if (stamped(agg.reach_stamp, l, p)) {
                agg.free_mass[l][p] = 0.0f;
                if (l >= agg.source_level) std::memset(agg.through_mass[l][p], 0, sizeof(float) * width);
            }
    std::memset(out.contribution, 0, sizeof out.contribution);
    agg.free_mass[agg.top.level][agg.top.position] = 1.0f;
}

// Every reached cell from `from` on in the sweep's order, up to `until` (not included; a
// level past the grid: to the end), passes its sums on. `skip`: an element whose links pass
// nothing on (the sensitivity analysis sums the rest of the model without the element it
// varies).
void carry_cells(Cell from, Cell until, const Element* skip) {
    CompositeResults& out = *agg.out;
    const int width = agg.source_level == agg.level_x ? out.x_count : out.y_count;
    const int* source_index = agg.source_level == agg.level_x ? agg.x_index : agg.y_index;
    const int* target_index = agg.target_level == agg.level_x ? agg.x_index : agg.y_index;
    const bool x_is_source = agg.level_x < agg.level_y;
    const Model& m = *agg.model;

    for (int l = from.level; l <= last_level(); ++l)
        for (int p = l == from.level ? from.position : 0; p < MaxPositions; ++p) {
            if (l == until.level && p == until.position) return;
            if (!stamped(agg.reach_stamp, l, p)) continue;
            float* __restrict through = agg.through_mass[l][p];
            if (l == agg.source_level) through[source_index[p]] += agg.free_mass[l][p];
            if (l == agg.target_level) {
                int t = target_index[p];
                for (int s = 0; s < width; ++s) {
                    if (x_is_source) out.contribution[s][t] += through[s];
                    else out.contribution[t][s] += through[s];
                }
                continue;
            }
            const Element* e = m.grid[l][p];
            if (e == skip) continue;
            const float* w = agg.weight[l][p];
            const int known = agg.weights_known[l][p];
            const float free = agg.free_mass[l][p];
            for (int i = 0; i < known; ++i) {
                int cl = e->link_level[i], cp = e->link_position[i];
                if (cl > agg.target_level) continue;
                if (l < agg.source_level) {
                    agg.free_mass[cl][cp] += free * w[i];
                } else {
                    float* __restrict child = agg.through_mass[cl][cp];
                    const float wi = w[i];
                    for (int s = 0; s < width; ++s) child[s] += through[s] * wi;
                }
            }
        }
}

// The table's contributions.
void carry_sums(const Element* skip = nullptr) {
    clear_sums();
    carry_cells(Cell{agg.top.level, 0}, Cell{MaxLevels, 0}, skip);
}

// Elements with at least one parent, as a bitmap built from every link once.
void mark_children(const Model& m, bool (&has_parent)[MaxLevels][MaxPositions]) {
    std::memset(has_parent, 0, sizeof has_parent);
    for (int l = 0; l < MaxLevels; ++l)
        for (int p = 0; p < MaxPositions; ++p) {
            const Element* e = m.grid[l][p];
            if (!e) continue;
            for (int i = 0; i < e->link_count; ++i) {
                int cl = e->link_level[i], cp = e->link_position[i];
                if (cl > l && in_grid(cl, cp)) has_parent[cl][cp] = true;
            }
        }
}

int level_alternatives(const Model& m, int level, const bool (&has_parent)[MaxLevels][MaxPositions],
                       Element** out) {
    int n = 0;
    for (int p = 0; p < MaxPositions; ++p)
        if (m.grid[level][p] && has_parent[level][p]) out[n++] = m.grid[level][p];
    return n;
}

// Composite priority of an element of the last table's X level with X = Y, 0 if unreached.
// Looked up by the element, not by its place in the caller's list of alternatives: that
// list holds every element of the level with a parent, the table only those the top
// reaches, and reading one list's index in the other would give an alternative the
// priority of its neighbour.
float diagonal_of(const CompositeResults& table, const Element* a) {
    int p = a->position;
    if (!in_grid(a->level, p) || a->level != agg.level_x) return 0.0f;
    int i = agg.x_index[p];
    return i == NoIndex ? 0.0f : table.contribution[i][i];
}

}  // namespace

// --- link weights ----------------------------------------------------------------------------

int link_weight(const Model& m, const Element& e, int i, float& w, Failure* failure) {
    w = 0.0f;
    if (i < 0 || i >= e.link_count) return CompositeOk;
    const int l = e.level, p = e.position;
    switch (e.weighting) {
    case WeightPairwise:
    case WeightDirect: {
        w = current_weight(e, i);
        if (m.conversion_mode != AhpToValue) return CompositeOk;
        bool lowest;
        float lo, hi;
        if (cacheable(e) && stamped(agg.range_stamp, l, p)) {
            lowest = agg.lowest[l][p];
            lo = agg.range_min[l][p];
            hi = agg.range_max[l][p];
        } else {
            weight_range(m, e, lowest, lo, hi);
            if (cacheable(e)) {
                agg.range_stamp[l][p] = agg.generation;
                agg.lowest[l][p] = lowest;
                agg.range_min[l][p] = lo;
                agg.range_max[l][p] = hi;
            }
        }
        if (lowest) w = hi == lo ? 0.0f : (w - lo) / (hi - lo);
        return CompositeOk;
    }
    case WeightValueFunction: {
        Element* child = element_at(m, e.link_level[i], e.link_position[i]);
        if (!child) return CannotCalculate;
        float r;
        if (!find_rating(*child, e, r)) {
            set_missing(failure, child, const_cast<Element*>(&e), e.name);
            return MissingRating;
        }
        w = vf_value(e, r);
        if (m.conversion_mode != ValueToNormalised) return CompositeOk;
        float sum;
        bool complete;
        if (cacheable(e) && stamped(agg.sum_stamp, l, p)) {
            sum = agg.value_sum[l][p];
            complete = true;  // an incomplete sum is stored as 0
        } else {
            complete = children_value_sum(m, e, sum);
            if (!complete) sum = 0.0f;
            if (cacheable(e)) {
                agg.sum_stamp[l][p] = agg.generation;
                agg.value_sum[l][p] = sum;
            }
        }
        w = complete && sum != 0.0f ? w / sum : 0.0f;
        return CompositeOk;
    }
    default:
        return CompositeOk;
    }
}


// --- composite table --------------------------------------------------------------------------

int composite_table(Model& m, int top_level, int top_position, int level_x, int level_y,
                    CompositeResults& out) {
    next_generation();
    agg.model = &m;
    agg.out = &out;
    agg.level_x = level_x;
    agg.level_y = level_y;
    agg.source_level = level_x < level_y ? level_x : level_y;
    agg.target_level = level_x < level_y ? level_y : level_x;
    agg.top = Cell{top_level, top_position};
    clear_failure(out);
    for (int i = 0; i <= MaxPositions; ++i) out.x_elements[i] = out.y_elements[i] = nullptr;
    out.x_count = out.y_count = 0;
    for (int i = 0; i < MaxPositions; ++i) agg.x_index[i] = agg.y_index[i] = NoIndex;

    if (!element_at(m, top_level, top_position)) return NoElementChosen;

    std::memset(out.contribution, 0, sizeof out.contribution);
    agg.active = true;
    const bool ok = sweep_checks(m);
    // The table's elements: every element of the two levels the top reaches. A sweep that
    // went through reached them all; one that stopped at a failure did not.
    if (ok) {
        for (int p = 0; p < MaxPositions; ++p) {
            if (in_grid(level_x, p) && stamped(agg.reach_stamp, level_x, p)) out.x_elements[p] = m.grid[level_x][p];
            if (in_grid(level_y, p) && stamped(agg.reach_stamp, level_y, p)) out.y_elements[p] = m.grid[level_y][p];
        }
    } else {
        collect(m, top_level, top_position);
    }
    out.x_count = compact(out.x_elements, agg.x_index);
    out.y_count = compact(out.y_elements, agg.y_index);

    int r = CompositeOk;
    if (!ok) {
        r = first_failure(m, top_level, top_position, false);
        // The sweep and the walk meet the same cells in the same states.
        if (r == CompositeOk) r = CannotCalculate;
    } else if (top_level <= agg.target_level) {
        carry_sums();
    }
    agg.active = false;
    return r;
}

int compute_composites(Model& m) {
    Cell top;
    if (!find_top_element(m, top)) return 0;
    // The table of the deepest level against the top checks everything the tables of the
    // levels above check; its sums pass each element the products of every path to it.
    CompositeResults& table = agg.table;
    if (composite_table(m, top.level, top.position, deepest_level(m), top.level, table) != CompositeOk)
        return 0;
    for (int l = top.level; l <= last_level(); ++l)
        for (int p = 0; p < MaxPositions; ++p)
            if (stamped(agg.reach_stamp, l, p)) {
                Element& e = *m.grid[l][p];
                const float v = agg.through_mass[l][p][0];
                if (std::memcmp(&e.composite, &v, sizeof v) == 0) continue;
                record_element(m, &e, false);
                e.composite = v;
            }
    return 1;
}

// --- one element's weights varied ------------------------------------------------------------

int vary_begin(Model& m, Cell root, int alt_level, Element& e, CompositeResults& out) {
    Aggregation::Variation& v = agg.variation;
    v.ready = false;
    v.out = &out;
    v.element = &e;
    v.root = root;
    v.alt_level = alt_level;
    const int r = composite_table(m, root.level, root.position, alt_level, alt_level, out);
    // Only a current weighting is read as it stands (a stale one is recomputed first), and the
    // sums are kept only where e passes some on.
    const int l = e.level, p = e.position;
    if (r != CompositeOk || !in_grid(l, p) || m.grid[l][p] != &e || !stamped(agg.reach_stamp, l, p) ||
        l >= agg.target_level || (e.weighting != WeightPairwise && e.weighting != WeightDirect))
        return r;
    agg.out = &out;
    clear_sums();
    carry_cells(Cell{agg.top.level, 0}, Cell{l, p}, nullptr);
    std::memcpy(v.free_mass, agg.free_mass, sizeof v.free_mass);
    carry_cells(Cell{l, p}, Cell{MaxLevels, 0}, nullptr);
    v.generation = agg.generation;
    v.ready = true;
    return r;
}

int vary_again(Model& m, CompositeResults& out) {
    Aggregation::Variation& v = agg.variation;
    if (!v.element) return CannotCalculate;  // never begun
    Element& e = *v.element;
    if (!v.ready || v.generation != agg.generation || v.out != &out || agg.model != &m ||
        (e.weighting != WeightPairwise && e.weighting != WeightDirect))
        return vary_begin(m, v.root, v.alt_level, e, out);
    // e's link weights stored as the checks of a whole table store them.
    const int l = e.level, p = e.position;
    float* stored = agg.weight[l][p];
    const float* plain_weights = e.weighting == WeightPairwise ? e.pairwise_weight : e.direct_weight;
    const bool plain = passes_plain(m, e);
    agg.range_stamp[l][p] = 0;
    agg.active = true;
    for (int i = 0; i < agg.weights_known[l][p]; ++i) {
        if (plain) stored[i] = plain_weights[i];
        else link_weight(m, e, i, stored[i], nullptr);
    }
    agg.out = &out;
    clear_sums();
    std::memcpy(agg.free_mass, v.free_mass, sizeof v.free_mass);
    carry_cells(Cell{l, p}, Cell{MaxLevels, 0}, nullptr);
    agg.active = false;
    return CompositeOk;
}

// --- sensitivity ---------------------------------------------------------------------------------

namespace {

// For the stepped analysis: after a table of the alternatives (X = Y = their level) with
// the varied element e's weights as at the first point, what every later point needs.
// Only e's link weights move, and they do not change what reaches e (links lead down) nor
// what its children pass on, so a priority is
//     base(a) + mass(e) * sum over links i of w_i * reach(i, a),
// with base the priorities of the model without e's links, mass(e) the products of the
// paths to e, and reach(i, a) the products of the paths from e's child i to a.
float prepare_stepped(const Element& e, int alternatives, Element* const* alternative) {
    const int el = e.level, ep = e.position;
    const bool reached = in_grid(el, ep) && stamped(agg.reach_stamp, el, ep) && el < agg.target_level;
    const float mass = reached ? agg.free_mass[el][ep] : 0.0f;
    CompositeResults& table = agg.table;
    // base: the same sums with e passing nothing on
    carry_sums(&e);
    for (int a = 0; a < alternatives; ++a) agg.base[a] = diagonal_of(table, alternative[a]);
    for (int a = 0; a < alternatives; ++a)
        for (int i = 0; i < MaxLinks; ++i) agg.reach_of_link[a][i] = 0.0f;
    if (!reached) return 0.0f;
    // reach: vectors over e's links carried down from its children (through_mass as scratch)
    const Model& m = *agg.model;
    const int n = e.link_count;
    for (int l = el + 1; l <= last_level(); ++l)
        for (int p = 0; p < MaxPositions; ++p)
            if (stamped(agg.reach_stamp, l, p)) std::memset(agg.through_mass[l][p], 0, sizeof(float) * n);
    for (int i = 0; i < agg.weights_known[el][ep]; ++i) {
        const int cl = e.link_level[i], cp = e.link_position[i];
        if (cl <= agg.target_level) agg.through_mass[cl][cp][i] += 1.0f;
    }
    for (int l = el + 1; l <= last_level(); ++l)
        for (int p = 0; p < MaxPositions; ++p) {
            if (!stamped(agg.reach_stamp, l, p) || l == agg.target_level) continue;
            const Element* c = m.grid[l][p];
            const float* __restrict v = agg.through_mass[l][p];
            for (int j = 0; j < agg.weights_known[l][p]; ++j) {
                const int gl = c->link_level[j], gp = c->link_position[j];
                if (gl > agg.target_level) continue;
                float* __restrict child = agg.through_mass[gl][gp];
                const float w = agg.weight[l][p][j];
                for (int i = 0; i < n; ++i) child[i] += v[i] * w;
            }
        }
    for (int a = 0; a < alternatives; ++a) {
        const Element* alt = alternative[a];
        if (alt->level != agg.target_level || !stamped(agg.reach_stamp, alt->level, alt->position)) continue;
        for (int i = 0; i < n; ++i) agg.reach_of_link[a][i] = agg.through_mass[alt->level][alt->position][i];
    }
    return mass;
}

// The element whose weight (or, under a value function, whose child's rating) is varied,
// with the values to put back afterwards.
struct Varied {
    Element* e = nullptr;
    int k = 0;
    bool by_weight = false;     // pairwise or direct weights; else a value function
    float* weights = nullptr;   // by weight: the weights varied in place
    float saved[MaxLinks] = {};
    Element* child = nullptr;   // value function: the child whose rating is varied
    float saved_rating = 0.0f;
};

// Checks that link k of the element at (level, position) can be varied and saves what it
// changes; the present value goes into s.
int choose_varied(Model& m, int level, int position, int k, SensitivityResults& s, Varied& v) {
    Element* e = element_at(m, level, position);
    if (!e) return NoElementChosen;
    if (e->link_count < 2 || e->link_count > MaxLinks || k < 0 || k >= e->link_count) return CannotCalculate;
    if (!validate_weights(*e)) {
        s.failed_element = e;
        return UndefinedWeights;
    }
    if (e->consistency < 0.0f) {
        s.failed_element = e;
        return WeightsNotComputable;
    }
    v.e = e;
    v.k = k;
    v.by_weight = e->weighting == WeightPairwise || e->weighting == WeightDirect;
    if (!v.by_weight && e->weighting != WeightValueFunction) return CannotCalculate;
    v.weights = e->weighting == WeightPairwise ? e->pairwise_weight : e->direct_weight;
    v.child = element_at(m, e->link_level[k], e->link_position[k]);
    if (v.by_weight) {
        std::memcpy(v.saved, v.weights, sizeof v.saved);
        s.present_value = v.saved[k];
    } else {
        if (!v.child) return CannotCalculate;
        if (!find_rating(*v.child, *e, v.saved_rating)) {
            set_missing(&s, v.child, e, e->name);
            return MissingRating;
        }
        s.present_value = v.saved_rating;
    }
    return CompositeOk;
}

void restore(const Varied& v) {
    if (v.by_weight) std::memcpy(v.weights, v.saved, sizeof v.saved);
    else set_rating(*v.child, v.e->name, v.saved_rating);
}

// The deepest level with an element that has a parent, or -1.
int parented_level(const Model& m, const bool (&has_parent)[MaxLevels][MaxPositions]) {
    for (int l = deepest_level(m); l >= 0; --l)
        for (int p = 0; p < MaxPositions; ++p)
            if (m.grid[l][p] && has_parent[l][p]) return l;
    return -1;
}

// The alternatives are the elements with parents on the deepest level that has any; their
// level, or -1 when no element has a parent.
int find_alternatives(const Model& m, SensitivityResults& s) {
    bool has_parent[MaxLevels][MaxPositions];
    mark_children(m, has_parent);
    const int alt_level = parented_level(m, has_parent);
    if (alt_level >= 0) s.alternative_count = level_alternatives(m, alt_level, has_parent, s.alternatives);
    s.alternative_level = alt_level;
    return alt_level;
}

// A point at x from the whole table just computed.
void record(SensitivityResults& s, float x) {
    s.x[s.point_count] = x;
    for (int a = 0; a < s.alternative_count; ++a) s.priority[s.point_count][a] = diagonal_of(agg.table, s.alternatives[a]);
    ++s.point_count;
}

// A point at x from e's converted weights alone, with what prepare_stepped left.
void record_stepped(const Model& m, const Element& e, float mass, float x, SensitivityResults& s) {
    // Only this element's converted weights move.
    float w[MaxLinks] = {};
    if (in_grid(e.level, e.position)) agg.range_stamp[e.level][e.position] = 0;
    agg.active = true;
    for (int i = 0; i < e.link_count; ++i) link_weight(m, e, i, w[i]);
    agg.active = false;
    s.x[s.point_count] = x;
    for (int a = 0; a < s.alternative_count; ++a) {
        float through_e = 0.0f;
        for (int i = 0; i < e.link_count; ++i) through_e += w[i] * agg.reach_of_link[a][i];
        s.priority[s.point_count][a] = agg.base[a] + mass * through_e;
    }
    ++s.point_count;
}

// The conversion scales an element's weights to 0..1 over their own range, so while w_k
// lies between the smallest (lo) and largest (hi) of the others the range stays put and
// the priorities are straight lines; below lo or above hi w_k is an end of the range, every
// converted weight moves with it, and the lines bend. The sampler therefore walks in four
// phases; x is the point just recorded.
enum Phase {
    BelowOthers,   // 0, 0.05, ...: the curve bends, so steps are small
    AmongOthers,   // lo - 0.01, lo, then each larger other weight: the corner at lo shows sharp
    AboveOthers,   // 0.05 on from hi: bending again
    AtOne,         // the last point, x = 1 exactly
};

// The next x after x, and the phase it belongs to.
void next_sample(const Varied& v, float lo, float hi, Phase& phase, float& x) {
    if (phase == BelowOthers) {
        x += 0.05f;
        if (x >= lo) {
            x = lo - 0.01f;
            phase = AmongOthers;
        }
    } else if (phase == AmongOthers) {
        if (x < lo) {
            x = lo;
        } else {
            float next = 1.0f;
            bool found = false;
            for (int i = 0; i < v.e->link_count; ++i)
                if (i != v.k && v.saved[i] > x && (!found || v.saved[i] < next)) {
                    next = v.saved[i];
                    found = true;
                }
            x = found ? next : 1.0f;
            if (x > 0.999f) x = hi + 0.01f;  // a largest weight at 1 is stepped past, not landed on
        }
        if (x >= hi) phase = AboveOthers;
    } else {
        x += 0.05f;
        if (x > 1.0f) {
            x = 1.0f;
            phase = AtOne;
        }
    }
}

// Converted weights are not linear in w_k: sample it, densely around the others. Only the
// first point computes the whole table; the later ones move e's converted weights alone.
int sample_converted(Model& m, const Varied& v, Cell root, int alt_level, SensitivityResults& s) {
    float lo = 0.0f, hi = 0.0f;
    bool first = true;
    for (int i = 0; i < v.e->link_count; ++i) {
        if (i == v.k) continue;
        if (first || v.saved[i] < lo) lo = v.saved[i];
        if (first || v.saved[i] > hi) hi = v.saved[i];
        first = false;
    }
    float mass = 0.0f;
    float x = 0.0f;
    Phase phase = BelowOthers;
    for (;;) {
        std::memcpy(v.weights, v.saved, sizeof v.saved);
        v.weights[v.k] = x;
        if (s.point_count == 0) {
            const int result = composite_table(m, root.level, root.position, alt_level, alt_level, agg.table);
            if (result != CompositeOk) {
                static_cast<Failure&>(s) = agg.table;
                return result;
            }
            record(s, x);
            mass = prepare_stepped(*v.e, s.alternative_count, s.alternatives);
        } else {
            record_stepped(m, *v.e, mass, x, s);
        }
        if (phase == AtOne || s.point_count == MaxSensitivityPoints) return CompositeOk;
        next_sample(v, lo, hi, phase, x);
    }
}

// The plain path's weights at t: w_k = t and the others sharing 1 - t in their old
// proportions (`others` their sum before; 0: they stay).
float others_sum(const Varied& v) {
    float others = 0.0f;
    for (int i = 0; i < v.e->link_count; ++i)
        if (i != v.k) others += v.saved[i];
    return others;
}
void share_weights(const Varied& v, float others, float t) {
    for (int i = 0; i < v.e->link_count; ++i)
        v.weights[i] = i == v.k ? t : others != 0.0f ? v.saved[i] * (1.0f - t) / others : v.saved[i];
}

// Otherwise the priorities are straight lines in the varied value: two points, at 0 and 1
// (the other weights share the rest in their old proportions; a rating runs over the value
// function's range).
int sample_ends(Model& m, const Varied& v, Cell root, int alt_level, SensitivityResults& s) {
    const Element& e = *v.e;
    const float others = others_sum(v);
    for (int point = 0; point < 2; ++point) {
        float t = static_cast<float>(point);
        if (v.by_weight) {
            share_weights(v, others, t);
        } else {
            float lo = e.vf_param[VfMin], hi = e.vf_param[VfMax];
            set_rating(*v.child, e.name, lo + t * (hi - lo));
        }
        const int result = composite_table(m, root.level, root.position, alt_level, alt_level, agg.table);
        if (result != CompositeOk) {
            static_cast<Failure&>(s) = agg.table;
            return result;
        }
        record(s, t);
    }
    return CompositeOk;
}

bool is_stepped(const Model& m, const Varied& v) {
    return v.by_weight && m.conversion_mode == AhpToValue && is_lowest_criterion(m, *v.e);
}

void start_results(SensitivityResults& s) {
    s.alternative_count = 0;
    s.point_count = 0;
    s.present_value = 0.0f;
    clear_failure(s);
}

int sensitivity_from(Model& m, Cell root, int level, int position, int k, SensitivityResults& s) {
    start_results(s);
    Varied v;
    const int chosen = choose_varied(m, level, position, k, s, v);
    if (chosen != CompositeOk) return chosen;
    const int alt_level = find_alternatives(m, s);
    if (alt_level < 0) return CannotCalculate;  // no element has a parent: nothing to vary
    const int result = is_stepped(m, v) ? sample_converted(m, v, root, alt_level, s) : sample_ends(m, v, root, alt_level, s);
    restore(v);
    return result;
}

}  // namespace

int sensitivity(Model& m, int level, int position, int k, SensitivityResults& s) {
    return sensitivity_from(m, climb_first_parents(m, Cell{level, position}), level, position, k, s);
}

int alternative_level(const Model& m) {
    bool has_parent[MaxLevels][MaxPositions];
    mark_children(m, has_parent);
    return parented_level(m, has_parent);
}

void sensitivity_links(Model& m, Cell root, int level, int position, SensitivityResults* out, int* codes) {
    Element* e = element_at(m, level, position);
    const int n = e ? (e->link_count < MaxLinks ? e->link_count : MaxLinks) : 0;
    auto one_by_one = [&] {
        for (int k = 0; k < n; ++k) codes[k] = sensitivity_from(m, root, level, position, k, out[k]);
    };
    // The plain path by weight: the same tables, each carried again only from e on.
    Varied v;
    start_results(out[0]);
    if (n < 2 || choose_varied(m, level, position, 0, out[0], v) != CompositeOk || !v.by_weight ||
        is_stepped(m, v) || find_alternatives(m, out[0]) < 0) {
        one_by_one();
        return;
    }
    const int alt_level = out[0].alternative_level;
    for (int k = 0; k < n; ++k) {
        SensitivityResults& s = out[k];
        if (k > 0) {
            start_results(s);
            s.alternative_count = out[0].alternative_count;
            s.alternative_level = alt_level;
            std::memcpy(s.alternatives, out[0].alternatives, sizeof s.alternatives);
        }
        s.present_value = v.saved[k];
        v.k = k;
        const float others = others_sum(v);
        for (int point = 0; point < 2; ++point) {
            const float t = static_cast<float>(point);
            share_weights(v, others, t);
            const int r = k == 0 && point == 0 ? vary_begin(m, root, alt_level, *e, agg.table)
                                               : vary_again(m, agg.table);
            if (r != CompositeOk) {   // the link-by-link path names the failure
                restore(v);
                one_by_one();
                return;
            }
            record(s, t);
        }
        codes[k] = CompositeOk;
    }
    restore(v);
}

// --- priority plane -----------------------------------------------------------------------------

namespace {

// Alternatives under a cell: the elements with parents on the level of its first-child chain.
int plane_alternatives(const Model& m, int level, int position, Element** out) {
    Cell bottom = descend_first_children(m, Cell{level, position});
    bool has_parent[MaxLevels][MaxPositions];
    mark_children(m, has_parent);
    return level_alternatives(m, bottom.level, has_parent, out);
}

// Names equal when trailing blanks (and anything past NameChars) are ignored.
bool same_name(const char* a, const char* b) {
    auto length = [](const char* s) {
        int n = 0;
        while (n < NameChars && s[n]) ++n;
        while (n > 0 && s[n - 1] == ' ') --n;
        return n;
    };
    int n = length(a);
    return n == length(b) && std::strncmp(a, b, static_cast<std::size_t>(n)) == 0;
}

Element* attribute_named(const Model& m, const Element& alternative, const char* name) {
    CellList parents = parents_of(m, alternative.level, alternative.position);
    for (int i = 0; i < parents.count; ++i) {
        Element* p = m.grid[parents.cell[i].level][parents.cell[i].position];
        if (same_name(p->name, name)) return p;
    }
    return nullptr;
}

}  // namespace

int plane_values(Model& m, int level, int position, const char* attribute_a, const char* attribute_b,
                 PlaneResults& plane) {
    plane.alternative_count = 0;
    clear_failure(plane);
    if (!element_at(m, level, position)) return NoElementChosen;
    plane.alternative_count = plane_alternatives(m, level, position, plane.alternatives);
    if (plane.alternative_count == 0) return CannotCalculate;
    const int alt_level = plane.alternatives[0]->level;
    bool table_ready = false;
    const char* axes[2] = {attribute_a, attribute_b};
    float* out[2] = {plane.a, plane.b};
    for (int axis = 0; axis < 2; ++axis) {
        if (!axes[axis]) {
            if (!table_ready) {
                int r = composite_table(m, level, position, alt_level, alt_level, agg.table);
                if (r) {
                    static_cast<Failure&>(plane) = agg.table;
                    return r;
                }
                table_ready = true;
            }
            for (int a = 0; a < plane.alternative_count; ++a) out[axis][a] = diagonal_of(agg.table, plane.alternatives[a]);
        } else {
            for (int a = 0; a < plane.alternative_count; ++a) {
                Element* alt = plane.alternatives[a];
                if (!find_rating_named(*alt, axes[axis], out[axis][a])) {
                    set_missing(&plane, alt, attribute_named(m, *alt, axes[axis]), axes[axis]);
                    return MissingRating;
                }
            }
        }
    }
    return CompositeOk;
}

int common_attributes(const Model& m, int level, int position, AttributeList& attributes) {
    attributes.reset();
    if (!element_at(m, level, position)) return 0;
    Element* alts[MaxPositions];
    int n = plane_alternatives(m, level, position, alts);
    if (n == 0) return 0;
    const Element& first = *alts[0];
    int count = first.rating_count < MaxRatings ? first.rating_count : MaxRatings;
    for (int r = 0; r < count; ++r) {
        const char* name = rating_name(first, r);
        bool everywhere = true;
        float v;
        for (int a = 1; a < n && everywhere; ++a) everywhere = find_rating_named(*alts[a], name, v);
        if (!everywhere) continue;
        // Direction of the first parent of that name weighted by a value function.
        int direction = 0;
        CellList parents = parents_of(m, first.level, first.position);
        for (int i = 0; i < parents.count; ++i) {
            const Element* p = m.grid[parents.cell[i].level][parents.cell[i].position];
            if (p->weighting == WeightValueFunction && same_name(p->name, name)) {
                direction = p->vf_shape;
                break;
            }
        }
        std::memcpy(attributes.name[attributes.count], name, NameSize);
        attributes.name[attributes.count][NameChars] = '\0';
        attributes.direction[attributes.count] = direction;
        ++attributes.count;
    }
    return attributes.count;
}

int attribute_direction(const AttributeList& attributes, const char* name) {
    if (!name || !name[0]) return 0;
    for (int i = 0; i < attributes.count; ++i)
        if (std::strncmp(attributes.name[i], name, NameChars) == 0) return attributes.direction[i];
    return 0;
}

void reset_state() {
    comparison_scale.reset();
    reset_value_function_cache();
    agg.active = false;
    agg.model = nullptr;
    agg.out = nullptr;
    agg.variation.ready = false;
    agg.variation.element = nullptr;
}

}  // namespace model
