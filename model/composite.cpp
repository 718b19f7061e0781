// Composite priorities: link weights with the two conversions, the composite table,
// the composites stored in the elements, the one-weight sensitivity analysis and the
// queries of the priority plane.
//
// A composite priority is the sum over every path from the top element of the products
// of the link weights. Walking the paths one by one costs time exponential in the
// depth, so the table is built in two passes:
//   1. a depth-first check in link order that remembers which elements it has already
//      checked (per "through the source level or not" state), so it meets the same
//      first error a walk over all paths would, and stores every link weight;
//   2. the sums: while the paths are few enough (any model drawn by hand), a walk over
//      every path that adds each product in path order, so the floats round exactly
//      as they always did and reports keep their last digits; beyond that, sums carried
//      level by level, which touch each element once (each element passes its
//      accumulated products to its children, a vector over the source-level elements
//      where the paths must be told apart) and differ only in rounding.
// Links always lead down a level or more (the editor makes no other kind), which makes
// the (level, position) order a topological order. A link that does not (possible only
// in a hand-made file) is reported as "Cannot calculate" instead of looping forever.
#include "model/model.h"
#include "model/internal.h"

#include <cstring>

namespace model {

CompositeResults composite;
SensitivityResults sensitivity_results;
PlaneResults plane;
AttributeList attributes;

void CompositeResults::reset() { std::memset(this, 0, sizeof *this); }
void SensitivityResults::reset() { std::memset(this, 0, sizeof *this); }
void PlaneResults::reset() { std::memset(this, 0, sizeof *this); }
void AttributeList::reset() { std::memset(this, 0, sizeof *this); }

namespace {

constexpr int NoIndex = -1;
constexpr std::uint8_t ModeFree = 1;     // reached by a path that has not met the source level
constexpr std::uint8_t ModeThrough = 2;  // reached through an element of the source level

// Per-call state of composite_table, valid for cells whose stamp equals `generation`.
struct Aggregation {
    unsigned generation = 0;
    bool active = false;  // inside composite_table: the caches may be used
    const Model* model = nullptr;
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

    // pass 1
    unsigned visit_stamp[MaxLevels][MaxPositions];
    std::uint8_t visited[MaxLevels][MaxPositions];
    std::int8_t weights_known[MaxLevels][MaxPositions];  // link weights stored so far
    float weight[MaxLevels][MaxPositions][MaxLinks];

    // collection and index maps
    unsigned reach_stamp[MaxLevels][MaxPositions];
    int x_index[MaxPositions];
    int y_index[MaxPositions];

    // pass 2
    bool walk_paths;  // the last table was summed path by path
    double free_paths[MaxLevels][MaxPositions];
    double through_paths[MaxLevels][MaxPositions];
    float free_mass[MaxLevels][MaxPositions];
    float through_mass[MaxLevels][MaxPositions][MaxPositions];
};

// Calls of the path walk beyond which the sums are carried level by level instead
// (a few milliseconds of walking).
constexpr double MaxWalkCalls = 1.0e6;
Aggregation agg;

// Deepest level the sums visit: a level asked for may lie below the grid.
int last_level() { return agg.target_level < MaxLevels ? agg.target_level : MaxLevels - 1; }

bool stamped(const unsigned (&stamp)[MaxLevels][MaxPositions], int l, int p) {
    return stamp[l][p] == agg.generation;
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

void set_missing(Element* alternative, Element* attribute, const char* name) {
    composite.failed_element = alternative;
    composite.failed_attribute = attribute;
    std::memset(composite.failed_attribute_name, 0, NameSize);
    int n = 0;
    for (; n < NameChars && name[n]; ++n) composite.failed_attribute_name[n] = name[n];
    while (n > 0 && composite.failed_attribute_name[n - 1] == ' ') composite.failed_attribute_name[--n] = '\0';
}

// --- the collection walk -----------------------------------------------------------------

void collect(const Model& m, int level, int position) {
    if (level > agg.target_level) return;
    const Element* e = element_at(m, level, position);
    if (!e || stamped(agg.reach_stamp, level, position)) return;
    agg.reach_stamp[level][position] = agg.generation;
    if (level == agg.level_x) composite.x_elements[position] = const_cast<Element*>(e);
    if (level == agg.level_y) composite.y_elements[position] = const_cast<Element*>(e);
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

// --- pass 1: checks in the order of a walk over all paths ------------------------------

int check(Model& m, int level, int position, bool through) {
    if (level > agg.level_x && level > agg.level_y) return CompositeOk;
    Element* e = element_at(m, level, position);
    if (!e) return CannotCalculate;
    std::uint8_t mode = through ? ModeThrough : ModeFree;
    if (!stamped(agg.visit_stamp, level, position)) {
        agg.visit_stamp[level][position] = agg.generation;
        agg.visited[level][position] = 0;
        agg.weights_known[level][position] = 0;
    }
    std::uint8_t& seen = agg.visited[level][position];
    if (seen & mode) return CompositeOk;  // everything below was checked from this state
    if (seen == 0) {
        if (e->link_count == 1 && e->weighting != WeightValueFunction) {
            e->weighting = WeightDirect;
            e->direct_weight[0] = 1.0f;
        }
        if (!validate_weights(*e) && e->link_count > 0) {
            composite.failed_element = e;
            return UndefinedWeights;
        }
        if (e->consistency < 0.0f) {
            composite.failed_element = e;
            return WeightsNotComputable;
        }
    }
    seen |= mode;
    if (level == agg.source_level) through = true;
    if (level == agg.target_level && through) return CompositeOk;

    std::int8_t& known = agg.weights_known[level][position];
    for (int i = 0; i < e->link_count; ++i) {
        if (i >= known) {
            float w;
            int r = link_weight(m, *e, i, w);
            if (r) return r;
            agg.weight[level][position][i] = w;
            known = static_cast<std::int8_t>(i + 1);
        }
        int cl = e->link_level[i], cp = e->link_position[i];
        if (cl > agg.level_x && cl > agg.level_y) continue;
        if (cl <= level || !in_grid(cl, cp)) return CannotCalculate;
        int r = check(m, cl, cp, through);
        if (r) return r;
    }
    return CompositeOk;
}

// --- pass 2: sums carried level by level ---------------------------------------------------

void carry_sums() {
    const int width = agg.source_level == agg.level_x ? composite.x_count : composite.y_count;
    const int* source_index = agg.source_level == agg.level_x ? agg.x_index : agg.y_index;
    const int* target_index = agg.target_level == agg.level_x ? agg.x_index : agg.y_index;
    const bool x_is_source = agg.level_x < agg.level_y;
    const Model& m = *agg.model;

    for (int l = agg.top.level; l <= last_level(); ++l)
        for (int p = 0; p < MaxPositions; ++p)
            if (stamped(agg.visit_stamp, l, p)) {
                agg.free_mass[l][p] = 0.0f;
                if (l >= agg.source_level) std::memset(agg.through_mass[l][p], 0, sizeof(float) * width);
            }
    std::memset(composite.contribution, 0, sizeof composite.contribution);
    agg.free_mass[agg.top.level][agg.top.position] = 1.0f;

    for (int l = agg.top.level; l <= last_level(); ++l)
        for (int p = 0; p < MaxPositions; ++p) {
            if (!stamped(agg.visit_stamp, l, p)) continue;
            float* through = agg.through_mass[l][p];
            if (l == agg.source_level) through[source_index[p]] += agg.free_mass[l][p];
            if (l == agg.target_level) {
                int t = target_index[p];
                for (int s = 0; s < width; ++s) {
                    if (x_is_source) composite.contribution[s][t] += through[s];
                    else composite.contribution[t][s] += through[s];
                }
                continue;
            }
            const Element* e = m.grid[l][p];
            const float* w = agg.weight[l][p];
            const int known = agg.weights_known[l][p];
            for (int i = 0; i < known; ++i) {
                int cl = e->link_level[i], cp = e->link_position[i];
                if (cl > agg.target_level) continue;
                if (l < agg.source_level) {
                    agg.free_mass[cl][cp] += agg.free_mass[l][p] * w[i];
                } else {
                    float* child = agg.through_mass[cl][cp];
                    for (int s = 0; s < width; ++s) child[s] += through[s] * w[i];
                }
            }
        }
}

// Calls the path walk would make: paths counted level by level, per element and per
// "through the source level or not" state, as check() walks them.
double walk_calls() {
    const Model& m = *agg.model;
    for (int l = agg.top.level; l <= last_level(); ++l)
        for (int p = 0; p < MaxPositions; ++p) agg.free_paths[l][p] = agg.through_paths[l][p] = 0.0;
    agg.free_paths[agg.top.level][agg.top.position] = 1.0;
    double calls = 1.0;
    for (int l = agg.top.level; l <= last_level(); ++l)
        for (int p = 0; p < MaxPositions; ++p) {
            if (!stamped(agg.visit_stamp, l, p)) continue;
            double free = agg.free_paths[l][p], through = agg.through_paths[l][p];
            if (l == agg.source_level) {
                through += free;
                free = 0.0;
            }
            if (l == agg.target_level) through = 0.0;  // these paths end here
            const Element* e = m.grid[l][p];
            for (int i = 0; i < agg.weights_known[l][p]; ++i) {
                calls += free + through;
                int cl = e->link_level[i], cp = e->link_position[i];
                if (cl > agg.target_level) continue;
                agg.free_paths[cl][cp] += free;
                agg.through_paths[cl][cp] += through;
            }
            if (calls > MaxWalkCalls) return calls;
        }
    return calls;
}

// aggregate() over one path at a time, with the link weights check() stored.
void walk(int level, int position, int d, float product) {
    if (level > agg.level_x && level > agg.level_y) return;
    if (agg.level_x < agg.level_y) {
        if (level == agg.level_y && d != NoIndex) {
            composite.contribution[d][agg.y_index[position]] += product;
            return;
        }
        if (level == agg.level_x) d = agg.x_index[position];
    } else {
        if (level == agg.level_y) d = agg.y_index[position];
        if (level == agg.level_x && d != NoIndex) {
            composite.contribution[agg.x_index[position]][d] += product;
            return;
        }
    }
    const Element* e = agg.model->grid[level][position];
    const float* w = agg.weight[level][position];
    for (int i = 0; i < e->link_count; ++i) walk(e->link_level[i], e->link_position[i], d, product * w[i]);
}

void sum_paths() {
    if (!agg.walk_paths) {
        carry_sums();
        return;
    }
    std::memset(composite.contribution, 0, sizeof composite.contribution);
    walk(agg.top.level, agg.top.position, NoIndex, 1.0f);
}

// Recompute the stored link weights of one element and the sums, for a table whose
// structure is unchanged since the last composite_table (sensitivity points).
void refresh_sums(Model& m, const Element& changed) {
    int l = changed.level, p = changed.position;
    agg.active = true;
    if (in_grid(l, p) && stamped(agg.visit_stamp, l, p)) {
        agg.range_stamp[l][p] = 0;
        agg.sum_stamp[l][p] = 0;
        for (int i = 0; i < agg.weights_known[l][p]; ++i) {
            float w = 0.0f;
            link_weight(m, changed, i, w);
            agg.weight[l][p][i] = w;
        }
    }
    sum_paths();
    agg.active = false;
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
float diagonal_of(const Element* a) {
    int p = a->position;
    if (!in_grid(a->level, p) || a->level != agg.level_x) return 0.0f;
    int i = agg.x_index[p];
    return i == NoIndex ? 0.0f : composite.contribution[i][i];
}

}  // namespace

// --- link weights ----------------------------------------------------------------------------

int link_weight(const Model& m, const Element& e, int i, float& w) {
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
            set_missing(child, const_cast<Element*>(&e), e.name);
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

int composite_table(Model& m, int top_level, int top_position, int level_x, int level_y) {
    ++agg.generation;
    if (agg.generation == 0) {  // wrapped: old stamps could match again
        std::memset(agg.range_stamp, 0, sizeof agg.range_stamp);
        std::memset(agg.sum_stamp, 0, sizeof agg.sum_stamp);
        std::memset(agg.visit_stamp, 0, sizeof agg.visit_stamp);
        std::memset(agg.reach_stamp, 0, sizeof agg.reach_stamp);
        agg.generation = 1;
    }
    agg.model = &m;
    agg.level_x = level_x;
    agg.level_y = level_y;
    agg.source_level = level_x < level_y ? level_x : level_y;
    agg.target_level = level_x < level_y ? level_y : level_x;
    agg.top = Cell{top_level, top_position};
    composite.failed_element = nullptr;
    composite.failed_attribute = nullptr;
    composite.failed_attribute_name[0] = '\0';
    for (int i = 0; i <= MaxPositions; ++i) composite.x_elements[i] = composite.y_elements[i] = nullptr;
    composite.x_count = composite.y_count = 0;
    for (int i = 0; i < MaxPositions; ++i) agg.x_index[i] = agg.y_index[i] = NoIndex;

    if (!element_at(m, top_level, top_position)) return NoElementChosen;

    collect(m, top_level, top_position);
    composite.x_count = compact(composite.x_elements, agg.x_index);
    composite.y_count = compact(composite.y_elements, agg.y_index);
    std::memset(composite.contribution, 0, sizeof composite.contribution);

    agg.active = true;
    int r = check(m, top_level, top_position, false);
    agg.walk_paths = false;
    if (r == CompositeOk && top_level <= agg.target_level) {
        agg.walk_paths = walk_calls() <= MaxWalkCalls;
        sum_paths();
    }
    agg.active = false;
    return r;
}

int compute_composites(Model& m) {
    Cell top;
    if (!find_top_element(m, top)) return 0;
    for (int l = deepest_level(m); l >= top.level; --l) {
        if (composite_table(m, top.level, top.position, l, top.level) != CompositeOk) return 0;
        for (int i = 0; i < composite.x_count; ++i) composite.x_elements[i]->composite = composite.contribution[i][0];
    }
    return 1;
}

// --- sensitivity ---------------------------------------------------------------------------------

int sensitivity(Model& m, int level, int position, int k) {
    SensitivityResults& s = sensitivity_results;
    s.alternative_count = 0;
    s.point_count = 0;
    s.present_value = 0.0f;
    composite.failed_element = nullptr;
    composite.failed_attribute = nullptr;
    Element* e = element_at(m, level, position);
    if (!e) return NoElementChosen;
    if (e->link_count < 2 || e->link_count > MaxLinks || k < 0 || k >= e->link_count) return CannotCalculate;
    if (!validate_weights(*e)) {
        composite.failed_element = e;
        return UndefinedWeights;
    }
    if (e->consistency < 0.0f) {
        composite.failed_element = e;
        return WeightsNotComputable;
    }
    const bool by_weight = e->weighting == WeightPairwise || e->weighting == WeightDirect;
    if (!by_weight && e->weighting != WeightValueFunction) return CannotCalculate;
    float* weights = e->weighting == WeightPairwise ? e->pairwise_weight : e->direct_weight;
    float saved[MaxLinks] = {};
    Element* child = element_at(m, e->link_level[k], e->link_position[k]);
    float saved_rating = 0.0f;
    if (by_weight) {
        std::memcpy(saved, weights, sizeof saved);
        s.present_value = saved[k];
    } else {
        if (!child) return CannotCalculate;
        if (!find_rating(*child, *e, saved_rating)) {
            set_missing(child, e, e->name);
            return MissingRating;
        }
        s.present_value = saved_rating;
    }

    bool has_parent[MaxLevels][MaxPositions];
    mark_children(m, has_parent);
    int alt_level = deepest_level(m);
    for (; alt_level >= 0; --alt_level) {
        s.alternative_count = level_alternatives(m, alt_level, has_parent, s.alternatives);
        if (s.alternative_count > 0) break;
    }
    s.alternative_level = alt_level;
    if (alt_level < 0) return CannotCalculate;  // no element has a parent: nothing to vary
    const Cell root = climb_first_parents(m, Cell{level, position});

    auto record = [&](float x) {
        s.x[s.point_count] = x;
        for (int a = 0; a < s.alternative_count; ++a) s.priority[s.point_count][a] = diagonal_of(s.alternatives[a]);
        ++s.point_count;
    };
    auto restore = [&] {
        if (by_weight) std::memcpy(weights, saved, sizeof saved);
        else set_rating(*child, e->name, saved_rating);
    };

    int result = CompositeOk;
    if (by_weight && m.conversion_mode == AhpToValue && is_lowest_criterion(m, *e)) {
        // Converted weights are not linear in w_k: sample it, densely around the others.
        float lo = 0.0f, hi = 0.0f;
        bool first = true;
        for (int i = 0; i < e->link_count; ++i) {
            if (i == k) continue;
            if (first || saved[i] < lo) lo = saved[i];
            if (first || saved[i] > hi) hi = saved[i];
            first = false;
        }
        float x = 0.0f;
        int phase = 0;
        for (;;) {
            std::memcpy(weights, saved, sizeof saved);
            weights[k] = x;
            if (s.point_count == 0) {
                result = composite_table(m, root.level, root.position, alt_level, alt_level);
                if (result != CompositeOk) break;
            } else {
                refresh_sums(m, *e);  // same structure, only this element's weights moved
            }
            record(x);
            if (phase == 3 || s.point_count == MaxSensitivityPoints) break;
            if (phase == 0) {
                x += 0.05f;
                if (x >= lo) {
                    x = lo - 0.01f;
                    phase = 1;
                }
            } else if (phase == 1) {
                if (x < lo) {
                    x = lo;
                } else {
                    float next = 1.0f;
                    bool found = false;
                    for (int i = 0; i < e->link_count; ++i)
                        if (i != k && saved[i] > x && (!found || saved[i] < next)) {
                            next = saved[i];
                            found = true;
                        }
                    x = found ? next : 1.0f;
                    if (x > 0.999f) x = hi + 0.01f;
                }
                if (x >= hi) phase = 2;
            } else {
                x += 0.05f;
                if (x > 1.0f) {
                    x = 1.0f;
                    phase = 3;
                }
            }
        }
    } else {
        float others = 0.0f;
        for (int i = 0; i < e->link_count; ++i)
            if (i != k) others += saved[i];
        for (int point = 0; point < 2; ++point) {
            float t = static_cast<float>(point);
            if (by_weight) {
                for (int i = 0; i < e->link_count; ++i)
                    weights[i] = i == k ? t : others != 0.0f ? saved[i] * (1.0f - t) / others : saved[i];
            } else {
                float lo = e->vf_param[VfMin], hi = e->vf_param[VfMax];
                set_rating(*child, e->name, lo + t * (hi - lo));
            }
            result = composite_table(m, root.level, root.position, alt_level, alt_level);
            if (result != CompositeOk) break;
            record(t);
        }
    }
    restore();
    return result;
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

int plane_values(Model& m, int level, int position, const char* attribute_a, const char* attribute_b) {
    plane.alternative_count = 0;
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
                int r = composite_table(m, level, position, alt_level, alt_level);
                if (r) return r;
                table_ready = true;
            }
            for (int a = 0; a < plane.alternative_count; ++a) out[axis][a] = diagonal_of(plane.alternatives[a]);
        } else {
            for (int a = 0; a < plane.alternative_count; ++a) {
                Element* alt = plane.alternatives[a];
                if (!find_rating_named(*alt, axes[axis], out[axis][a])) {
                    set_missing(alt, attribute_named(m, *alt, axes[axis]), axes[axis]);
                    return MissingRating;
                }
            }
        }
    }
    return CompositeOk;
}

int common_attributes(const Model& m, int level, int position) {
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

int attribute_direction(const char* name) {
    if (!name || !name[0]) return 0;
    for (int i = 0; i < attributes.count; ++i)
        if (std::strncmp(attributes.name[i], name, NameChars) == 0) return attributes.direction[i];
    return 0;
}

void reset_state() {
    composite.reset();
    sensitivity_results.reset();
    plane.reset();
    attributes.reset();
    comparison_scale.reset();
    reset_value_function_cache();
    agg.active = false;
    agg.model = nullptr;
}

}  // namespace model
