// The Valuefn fields' number reader on any text: exactly the texts that are one decimal
// number are taken, held to -1e30 .. 1e30; any other text leaves the value alone.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "number_oracle.h"
#include "weighting/priorities.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string cut = text.substr(0, text.find('\0'));
    float value = -7.0f;
    const bool ok = priorities::read_field_number(cut.c_str(), value);
    double expected = 0;
    if (ok != oracle_number(cut, expected)) std::abort();
    if (!ok && value != -7.0f) std::abort();
    if (ok && !oracle_close(value, oracle_held(expected, 1e30f))) std::abort();
    return 0;
}
