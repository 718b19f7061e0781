/*
 * Turns a legend position into a fill from two cycles of unequal length, and a conversion mode
 * into the message slot whose text a label shows.
 */
#include "charts/analysis.h"

#include "base/colours.h"
#include "model/model.h"
#include "platform/gfx.h"

namespace charts {
namespace {
constexpr int MsgAhpToValue = 166, MsgValueToNormalised = 167;
const char* blanks = "                 ";

constexpr int Patterns[8] = {gfx::SlashFill, gfx::CloseDotFill, gfx::LtBkSlashFill,
                             gfx::HatchFill, gfx::BkSlashFill,  gfx::XHatchFill,
                             gfx::InterleaveFill, gfx::LineFill};
constexpr int StylePatterns = 20;  // the pattern list repeats after 20 entries
constexpr int StyleColours = 7;
constexpr int FirstRole = 9;
}  // namespace

void set_fill_style(int k) {
    // Position 19 takes pattern 3 and 20 starts again at 0, while the colours run on: 20 % 7 is 6,
    // so role 15.
    gfx::set_fill_style(Patterns[(k % StylePatterns) % 8],
                        colours::role[FirstRole + k % StyleColours]);
}

messages::Slot* conversion_text(int conversion_mode) {
    if (conversion_mode == model::AhpToValue) return messages::slot(MsgAhpToValue);
    if (conversion_mode == model::ValueToNormalised) return messages::slot(MsgValueToNormalised);
    return &blanks;
}

}  // namespace charts
