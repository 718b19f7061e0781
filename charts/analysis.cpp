#include "charts/analysis.h"

#include "model/model.h"

namespace charts {
namespace {
constexpr int MsgAhpToValue = 166, MsgValueToNormalised = 167;
const char* blanks = "                 ";
}  // namespace

messages::Slot* conversion_text(int conversion_mode) {
    if (conversion_mode == model::AhpToValue) return messages::slot(MsgAhpToValue);
    if (conversion_mode == model::ValueToNormalised) return messages::slot(MsgValueToNormalised);
    return &blanks;
}

}  // namespace charts
