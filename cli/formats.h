// The layouts of the command-line report. Each appends UTF-8 text to `out`.
#pragma once

#include <string>

#include "cli/analysis.h"

namespace cli {

// A float in the fewest digits that read back to the same float.
std::string number_text(float v);

// One JSON object on one line.
void format_json(const Analysis& a, std::string& out);
// "alternative,priority" rows (separator ',' or '\t'); `with_model` puts the model's stem
// in front of each row, `header` writes the header row first.
void format_table(const Analysis& a, char separator, bool with_model, bool header, std::string& out);
// The readable report for a terminal.
void format_text(const Analysis& a, std::string& out);

}  // namespace cli
