// The .MOD reader and writer.
//
// The reader works on a cursor over the whole text. A keyword is matched character by
// character after the blanks; on the first character that differs the cursor stays on
// it (that character is "put back") while the ones before it stay consumed. Several
// keyword pairs of the format rely on this (`cmpscale(` / `cmptexts(` / `texts(`, the
// curve keywords completed by a following `y`), so it must not be "improved".
#include "files/model_file.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "model/model.h"
#include "platform/dosfs.h"
#include "setup/config.h"

namespace model_file {

Reader reader;

void Reader::reset() {
    code = Ok;
    std::snprintf(element_name, sizeof element_name, "%s", "in model");
    version[0] = version[1] = 0;
    message[0] = '\0';
}

namespace {

constexpr char CtrlZ = 0x1A;

struct Lexer {
    const char* p;
    const char* end;

    bool at_end() const { return p >= end; }
    void skip_blanks() {
        while (p < end && (*p == ' ' || *p == '\t' || *p == '\n')) ++p;
    }
    bool keyword(const char* w) {
        skip_blanks();
        for (; *w; ++w) {
            if (p >= end || *p != *w) return false;
            ++p;
        }
        return true;
    }
    // A quoted string; `keep` characters are stored, the rest dropped. Nothing is
    // stored when it fails.
    bool string(char* out, int keep) {
        skip_blanks();
        if (p >= end || *p != '"') return false;
        ++p;
        char buffer[StringLimit + 1];
        int n = 0;
        for (;;) {
            if (p >= end) return false;
            if (*p == '"') break;
            if (n >= StringLimit) return false;
            buffer[n++] = *p++;
        }
        ++p;
        if (n > keep) n = keep;
        std::memcpy(out, buffer, n);
        out[n] = '\0';
        return true;
    }
    // A decimal integer after blanks; saturates rather than overflowing.
    bool integer(int& value) {
        skip_blanks();
        int n = config::scan_int(p, end, value);
        p += n;
        return n > 0;
    }
    bool number(float& value) {
        skip_blanks();
        int n = config::scan_float(p, end, value);
        p += n;
        return n > 0;
    }
    // "@level,position": blanks may follow '@' and ',', none may precede ','.
    bool point(int& level, int& position) {
        if (!keyword("@")) return false;
        if (!integer(level)) return false;
        if (p >= end || *p != ',') return false;
        ++p;
        return integer(position);
    }
};

// The no-rating value does not survive " %g" (six digits); the number its text reads
// back as is taken for it again, so a rating left empty stays empty after a save.
float no_rating_as_written() {
    char text[32];
    int n = std::snprintf(text, sizeof text, "%g", static_cast<double>(model::NoRating));
    float value = 0;
    config::scan_float(text, text + n, value);
    return value;
}

// The sections of an element after its place and description. Each is optional and read
// after its opening keyword; each returns Ok or the error the load dialog reports.

// "conn(": the links, up to the most an element may have.
int read_links(Lexer& in, model::Element& e) {
    int n = 0, level, position;
    while (!in.keyword(")") && n < model::MaxLinks) {
        if (!in.point(level, position)) return ConnError;
        if (!model::in_grid(level, position)) return OutOfRange;
        e.link_level[n] = static_cast<std::int8_t>(level);
        e.link_position[n] = static_cast<std::int8_t>(position);
        ++n;
        in.skip_blanks();
    }
    e.link_count = static_cast<std::int16_t>(n);
    return Ok;
}

// "dirwg(": one direct weight a link.
int read_direct_weights(Lexer& in, model::Element& e) {
    for (int i = 0; i < e.link_count; ++i)
        if (!in.number(e.direct_weight[i])) return DirwgError;
    return in.keyword(")") ? Ok : DirwgError;
}

// "comp(": one judgement a pair of links, -9..9.
int read_comparisons(Lexer& in, model::Element& e) {
    int pairs = e.link_count * (e.link_count - 1) / 2;
    for (int k = 0; k < pairs; ++k) {
        int code;
        if (!in.integer(code)) return CompError;
        if (code < -9 || code > 9) return OutOfRange;
        e.comparison[k] = static_cast<std::int8_t>(code);
    }
    return in.keyword(")") ? Ok : CompError;
}

// "valfn[": shape, curve, points, the parameters and the unit.
int read_value_function(Lexer& in, model::Element& e) {
    if (in.keyword("down")) e.vf_shape = in.keyword("up") ? 3 : model::ShapeDecreasing;
    else if (in.keyword("up")) e.vf_shape = in.keyword("down") ? 2 : model::ShapeIncreasing;
    else return ValfnError;
    // A failed "linear-x" or "smooth-x" has consumed all but its last character,
    // so the "y" that follows completes "linear-y" or "smooth-y".
    if (in.keyword("linear-x")) e.vf_curve = model::CurveLinearX;
    else if (in.keyword("y")) e.vf_curve = model::CurveLinearY;
    else if (in.keyword("smooth-x")) e.vf_curve = model::CurveSmoothX;
    else if (in.keyword("y")) e.vf_curve = model::CurveSmoothY;
    else return ValfnError;
    if (in.keyword("1point")) e.vf_points = model::OnePoint;
    else if (in.keyword("3point")) e.vf_points = model::ThreePoints;
    else return ValfnError;
    for (float& v : e.vf_param)
        if (!in.number(v)) return ValfnError;
    e.vf_param[model::VfLow] = 0;
    if (!in.string(e.unit, UnitChars)) return ValfnError;
    return in.keyword("]") ? Ok : ValfnError;
}

// "attrib(": the ratings of an alternative, [name value] each.
int read_ratings(Lexer& in, model::Element& e) {
    int n = 0;
    while (!in.keyword(")") && n < model::MaxRatings) {
        char attribute[AttributeChars + 1];
        float value;
        if (!in.keyword("[")) return AttribError;
        if (!in.string(attribute, AttributeChars)) return AttribError;
        if (!in.number(value) || !in.keyword("]")) return AttribError;
        static const float NoRatingAsWritten = no_rating_as_written();
        if (value == NoRatingAsWritten) value = model::NoRating;
        model::set_rating(e, attribute, value);  // a 31st name is dropped
        ++n;
    }
    return Ok;
}

int read_element(Lexer& in, model::Element& e) {
    if (!in.keyword("[")) return SyntaxError;
    char name[NameChars + 1];
    if (!in.string(name, NameChars)) return StringExpected;
    std::snprintf(e.name, sizeof e.name, "%s", name);
    std::snprintf(reader.element_name, sizeof reader.element_name, "%s", name);

    int level, position;
    if (!in.point(level, position)) return PointExpected;
    if (!model::in_grid(level, position)) return OutOfRange;
    e.level = static_cast<std::int16_t>(level);
    e.position = static_cast<std::int16_t>(position);

    if (!in.string(e.description, DescriptionChars)) return StringExpected;

    e.weighting = model::WeightUndefined;
    if (in.keyword("use:")) {
        if (in.keyword("pairwise")) e.weighting = model::WeightPairwiseStale;
        else if (in.keyword("direct")) e.weighting = model::WeightDirectStale;
        else if (in.keyword("valfn")) e.weighting = model::WeightValueFunction;
        else if (in.keyword("undef")) e.weighting = model::WeightUndefined;
        else return UnknownLabel;
    }
    if (in.keyword("seloff")) e.hidden = 1;

    int code = Ok;
    if (in.keyword("conn(") && (code = read_links(in, e)) != Ok) return code;
    if (in.keyword("dirwg(") && (code = read_direct_weights(in, e)) != Ok) return code;
    if (in.keyword("comp(") && (code = read_comparisons(in, e)) != Ok) return code;
    if (in.keyword("valfn[") && (code = read_value_function(in, e)) != Ok) return code;
    // With links the section is left unread and the closing ']' below fails.
    if (in.keyword("attrib(") && e.link_count == 0 && (code = read_ratings(in, e)) != Ok) return code;
    if (!in.keyword("]")) return SyntaxError;
    return Ok;
}

int read_elements(Lexer& in, model::Model& m) {
    if (!in.keyword("(")) return SyntaxError;
    while (!in.keyword(")") && !in.at_end()) {
        model::Element* e = model::create_element(0, 0, "");
        if (!e) return OutOfMemory;
        int code = read_element(in, *e);
        if (code != Ok) {
            model::destroy_element(e);
            return code;
        }
        // A later element for the same cell replaces the earlier one.
        model::Element*& cell = m.grid[e->level][e->position];
        if (cell) model::destroy_element(cell);
        cell = e;
    }
    return Ok;
}

// Files hold the texts from code 1 up; the message table from code 9 (message 36) down.
int step_of(int code_index) { return messages::ComparisonSteps - 1 - code_index; }

int read_texts(Lexer& in, FileSettings& settings) {
    settings.texts_read = 0;
    for (int l = 0; l < messages::LanguageCount; ++l)
        for (int s = 0; s < messages::ComparisonSteps; ++s) {
            if (!in.string(settings.texts[l][s], TextChars)) return ScaleError;
            ++settings.texts_read;
        }
    return in.keyword(")") ? Ok : ScaleError;
}

int fail(int code) {
    reader.code = code;
    format_message(code, reader.element_name, reader.version, reader.message,
                   sizeof reader.message);
    return 1;
}

int parse(Lexer in, model::Model& m, FileSettings& settings) {
    if (!in.keyword("KADRO ")) return fail(NotModelFile);
    // Two version characters; an 'M' is put back, so a file without them reads on.
    for (int i = 0; i < 2; ++i) {
        char c = in.at_end() ? '\0' : *in.p++;
        if (c == 'M') --in.p;
        reader.version[i] = c;
    }
    if (!in.keyword("Model")) return fail(NotModelFile);
    if (!in.string(m.title, TitleChars)) return fail(TitleError);
    const char* v = reader.version;
    if (!((v[0] == 'M' && v[1] == 'M') || (v[0] == '3' && v[1] == '+'))) return fail(BadVersion);

    m.conversion_mode = model::NoConversion;
    if (in.keyword("Convmode:")) {
        if (in.keyword("Noconv")) m.conversion_mode = model::NoConversion;
        else if (in.keyword("AHPVal")) m.conversion_mode = model::AhpToValue;
        else if (in.keyword("Valnorm")) m.conversion_mode = model::ValueToNormalised;
        else return fail(ConversionError);
    }

    // Whatever the element list gave, the scale and the texts are still read.
    int code = read_elements(in, m);

    if (in.keyword("cmpscale(")) {
        settings.scale_read = 0;
        bool ok = true;
        for (int i = 0; i < 9 && ok; ++i)
            if ((ok = in.number(settings.scale[i]))) ++settings.scale_read;
        ok = ok && in.keyword(")");
        // A broken scale ends the file; the texts after it are not read.
        if (!ok) return fail(ScaleError);
    }

    if (in.keyword("cmptexts(") || in.keyword("texts(")) {
        if (read_texts(in, settings) != Ok) code = ScaleError;
    } else {
        settings.texts_read = -1;
    }

    if (code != Ok) return fail(code);
    reader.code = Ok;
    reader.message[0] = '\0';
    return 0;
}

// Text that the reader could not take back whole: a quote would end the string early.
std::string quoted(const char* s) {
    std::string out = "\"";
    for (; *s; ++s) out += *s == '"' ? '\'' : *s;
    out += '"';
    return out;
}

void add_int(std::string& out, int value) {
    char buffer[16];
    buffer[0] = ' ';
    out.append(buffer, std::to_chars(buffer + 1, buffer + sizeof buffer, value).ptr);
}

// " @level,position"
void add_point(std::string& out, int level, int position) {
    char buffer[32];
    char* p = buffer;
    *p++ = ' ';
    *p++ = '@';
    p = std::to_chars(p, buffer + sizeof buffer, level).ptr;
    *p++ = ',';
    p = std::to_chars(p, buffer + sizeof buffer, position).ptr;
    out.append(buffer, p);
}

bool vf_initial(const model::Element& e) {
    static const float Initial[7] = {0, 0.5f, 0, 0, 1, 0, 1};
    if (e.vf_shape != 0 || e.vf_curve != 1 || e.vf_points != 0 || e.unit[0]) return false;
    for (int i = 0; i < 7; ++i)
        if (e.vf_param[i] != Initial[i]) return false;
    return true;
}

void write_element(std::string& out, const model::Element& e, int level, int position) {
    static const char* const Shapes[4] = {"up", "down", "updown", "downup"};
    static const char* const Curves[4] = {"smooth-y", "smooth-x", "linear-y", "linear-x"};

    out += "[ " + quoted(e.name);
    add_point(out, level, position);
    out += " " + quoted(e.description) + "\n";
    out += "  use: ";
    out += weighting_keyword(e.weighting);
    if (e.hidden) out += " seloff";
    out += "\n";
    int n = e.link_count;
    if (n > 0) {
        // conn( must come whenever comp( does; both are written for every parent.
        out += "  conn(";
        for (int i = 0; i < n; ++i) add_point(out, e.link_level[i], e.link_position[i]);
        out += " )\n  dirwg(";
        for (int i = 0; i < n; ++i) append_number(out, e.direct_weight[i]);
        out += " )\n  comp(";
        int pairs = n * (n - 1) / 2;
        for (int k = 0; k < pairs; ++k) {
            if (k > 0 && k % 30 == 0) out += "\n   ";
            add_int(out, e.comparison[k]);
        }
        out += " )\n";
    }
    if (e.weighting == model::WeightValueFunction || !vf_initial(e)) {
        out += "  valfn[ ";
        out += Shapes[e.vf_shape < 4 ? e.vf_shape : 0];
        out += " ";
        out += Curves[e.vf_curve < 4 ? e.vf_curve : 1];
        out += e.vf_points ? " 3point" : " 1point";
        for (float v : e.vf_param) append_number(out, v);
        out += " " + quoted(e.unit) + " ]\n";
    }
    if (n == 0 && e.rating_count > 0) {
        out += "  attrib(";
        for (int i = 0; i < e.rating_count && i < model::MaxRatings; ++i) {
            out += " [ " + quoted(model::rating_name(e, i));
            append_number(out, model::rating_value(e, i));
            out += "]";
        }
        out += " )\n";
    }
    out += "]\n";
}

}  // namespace

const char* weighting_keyword(int w) {
    switch (w) {
    case model::WeightPairwise:
    case model::WeightPairwiseStale: return "pairwise";
    case model::WeightDirect:
    case model::WeightDirectStale: return "direct";
    case model::WeightValueFunction: return "valfn";
    default: return "undef";
    }
}

// The reader takes no "inf" or "nan", so a value that went out of range in memory is
// written as the nearest number it does take; otherwise the saved model would not load.
// to_chars with the general format and six digits is printf's "%g" to the character,
// without a format string parsed for each of the many numbers of a file.
void append_number(std::string& out, double value) {
    if (std::isnan(value)) value = 0;
    else if (std::isinf(value)) value = value > 0 ? FLT_MAX : -FLT_MAX;
    char buffer[32];
    buffer[0] = ' ';
    out.append(buffer, std::to_chars(buffer + 1, buffer + sizeof buffer, value,
                                     std::chars_format::general, 6).ptr);
}

void format_message(int code, const char* element_name, const char version[2], char* out,
                    int size) {
    static const char* const Table[14] = {
        "",
        "syntax error in %s",
        "string expected in %s",
        "point expected in %s",
        "error in comp list in %s",
        "error in dirwg list in %s",
        "error in valfn in %s",
        "error in attr list in %s",
        "unrecognized label in %s",
        "value out of range in %s",
        "error in conn list in %s",
        "Out of memory",
        "",
        "error in comparison scale",
    };
    if (size <= 0) return;
    switch (code) {
    case BadVersion:
        std::snprintf(out, size, "Unrecognized model version number '%c%c'", version[0], version[1]);
        return;
    case NotModelFile: std::snprintf(out, size, "%s", "Not a KADRO model file"); return;
    case TitleError: std::snprintf(out, size, "%s", "Error in model name"); return;
    case ConversionError: std::snprintf(out, size, "%s", "Error in conversion mode"); return;
    default: break;
    }
    if (code > 0 && code < 14) std::snprintf(out, size, Table[code], element_name);
    else out[0] = '\0';
}

int parse_model_text(const char* data, std::size_t size, model::Model& m,
                     FileSettings& settings) {
    // As a DOS text stream gives it: CR LF as LF, nothing after a Ctrl+Z.
    std::string text;
    text.reserve(size);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == CtrlZ) break;
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') continue;
        text += data[i];
    }
    reader.reset();
    return parse(Lexer{text.data(), text.data() + text.size()}, m, settings);
}

void apply_settings(const FileSettings& settings, model::Model& m) {
    if (settings.scale_read >= 0) {
        // What was read stands, even when the section broke off; the labels follow it.
        for (int i = 0; i < settings.scale_read; ++i)
            model::comparison_scale.scale_value[i] = settings.scale[i];
    } else {
        config::read_config_scale(m);
    }
    model::regenerate_scale_labels();
    // A broken scale section ends the file before its texts: they stay as they are.
    if (settings.scale_read >= 0 && settings.scale_read < 9) return;
    if (settings.texts_read >= 0) {
        for (int i = 0; i < settings.texts_read; ++i) {
            const int l = i / messages::ComparisonSteps, s = i % messages::ComparisonSteps;
            std::snprintf(messages::comparison_text(l, step_of(s)), messages::ComparisonTextSize,
                          "%s", settings.texts[l][s]);
        }
    } else {
        config::read_config_texts();
    }
}

int read_model_text(const char* data, std::size_t size, model::Model& m) {
    FileSettings settings;
    const int result = parse_model_text(data, size, m, settings);
    apply_settings(settings, m);
    return result;
}

int read_model(dosfs::File* f, model::Model& m) {
    std::string bytes;
    char buffer[8192];
    std::size_t n;
    while ((n = dosfs::read(buffer, sizeof buffer, f)) > 0) bytes.append(buffer, n);
    return read_model_text(bytes.data(), bytes.size(), m);
}

const char* read_message() { return reader.message; }

std::string format_model(const model::Model& m) {
    static const char* const Modes[3] = {"Noconv", "AHPVal", "Valnorm"};
    std::string out = "KADRO 3+\nModel " + quoted(m.title) + "\n";
    out += "Convmode: ";
    int mode = m.conversion_mode;
    out += Modes[mode >= 0 && mode < 3 ? mode : 0];
    out += "\n(\n";
    for (int l = 0; l < model::MaxLevels; ++l)
        for (int p = 0; p < model::MaxPositions; ++p)
            if (const model::Element* e = m.grid[l][p]) write_element(out, *e, l, p);
    out += ")\ncmpscale(";
    for (float v : model::comparison_scale.scale_value) append_number(out, v);
    out += " )\ncmptexts(\n";
    for (int l = 0; l < messages::LanguageCount; ++l)
        for (int s = 0; s < messages::ComparisonSteps; ++s)
            out += " " + quoted(messages::comparison_text(l, step_of(s))) + "\n";
    out += ")\n";
    return out;
}

bool write_model(dosfs::File* f, const model::Model& m) {
    std::string text = format_model(m);
    return dosfs::put_string(text.c_str(), f) >= 0 && !dosfs::failed(f);
}

int load_model_file(const char* dos_name, model::Model& m) {
    dosfs::File* f = dosfs::open(dos_name, "r");
    if (!f) return -1;
    int result = read_model(f, m);
    dosfs::close(f);
    return result;
}

bool save_model_file(const char* dos_name, const model::Model& m) {
    dosfs::File* f = dosfs::open(dos_name, "w");
    if (!f) return false;
    if (!write_model(f, m)) {
        dosfs::abandon(f);
        return false;
    }
    return dosfs::close(f);
}

}  // namespace model_file
