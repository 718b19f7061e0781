// The ratings windows' number reader on any text: it takes exactly the texts that are one
// decimal number, held to -1e30 .. 1e30, and leaves the value alone otherwise.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "number_oracle.h"
#include "weighting/ratings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string cut = text.substr(0, text.find('\0'));
    float value = 12345.0f;
    const bool ok = ratings::read_rating(cut.c_str(), value);
    double expected = 0;
    if (ok != oracle_number(cut, expected)) std::abort();
    if (!ok && value != 12345.0f) std::abort();
    if (ok && !oracle_close(value, oracle_held(expected, 1e30f))) std::abort();
    return 0;
}
