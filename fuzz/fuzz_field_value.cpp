// The number readers of the ratings windows and of the Valuefn fields on any text: each
// takes exactly the texts that are one decimal number, held to -1e30 .. 1e30, and leaves
// the value alone otherwise. One harness for both, since both read through one reader.
#include <cstdint>

#include "number_oracle.h"
#include "weighting/priorities.h"
#include "weighting/ratings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check_number_reader(ratings::read_rating, data, size, 1e30f);
    check_number_reader(priorities::read_field_number, data, size, 1e30f);
    return 0;
}
