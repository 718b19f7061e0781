// The kd.cnf readers on any bytes: no crash, values in their ranges, and what the writer
// makes of the result reads back to the same file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "setup/config.h"

namespace {

// The first parse and the read-back both begin from these values, so a setting the text leaves out
// cannot make the two results differ.
config::Config start() {
    config::Config c{};
    c.reset();
    for (int l = 0; l < config::LanguageCount; ++l)
        for (int s = 0; s < config::Steps; ++s) std::strcpy(c.texts.text[l][s], "text");
    for (int i = 0; i < config::ScaleCount; ++i) c.scale_value[i] = float(9 - i);
    return c;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const char* data = reinterpret_cast<const char*>(bytes);
    config::Config c = start();
    // Rejected input is no failure here: the range checks below hold for c whether or not the
    // parse succeeded.
    bool ok = config::parse_config(data, size, c);
    if (c.colour_scheme < 0 || c.colour_scheme >= config::SchemeCount) std::abort();
    if (c.language < 0 || c.language >= config::LanguageCount) std::abort();
    if (c.printer_type < 0 || c.printer_type >= config::PrinterTypeCount) std::abort();
    if (std::strlen(c.printer_output) > config::OutputChars) std::abort();

    float scale[config::ScaleCount] = {};
    config::ComparisonTexts texts{};
    // The readers for the scale alone and the texts alone must accept and reject the same bytes as
    // the full reader.
    if (config::parse_config_scale(data, size, scale) != ok) std::abort();
    if (config::parse_config_texts(data, size, texts) != ok) std::abort();

    if (ok) {
        std::string first = config::format_config(c);
        config::Config again = start();
        if (!config::parse_config(first.data(), first.size(), again)) std::abort();
        // Comparing the formatted files, not the structs, covers just what the writer puts out.
        if (config::format_config(again) != first) std::abort();
    }
    return 0;
}
