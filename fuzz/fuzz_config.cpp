// The kd.cnf readers on any bytes: no crash, values in their ranges, and what the writer
// makes of the result reads back to the same file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "setup/config.h"

namespace {

// Both parses begin from this same state, so a difference between their results comes from the
// text parsed.
config::Config start() {
    config::Config c{};
    c.reset();
    for (int l = 0; l < config::LanguageCount; ++l)
        for (int s = 0; s < config::Steps; ++s) std::strcpy(c.texts.text[l][s], "text");
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const char* data = reinterpret_cast<const char*>(bytes);
    config::Config c = start();
    float read_scale[config::ScaleCount] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
    bool ok = config::parse_config(data, size, c, read_scale);
    // These checks come before ok is looked at, so a rejected file must also leave the indexes in
    // range and the output name within its length.
    if (c.colour_scheme < 0 || c.colour_scheme >= config::SchemeCount) std::abort();
    if (c.language < 0 || c.language >= config::LanguageCount) std::abort();
    if (c.printer_type < 0 || c.printer_type >= config::PrinterTypeCount) std::abort();
    if (std::strlen(c.printer_output) > config::OutputChars) std::abort();

    float scale[config::ScaleCount] = {};
    config::ComparisonTexts texts{};
    // The scale-only and texts-only readers must accept or reject the same bytes as the full
    // parse; their values are not compared.
    if (config::parse_config_scale(data, size, scale) != ok) std::abort();
    if (config::parse_config_texts(data, size, texts) != ok) std::abort();

    if (ok) {
        std::string first = config::format_config(c, read_scale);
        config::Config again = start();
        float again_scale[config::ScaleCount] = {9, 8, 7, 6, 5, 4, 3, 2, 1};
        if (!config::parse_config(first.data(), first.size(), again, again_scale)) std::abort();
        // Comparing the written text rather than the structs lets a number lose digits in the
        // first write, as long as the second write repeats it exactly.
        if (config::format_config(again, again_scale) != first) std::abort();
    }
    return 0;
}
