// Shared between the model's own source files only.
#pragma once

namespace model {

void reset_value_function_cache();

}  // namespace model
