// A comparison-scale cell on any text: only one decimal number other than 0 is taken (a
// zero would make every lower code 0 and no weight computable); the rest keeps the value.
#include <cfloat>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "number_oracle.h"
#include "setup/setup_windows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string cut = text.substr(0, text.find('\0'));
    float value = 3.0f;
    const bool ok = setup::read_scale_text(cut.c_str(), value);
    double expected = 0;
    const bool number = oracle_number(cut, expected);
    if (ok && !number) std::abort();
    if (!ok && value != 3.0f) std::abort();
    if (ok && (value == 0.0f || !oracle_close(value, oracle_held(expected, FLT_MAX)))) std::abort();
    // A number that is not 0 as a float is always taken.
    if (number && !ok && float(expected) != 0.0f && std::fabs(expected) >= FLT_MIN) std::abort();
    return 0;
}
