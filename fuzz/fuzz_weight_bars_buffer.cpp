// The number typed into a weight-bar cell, key by key (each input byte a key; 0x08 is
// Backspace, 0xff switches the narrow cell): the buffer stays within its size, holds only
// digits and at most one point, and reads as a finite value of at least 0 equal to what
// strtod makes of it.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "input/keys.h"
#include "ui/weight_bars.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    char edit[ui::BarsEditSize] = "0.25";
    bool narrow = false;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0xff) {
            narrow = !narrow;
            continue;
        }
        const int key = data[i] == 0x08 ? KeyBackspace : data[i];
        char before[ui::BarsEditSize];
        std::memcpy(before, edit, sizeof edit);
        const bool changed = ui::bars_edit_key(edit, key, narrow);
        if (changed == (std::memcmp(before, edit, sizeof edit) == 0) && key != KeyBackspace) std::abort();
        const std::size_t n = strnlen(edit, sizeof edit);
        if (n >= sizeof edit) std::abort();
        if (std::strspn(edit, "0123456789.") != n) std::abort();
        const char* point = std::strchr(edit, '.');
        if (point && std::strchr(point + 1, '.')) std::abort();
        const float v = ui::bars_edit_value(edit);
        if (!std::isfinite(v) || v < 0) std::abort();
        if (n > 0 && v != float(std::strtod(edit, nullptr))) std::abort();
        if (n == 0 && v != 0) std::abort();
    }
    return 0;
}
