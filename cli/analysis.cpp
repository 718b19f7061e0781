/*
 * Computes the figures of a hierarchy report: the alternatives' composite priorities, the local
 * weights of elements and, on request, the span of a link's weight over which the leading
 * alternative stays first. It also fills gaps in comparison matrices, compares the structure of
 * two judges' models and merges several judges into one model by geometric means. complete_model()
 * and combine() record what they filled in a Completions table, which analyse() can then take to
 * list those entries. Matrices are read under one global comparison scale, so the right scale must
 * be in force before a model's comparisons are used.
 */
#include "cli/analysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

#include "base/messages.h"

namespace cli {

namespace {

using model::Element;
using model::Model;

// Names sit in fixed-size fields; the bounded length also copes with one that fills its field
// without a terminator. A null element gives an empty name.
std::string name_of(const Element* e) {
    return e ? std::string(e->name, strnlen(e->name, model::NameSize)) : std::string();
}

std::string link_name(const Model& m, const Element& e, int i) {
    return name_of(model::element_at(m, e.link_level[i], e.link_position[i]));
}

// The text the analysis windows show for a composite error code.
Failure analysis_failure(int code, const model::Failure& f) {
    // Indexed by the code itself, so slot 0 is only a placeholder; a code outside 1 to 5 gives an
    // empty text.
    static constexpr int Message[6] = {-1, 128, 129, 130, 131, 151};
    const char* format = code >= 1 && code <= 5 ? messages::text(Message[code]) : "";
    const std::string element = name_of(f.failed_element);
    char text[256];
    // The message is the format: it may use the element's name first and the attribute's second,
    // and arguments it does not mention are ignored. Longer texts are cut to fit.
    std::snprintf(text, sizeof text, format, element.c_str(), f.failed_attribute_name);
    return Failure{2, text};
}

bool pairwise_mode(int weighting) {
    return weighting == model::WeightPairwise || weighting == model::WeightPairwiseStale;
}

// Walks the links depth first. The test of `reached` ends the walk at an element already seen, so
// one shared by several parents is visited once and a loop of links cannot recurse forever.
void mark_reached(const Model& m, int l, int p, bool (&reached)[model::MaxLevels][model::MaxPositions]) {
    if (!model::in_grid(l, p) || reached[l][p] || !m.grid[l][p]) return;
    reached[l][p] = true;
    const Element& e = *m.grid[l][p];
    for (int i = 0; i < e.link_count; ++i) mark_reached(m, e.link_level[i], e.link_position[i], reached);
}

// On a tie the lowest index wins, because only a strictly larger value replaces the best so far.
int first_of(const std::vector<double>& v) {
    int best = 0;
    for (int a = 1; a < int(v.size()); ++a)
        if (v[a] > v[best]) best = a;
    return best;
}

// A tie still counts as first: the leader loses its place only to a strictly larger priority.
bool still_first(const std::vector<double>& v, int leader) {
    for (double x : v)
        if (x > v[leader]) return false;
    return true;
}

// The interval around the present weight in which the leader stays first, for the two
// points of the plain path: the priorities are linear in the weight, so the bounds are
// where the leader's line meets another's.
void linear_bounds(const model::SensitivityResults& s, Threshold& t, int& leader) {
    const int n = s.alternative_count;
    const double w0 = s.present_value;
    std::vector<double> now(n), slope(n);
    for (int a = 0; a < n; ++a) {
        // Points 0 and 1 are the priorities at weight 0 and weight 1, so their difference is the
        // slope per unit of weight.
        slope[a] = double(s.priority[1][a]) - double(s.priority[0][a]);
        now[a] = double(s.priority[0][a]) + w0 * slope[a];
    }
    leader = first_of(now);
    double from = 0.0, to = 1.0;
    int below = -1, above = -1;
    for (int b = 0; b < n; ++b) {
        if (b == leader) continue;
        const double c = double(s.priority[0][leader]) - double(s.priority[0][b]);
        const double d = slope[leader] - slope[b];
        // Parallel lines do not cross, so this rival cannot set a bound.
        if (d == 0.0) continue;
        // If the leader rises from 0.3 to 0.7 while b stays at 0.5, c is -0.2 and d is 0.4, so
        // they meet at weight 0.5 and b leads below it.
        double cross = -c / d;
        if (d > 0.0) {   // b leads below the crossing
            // The leader is first at w0, so the crossing cannot truly lie above it; the clamp
            // removes rounding error.
            if (cross > w0) cross = w0;
            // The highest crossing is the nearest bound below. Where several rivals cross there,
            // the one with the smallest slope is named, as it is the highest just beneath the
            // crossing.
            if (cross > from || (cross == from && below >= 0 && slope[b] < slope[below])) {
                from = cross;
                below = b;
            }
        } else {
            if (cross < w0) cross = w0;
            // The mirror case: the lowest crossing counts, and among equals the steepest rival,
            // which is highest just above it.
            if (cross < to || (cross == to && above >= 0 && slope[b] > slope[above])) {
                to = cross;
                above = b;
            }
        }
    }
    if (from <= 0.0) {
        from = 0.0;
        below = -1;
    }
    if (to >= 1.0) {
        to = 1.0;
        above = -1;
    }
    t.from = from;
    t.to = to;
    // Tells a bound where another alternative takes over from one that is merely the end of the
    // weight range.
    t.has_below = below >= 0;
    t.has_above = above >= 0;
    if (below >= 0) t.below = name_of(s.alternatives[below]);
    if (above >= 0) t.above = name_of(s.alternatives[above]);
}

// The same for the stepped path of the AHP->value conversion, whose curve is not linear:
// the link's weight set to x (the others kept, as the sensitivity window varies it) and
// each change of leader narrowed to 1e-5.
void stepped_bounds(Model& m, model::Cell root, Element& e, int k, const model::SensitivityResults& s,
                    Threshold& t, int& leader) {
    const int n = s.alternative_count;
    auto table = std::make_unique<model::CompositeResults>();
    // Only the two freshly computed weight modes reach this point, so the array picked is the one
    // in use.
    float* weights = e.weighting == model::WeightPairwise ? e.pairwise_weight : e.direct_weight;
    bool begun = false;
    // Priorities with the link's weight set to x, in the order of s.alternatives. The first call
    // sets the table up and later ones reuse it, so all calls must share `table`. An alternative
    // missing from the table keeps 0.
    auto at = [&](double x) {
        const float saved = weights[k];
        weights[k] = static_cast<float>(x);
        if (begun) model::vary_again(m, *table);
        else model::vary_begin(m, root, s.alternative_level, e, *table);
        begun = true;
        // Put back at once, so the model holds its own weight between trials and `saved` is right
        // at the next one.
        weights[k] = saved;
        std::vector<double> v(n, 0.0);
        for (int a = 0; a < n; ++a)
            for (int i = 0; i < table->x_count; ++i)
                if (table->x_elements[i] == s.alternatives[a]) v[a] = table->contribution[i][i];
        return v;
    };
    const double w0 = s.present_value;
    leader = first_of(at(w0));
    // Below the other weights' least, between it and their largest, and above it, the
    // difference of two priorities changes sign at most once (it is linear, or linear over
    // a positive denominator), so where the leader is first at both ends of such a stretch
    // it is first throughout, and where it is not, the change lies between the two.
    double lo = 1.0, hi = 0.0;
    // The caller passes only elements with two or more links, so at least one other weight
    // replaces these starting values.
    for (int i = 0; i < e.link_count; ++i) {
        if (i == k) continue;
        lo = std::min(lo, double(weights[i]));
        hi = std::max(hi, double(weights[i]));
    }
    // With weights 0.2, 0.5 and 0.3 and the first one varied, the stretches end at 0, 0.3, 0.5 and
    // 1.
    std::vector<double> points = {0.0, lo, hi, 1.0};
    std::sort(points.begin(), points.end());
    // Moves outwards from the present weight in the given direction, testing the stretch ends
    // beyond it until the leader fails at one.
    auto search = [&](int direction, double& bound, std::string& name, bool& has) {
        double good = w0;
        const int count = int(points.size());
        for (int i = direction > 0 ? 0 : count - 1; i >= 0 && i < count; i += direction) {
            const double x = points[i];
            if (direction > 0 ? x <= good : x >= good) continue;
            if (still_first(at(x), leader)) {
                good = x;
                continue;
            }
            double bad = x;
            // Throughout the halving the leader is first at `good` and not at `bad`. A stretch
            // from 0.3 to 0.5 takes 15 halvings to come within 1e-5.
            while (std::fabs(bad - good) > 1e-5) {
                const double mid = 0.5 * (good + bad);
                if (still_first(at(mid), leader)) good = mid;
                else bad = mid;
            }
            // `good` is a weight at which the leader was found first, so the reported interval
            // does not overshoot; the successor is read from the other side.
            bound = good;
            name = name_of(s.alternatives[first_of(at(bad))]);
            has = true;
            return;
        }
        // The leader held at the last stretch end, so the bound is the end of the range, with no
        // successor named.
        bound = direction > 0 ? 1.0 : 0.0;
    };
    search(+1, t.to, t.above, t.has_above);
    search(-1, t.from, t.below, t.has_below);
}

// The entries of `filled` that `given` missed, by columns of the upper triangle.
std::vector<Completed> filled_in(const model::PairwiseMatrix& given, const model::PairwiseMatrix& filled) {
    std::vector<Completed> out;
    // For three links the order is (0,1), (0,2), (1,2). The lower triangle is left out, as it
    // mirrors these pairs.
    for (int j = 1; j < filled.n; ++j)
        for (int i = 0; i < j; ++i)
            if (!given.known[i][j]) out.push_back(Completed{i, j, filled.a[i][j]});
    return out;
}

}  // namespace

void complete_model(Model& m, Completions& out) {
    for (int l = 0; l < model::MaxLevels; ++l)
        for (int p = 0; p < model::MaxPositions; ++p) {
            Element* e = m.grid[l][p];
            // A single link has nothing to compare, and the upper limit is the size the matrix can
            // hold.
            if (!e || !pairwise_mode(e->weighting) || e->link_count < 2 ||
                e->link_count > model::MaxPairwiseLinks)
                continue;
            model::PairwiseMatrix a = model::comparison_matrix(*e);
            // Copied before complete_matrix() fills the gaps, since `known` in this copy is what
            // tells given entries from filled ones.
            const model::PairwiseMatrix given = a;
            if (!model::complete_matrix(a)) continue;
            // Set even when nothing was missing, so that a complete matrix can be told from one
            // that was not handled.
            out.done[l][p] = true;
            out.at[l][p] = filled_in(given, a);
            if (out.at[l][p].empty()) continue;   // nothing missing: computed as always
            model::matrix_weights(a, !model::is_default_scale(), e->pairwise_weight, e->consistency);
            // The weights just stored belong to the filled matrix; the mode now marks them as
            // computed, not stale.
            e->weighting = model::WeightPairwise;
        }
}

namespace {

using Weightings = int[model::MaxLevels][model::MaxPositions];
using Reached = bool[model::MaxLevels][model::MaxPositions];

// The modes as the file gives them, taken before the composite walk turns stale weights
// into computed ones: the report tells the user what the model says.
void file_weightings(const Model& m, Weightings& out) {
    for (int l = 0; l < model::MaxLevels; ++l)
        for (int p = 0; p < model::MaxPositions; ++p) out[l][p] = m.grid[l][p] ? m.grid[l][p]->weighting : 0;
}

// The first element of the top level is the goal, as the windows take it; -1 without one.
int top_position(const Model& m) {
    for (int p = 0; p < model::MaxPositions; ++p)
        if (m.grid[0][p]) return p;
    return -1;
}

// The alternatives' composite priorities relative to the top, or the failure the analysis
// windows would show.
bool composite_priorities(Model& m, int top, Analysis& out, Failure& failure) {
    model::Failure none{};
    const int alt_level = model::alternative_level(m);
    // Level 0 holds the goal, so alternatives have to lie at level 1 or lower in the hierarchy.
    if (alt_level < 1) {
        failure = analysis_failure(model::CannotCalculate, none);
        return false;
    }
    auto table = std::make_unique<model::CompositeResults>();
    const int code = model::composite_table(m, 0, top, alt_level, 0, *table);
    if (code != model::CompositeOk) {
        failure = analysis_failure(code, *table);
        return false;
    }
    // A walk that succeeds but finds no alternatives is reported as a failure too, since there
    // would be nothing to rank.
    if (table->x_count == 0) {
        failure = analysis_failure(model::CannotCalculate, none);
        return false;
    }
    for (int i = 0; i < table->x_count; ++i)
        out.alternatives.push_back(Alternative{name_of(table->x_elements[i]), table->contribution[i][0], {}});
    return true;
}

// The local weights of one element's links, as the aggregation uses them.
ElementFigures element_figures(const Model& m, Element& e, int l, int p, int file_weighting,
                               const Settings& settings, bool cm, const Completions* completions) {
    ElementFigures f;
    f.name = name_of(&e);
    f.level = l;
    f.position = p;
    // The mode as read from the file, because e.weighting may have changed during the composite
    // walk.
    f.weighting = file_weighting;
    for (int i = 0; i < e.link_count; ++i) f.link_names.push_back(link_name(m, e, i));
    // The aggregation weighs a lone link 1 whatever the mode (the top's walk has made
    // that so for the elements it reached).
    const bool lone = e.link_count == 1 && e.weighting != model::WeightValueFunction;
    // Validation runs first in this expression, so it happens for a lone link as well; the
    // branches below test only for the computed modes, not the stale ones.
    f.weights_known = model::validate_weights(e) != 0 || lone;
    for (int i = 0; i < e.link_count; ++i) {
        LinkWeight w{f.link_names[i], 0.0f, f.weights_known};
        if (!f.weights_known) {
        } else if (lone) {
            w.weight = 1.0f;
        } else if (e.weighting == model::WeightPairwise) {
            w.weight = e.pairwise_weight[i];
        } else if (e.weighting == model::WeightDirect) {
            w.weight = e.direct_weight[i];
        } else {
            // Weights from the remaining modes are worked out link by link, so one can be unknown
            // while its neighbours are known.
            w.known = model::link_weight(m, e, i, w.weight) == model::CompositeOk;
        }
        f.weights.push_back(w);
    }
    f.pairwise = f.weights_known && !lone && e.weighting == model::WeightPairwise;
    if (f.pairwise) {
        f.cm = cm;
        // Two elements need a single comparison, which cannot contradict another, so consistency
        // is given as 0 below three links.
        f.consistency = e.link_count < 3 ? 0.0f : e.consistency;
        if (settings.advice) f.advice = model::best_rejudgement(e);
    }
    if (completions && completions->done[l][p]) {
        // An empty list with this flag set means that the matrix was complete already.
        f.completion_listed = true;
        f.completed = completions->at[l][p];
    }
    return f;
}

// For every weighted link under the top, the interval of its weight in which the leader
// stays first, or the failure of the sensitivity computation.
bool leader_thresholds(Model& m, int top, const Reached& reached, Analysis& out, Failure& failure) {
    // Relative to the top, as the alternatives' priorities are.
    const model::Cell root{0, top};
    auto results = std::make_unique<model::SensitivityResults[]>(model::MaxLinks);
    int codes[model::MaxLinks];
    for (int l = 0; l < model::MaxLevels; ++l)
        for (int p = 0; p < model::MaxPositions; ++p) {
            Element* e = m.grid[l][p];
            // A lone link counts as 1 whatever its weight, so there is nothing to vary; elements
            // outside the top's hierarchy cannot affect its priorities.
            if (!e || !reached[l][p] || e->link_count < 2) continue;
            if (e->weighting != model::WeightPairwise && e->weighting != model::WeightDirect) continue;
            // Fills one result and one code per link of this element; both arrays are reused for
            // the next element.
            model::sensitivity_links(m, root, l, p, results.get(), codes);
            for (int k = 0; k < e->link_count; ++k) {
                const model::SensitivityResults* s = &results[k];
                // One failing link ends the whole computation, though thresholds found earlier
                // stay in `out`.
                if (codes[k] != model::CompositeOk) {
                    failure = analysis_failure(codes[k], *s);
                    return false;
                }
                // No alternative is listed for this link, so there is no leader to follow.
                if (s->alternative_count == 0) continue;
                Threshold t;
                t.element = name_of(e);
                t.varied = link_name(m, *e, k);
                t.weight = s->present_value;
                int leader = 0;
                // Only the stepped path of the conversion computes more than two points.
                if (s->point_count > 2) stepped_bounds(m, root, *e, k, *s, t, leader);
                else linear_bounds(*s, t, leader);
                t.leader = name_of(s->alternatives[leader]);
                out.thresholds.push_back(std::move(t));
            }
        }
    return true;
}

}  // namespace

bool analyse(Model& m, const Settings& settings, const Completions* completions, Analysis& out,
             Failure& failure) {
    out.title.assign(m.title, strnlen(m.title, model::TitleSize));
    Weightings file_weighting;
    // Must come before composite_priorities(), whose walk can change the modes.
    file_weightings(m, file_weighting);

    const int top = top_position(m);
    if (top < 0) {
        failure = analysis_failure(model::NoElementChosen, model::Failure{});
        return false;
    }
    out.top = name_of(m.grid[0][top]);
    if (!composite_priorities(m, top, out, failure)) return false;

    Reached reached = {};
    mark_reached(m, 0, top, reached);
    // A negative setting leaves the choice to the scale in force: any scale but the default
    // selects the measure. Otherwise 1 selects it and other values do not.
    const bool cm = settings.measure < 0 ? !model::is_default_scale() : settings.measure == 1;
    for (int l = 0; l < model::MaxLevels; ++l)
        for (int p = 0; p < model::MaxPositions; ++p) {
            Element* e = m.grid[l][p];
            // Elements without links have no local weights to show. Those the top does not reach
            // are still listed, unlike in the thresholds.
            if (!e || e->link_count == 0) continue;
            out.elements.push_back(element_figures(m, *e, l, p, file_weighting[l][p], settings, cm, completions));
        }

    return !settings.thresholds || leader_thresholds(m, top, reached, out, failure);
}

// --- judges -----------------------------------------------------------------------------------

namespace {

// Stops at a terminator or at the field size, so bytes left behind a shorter name do not count as
// a difference.
bool same_text(const char* a, const char* b, int size) { return std::strncmp(a, b, size) == 0; }

// Stale and computed weights are the same mode to the user, so they must not make two models
// differ.
int mode_of(int weighting) {
    switch (weighting) {
    case model::WeightPairwiseStale: return model::WeightPairwise;
    case model::WeightDirectStale: return model::WeightDirect;
    default: return weighting;
    }
}

// Gives texts such as "the links of element Cost @1,2", with level before position.
std::string at_cell(const char* what, const Element& e) {
    char text[160];
    std::snprintf(text, sizeof text, "%s of element %s @%d,%d", what, name_of(&e).c_str(), e.level,
                  e.position);
    return text;
}

bool same_ratings(const Element& a, const Element& b) {
    if (a.rating_count != b.rating_count) return false;
    // Ratings are matched by name, so two models may list them in a different order; the values
    // must be exactly equal.
    for (int i = 0; i < a.rating_count && i < model::MaxRatings; ++i) {
        float v;
        if (!model::find_rating_named(b, model::rating_name(a, i), v)) return false;
        if (v != model::rating_value(a, i)) return false;
    }
    return true;
}

bool same_value_function(const Element& a, const Element& b) {
    return a.vf_shape == b.vf_shape && a.vf_curve == b.vf_curve && a.vf_points == b.vf_points &&
           std::memcmp(a.vf_param, b.vf_param, sizeof a.vf_param) == 0 &&
           same_text(a.unit, b.unit, model::UnitSize);
}

// The default runs 9, 8, 7 and so on down to 1.
bool default_scale(const float scale[9]) {
    for (int i = 0; i < 9; ++i)
        if (scale[i] != float(9 - i)) return false;
    return true;
}

}  // namespace

// Replaces the global scale, so it affects all matrices read afterwards, not just those of one
// model. The labels are derived from the values and have to be rebuilt with them.
void use_scale(const float scale[9]) {
    std::memcpy(model::comparison_scale.scale_value, scale, sizeof model::comparison_scale.scale_value);
    model::regenerate_scale_labels();
}

// Returns an empty text if the models can be combined. Comparisons, direct weights and titles are
// not looked at, since judges may differ in those.
std::string first_difference(const Model& a, const Model& b) {
    if (a.conversion_mode != b.conversion_mode) return "the conversion mode";
    for (int l = 0; l < model::MaxLevels; ++l)
        for (int p = 0; p < model::MaxPositions; ++p) {
            const Element* x = a.grid[l][p];
            const Element* y = b.grid[l][p];
            char text[160];
            if (!x || !y) {
                if (!x && !y) continue;
                std::snprintf(text, sizeof text, "element %s @%d,%d", name_of(x ? x : y).c_str(), l, p);
                return text;
            }
            if (!same_text(x->name, y->name, model::NameSize)) return at_cell("the name", *x);
            // The counts are compared first, so both arrays hold that many entries. The order of
            // links matters too, because combine() pairs the judges' figures by index.
            if (x->link_count != y->link_count ||
                std::memcmp(x->link_level, y->link_level, x->link_count) != 0 ||
                std::memcmp(x->link_position, y->link_position, x->link_count) != 0)
                return at_cell("the links", *x);
            if (mode_of(x->weighting) != mode_of(y->weighting)) return at_cell("the weighting", *x);
            if (x->link_count == 0 && !same_ratings(*x, *y)) return at_cell("the ratings", *x);
            if ((x->weighting == model::WeightValueFunction || y->weighting == model::WeightValueFunction) &&
                !same_value_function(*x, *y))
                return at_cell("the value function", *x);
        }
    return "";
}

// Needs at least one judge, and models in which first_difference() finds nothing: the other
// judges' cells are read without a null check wherever the first has an element. Returns whether
// any judge uses a scale other than the default.
bool combine(const std::vector<Judge>& judges, bool complete, Model& out, Completions& completions) {
    const Model& first = *judges[0].model;
    std::memcpy(out.title, first.title, sizeof out.title);
    out.conversion_mode = first.conversion_mode;
    bool any_measure = false;
    for (const Judge& j : judges) any_measure = any_measure || !default_scale(j.scale);
    for (int l = 0; l < model::MaxLevels; ++l)
        for (int p = 0; p < model::MaxPositions; ++p) {
            const Element* src = first.grid[l][p];
            if (!src) continue;
            // The empty name is temporary: the assignment below copies the whole of the first
            // judge's element, name included.
            Element* e = model::create_element(l, p, "");
            if (!e) continue;
            *e = *src;
            out.grid[l][p] = e;
            const int n = e->link_count;
            if (pairwise_mode(e->weighting) && n >= 2 && n <= model::MaxPairwiseLinks) {
                double log_sum[model::MaxPairwiseLinks][model::MaxPairwiseLinks] = {};
                int given[model::MaxPairwiseLinks][model::MaxPairwiseLinks] = {};
                for (const Judge& j : judges) {
                    // Each judge's answers are read under that judge's own scale, so the scale is
                    // switched before the matrix is built.
                    use_scale(j.scale);
                    const model::PairwiseMatrix a = model::comparison_matrix(*j.model->grid[l][p]);
                    for (int r = 0; r < n; ++r)
                        for (int c = 0; c < n; ++c)
                            if (a.known[r][c]) {
                                // Averaging logarithms gives the geometric mean, which keeps
                                // opposite entries reciprocal: 2 and 8 give 4, and 1/2 and 1/8
                                // give 1/4. A judge who left a pair open is not counted in `given`
                                // for it.
                                log_sum[r][c] += std::log(double(a.a[r][c]));
                                ++given[r][c];
                            }
                }
                model::PairwiseMatrix combined{};
                combined.n = n;
                for (int r = 0; r < n; ++r)
                    for (int c = 0; c < n; ++c) {
                        // A pair stays open only if no judge compared it.
                        combined.known[r][c] = given[r][c] > 0;
                        if (combined.known[r][c]) combined.a[r][c] = float(std::exp(log_sum[r][c] / given[r][c]));
                    }
                const model::PairwiseMatrix before = combined;
                bool usable = model::matrix_weights(combined, any_measure, e->pairwise_weight, e->consistency);
                // Gaps are filled only if the weights cannot be had without it and the caller
                // allows it.
                if (!usable && complete && model::complete_matrix(combined)) {
                    completions.done[l][p] = true;
                    completions.at[l][p] = filled_in(before, combined);
                    usable = model::matrix_weights(combined, any_measure, e->pairwise_weight, e->consistency);
                } else if (usable && complete) {
                    // Recorded with an empty list, as no entry had to be filled.
                    completions.done[l][p] = true;
                }
                if (usable) e->weighting = model::WeightPairwise;
            } else if (mode_of(e->weighting) == model::WeightDirect && n >= 1) {
                double log_sum[model::MaxLinks] = {};
                for (const Judge& j : judges) {
                    // Normalised in a copy, so the judge's own model stays as it was.
                    Element judged = *j.model->grid[l][p];
                    model::normalise_direct(judged);
                    // A weight of 0 has a logarithm of minus infinity, so a single judge's 0 makes
                    // the combined weight 0.
                    for (int i = 0; i < n; ++i) log_sum[i] += std::log(double(judged.direct_weight[i]));
                }
                // The means need not add up to 1: from 0.5 and 0.5 with 0.8 and 0.2 come about
                // 0.632 and 0.316, hence the stale mode set below.
                for (int i = 0; i < n; ++i)
                    e->direct_weight[i] = float(std::exp(log_sum[i] / double(judges.size())));
                e->weighting = model::WeightDirectStale;   // normalised again when used
            }
        }
    // The loop leaves another judge's scale in force; this ends with the first judge's, whatever
    // the number of judges.
    use_scale(judges[0].scale);
    return any_measure;
}

}  // namespace cli
