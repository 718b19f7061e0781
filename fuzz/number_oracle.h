// What a typed number must read as, worked out independently of the readers: blanks
// dropped, the rest one decimal number (sign, digits with at most one point, an exponent
// with digits) and nothing else, read by strtod.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>

inline bool oracle_number(const std::string& text, double& value) {
    std::string s;
    for (char c : text)
        if (c != ' ') s += c;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j >= s.size() || s[j] < '0' || s[j] > '9') return false;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
        i = j;
    }
    if (i != s.size()) return false;
    value = std::strtod(s.c_str(), nullptr);
    return true;
}

// The float a reader holding values to +-limit should give for `d`.
inline float oracle_held(double d, float limit) {
    if (std::isinf(d) || d > limit) return d > 0 ? limit : -limit;
    if (d < -limit) return -limit;
    return float(d);
}

// Readers round a decimal text to float once, strtod goes through double: one float step
// apart at most, and values below the normal range may read as 0.
inline bool oracle_close(float got, float want) {
    if (!std::isfinite(got)) return false;
    return std::fabs(got - want) <= std::fmax(std::fabs(want) * 1.2e-7f, FLT_MIN);
}

// One input against a reader of typed numbers held to +-limit: it takes exactly the texts
// that are one decimal number, and leaves the value alone otherwise.
template <class Reader>
void check_number_reader(Reader read, const unsigned char* data, std::size_t size, float limit) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string cut = text.substr(0, text.find('\0'));
    const float start = 12345.0f;
    float value = start;
    const bool ok = read(cut.c_str(), value);
    double expected = 0;
    if (ok != oracle_number(cut, expected)) std::abort();
    if (!ok && value != start) std::abort();
    if (ok && !oracle_close(value, oracle_held(expected, limit))) std::abort();
}
