// The ratings windows' number reader on any text: it takes exactly the texts that are one
// decimal number, held to -1e30 .. 1e30, and leaves the value alone otherwise.
#include <cstdint>

#include "number_oracle.h"
#include "weighting/ratings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    check_number_reader(ratings::read_rating, data, size, 1e30f);
    return 0;
}
