// Direct weights, ratings of alternatives and value functions.
#include "model/model.h"
#include "model/internal.h"

#include <cmath>
#include <cstring>

namespace model {

namespace {

// Turns direct weights, ratings and value-function settings into numbers for the model. A rating
// becomes a level between VfMin and VfMax in vf_value, vf_curve_value mirrors it for a decreasing
// shape and picks the curve from CurveTable, and the result is rounded; vf_inverse searches the
// same curve backwards. Ratings sit in slots of the alternative and are looked up by trimmed name.
// Functions that change an element call record_owned before they write. The one state shared
// between elements is midpoint_cache, which holds the latest solved curve.
constexpr float Tiny = 0.000001f;
constexpr float AlmostOne = 0.999999f;

// solve_midpoint remembers its last argument: the bisection runs once per curve, not
// once per evaluation.
struct MidpointCache {
    // The starting pair is itself a solution, since the straight line passes 0.5 at level 0.5, so
    // no separate "filled" flag is needed.
    float m = 0.5f;
    float b = 0.5f;
};
MidpointCache midpoint_cache;

// Drops trailing spaces only; leading ones stay part of the name.
int trimmed_length(const char* s) {
    int n = static_cast<int>(std::strlen(s));
    while (n > 0 && s[n - 1] == ' ') --n;
    return n;
}

// Trimmed copy of at most NameChars characters.
void rating_key(char* dst, const char* src) {
    int n = src ? trimmed_length(src) : 0;
    if (n > NameChars) n = NameChars;
    std::memcpy(dst, src, static_cast<std::size_t>(n));
    dst[n] = '\0';
}

// First slot whose name matches a key already made by rating_key, or -1. The count is capped so
// that a larger stored number cannot lead the loop past the slots.
int rating_slot(const Element& alternative, const char* key) {
    int count = alternative.rating_count;
    if (count > MaxRatings) count = MaxRatings;
    for (int i = 0; i < count; ++i)
        if (std::strncmp(rating_name(alternative, i), key, RatingNameSize - 1) == 0) return i;
    return -1;
}

float clamp_unit(float t) {
    if (!(t >= Tiny)) return Tiny;  // NaN too
    if (t > AlmostOne) return AlmostOne;
    return t;
}

// --- curve kinds -----------------------------------------------------------------------
// u is the (possibly mirrored) level, p the points already mirrored for the shape.
float linear_one_y(float u, float b) {
    // b is the value at level 0.5, where the two lines meet. With b = 0.8, u = 0.25 gives 0.4 and
    // u = 0.75 gives 0.9.
    if (u <= 0.5f) return 2.0f * u * b;
    return b + (u - 0.5f) * 2.0f * (1.0f - b);
}

float linear_one_x(float u, float m) {
    // Here m is the level at which the value reaches 0.5. With m = 0.2, u = 0.1 gives 0.25 and u =
    // 0.6 gives 0.75.
    if (u <= m) return 0.5f * u / m;
    return 0.5f * ((u - m) / (1.0f - m) + 1.0f);
}

float linear_three_y(float u, float p1, float p2, float p3) {
    // p1, p2 and p3 are the values at the fixed levels 0.25, 0.5 and 0.75; between them the curve
    // is straight.
    if (u <= 0.25f) return 4.0f * u * p1;
    if (u <= 0.5f) return p1 + 4.0f * (u - 0.25f) * (p2 - p1);
    if (u <= 0.75f) return p2 + 4.0f * (u - 0.5f) * (p3 - p2);
    return p3 + 4.0f * (u - 0.75f) * (1.0f - p3);
}

float linear_three_x(float u, float q1, float q2, float q3) {
    // The levels must rise from q1 to q3; they are where the value reaches 0.25, 0.5 and 0.75.
    // With 0.1, 0.4, 0.8, u = 0.25 gives 0.25 * (0.15 / 0.3 + 1) = 0.375.
    if (u <= q1) return 0.25f * u / q1;
    if (u <= q2) return 0.25f * ((u - q1) / (q2 - q1) + 1.0f);
    if (u <= q3) return 0.25f * ((u - q2) / (q3 - q2) + 2.0f);
    return 0.25f * ((u - q3) / (1.0f - q3) + 3.0f);
}

using CurveFn = float (*)(const Element& b, float u, bool decreasing);

// The point is a value at level 0.5, which mirrors onto itself, so a decreasing shape needs no
// change of it.
float curve_e(const Element& b, float u, bool) { return exp_curve(u, b.vf_param[VfP2]); }
// The point is a level, so it is mirrored along with u, then turned into the value at 0.5 that
// exp_curve expects.
float curve_ex(const Element& b, float u, bool dec) {
    float m = b.vf_param[VfP2];
    return exp_curve(u, solve_midpoint(dec ? 1.0f - m : m));
}
float curve_l1y(const Element& b, float u, bool) { return linear_one_y(u, b.vf_param[VfP2]); }
float curve_l1x(const Element& b, float u, bool dec) {
    float m = b.vf_param[VfP2];
    return linear_one_x(u, dec ? 1.0f - m : m);
}
// Mirroring swaps levels 0.25 and 0.75, so the outer two values change places while the values
// themselves stay.
float curve_l3y(const Element& b, float u, bool dec) {
    const float* p = b.vf_param;
    return dec ? linear_three_y(u, p[VfP3], p[VfP2], p[VfP1]) : linear_three_y(u, p[VfP1], p[VfP2], p[VfP3]);
}
float curve_l3x(const Element& b, float u, bool dec) {
    const float* p = b.vf_param;
    return dec ? linear_three_x(u, 1.0f - p[VfP1], 1.0f - p[VfP2], 1.0f - p[VfP3])
               : linear_three_x(u, p[VfP1], p[VfP2], p[VfP3]);
}
// Three-point exponential curves do not exist; files may still name them.
float curve_none(const Element&, float, bool) { return Tiny; }

// [vf_points][vf_curve]
const CurveFn CurveTable[2][4] = {
    {curve_e, curve_ex, curve_l1y, curve_l1x},
    {curve_none, curve_none, curve_l3y, curve_l3x},
};

// Signed width of the rating range (levels) or of the VfLow to VfHigh range; it can be zero or
// negative.
float span(const Element& b, bool levels) {
    return levels ? b.vf_param[VfMax] - b.vf_param[VfMin] : b.vf_param[VfHigh] - b.vf_param[VfLow];
}

bool levels_are_points(const Element& b) { return b.vf_curve == CurveSmoothX || b.vf_curve == CurveLinearX; }

}  // namespace

// --- direct weights -------------------------------------------------------------------------

void normalise_direct(Element& e) {
    const int n = e.link_count;
    if (n <= 1) return;
    record_owned(e, false);
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) sum += e.direct_weight[i];
    // Weights 2, 3, 5 become 0.2, 0.3, 0.5. A sum of zero cannot be divided by, so four links then
    // get 0.25 each.
    for (int i = 0; i < n; ++i)
        e.direct_weight[i] = sum != 0.0f ? e.direct_weight[i] / sum : 1.0f / static_cast<float>(n);
    if (e.weighting == WeightDirectStale) e.weighting = WeightDirect;
}

// --- ratings --------------------------------------------------------------------------------

int find_rating_named(const Element& alternative, const char* name, float& value) {
    char key[NameSize];
    rating_key(key, name);
    // When there is no such rating, value is left untouched and only the returned 0 tells the
    // caller.
    int i = rating_slot(alternative, key);
    if (i < 0) return 0;
    value = rating_value(alternative, i);
    return 1;
}

int find_rating(const Element& alternative, const Element& attribute, float& value) {
    return find_rating_named(alternative, attribute.name, value);
}

// Overwrites the rating of that name or appends a new one. Returns 0 for an element with links,
// and for a new name when the slots are full.
int set_rating(Element& alternative, const char* name, float value) {
    if (alternative.link_count > 0) return 0;
    record_owned(alternative);
    char key[NameSize];
    rating_key(key, name);
    int i = rating_slot(alternative, key);
    if (i < 0) {
        if (alternative.rating_count >= MaxRatings) return 0;
        if (alternative.rating_count < 0) alternative.rating_count = 0;
        i = alternative.rating_count++;
        // remove_rating leaves old bytes behind in the freed slot, and the copy below omits the
        // terminator, so the slot is cleared first.
        std::memset(rating_name(alternative, i), 0, RatingNameSize);
        std::memcpy(rating_name(alternative, i), key, std::strlen(key));
    }
    rating_value(alternative, i) = value;
    return 1;
}

// old_name is compared as given, without the trimming of rating_key, so it has to match the stored
// spelling.
int rename_rating(Element& alternative, const char* old_name, const char* new_name) {
    if (!old_name || !new_name) return 0;
    int count = alternative.rating_count;
    if (count > MaxRatings) count = MaxRatings;
    for (int i = 0; i < count; ++i) {
        char* slot = rating_name(alternative, i);
        if (std::strncmp(slot, old_name, RatingNameSize) != 0) continue;
        record_owned(alternative);
        std::memset(slot, 0, RatingNameSize);
        std::strncpy(slot, new_name, NameChars);
        return 1;
    }
    return 0;
}

void remove_rating(Element& alternative, const char* name) {
    char key[NameSize];
    rating_key(key, name);
    int i = rating_slot(alternative, key);
    if (i < 0) return;
    record_owned(alternative);
    int last = alternative.rating_count - 1;
    // The last rating fills the gap, so order is not kept: removing B from A, B, C, D leaves A, D,
    // C.
    if (i != last) {
        std::memcpy(rating_name(alternative, i), rating_name(alternative, last), RatingNameSize);
        rating_value(alternative, i) = rating_value(alternative, last);
    }
    alternative.rating_count = static_cast<std::int16_t>(last);
}

// An element with links needs no ratings. Otherwise each parent weighted by a value function must
// have a rating here under its name.
int ratings_complete(const Model& m, const Element& e) {
    if (e.link_count > 0) return 1;
    CellList parents = parents_of(m, e.level, e.position);
    for (int i = 0; i < parents.count; ++i) {
        const Element* p = m.grid[parents.cell[i].level][parents.cell[i].position];
        float v;
        if (p->weighting == WeightValueFunction && !find_rating(e, *p, v)) return 0;
    }
    return 1;
}

// --- value functions --------------------------------------------------------------------------

float exp_curve(float u, float b) {
    // At b = 0.5, c would be 1 and the formula 0 / 0; the curve there is the straight line.
    if (b == 0.5f) return u;
    // Points are kept inside (0, 1); a file may hold the ends themselves.
    if (b < Tiny) b = Tiny;
    if (b > AlmostOne) b = AlmostOne;
    // This c makes the curve run through (0, 0), (0.5, b) and (1, 1). For b = 0.8, q = -0.25 and c
    // = 0.0625, so u = 0.5 gives (0.25 - 1) / (0.0625 - 1) = 0.8.
    float q = (b - 1.0f) / b;
    float c = q * q;
    return static_cast<float>((std::pow(static_cast<double>(c), static_cast<double>(u)) - 1.0) / (c - 1.0f));
}

// Finds the b for which exp_curve passes 0.5 at level m, by halving steps from 0.25 down to Tiny.
float solve_midpoint(float m) {
    if (m == midpoint_cache.m) return midpoint_cache.b;
    float b = 0.5f, step = 0.25f;
    while (step > Tiny) {
        float g = b == 0.5f ? m : exp_curve(m, b);
        // A larger b lifts the whole curve, so a value above 0.5 at m means b is too large. For m
        // = 0.2 the first try gives 0.2 and b moves up to 0.75.
        if (g > 0.5f) b -= step;
        else b += step;
        step /= 2.0f;
    }
    if (b < Tiny) b = Tiny;
    if (b > AlmostOne) b = AlmostOne;
    midpoint_cache.m = m;
    midpoint_cache.b = b;
    return b;
}

float vf_curve_value(const Element& block, float t) {
    t = clamp_unit(t);
    bool decreasing = block.vf_shape == ShapeDecreasing;
    float u = decreasing ? 1.0f - t : t;
    int points = block.vf_points == ThreePoints ? 1 : 0;
    // Kinds beyond the table get Tiny, which keeps the lookup below from indexing past its end.
    if (block.vf_points > ThreePoints || block.vf_curve > CurveLinearX) return Tiny;
    return CurveTable[points][block.vf_curve](block, u, decreasing);
}

float vf_value(const Element& block, float rating) {
    float lo = block.vf_param[VfMin], hi = block.vf_param[VfMax];
    float t;
    if (hi != lo) {
        // A range that runs downwards works too: rating 2.5 from 10 to 0 gives -7.5 / -10 = 0.75.
        // Ratings outside the range are clamped later by vf_curve_value.
        t = (rating - lo) / (hi - lo);
    } else {
        // A range of no width: ratings below it get the low end, above it the high
        // end, and a rating on it the middle of the curve.
        t = rating < lo ? 0.0f : rating > hi ? 1.0f : 0.5f;
    }
    // The rounding works on the value as it is, not on a float-rounded v * 1000: the
    // float nearest 0.0025 lies below it and gets 0.002.
    double v = vf_curve_value(block, t);
    // Rounds to three decimals, halves up: 0.4567 becomes 0.457.
    return static_cast<float>(std::floor(v * 1000.0 + 0.5) / 1000.0);
}

// Level at which the unrounded curve has the value y. Comparing signs rather than sizes lets one
// search serve rising and falling curves; a y above or below the whole curve shows no sign change
// and ends near AlmostOne.
float vf_inverse(const Element& block, float y) {
    float lo = Tiny, hi = AlmostOne;
    float f_lo = vf_curve_value(block, lo) - y;
    for (int guard = 0; hi - lo > Tiny && guard < 64; ++guard) {
        float mid = (lo + hi) / 2.0f;
        float f_mid = vf_curve_value(block, mid) - y;
        // An exact hit: taking it as the new low end would lose the sign of f there, and
        // the low end would then creep up to the high one.
        if (f_mid == 0.0f) return clamp_unit(mid);
        if (f_mid * f_lo < 0.0f) {
            hi = mid;
        } else {
            lo = mid;
            f_lo = f_mid;
        }
    }
    return clamp_unit(lo);
}

void vf_sanitise(Element& block) {
    record_owned(block, false);
    float* p = block.vf_param;
    for (int i = VfP1; i <= VfP3; ++i) {
        if (p[i] > AlmostOne) p[i] = AlmostOne;
        if (p[i] < Tiny) p[i] = Tiny;
        if (!(p[i] == p[i])) p[i] = 0.5f;  // NaN from a damaged file
    }
    // Only three points that are levels need an order; points that are values may go up and down
    // freely.
    if (block.vf_points != ThreePoints || !levels_are_points(block)) return;
    float& p1 = p[VfP1];
    float& p2 = p[VfP2];
    float& p3 = p[VfP3];
    if (block.vf_shape != ShapeDecreasing) {
        // p2 and then p1 are pulled below p3: 0.7, 0.3, 0.5 becomes 0.299999, 0.3, 0.5.
        if (p2 >= p3) p2 = p3 - Tiny;
        if (p1 >= p2) p1 = p2 - Tiny;
        if (p2 <= p1) p2 = p1 + Tiny;
        if (p3 <= p2) p3 = p2 + Tiny;
    } else {
        // The same in falling order, as curve_l3x expects for a decreasing shape.
        if (p2 <= p3) p2 = p3 + Tiny;
        if (p1 <= p2) p1 = p2 + Tiny;
        if (p2 >= p1) p2 = p1 - Tiny;
        if (p3 >= p2) p3 = p2 - Tiny;
    }
}

// VfP1 and VfP3 are not compared because a one-point curve does not use them.
int vf_is_default(const Element& b) {
    const float* p = b.vf_param;
    return b.vf_shape == ShapeIncreasing && b.vf_curve == CurveSmoothX && b.vf_points == OnePoint && p[VfP2] == 0.5f &&
           p[VfMin] == 0.0f && p[VfMax] == 1.0f && p[VfLow] == 0.0f && p[VfHigh] == 1.0f && b.unit[0] == '\0';
}

// Points that are levels are told in rating units, others on the VfLow to VfHigh range. From 20 to
// 60, t = 0.25 gives 30.
float point_to_units(const Element& b, float t) {
    bool levels = levels_are_points(b);
    float start = levels ? b.vf_param[VfMin] : b.vf_param[VfLow];
    return start + t * span(b, levels);
}

float units_to_point(const Element& b, float x) {
    bool levels = levels_are_points(b);
    float start = levels ? b.vf_param[VfMin] : b.vf_param[VfLow];
    float width = span(b, levels);
    float t;
    if (width != 0.0f) t = (x - start) / width;
    else t = x < start ? 0.0f : x > start ? 1.0f : 0.5f;  // as vf_value does
    // The point stays strictly inside 0 and 1; the negated test sends NaN to the low end as well.
    if (!(t > 0.0f)) t = 0.00001f;
    else if (t >= 1.0f) t = 0.99999f;
    return t;
}

void reset_value_function_cache() { midpoint_cache = MidpointCache{}; }

}  // namespace model
