// The Valuefn fields' number reader on any text: exactly the texts that are one decimal
// number are taken, held to -1e30 .. 1e30; any other text leaves the value alone.
#include <cstdint>

#include "number_oracle.h"
#include "weighting/priorities.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check_number_reader(priorities::read_field_number, data, size, 1e30f);
    return 0;
}
