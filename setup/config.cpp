// kd.cnf: reading emulates the formatted input the file was always read with (blanks
// skipped before numbers, literals matched exactly, a failed conversion ends that line's
// values), writing uses the fixed line formats.
#include "setup/config.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/colours.h"
#include "base/messages.h"
#include "model/model.h"
#include "platform/dosfs.h"

namespace config {

Config settings = {InitialScheme, InitialLanguage, InitialPrinter, "lpt1", {}};
ComparisonTexts builtin_texts;

namespace {

// Indexed by the printer number stored in kd.cnf, so inserting or reordering names changes what
// existing files mean.
const char* const PrinterNames[PrinterTypeCount] = {
    "No printer",
    "Postscript",
    "HP LaserJet Plus/II/III",
    "Canon LBP-8 Mark III",
    "Epson FX/IBM Proprinter",
    "HP PaintJet XL, paper",
    "HP PaintJet XL, transp.",
    "HP Deskjet, black&white",
    "HP Deskjet, color",
    "PCX file, black&white",
    "PCX file, color",
};

// A byte 255 reads as end of file in the text lines (it was a char compared with EOF).
constexpr unsigned char EndMark = 0xFF;

bool is_space(unsigned char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// A read position in a byte range that need not end with a NUL. p stays within the range, and peek
// may be called only when at_end is false.
struct Cursor {
    const char* p;
    const char* end;

    bool at_end() const { return p >= end; }
    unsigned char peek() const { return static_cast<unsigned char>(*p); }
    void skip_space() {
        while (!at_end() && is_space(peek())) ++p;
    }
    bool literal(char c) {
        if (at_end() || *p != c) return false;
        ++p;
        return true;
    }
    // A mismatch does not move back: the characters matched before it stay consumed.
    bool word(const char* w) {
        for (; *w; ++w)
            if (!literal(*w)) return false;
        return true;
    }
    // %d: blanks, sign, digits; saturates instead of overflowing.
    bool integer(int& value) {
        // Line ends count as blanks here, so a number may be found on a later line. On failure the
        // value is untouched, but the blanks stay skipped.
        skip_space();
        int n = scan_int(p, end, value);
        p += n;
        return n > 0;
    }
    bool number(float& value) {
        skip_space();
        int n = scan_float(p, end, value);
        p += n;
        return n > 0;
    }
    void skip_line() {
        while (!at_end() && *p != '\n') ++p;
        if (!at_end()) ++p;
    }
    // One text line: its first 21 characters, padded with blanks. False at the end of
    // the file or at a byte 255 (the texts stop there); `stop` when a line was cut short
    // by one.
    bool text_line(char out[TextSize], bool& stop) {
        if (at_end() || peek() == EndMark) return false;
        int n = 0;
        while (!at_end() && *p != '\n') {
            if (peek() == EndMark) {
                stop = true;
                break;
            }
            // Characters past the 21st are read and dropped, so the next call starts on the next
            // line.
            if (n < TextChars) out[n++] = *p;
            ++p;
        }
        // After a byte 255 the position stays on it, so a scale read that follows fails at once
        // and its values are kept.
        if (!stop && !at_end()) ++p;  // the line end
        while (n < TextChars) out[n++] = ' ';
        out[TextChars] = '\0';
        return true;
    }
};

// The message table runs from code 9 (message 36) down to code 1; files from code 1 up.
int step_of(int code_index) { return Steps - 1 - code_index; }

// Leaves the cursor right after the header words, still on the first line. A caller that counts
// lines must first skip the rest of it.
bool start(const char* data, std::size_t size, Cursor& c) {
    long at = header_end(data, size);
    if (at < 0) return false;
    c.p = data + at;
    c.end = data + size;
    return true;
}

// Lines come language by language, codes 1 to 9 within each. When they run out, the remaining
// entries keep what they held.
void read_texts(Cursor& c, ComparisonTexts& texts) {
    bool stop = false;
    for (int l = 0; l < LanguageCount && !stop; ++l)
        for (int s = 0; s < Steps && !stop; ++s) {
            char line[TextSize];
            if (!c.text_line(line, stop)) return;
            // Copying from a separate line buffer means an entry changes only once its line has
            // been read.
            std::memcpy(texts.text[l][s], line, TextSize);
        }
}

// Goes through read_texts rather than skipping 27 lines, so that the cursor ends where a full read
// would leave it, also at a byte 255.
void skip_texts(Cursor& c) {
    ComparisonTexts discard;
    read_texts(c, discard);
}

void read_scale(Cursor& c, float scale_value[ScaleCount]) {
    for (int i = 0; i < ScaleCount; ++i) {
        float v;
        if (!c.number(v)) return;  // the rest keep their values
        scale_value[i] = v;
    }
}

// Appends to out, so the caller passes an empty string to get just the file's bytes.
bool read_file(const char* name, std::string& out) {
    dosfs::File* f = dosfs::open(name, "r");
    if (!f) return false;
    char buffer[4096];
    std::size_t n;
    while ((n = dosfs::read(buffer, sizeof buffer, f)) > 0) out.append(buffer, n);
    dosfs::close(f);
    return true;
}

// A text line must stay one line that reads back whole.
void clean_text(const char* in, char out[TextSize]) {
    int n = 0;
    for (; in[n] && n < TextChars; ++n) {
        unsigned char ch = static_cast<unsigned char>(in[n]);
        out[n] = (ch == '\n' || ch == '\r' || ch == EndMark) ? ' ' : in[n];
    }
    out[n] = '\0';
}

// Order of magnitude of an unsigned decimal number that is out of the float range:
// positive for huge numbers, not above 0 for tiny ones.
long decimal_magnitude(const char* p, const char* end) {
    // Counts integer digits from the first nonzero one, or else the zeros right after the point,
    // and adds the exponent. "123e40" gives 3 + 40 = 43; "0.001e-50" gives -2 - 50 = -52.
    long integer_digits = 0, leading_zeros = 0;
    bool seen = false, point = false;
    for (; p < end && *p != 'e' && *p != 'E'; ++p) {
        if (*p == '.') { point = true; continue; }
        if (*p != '0') seen = true;
        if (!point) { if (seen) ++integer_digits; }
        else if (!seen) ++leading_zeros;
    }
    long exponent = 0;
    if (p < end) {
        ++p;
        bool negative = p < end && *p == '-';
        if (p < end && (*p == '+' || *p == '-')) ++p;
        // Growth stops at six digits, so a very long exponent cannot overflow.
        for (; p < end; ++p)
            if (exponent < 100000) exponent = exponent * 10 + (*p - '0');
        if (negative) exponent = -exponent;
    }
    return (integer_digits > 0 ? integer_digits : -leading_zeros) + exponent;
}

}  // namespace

void Config::reset() {
    colour_scheme = InitialScheme;
    language = InitialLanguage;
    printer_type = InitialPrinter;
    std::snprintf(printer_output, sizeof printer_output, "%s", "lpt1");
}

const char* printer_name(int type) {
    return type >= 0 && type < PrinterTypeCount ? PrinterNames[type] : "";
}

int scan_int(const char* p, const char* end, int& value) {
    const char* q = p;
    bool negative = false;
    if (q < end && (*q == '+' || *q == '-')) negative = *q++ == '-';
    // Without a digit nothing is used, not even the sign, and value is left alone.
    if (q >= end || *q < '0' || *q > '9') return 0;
    long long v = 0;
    while (q < end && *q >= '0' && *q <= '9') {
        // Digits past the cap are still consumed but no longer added, which keeps v from
        // overflowing. "99999999999999" stops at 99999999999 and is then held at 2147483647.
        if (v < 10000000000LL) v = v * 10 + (*q - '0');
        ++q;
    }
    if (negative) v = -v;
    if (v > 2147483647LL) v = 2147483647LL;
    // The lower limit mirrors the upper one, so -2147483648 becomes -2147483647.
    if (v < -2147483647LL) v = -2147483647LL;
    value = static_cast<int>(v);
    return int(q - p);
}

int scan_float(const char* p, const char* end, float& value) {
    const char* q = p;
    if (q < end && (*q == '+' || *q == '-')) ++q;
    const char* digits = q;
    int mantissa = 0;
    while (q < end && *q >= '0' && *q <= '9') ++q, ++mantissa;
    if (q < end && *q == '.') {
        ++q;
        while (q < end && *q >= '0' && *q <= '9') ++q, ++mantissa;
    }
    // Digits on either side of the point are enough: "5." and ".5" are numbers, "." and "-" are
    // not.
    if (mantissa == 0) return 0;
    // The exponent counts only if it has a digit. "12e+" uses two characters and leaves "e+"
    // unread.
    if (q < end && (*q == 'e' || *q == 'E')) {
        const char* e = q + 1;
        if (e < end && (*e == '+' || *e == '-')) ++e;
        if (e < end && *e >= '0' && *e <= '9') {
            while (e < end && *e >= '0' && *e <= '9') ++e;
            q = e;
        }
    }
    bool negative = *p == '-';
    // from_chars takes no sign; give it the unsigned part.
    float v = 0;
    auto r = std::from_chars(digits, q, v, std::chars_format::general);
    // from_chars reports huge and tiny values with the same error and leaves v unset, so the
    // magnitude decides: "1e50" gives 51 and becomes FLT_MAX, "1e-60" gives -59 and becomes 0.
    if (r.ec == std::errc::result_out_of_range)
        v = decimal_magnitude(digits, q) > 0 ? FLT_MAX : 0.0f;
    else if (r.ec != std::errc())
        return 0;
    value = negative ? -v : v;
    return static_cast<int>(q - p);
}

bool read_number_text(const char* text, float& value) {
    std::string packed;
    for (const char* p = text; *p; ++p)
        if (*p != ' ') packed += *p;
    const char* end = packed.data() + packed.size();
    float v = 0;
    // The empty test is needed because scan_float would use 0 characters, which equals the size of
    // an empty text. Otherwise the whole text must be used up: "12kg" uses 2 of 4 and is refused.
    if (packed.empty() || scan_float(packed.data(), end, v) != int(packed.size())) return false;
    value = v;
    return true;
}

bool read_field_value(const char* text, float& value) {
    constexpr float Limit = 1e30f;
    float v;
    if (!read_number_text(text, v)) return false;
    value = v > Limit ? Limit : v < -Limit ? -Limit : v;
    return true;
}

long header_end(const char* data, std::size_t size) {
    Cursor c{data, data + size};
    // Blanks between the parts may be of any length or absent. For "KADRO 3+ config file" the
    // result is 20, the offset of the line end.
    if (!c.word("KADRO")) return -1;
    c.skip_space();
    for (int i = 0; i < 2; ++i) {  // the two version characters, whatever they are
        if (c.at_end()) return -1;
        ++c.p;
    }
    c.skip_space();
    if (!c.word("config")) return -1;
    c.skip_space();
    if (!c.word("file")) return -1;
    return static_cast<long>(c.p - data);
}

bool parse_config(const char* data, std::size_t size, Config& cfg, float scale_value[ScaleCount],
                  bool* named_language) {
    // Cleared before the header check, so a caller gets a definite answer even when parsing fails.
    if (named_language) *named_language = false;
    Cursor c;
    if (!start(data, size, c)) return false;
    int v;
    // "%d,%d\n"
    if (c.integer(v)) {
        // An out-of-range number is ignored without ending the line: "9,2" keeps the scheme and
        // still sets the language to 2.
        if (v >= 0 && v < SchemeCount) cfg.colour_scheme = v;
        if (c.literal(',') && c.integer(v)) {
            if (v >= 0 && v < LanguageCount) {
                cfg.language = v;
                if (named_language) *named_language = true;
            }
            c.skip_space();
        }
    }
    // "%d,'%12s", then the rest of the line
    if (c.integer(v)) {
        if (v >= 0 && v < PrinterTypeCount) cfg.printer_type = v;
        if (c.literal(',') && c.literal('\'')) {
            // The writer's form, '%s': everything up to the last quote of the line, blanks
            // within included ("a b"); blanks round it were never read as part of the name.
            // Without a closing quote, the text up to the next blank.
            const char* line_end = c.p;
            while (line_end < c.end && *line_end != '\n' && *line_end != '\r') ++line_end;
            const char* close = line_end;
            while (close > c.p && close[-1] != '\'') --close;
            char out[OutputSize];
            int n = 0;
            if (close > c.p) {
                const char* from = c.p;
                const char* to = close - 1;
                while (from < to && (*from == ' ' || *from == '\t')) ++from;
                while (to > from && (to[-1] == ' ' || to[-1] == '\t')) --to;
                // For 'lpt1' the span runs from l up to the closing quote, giving four characters.
                for (const char* q = from; q < to && n < OutputChars && *q != '\0'; ++q) out[n++] = *q;
                // The cut (at 12 characters or at a NUL byte) may end inside blanks; those
                // are no part of the name either.
                while (n > 0 && (out[n - 1] == ' ' || out[n - 1] == '\t')) --n;
                // An empty quoted name is stored as empty, whereas in the unquoted branch an empty
                // name leaves the old output in place.
                out[n] = '\0';
                std::memcpy(cfg.printer_output, out, n + 1);
            } else {
                c.skip_space();
                while (n < OutputChars && !c.at_end() && !is_space(c.peek())) out[n++] = *c.p++;
                if (n > 0) {
                    out[n] = '\0';
                    std::memcpy(cfg.printer_output, out, n + 1);
                }
            }
        }
    }
    // Whatever is left of the printer line must go before the texts, or it would be taken as the
    // first of them.
    c.skip_line();
    read_texts(c, cfg.texts);
    read_scale(c, scale_value);
    return true;
}

bool parse_config_scale(const char* data, std::size_t size, float scale_value[ScaleCount]) {
    Cursor c;
    if (!start(data, size, c)) return false;
    c.skip_line();  // the end of the header line
    // The two lines after the header hold the scheme with the language, and the printer; their
    // contents are not checked here.
    c.skip_line();
    c.skip_line();
    skip_texts(c);
    read_scale(c, scale_value);
    return true;
}

bool parse_config_texts(const char* data, std::size_t size, ComparisonTexts& texts) {
    Cursor c;
    if (!start(data, size, c)) return false;
    c.skip_line();
    c.skip_line();
    c.skip_line();
    read_texts(c, texts);
    return true;
}

std::string format_config(const Config& cfg, const float scale_value[ScaleCount]) {
    std::string out = "KADRO 3+ config file\n";
    char line[64];
    std::snprintf(line, sizeof line, "%d,%d\n", cfg.colour_scheme, cfg.language);
    out += line;
    std::snprintf(line, sizeof line, "%d,'%s'\n", cfg.printer_type, cfg.printer_output);
    out += line;
    for (int l = 0; l < LanguageCount; ++l)
        for (int s = 0; s < Steps; ++s) {
            char text[TextSize];
            clean_text(cfg.texts.text[l][s], text);
            // clean_text has limited the text to 21 characters, so each line is exactly that long;
            // a shorter text gets its blanks on the left.
            std::snprintf(line, sizeof line, "%21s\n", text);
            out += line;
        }
    for (int i = 0; i < ScaleCount; ++i) {
        // The reader takes no "inf" or "nan": such a value would stop the scale there.
        double v = scale_value[i];
        // Infinity becomes the largest float, which "%g" writes as 3.40282e+38, a number the
        // reader accepts.
        if (std::isnan(v)) v = 0;
        else if (std::isinf(v)) v = v > 0 ? FLT_MAX : -FLT_MAX;
        // "%g" keeps six significant digits, so one ninth is written as 0.111111 and reads back as
        // that.
        std::snprintf(line, sizeof line, "%g ", v);
        out += line;
    }
    return out;
}

// The record counts from code 1 up and the message table from code 9 down, so step_of reverses the
// index: entry 0 comes from table row 8. store_comparison_texts makes the same turn the other way.
void load_comparison_texts(ComparisonTexts& out) {
    for (int l = 0; l < LanguageCount; ++l)
        for (int s = 0; s < Steps; ++s)
            std::snprintf(out.text[l][s], TextSize, "%s", messages::comparison_text(l, step_of(s)));
}

void store_comparison_texts(const ComparisonTexts& in) {
    for (int l = 0; l < LanguageCount; ++l)
        for (int s = 0; s < Steps; ++s)
            std::snprintf(messages::comparison_text(l, step_of(s)), messages::ComparisonTextSize,
                          "%s", in.text[l][s]);
}

void restore_builtin_texts(int language) {
    // An index outside the languages is ignored, as it would reach outside both tables.
    if (language < 0 || language >= LanguageCount) return;
    for (int s = 0; s < Steps; ++s)
        std::snprintf(messages::comparison_text(language, step_of(s)), messages::ComparisonTextSize,
                      "%s", builtin_texts.text[language][s]);
}

bool read_config(model::Model* m, bool* named_language) {
    if (named_language) *named_language = false;
    for (int l = 0; l < LanguageCount; ++l)
        for (int s = 0; s < Steps; ++s)
            std::snprintf(builtin_texts.text[l][s], TextSize, "%s",
                          messages::table_text(messages::FirstComparisonText + step_of(s), l));
    std::string bytes;
    // Parsing works on a copy, so settings stay as they were when the file is missing or its
    // header does not match. The copy's texts come from the message table, and lines the file
    // lacks therefore keep the current wording.
    Config cfg = settings;
    load_comparison_texts(cfg.texts);
    // The scale is read into the model's own: values the file lacks keep theirs.
    if (!read_file(FileName, bytes) ||
        !parse_config(bytes.data(), bytes.size(), cfg, model::comparison_scale.scale_value,
                      named_language))
        return false;
    settings = cfg;
    store_comparison_texts(cfg.texts);
    // Must follow the parse, since the labels are made from the scale it has just filled in.
    model::regenerate_scale_labels();
    if (m) m->conversion_mode = model::NoConversion;
    return true;
}

int language_from_locale(const char* lc_all, const char* lc_messages, const char* lang) {
    const char* chosen = nullptr;
    for (const char* v : {lc_all, lc_messages, lang})
        if (v && *v) {
            // An empty variable counts as unset: LC_ALL "" with LANG "sv_SE" goes on to LANG and
            // gives 2.
            chosen = v;
            break;
        }
    if (!chosen) return InitialLanguage;
    // The language is what comes before the territory, code set or modifier: "fil_PH"
    // (Filipino) is no "fi".
    const std::size_t language = std::strcspn(chosen, "_.@");
    // The length test keeps longer names out: "fi_FI.UTF-8" has 2 characters before the underscore
    // and matches, "fil_PH" has 3 and falls through to English.
    if (language == 2 && std::strncmp(chosen, "fi", 2) == 0) return 0;
    if (language == 2 && std::strncmp(chosen, "sv", 2) == 0) return 2;
    return 1;
}

int language_from_environment() {
    return language_from_locale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"),
                                std::getenv("LANG"));
}

void read_and_apply_config() {
    bool named = false;
    read_config(nullptr, &named);
    // named is also false when the file is missing or unreadable, so a first start follows the
    // locale. This must come before the language is selected below.
    if (!named) settings.language = language_from_environment();
    messages::set_current_language(settings.language);
    messages::select_language(settings.language);
    colours::apply_scheme(settings.colour_scheme);
}

// Parses straight into the model's scale, which is untouched if the header does not match;
// settings and texts are not involved.
bool read_config_scale(model::Model& m) {
    std::string bytes;
    if (!read_file(FileName, bytes) ||
        !parse_config_scale(bytes.data(), bytes.size(), model::comparison_scale.scale_value))
        return false;
    model::regenerate_scale_labels();
    m.conversion_mode = model::NoConversion;
    return true;
}

bool read_config_texts() {
    std::string bytes;
    ComparisonTexts texts;
    // Filled from the message table first, because every entry is stored back afterwards,
    // including those the file did not supply.
    load_comparison_texts(texts);
    if (!read_file(FileName, bytes) || !parse_config_texts(bytes.data(), bytes.size(), texts))
        return false;
    store_comparison_texts(texts);
    return true;
}

bool write_config() {
    // The live scheme, language and texts may have changed since settings was last filled, so they
    // are gathered before formatting. The printer is taken from settings itself.
    settings.colour_scheme = colours::current_scheme();
    settings.language = messages::current_language();
    load_comparison_texts(settings.texts);
    std::string text = format_config(settings, model::comparison_scale.scale_value);
    dosfs::File* f = dosfs::open(FileName, "w");
    if (!f) return false;
    // A failed write abandons the file instead of closing it, and a failure of the close is passed
    // on to the caller as well.
    if (dosfs::put_string(text.c_str(), f) < 0) {
        dosfs::abandon(f);
        return false;
    }
    return dosfs::close(f);
}

void reset() {
    settings.reset();
    load_comparison_texts(settings.texts);
    for (int l = 0; l < LanguageCount; ++l)
        for (int s = 0; s < Steps; ++s)
            std::snprintf(builtin_texts.text[l][s], TextSize, "%s",
                          messages::table_text(messages::FirstComparisonText + step_of(s), l));
}

}  // namespace config
