// Round axis scales for the charts.
#include "model/model.h"

#include <cmath>
#include <limits>

namespace model {

NiceScale nice_scale(float lo, float hi) {
    if (!std::isfinite(lo)) lo = 0.0f;
    float range = std::fabs(lo - hi);
    // An empty (or unusable) range gets the unit range above lo: ten steps of 0.1, so a
    // chart of all-zero priorities shows the usual 0..1 axis. So does a range too small
    // for a normal float, whose tenth power of ten would vanish to 0.
    if (!(range >= std::numeric_limits<float>::min()) || !std::isfinite(range)) range = 1.0f;
    int e = static_cast<int>(std::floor(std::log10(static_cast<double>(range)))) - 1;
    float d = static_cast<float>(std::pow(10.0, e));
    int m = static_cast<int>(std::ceil(static_cast<double>(range) / static_cast<double>(d)));
    int f = m <= 10 ? 1 : m <= 19 ? 2 : m <= 39 ? 5 : 10;
    NiceScale s;
    s.intervals = static_cast<std::int16_t>((m + f - 1) / f);
    s.step = static_cast<float>(f) * d;
    s.start = static_cast<float>(std::floor(static_cast<double>(lo) / s.step) * s.step);
    s.end = static_cast<float>(s.start + static_cast<double>(s.intervals) * s.step);
    return s;
}

}  // namespace model
