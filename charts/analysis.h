// What the analysis windows (composite chart, sensitivity analysis, priority plane) share.
#pragma once

#include "base/messages.h"

namespace charts {

// The text of a window's conversion label: the AHP/value conversion in use, or blanks. A
// message slot, so that the label follows a change of language.
messages::Slot* conversion_text(int conversion_mode);

// The fill of the k-th element of a legend (the composite chart's segments, the priority
// plane's squares): a fill pattern and a colour role, repeating after 20 and 7.
void set_fill_style(int k);

// A pixel offset from a value, kept in range: a value no model should hold (an infinity
// from a damaged file, a NaN) cannot overflow the conversion.
inline int to_pixels(double v) { return !(v > -1e6) ? -1000000 : v > 1e6 ? 1000000 : int(v); }

}  // namespace charts
