// The report's layouts: JSON (one object per line), CSV, TSV and the text for a terminal.
// Every text leaves as UTF-8.
#include "cli/formats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "files/model_file.h"
#include "platform/cp437.h"

namespace cli {

namespace {

// The attribute has GCC and Clang check the arguments against the format. It needs this separate
// declaration because GCC does not accept it there on a definition.
void put(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void put(std::string& out, const char* format, ...) {
    // At most 511 bytes of one call reach `out`; vsnprintf cuts the rest. Names, which can be of
    // any length, are therefore appended with += and not passed through here.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    out += text;
}

std::string utf8(const std::string& cp437_text) { return cp437::to_utf8(cp437_text); }

// --- JSON -------------------------------------------------------------------------------------

void json_string(std::string& out, const std::string& cp437_text) {
    out += '"';
    // Conversion comes before escaping: every byte of a multi-byte UTF-8 letter is 0x80 or above,
    // so none can pass for a quote, a backslash or a control character. With a signed char those
    // bytes would be negative and fall under the 0x20 test.
    for (unsigned char c : utf8(cp437_text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            put(out, "\\u%04x", c);
        } else {
            out += char(c);
        }
    }
    out += '"';
}

void json_number(std::string& out, float v) {
    // JSON has no spelling for NaN or infinity, so a judge without a figure appears as null.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    out += number_text(v);
}

// `,"name":` before a value; the first of an object opens it instead: `{"name":`.
void key(std::string& out, const char* name, bool first = false) {
    // Only the opening brace is written here; the caller adds the closing one after its last
    // value.
    out += first ? '{' : ',';
    out += '"';
    out += name;
    out += "\":";
}

void json_name_or_null(std::string& out, bool has, const std::string& name) {
    if (has) json_string(out, name);
    else out += "null";
}

const char* weighting_word(int weighting) { return model_file::weighting_keyword(weighting); }

// "[item,item,...]", each item written by `write`.
template <typename List, typename Write>
void json_list(std::string& out, const List& list, Write write) {
    // An empty list gives []. The comma goes in front of each item but the first, so `write` must
    // add none.
    out += "[";
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i) out += ",";
        write(list[i]);
    }
    out += "]";
}

void json_pair(std::string& out, const ElementFigures& e, int a, int b) {
    out += "[";
    json_string(out, e.link_names[a]);
    out += ",";
    json_string(out, e.link_names[b]);
    out += "]";
}

// A reader can tell the kinds of absence apart: `weights` is null when the element has none, a
// single unknown weight is null inside the list, and `completed` is left out unless completion was
// listed for the element, in which case it may be [].
void json_element(std::string& out, const ElementFigures& e) {
    key(out, "name", true);
    json_string(out, e.name);
    put(out, ",\"level\":%d,\"position\":%d,\"weighting\":\"%s\",\"weights\":", e.level, e.position,
        weighting_word(e.weighting));
    if (!e.weights_known) {
        out += "null";
    } else {
        json_list(out, e.weights, [&](const LinkWeight& w) {
            key(out, "name", true);
            json_string(out, w.name);
            key(out, "weight");
            if (w.known) json_number(out, w.weight);
            else out += "null";
            out += "}";
        });
    }
    key(out, "consistency");
    if (e.pairwise) {
        put(out, "{\"measure\":\"%s\",\"value\":", e.cm ? "CM" : "CR");
        json_number(out, e.consistency);
        out += "}";
    } else {
        out += "null";
    }
    key(out, "advice");
    if (e.advice.found) {
        key(out, "pair", true);
        // Advice counts links from 1 and link_names from 0, so advice on links 1 and 3 reads
        // entries 0 and 2. The completed pairs below already count from 0.
        json_pair(out, e, e.advice.a - 1, e.advice.b - 1);
        put(out, ",\"code\":%d,\"consistency\":", e.advice.code);
        json_number(out, e.advice.consistency);
        out += "}";
    } else {
        out += "null";
    }
    if (e.completion_listed) {
        key(out, "completed");
        json_list(out, e.completed, [&](const Completed& c) {
            key(out, "pair", true);
            json_pair(out, e, c.a, c.b);
            key(out, "value");
            json_number(out, c.value);
            out += "}";
        });
    }
    out += "}";
}

// --- text -------------------------------------------------------------------------------------

// A bar of `width` columns at most, in eighths of a column.
std::string bar(float value, float largest, int width) {
    // Written as negated comparisons so that NaN ends here too, before the division.
    if (!(largest > 0.0f) || !(value > 0.0f)) return "";
    // For value 0.3, largest 0.7 and width 40 the quotient 0.4286 times 320 rounds to 137 eighths:
    // 17 full blocks and one part of 1/8.
    int eighths = int(std::lround(double(value) / double(largest) * width * 8));
    if (eighths > width * 8) eighths = width * 8;
    static const char* const Part[8] = {"", "▏", "▎", "▍", "▌", "▋", "▊", "▉"};
    std::string out;
    for (int i = 0; i < eighths / 8; ++i) out += "█";
    out += Part[eighths % 8];
    return out;
}

// A name padded to `width` columns (the code page has one column per letter).
std::string padded(const std::string& cp437_text, std::size_t width) {
    // Spaces are added before the conversion, while one byte is still one column. An é takes two
    // bytes in UTF-8, so padding by length afterwards would leave its row a column short.
    std::string t = cp437_text;
    if (t.size() < width) t.append(width - t.size(), ' ');
    return utf8(t);
}

// Three significant digits, not three decimals: 0.66667 gives 0.667 and 12.3456 gives 12.3.
std::string short_number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", v);
    return text;
}

}  // namespace

std::string number_text(float v) {
    char text[32];
    // The float overload gives 0.1 for 0.1f, where widening to double first would give
    // 0.10000000149011612. It ignores the locale, so the decimal mark stays a point, as JSON and
    // CSV need. No terminator is written, hence the end taken from r.ptr.
    const auto r = std::to_chars(text, text + sizeof text, v);
    return std::string(text, r.ptr);
}

void format_json(const Analysis& a, std::string& out) {
    key(out, "model", true);
    json_string(out, a.model);
    key(out, "title");
    json_string(out, a.title);
    key(out, "top");
    json_string(out, a.top);
    // A count above 0 marks a group report; otherwise this key and `by_judge` are absent, not
    // null.
    if (a.judges > 0) put(out, ",\"judges\":%d", a.judges);
    key(out, "alternatives");
    json_list(out, a.alternatives, [&](const Alternative& alt) {
        key(out, "name", true);
        json_string(out, alt.name);
        key(out, "priority");
        json_number(out, alt.priority);
        if (a.judges > 0) {
            key(out, "by_judge");
            json_list(out, alt.by_judge, [&](float v) { json_number(out, v); });
        }
        out += "}";
    });
    key(out, "elements");
    json_list(out, a.elements, [&](const ElementFigures& e) { json_element(out, e); });
    key(out, "thresholds");
    json_list(out, a.thresholds, [&](const Threshold& t) {
        key(out, "element", true);
        json_string(out, t.element);
        key(out, "varied");
        json_string(out, t.varied);
        key(out, "weight");
        json_number(out, t.weight);
        key(out, "leader");
        json_string(out, t.leader);
        key(out, "from");
        json_number(out, float(t.from));
        key(out, "to");
        json_number(out, float(t.to));
        key(out, "below");
        json_name_or_null(out, t.has_below, t.below);
        key(out, "above");
        json_name_or_null(out, t.has_above, t.above);
        out += "}";
    });
    out += "}\n";
}

void format_table(const Analysis& a, char separator, bool with_model, bool header, std::string& out) {
    // TSV has no quoting here, so tabs and line breaks inside a name turn into spaces. CSV keeps
    // the text and quotes it only when it holds a comma, a quote or a line break, doubling inner
    // quotes: 5" pipe, red becomes "5"" pipe, red".
    auto field = [&](const std::string& cp437_text) {
        std::string t = utf8(cp437_text);
        if (separator == '\t') {
            for (char& c : t)
                if (c == '\t' || c == '\n' || c == '\r') c = ' ';
            out += t;
        } else if (t.find_first_of(",\"\r\n") != std::string::npos) {
            out += '"';
            for (char c : t) {
                if (c == '"') out += '"';
                out += c;
            }
            out += '"';
        } else {
            out += t;
        }
    };
    if (header) {
        if (with_model) {
            out += "model";
            out += separator;
        }
        out += "alternative";
        out += separator;
        out += "priority\n";
    }
    for (const Alternative& alt : a.alternatives) {
        if (with_model) {
            field(a.model);
            out += separator;
        }
        field(alt.name);
        out += separator;
        // A priority that is not finite leaves the field empty, but the separator is already out,
        // so the row keeps its number of columns.
        if (std::isfinite(alt.priority)) out += number_text(alt.priority);
        out += '\n';
    }
}

namespace {

// Best first, with a bar scaled to the largest; a group shows each judge's figure too.
void text_priorities(const Analysis& a, std::string& out) {
    std::size_t width = 4;
    for (const Alternative& alt : a.alternatives) width = std::max(width, alt.name.size());
    // Indices are sorted and the analysis stays untouched. The stable sort leaves equal priorities
    // in the model's order, though they still get successive ranks.
    std::vector<std::size_t> order(a.alternatives.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        return a.alternatives[x].priority > a.alternatives[y].priority;
    });
    float largest = 0.0f;
    // Bars are relative to the best figure, not to 1: beside a leader at 0.5, which fills all 40
    // columns, 0.2 gets 16.
    for (const Alternative& alt : a.alternatives) largest = std::max(largest, alt.priority);
    // The widths must match the row formats below: rank 2+3+2 = 7 columns, group priority 2+5+2 =
    // 9, and 10 for each judge, whether a number, a dash or the heading. Change one and the others
    // have to follow.
    if (a.judges > 0) {
        // Over the columns of the rows below: rank and name, the group's priority, the judges'.
        out += std::string(7 + width, ' ') + "  group  ";
        for (int j = 1; j <= a.judges; ++j) put(out, "  judge %-2d", j);
        out += "\n";
    }
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        const Alternative& alt = a.alternatives[order[rank]];
        put(out, "  %3d  ", int(rank + 1));
        out += padded(alt.name, width);
        put(out, "  %5.3f  ", double(alt.priority));
        for (float v : alt.by_judge) {
            if (std::isfinite(v)) put(out, "  %-8.3f", double(v));
            else out += "  -       ";
        }
        if (a.judges > 0) out += "  ";
        out += bar(alt.priority, largest, 40);
        out += "\n";
    }
}

// One element's local weights, then what --complete filled in and the advice, if any.
void text_element_weights(const ElementFigures& e, std::string& out) {
    out += "\n  " + utf8(e.name) + " (" + weighting_word(e.weighting) + ")";
    if (e.pairwise) put(out, "  %s = %5.3f", e.cm ? "CM" : "CR", double(e.consistency));
    out += "\n";
    // An element without weights ends here, so neither completions nor advice are listed for it.
    if (!e.weights_known) {
        out += "    weights undefined\n";
        return;
    }
    std::size_t w = 10;
    for (const LinkWeight& l : e.weights) w = std::max(w, l.name.size());
    for (const LinkWeight& l : e.weights) {
        out += "    " + padded(l.name, w) + "  ";
        if (l.known) put(out, "%5.3f\n", double(l.weight));
        else out += "  -\n";
    }
    for (const Completed& c : e.completed)
        out += "    completed " + utf8(e.link_names[c.a]) + "/" + utf8(e.link_names[c.b]) + " = " +
               short_number(c.value) + "\n";
    if (e.advice.found) {
        // The sign of the code picks the link that is named with it, and the number is printed
        // without sign: for the pair A / B, code 3 reads "as A 3" and code -3 reads "as B 3".
        const int code = e.advice.code;
        const std::string& a_name = e.link_names[e.advice.a - 1];
        const std::string& b_name = e.link_names[e.advice.b - 1];
        out += "    advice: " + utf8(a_name) + " / " + utf8(b_name) + " as " + utf8(code > 0 ? a_name : b_name);
        put(out, " %d gives %s = %5.3f\n", code > 0 ? code : -code, e.cm ? "CM" : "CR",
            double(e.advice.consistency));
    }
}

// Grouped under the element whose link is varied; the heading only when there are any.
void text_thresholds(const Analysis& a, std::string& out) {
    if (!a.thresholds.empty()) out += "\nThresholds\n";
    // Points at the element name of the last heading, null before the first. Only neighbouring
    // entries are grouped, so thresholds of one element must stand together in the list or its
    // heading is repeated. The pointer stays valid because the list does not change during the
    // loop.
    const std::string* element = nullptr;
    for (const Threshold& t : a.thresholds) {
        if (!element || *element != t.element) {
            out += "\n  " + utf8(t.element) + "\n";
            element = &t.element;
        }
        out += "    " + utf8(t.varied) + ": " + utf8(t.leader) + " stays first while its weight is between " +
               short_number(t.from) + " and " + short_number(t.to);
        if (t.has_below) out += "; below, " + utf8(t.below) + " leads";
        if (t.has_above) out += "; above, " + utf8(t.above) + " leads";
        out += "\n";
    }
}

}  // namespace

void format_text(const Analysis& a, std::string& out) {
    out += utf8(a.model);
    if (!a.title.empty()) out += ": " + utf8(a.title);
    out += "\n";
    if (a.judges > 0) put(out, "Judges: %d, combined by the geometric mean\n", a.judges);
    out += "\nComposite priorities relative to " + utf8(a.top) + "\n\n";
    text_priorities(a, out);

    out += "\nWeights\n";
    // Elements keep the order of the analysis; only the alternatives above are ranked.
    for (const ElementFigures& e : a.elements) text_element_weights(e, out);

    text_thresholds(a, out);
}

}  // namespace cli
