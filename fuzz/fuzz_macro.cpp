// The macro reader on arbitrary bytes: it must end (every call consumes input, apart
// from a bounded number of repeats) and never read outside the buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "input/macro.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    macro::Reader r;
    macro::reader_init(r, data, size);
    // Each repeat suffix gives at most 9999 codes; each other code consumes a byte.
    const std::size_t limit = (size + 1) * 10000;
    std::size_t calls = 0;
    while (!r.ended) {
        KeyCode c = macro::read_code(r);
        if (c != NoKey && !(c >= 32 && c <= 255) && !macro::name_of(c)) std::abort();
        r.last = c;  // as playback remembers every code
        if (r.delay < 0 || r.repeat < 0 || r.pos > r.size) std::abort();
        if (++calls > limit) std::abort();
    }
    return 0;
}
