// The four text reports. Each is built with the printf conversions the reports have always
// used, so that columns line up in a fixed-width font and fields are cut where they were.
#include "output/report.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/messages.h"
#include "editor/descriptions.h"
#include "editor/visible.h"
#include "model/history.h"

namespace report {
namespace {

// --- texts in three languages ----------------------------------------------------------------

enum Text : int {
    // These values index the rows of Texts, so both lists must keep the same order. A new text
    // goes in at the same place in both, ahead of TextCount; a missing row would shift the texts
    // after it and leave null pointers in the last one.
    ModelReportTitle,
    // This text and its Tabs variant are printf formats for head(): two %s take the model name and
    // the title. They stop right after the conversion label, without a line end, so that head()
    // can append the value to the same line.
    ModelHead,
    ModelHeadTabs,
    NonStandardScale,
    ElementWord,
    // Also a printf format; its single %d takes the element count as an int, so a translation must
    // keep it.
    ElementCount,
    ModelColumns,
    ModelColumnsTabs,
    Legend1,
    Legend2,
    Legend3,
    ComparisonScale,
    DirectTitle,
    PairwiseTitle,
    ValueFunctionTitle,
    ComparisonMatrix,
    MissingComparisons,
    ValueFunction,
    MinMaxUnit,
    RangeOfValue,
    RangeOfAttribute,
    Function,
    Points,
    WeightsHead,
    WeightsHeadTabs,
    Priorities,
    LevelsHead,
    AlternativeTitle,
    AlternativeSub,
    AlternativeColumns,
    AlternativeColumnsTabs,
    AttributeTitle,
    AttributeSub,
    AttributeColumns,
    AttributeColumnsTabs,
    TextCount
};

// Finnish, English, Swedish (UTF-8; converted to code page 437 when first used).
const char* const Texts[TextCount][3] = {
    {"MALLI RAPORTTI", "MODEL REPORT", "MODELL RAPPORT"},
    {"Malli\n\n    Tiedosto    %s\n    Otsikko     %s\n    Muunnos     ",
     "Model\n\n    File        %s\n    Title       %s\n    Conversion  ",
     "Modell\n\n    Fil         %s\n    Rubrik      %s\n    Konversion  "},
    {"Malli\n\nTiedosto\t%s\nOtsikko\t%s\nMuunnos\t", "Model\n\nFile\t%s\nTitle\t%s\nConversion\t",
     "Modell\n\nFil\t%s\nRubrik\t%s\nKonversion\t"},
    {"Muutettu vertailuasteikko käytössä", "Non-standard comparison scale in use",
     "Ändrat jämförelseskala i bruk"},
    {"Elementti", "Element", "Element"},
    {"    Elementtien lukumäärä = %d\n\nElementit\n\n", "    Number of elements    = %d\n\nElements\n\n",
     "    Antal element         = %d\n\nElement\n\n"},
    {"    Taso  Elementti  Tyyppi Paino    Kuvaus", "    Level Element    Type   Weight   Description",
     "    Nivå  Element    Typ    Vikt     Beskrivning"},
    {"Taso\tElementti\tTyyppi\tPaino\tKuvaus", "Level\tElement  \tType\tWeight\tDescription",
     "Nivå\tElement  \tTyp\tVikt\tBeskrivning"},
    {"    Tyypit: Pa = Pareittainen vert.   Va = Vaihtoehto\n",
     "    Types:  Pa = Pairwise comp.       Al = Alternative\n",
     "    Typer:  Jä = Jämförelser          Al = Alternativ\n"},
    {"            Su = Suora painotus       ** = Painot määrittelemättä\n",
     "            Di = Direct weights       ** = Undefined weights\n",
     "            Di = Direkt               ** = Odefinierat\n"},
    {"            Ar = Arvofunktio          -- = Otsikko elementti\n",
     "            Va = Value function       -- = Tag element\n",
     "            Vä = Värdefunktion        -- = Titel element\n"},
    {"Vertailuasteikko:", "Comparison scale:", "Jämförelseskala :"},
    {"PAINOTUS - Suorat painot", "PRIORITIES - Direct", "VIKTER - Direkt"},
    {"PAINOTUS - Pareittaiset vertailut", "PRIORITIES - Pairwise comparisons", "VIKTER - Jämförelser"},
    {"PAINOTUS - Arvofunktio", "PRIORITIES - Value function", "VIKTER - Värde funktion"},
    {"Vertailumatriisi", "Comparison matrix", "Jämförelse matrix"},
    {"Matriisissa puuttuvia vertailuja", "Missing comparisons in matrix",
     "Odefinerade jämförelsen i matris"},
    {"Arvofunktio", "Value function", "Värde funktion"},
    {"Min         Maks        Yksikkö", "Min         Max         Unit", "Min         Max         Enhet"},
    {"Arvon vaihteluväli", "Range of value", "Värde intervall"},
    {"Atrib.vaihteluväli", "Range of attribute", "Attrib. intervall"},
    {"Funktio", "Function", "Funktion"},
    {"Pisteet", "Points", "Punkter"},
    {"Painot\n\n    Elementti   Paino", "Weights\n\n    Element     Weight", "Vikter\n\n    Element     Vikt"},
    {"Painot\n\n    Elementti\tPaino", "Weights\n\n    Element\tWeight", "Vikter\n\n    Element\tVikt"},
    {"Painot\n\n", "Priorities\n\n", "Vikter\n\n"},
    // Four words of 10 characters at 0, 12, 22 and 32.
    {"Elementti   Tasot     Pylväät   Osajako", "Element     Levels    Bars      Segments",
     "Element     Nivåer    Staplar   Delar"},
    {"VAIHTOEHDON MITTAUKSET", "PERFORMANCE OF ALTERNATIVE", "MÄTNING AV ALTERNATIV"},
    {"Mittaukset\n\n", "Attribute values\n\n", "Mätningar\n\n"},
    {"    Atribuutti  Mittaus     Minimi      Maksimi     Yksikkö",
     "    Attribute   Rating      Min         Max         Unit",
     "    Attribut    Mätning     Min         Max         Enhet"},
    {"Atribuutti\tMittaus\tMinimi\tMaksimi\tYksikkö", "Attribute\tRating\tMin\tMax\tUnit",
     "Attribut\tMätning\tMin\tMax\tEnhet"},
    {"VAIHTOEHTOJEN MITTAUKSET", "PERFORMANCE OF ALTERNATIVES", "MÄTNING AV ALTERNATIV"},
    {"Mittaukset\n\n", "Performace of alternatives\n\n", "Mätningar\n\n"},
    {"    Vaihtoehto  Mittaus     Minimi      Maksimi     Yksikkö",
     "    Alternat.   Rating      Min         Max         Unit",
     "    Alternativ  Mätning     Min         Max         Enhet"},
    {"Vaihtoehto\tMittaus\tMinimi\tMaksimi\tYksikkö", "Alternat.\tRating\tMin\tMax\tUnit",
     "Alternativ\tMätning\tMin\tMax\tEnhet"},
};

// Message table numbers the reports use.
enum : int {
    MsgCompositeTitle = 54,
    MsgFirstStep = 36,  // step 9; step v is 36 + 9 - v
    MsgSomewhat = 51, MsgInconsistent = 52, MsgVery = 53, MsgCalcError = 150,
    MsgIncreasing = 121, MsgDecreasing = 122, MsgExponential = 125, MsgPiecewise = 126,
    MsgBisection = 159, MsgDirect = 160,
    MsgAhpToValue = 166, MsgValueToNormalised = 167,
    MsgVisibleTitle = 106, MsgLevel = 104, MsgName = 17, MsgShow = 107, MsgAll = 108, MsgSelected = 109,
};

// Code page 437 stores one byte per character, so a letter such as ä shrinks from two bytes to
// one. The size of 160 includes the terminator and has to hold the longest text of the table.
struct Converted {
    char text[TextCount][3][160];
    bool done = false;
};
Converted converted;

// All three languages are converted in one pass, so a later change of language needs no new
// conversion. The done flag makes repeated calls from tr() cheap.
void convert_all() {
    if (converted.done) return;
    for (int t = 0; t < TextCount; ++t)
        for (int l = 0; l < 3; ++l)
            messages::utf8_to_cp437(Texts[t][l], converted.text[t][l], sizeof converted.text[t][l]);
    converted.done = true;
}

// The result is used as an array index in tr(), so a number outside 0 to 2 is replaced by English.
int language() {
    const int l = messages::current_language();
    return l >= 0 && l < 3 ? l : messages::English;
}

// The pointer refers to static storage and stays valid, so callers may keep it or use it as a
// format. The language is looked up on each call, so a change shows at the next text fetched.
const char* tr(Text t) {
    convert_all();
    return converted.text[t][language()];
}

// --- formatting ------------------------------------------------------------------------------

__attribute__((format(printf, 2, 3))) void put(std::string& out, const char* format, ...) {
    // Short output goes through this stack buffer and longer output is formatted a second time at
    // its exact size, so put() itself cuts nothing; cutting is left to the precisions in the
    // formats.
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf returns a negative number on an encoding error; out is then left as it was.
    if (n < 0) return;
    // n does not count the terminator, so 511 characters still fit the buffer while 512 take the
    // second path.
    if (n < static_cast<int>(sizeof buffer)) {
        out.append(buffer, n);
        return;
    }
    // One extra byte for the terminator that vsnprintf writes; the append below leaves it out
    // again.
    std::string big(n + 1, '\0');
    // The first vsnprintf has used up the argument list, so it must be started again before the
    // second pass.
    va_start(args, format);
    std::vsnprintf(big.data(), big.size(), format, args);
    va_end(args);
    out.append(big.data(), n);
}

// Names and other fixed-size texts of the model, terminated even if a record was not.
std::string field(const char* s, int size) { return std::string(s, strnlen(s, size)); }

const model::Element* at(const model::Model& m, model::Cell c) {
    return model::element_at(m, c.level, c.position);
}

// Here i counts links from 0, while pair_index and get_comparison are given numbers counted from
// 1.
const model::Element* lower(const model::Model& m, const model::Element& e, int i) {
    return model::element_at(m, e.link_level[i], e.link_position[i]);
}

// A link that leads to no element gives an empty name, so the tables keep a row for it and the
// rows below stay matched with their weights and letters.
std::string lower_name(const model::Model& m, const model::Element& e, int i) {
    const model::Element* c = lower(m, e, i);
    return c ? field(c->name, model::NameSize) : std::string();
}

// Finds the topmost grid level that holds an element. Printed level numbers count from it as l -
// first + 1: with first = 2, grid level 4 prints as 3.
int first_level(const model::Model& m) {
    for (int l = 0; l < model::MaxLevels; ++l)
        for (int p = 0; p < model::MaxPositions; ++p)
            if (m.grid[l][p]) return l;
    // An empty model gives 0, which keeps the callers' subtractions meaningful.
    return 0;
}

// The head every report starts with; `element` nullptr for the model report.
void head(const model::Model& m, const char* model_name, const char* title,
          const model::Element* element, bool tabs, std::string& out) {
    put(out, "%s\n\n", title);
    std::string t = field(m.title, model::TitleSize);
    // Drops leading blanks and tabs. When the title holds nothing else the search returns npos,
    // and the whole text is erased instead.
    t.erase(0, t.find_first_not_of(" \t") == std::string::npos ? t.size() : t.find_first_not_of(" \t"));
    put(out, tabs ? tr(ModelHeadTabs) : tr(ModelHead), model_name, t.c_str());
    if (m.conversion_mode == model::AhpToValue) out += messages::text(MsgAhpToValue);
    else if (m.conversion_mode == model::ValueToNormalised) out += messages::text(MsgValueToNormalised);
    else out += "-";
    // Both branches write three line ends, so the notice of a changed scale takes the place of a
    // blank line and what follows stays on the same line of the page.
    if (model::is_default_scale()) out += "\n\n\n";
    else put(out, "\n    %s\n\n", tr(NonStandardScale));
    if (element) {
        out += tr(ElementWord);
        put(out, "\n\n    %s\n\n\n", field(element->name, model::NameSize).c_str());
    }
}

// --- model report ------------------------------------------------------------------------------

void model_rows(model::Model& m, const char* model_name, const ElementRow* rows, int row_count,
                int element_count, bool tabs, std::string& out) {
    // The computation stores priorities only in the elements the top element reaches; the
    // others would keep whatever an earlier computation left there.
    for (int l = 0; l < model::MaxLevels; ++l)
        for (int p = 0; p < model::MaxPositions; ++p)
            if (model::Element* e = m.grid[l][p]; e && e->composite != 0.0f) {
                // Called before the field is written. Elements that already hold 0 are skipped, so
                // will_update is called just for those about to change.
                model::will_update(*e);
                e->composite = 0.0f;
            }
    // Must come after the clearing loop and before the rows are printed, because the rows read
    // composite through their element pointers. A result of 0 leaves the weight column blank in
    // all rows.
    const bool computed = model::compute_composites(m) != 0;
    head(m, model_name, tr(ModelReportTitle), nullptr, tabs, out);
    put(out, tr(ElementCount), element_count);
    if (tabs) {
        put(out, "%s\n", tr(ModelColumnsTabs));
    } else {
        out += tr(ModelColumns);
        // The level field below is 4 wide plus two blanks, which matches the five dashes and one
        // blank here, so the element names start under their heading.
        out += "\n    ----- ---------- ------ -------- --------------------------------------\n";
    }
    for (int i = 0; i < row_count; ++i) {
        const ElementRow& r = rows[i];
        const std::string name = field(r.name, sizeof r.name);
        const std::string description = field(r.description, sizeof r.description);
        const std::string level = field(r.level, sizeof r.level);
        const std::string type = field(r.type, sizeof r.type);
        // Title elements, whose symbol starts with '-', get no weight, and neither does a row
        // without an element. Reading type[0] of an empty std::string is defined and gives the
        // null character. An element that the computation did not reach prints 0.000, not a blank.
        if (computed && r.element && type[0] != '-') {
            const double w = r.element->composite;
            if (tabs)
                put(out, "%-4.4s\t%-10.10s\t%-6.6s\t%-8.3f\t%-40.40s\n", level.c_str(), name.c_str(),
                    type.c_str(), w, description.c_str());
            else
                put(out, "    %-4.4s  %-10.10s %-6.6s %-8.3f %-40.40s\n", level.c_str(), name.c_str(),
                    type.c_str(), w, description.c_str());
        } else {
            // The same widths as above with a blank text in place of the number, so the
            // description stays in its column.
            if (tabs)
                put(out, "%-4.4s\t%-10.10s\t%-6.6s\t%-8.8s\t%-40.40s\n", level.c_str(), name.c_str(),
                    type.c_str(), " ", description.c_str());
            else
                put(out, "    %-4.4s  %-10.10s %-6.6s %-8.8s %-40.40s\n", level.c_str(), name.c_str(),
                    type.c_str(), " ", description.c_str());
        }
    }
    out += "\n\n\n";
    out += tr(Legend1);
    out += tr(Legend2);
    out += tr(Legend3);
    // The scale is listed just when it has been changed; the default one needs no explanation in
    // the report.
    if (!model::is_default_scale()) {
        put(out, "\n    %s\n\n", tr(ComparisonScale));
        // Messages and scale values are both stored from step 9 down: v = 9 takes message 36 and
        // scale_value[0], v = 1 takes message 44 and scale_value[8].
        for (int v = 9; v >= 1; --v)
            put(out, "        %1d: '%-21s' %-8.3f\n", v, messages::text(MsgFirstStep + 9 - v),
                static_cast<double>(model::comparison_scale.scale_value[9 - v]));
    }
    out += "\n\n\n";
}

// --- weights report ------------------------------------------------------------------------------

// The verdict the pairwise window shows for a consistency value.
const char* verdict(const model::Element& e, float cr) {
    // With fewer than three lower elements there is at most one comparison, which nothing can
    // contradict. The limits below are used with the default scale only.
    if (!model::is_default_scale() || e.link_count < 3) return "";
    // The cast cuts toward zero in steps of 0.1: 0.05 gives 0 and no verdict, 0.15 gives 1, 0.25
    // gives 2, and 0.45 gives 4, which is then lowered to 3.
    int index = static_cast<int>(cr * 10.0f);
    if (index > 3) index = 3;
    // Must follow the upper limit: 4 marks a calculation error, and the test above would turn it
    // into 3. A value of -1 becomes -10 and then 4, while -0.05 is cut to 0 and gives no verdict.
    if (index < 0) index = 4;
    switch (index) {
        case 1: return messages::text(MsgSomewhat);
        case 2: return messages::text(MsgInconsistent);
        case 3: return messages::text(MsgVery);
        case 4: return messages::text(MsgCalcError);
        default: return "";
    }
}

// Checks each pair once, with i < j and both counted from 1; for three elements these are (1,2),
// (1,3) and (2,3). A stored 0 means that the pair has not been compared. With no or one lower
// element there is no pair, and the result is true.
bool comparisons_complete(const model::Element& e) {
    const int n = e.link_count;
    // Beyond this limit the comparison block has no room for all pairs, so the set cannot be
    // complete.
    if (n > model::MaxPairwiseLinks) return false;
    for (int j = 2; j <= n; ++j)
        for (int i = 1; i < j; ++i)
            if (e.comparison[model::pair_index(i, j)] == 0) return false;
    return true;
}

void comparison_matrix(const model::Model& m, const model::Element& e, bool tabs, std::string& out) {
    // The comparison block holds at most MaxPairwiseLinks lower elements' pairs.
    const int n = e.link_count;
    // The row prefix below is 22 characters wide and a positive cell starts with a blank, so these
    // 23 blanks put the letter A right above the first digit.
    put(out, "%s\n\n                       ", tr(ComparisonMatrix));
    for (int j = 0; j < n; ++j) put(out, tabs ? "\t%c" : "%c   ", 'A' + j);
    if (!tabs) {
        out += "\n                      ";
        for (int j = 0; j < n; ++j) out += "----";
    }
    out += "\n";
    for (int i = 0; i < n; ++i) {
        // A row has the same letter as the column of the same lower element, so the letters in the
        // heading can be looked up in the names here.
        put(out, "    %c = %-10.10s  %c ", 'A' + i, lower_name(m, e, i).c_str(), 'A' + i);
        for (int j = 0; j < n; ++j) {
            // A positive code means that the row element is preferred by that step, a negative one
            // stands for the reciprocal, and 0 is a missing comparison. For -5 the columnar layout
            // prints 1/5 and the tab layout the decimal value of 1 / code_value(5).
            const int v = model::get_comparison(e, i + 1, j + 1);
            if (tabs) {
                double value = 0.0;
                if (v > 0) value = model::code_value(v);
                else if (v < 0) value = 1.0f / model::code_value(-v);
                put(out, "\t%10.5f", value);
            } else if (v < 0) {
                // Four characters for a one-digit step, the same as the positive form below, so
                // that the columns stay under their letters.
                put(out, "1/%1.1d ", -v);
            } else {
                put(out, " %1.1d  ", v);
            }
        }
        out += "\n";
    }
    if (comparisons_complete(e)) {
        // Below three lower elements the stored consistency is not used and 0.000 is printed. The
        // label is CR with the default scale and CM with a changed one.
        const float cr = e.link_count < 3 ? 0.0f : e.consistency;
        put(out, model::is_default_scale() ? "\n    CR = %-5.3f  %s\n" : "\n    CM = %-5.3f  %s\n",
            static_cast<double>(cr), verdict(e, cr));
    } else {
        put(out, "\n    %s\n", tr(MissingComparisons));
    }
    out += "\n\n";
}

// A message text turned to lower case, ASCII letters only.
std::string lower_case(const char* s) {
    std::string t(s);
    for (char& c : t)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return t;
}

// Takes no tabs argument: this section is padded with blanks in both layouts.
void value_function(const model::Element& e, const ValueFunctionTexts& t, std::string& out) {
    // An empty string in %24s gives 24 blanks, the width of the label column below: 4 blanks, 18
    // for the label and 2 more blanks.
    put(out, "%s\n\n%24s%s\n", tr(ValueFunction), "", tr(MinMaxUnit));
    put(out, "%24s----------  ----------  --------\n", "");
    put(out, "    %-18s  %-10.10s  %-10.10s\n", tr(RangeOfValue), t.value_min, t.value_max);
    put(out, "    %-18s  %-10.10s  %-10.10s  %-8.8s\n\n", tr(RangeOfAttribute), t.attribute_min,
        t.attribute_max, t.unit);
    put(out, "    %s\n", tr(Function));
    put(out, "        %s\n", lower_case(messages::text(e.vf_shape != 0 ? MsgDecreasing : MsgIncreasing)).c_str());
    put(out, "        %s\n", lower_case(messages::text(e.vf_points == 1 ? MsgPiecewise : MsgExponential)).c_str());
    // The two curve kinds with an X ending count as bisection; other values of vf_curve are
    // reported as direct.
    const bool bisection = e.vf_curve == model::CurveSmoothX || e.vf_curve == model::CurveLinearX;
    put(out, "        %s\n\n", lower_case(messages::text(bisection ? MsgBisection : MsgDirect)).c_str());
    // The three labels are always printed; a point that has no text leaves its place after the
    // label blank.
    put(out, "    %s\n        1/4 : %-10.10s\n        1/2 : %-10.10s\n        3/4 : %-10.10s\n", tr(Points),
        t.point[0], t.point[1], t.point[2]);
    out += "\n\n\n";
}

void weights(const model::Model& m, model::Element& e, int mode, bool tabs, std::string& out) {
    // Comes before the weights are read. If it fails, not even the table head is written, and the
    // report goes on with what the caller adds.
    if (!model::validate_weights(e)) return;
    if (tabs) {
        put(out, "%s\n", tr(WeightsHeadTabs));
    } else {
        put(out, "%s\n    ----------  --------\n", tr(WeightsHead));
    }
    const int n = e.link_count < model::MaxLinks ? e.link_count : model::MaxLinks;
    for (int i = 0; i < n; ++i) {
        // ValueFunctionMode does not get here, because weights_report sends it to value_function;
        // what is left beside pairwise is direct.
        const double w = mode == PairwiseMode ? e.pairwise_weight[i] : e.direct_weight[i];
        put(out, tabs ? "    %-10.10s\t%5.3f\n" : "    %-10.10s  %5.3f\n", lower_name(m, e, i).c_str(), w);
    }
}

// --- composite report ------------------------------------------------------------------------------

bool shown(const model::Element* e, bool selected_only) { return e && (!selected_only || !e->hidden); }

// Prints the level number and a strip with one character per level. With first = 1, last = 4,
// level = 3 and mark '#' it prints 3 and "--#-". A level outside the range gives dashes only.
void level_line(const char* word, int level, int first, int last, char mark, std::string& out) {
    put(out, "\n    %-10.10s    %2d    ", word, level - first + 1);
    for (int l = first; l <= last; ++l) out += l == level ? mark : '-';
}

// --- ratings -------------------------------------------------------------------------------------

void copy(char* to, int size, const char* from) { std::snprintf(to, size, "%s", from); }

void rating_text(char* to, int size, bool found, float value) {
    // The sentinel is matched by its bytes, so just that exact bit pattern counts as no rating. A
    // comparison with == behaves differently for some values: a NaN equals nothing, and 0 equals
    // -0.
    if (!found || std::memcmp(&value, &model::NoRating, sizeof value) == 0) to[0] = 0;
    else std::snprintf(to, size, "%g", static_cast<double>(value));
}

// The range columns of an attribute: shown for a value-function attribute or one whose
// value function is not the default.
void range_columns(const model::Element& attribute, RatingRow& r) {
    // When the condition fails the three fields are not touched, so callers clear the row first to
    // get empty texts.
    if (attribute.weighting == model::WeightValueFunction || !model::vf_is_default(attribute)) {
        std::snprintf(r.minimum, sizeof r.minimum, "%g", static_cast<double>(attribute.vf_param[model::VfMin]));
        std::snprintf(r.maximum, sizeof r.maximum, "%g", static_cast<double>(attribute.vf_param[model::VfMax]));
        copy(r.unit, sizeof r.unit, field(attribute.unit, model::UnitSize).c_str());
    }
}

}  // namespace

int element_rows(model::Model& m, ElementRow* rows, int max) {
    const int first = first_level(m);
    int count = 0;
    for (int l = 0; l < model::MaxLevels; ++l)
        for (int p = 0; p < model::MaxPositions; ++p) {
            model::Element* e = m.grid[l][p];
            // A full table does not end the loops; the remaining elements are passed over, so
            // count never exceeds max.
            if (!e || count >= max) continue;
            ElementRow& r = rows[count++];
            std::snprintf(r.level, sizeof r.level, "%d", l - first + 1);
            copy(r.name, sizeof r.name, field(e->name, model::NameSize).c_str());
            copy(r.type, sizeof r.type, editor::status_symbol(editor::element_status(m, *e)));
            copy(r.description, sizeof r.description, field(e->description, model::DescriptionSize).c_str());
            // The row borrows the element and does not own it. model_rows reads the weight through
            // this pointer after its computation, so the row must not outlive the element.
            r.element = e;
        }
    return count;
}

void model_report(model::Model& m, const char* model_name, bool tabs, std::string& out) {
    // Static, so that the large table does not take up stack space; each call fills it again from
    // the start.
    static ElementRow rows[model::MaxCells];
    const int count = element_rows(m, rows, model::MaxCells);
    model_rows(m, model_name, rows, count, count, tabs, out);
}

void model_report(model::Model& m, const char* model_name, const ElementRow* rows, int row_count,
                  bool tabs, std::string& out) {
    model_rows(m, model_name, rows, row_count, model::count_elements(m), tabs, out);
}

ValueFunctionTexts value_function_texts(const model::Element& e) {
    // Cleared first, so that the points skipped below remain empty strings.
    ValueFunctionTexts t{};
    // %g keeps six significant digits, so 1234567 becomes 1.23457e+06, which still fits the 16
    // bytes.
    std::snprintf(t.value_min, sizeof t.value_min, "%g", static_cast<double>(e.vf_param[model::VfLow]));
    std::snprintf(t.value_max, sizeof t.value_max, "%g", static_cast<double>(e.vf_param[model::VfHigh]));
    std::snprintf(t.attribute_min, sizeof t.attribute_min, "%g", static_cast<double>(e.vf_param[model::VfMin]));
    std::snprintf(t.attribute_max, sizeof t.attribute_max, "%g", static_cast<double>(e.vf_param[model::VfMax]));
    copy(t.unit, sizeof t.unit, field(e.unit, model::UnitSize).c_str());
    for (int k = 0; k < 3; ++k) {
        // vf_points works as a flag here: with 1 all three points are written, otherwise just the
        // middle one, k = 1.
        if (k != 1 && e.vf_points != 1) continue;
        // The three point parameters follow one another from VfP1. They are converted to display
        // units before printing, and %.4g then keeps four significant digits: 0.123456 shows as
        // 0.1235.
        std::snprintf(t.point[k], sizeof t.point[k], "%.4g",
                      static_cast<double>(model::point_to_units(e, e.vf_param[model::VfP1 + k])));
    }
    return t;
}

void weights_report(model::Model& m, const char* model_name, model::Cell element, int mode,
                    bool tabs, std::string& out, const ValueFunctionTexts* texts) {
    model::Element* e = model::element_at(m, element.level, element.position);
    // A cell without an element adds nothing to out, not even the title.
    if (!e) return;
    const Text title = mode == DirectMode ? DirectTitle : mode == PairwiseMode ? PairwiseTitle : ValueFunctionTitle;
    head(m, model_name, tr(title), e, tabs, out);
    // A pairwise report has two parts: the matrix with its consistency line here, then the table
    // of weights from the last branch.
    if (mode == PairwiseMode) comparison_matrix(m, *e, tabs, out);
    if (mode == ValueFunctionMode) {
        // The texts of the caller take precedence, so entries in the window that differ from the
        // element are reported as they are shown.
        const ValueFunctionTexts own = texts ? *texts : value_function_texts(*e);
        value_function(*e, own, out);
    } else {
        weights(m, *e, mode, tabs, out);
    }
    out += "\n\n\n";
}

void composite_report(const model::Model& m, const char* model_name, model::Cell top,
                      int bar_level, int segment_level, const model::CompositeResults& table,
                      bool selected_only, bool tabs, std::string& out) {
    const model::Element* t = at(m, top);
    if (!t) return;
    head(m, model_name, messages::text(MsgCompositeTitle), t, tabs, out);

    const char* words = tr(LevelsHead);
    const int length = static_cast<int>(std::strlen(words));
    // Gives the part of the text that starts at a byte offset, or an empty text past its end;
    // %-10.10s then cuts out one word. The offsets hold because the text is already in code page
    // 437: in UTF-8 the å of "Nivåer" would take two bytes and shift the words after it.
    auto word = [&](int start) { return start < length ? words + start : ""; };
    const int first = first_level(m);
    int last = model::deepest_level(m);
    // Keeps at least one position in the strips drawn below.
    if (last < first) last = first;
    put(out, "%-10.10s\n", word(12));
    level_line(word(0), top.level, first, last, '#', out);
    // The mark tells which level supplies the bars, as a letter counted from the first level: with
    // first = 1 and bar_level = 3 it is C. The segment line does the same with digits, where level
    // 3 gets '3'.
    level_line(word(22), bar_level, first, last, static_cast<char>('A' + bar_level - first), out);
    level_line(word(32), segment_level, first, last, static_cast<char>('1' + segment_level - first), out);
    out += "\n\n\n";

    out += tr(Priorities);
    // The visible columns and rows, in the table's order.
    int columns[model::MaxPositions], column_count = 0;
    // Both lists hold positions in the table, not copies of the elements, so the contributions are
    // still found correctly when hidden elements are left out. shown() also drops null entries, so
    // the loops below can use the elements without a test.
    int rows[model::MaxPositions], row_count = 0;
    for (int x = 0; x < table.x_count && x < model::MaxPositions; ++x)
        if (shown(table.x_elements[x], selected_only)) columns[column_count++] = x;
    for (int y = 0; y < table.y_count && y < model::MaxPositions; ++y)
        if (shown(table.y_elements[y], selected_only)) rows[row_count++] = y;

    constexpr int Group = 6;
    // Wide tables are split into blocks of six columns, and all rows are repeated in each block:
    // 13 columns give blocks of 6, 6 and 1. Without visible columns no block is written.
    for (int g = 0; g < column_count; g += Group) {
        const int end = g + Group < column_count ? g + Group : column_count;
        // Four blanks and an empty field of ten, the same width as the row names, so that the
        // headings start above the numbers.
        put(out, "    %10.10s", "");
        for (int c = g; c < end; ++c) {
            if (tabs) out += '\t';
            put(out, "%-10.10s", field(table.x_elements[columns[c]]->name, model::NameSize).c_str());
        }
        if (!tabs) {
            put(out, "\n    %-10.10s", "");
            for (int c = g; c < end; ++c) put(out, "%-10.10s", "--------");
        }
        out += "\n    ";
        for (int r = 0; r < row_count; ++r) {
            // The indent of the first row was already written after the heading, so a line end is
            // needed only between rows.
            if (r > 0) out += "\n    ";
            put(out, "%-10.10s", field(table.y_elements[rows[r]]->name, model::NameSize).c_str());
            for (int c = g; c < end; ++c) {
                // The first index is the column element (x) and the second the row element (y).
                const double v = table.contribution[columns[c]][rows[r]];
                put(out, tabs ? "\t%-10.5f" : "%-10.3f", v);
            }
        }
        out += "\n\n";
    }
    out += "\n";
}

bool is_attribute(const model::Model& m, const model::Element& element) {
    // An element at the bottom of the hierarchy has no lower elements and counts as an
    // alternative.
    if (element.link_count <= 0) return false;
    for (int i = 0; i < element.link_count && i < model::MaxLinks; ++i) {
        const model::Element* c = lower(m, element, i);
        // One lower element with links of its own is enough to rule out an attribute; links that
        // lead to no element are ignored.
        if (c && c->link_count > 0) return false;
    }
    return true;
}

int rating_rows(const model::Model& m, model::Cell element, RatingRow* rows, int max) {
    const model::Element* e = at(m, element);
    if (!e) return 0;
    int count = 0;
    if (is_attribute(m, *e)) {
        for (int i = 0; i < e->link_count && i < model::MaxLinks && count < max; ++i) {
            const model::Element* a = lower(m, *e, i);
            RatingRow& r = rows[count++];
            r = RatingRow{};
            // The range belongs to the attribute, so it is the same in all these rows and is
            // filled in even when the link leads to no element. Such a row keeps its place with an
            // empty name and rating.
            range_columns(*e, r);
            if (!a) continue;
            copy(r.name, sizeof r.name, field(a->name, model::NameSize).c_str());
            float v = 0;
            // The element that holds the rating comes first and the attribute it is rated on
            // second. The other branch keeps this order, with the roles of e and the linked
            // element exchanged.
            const bool found = model::find_rating(*a, *e, v);
            rating_text(r.rating, sizeof r.rating, found, v);
        }
        return count;
    }
    // An alternative: its upper elements first, then its ratings under other names.
    const model::CellList parents = model::parents_of(m, element.level, element.position);
    for (int i = 0; i < parents.count && count < max; ++i) {
        const model::Element* u = at(m, parents.cell[i]);
        RatingRow& r = rows[count++];
        r = RatingRow{};
        copy(r.name, sizeof r.name, field(u->name, model::NameSize).c_str());
        float v = 0;
        const bool found = model::find_rating(*e, *u, v);
        rating_text(r.rating, sizeof r.rating, found, v);
        range_columns(*u, r);
    }
    // Fixed before ratings are added, so names are compared with the upper elements only. Two
    // stored ratings with the same name, unknown among the upper elements, both get a row.
    const int listed = count;
    for (int k = 0; k < e->rating_count && k < model::MaxRatings && count < max; ++k) {
        const std::string name = field(model::rating_name(*e, k), model::RatingNameSize);
        bool known = false;
        for (int i = 0; i < listed && !known; ++i) known = name == rows[i].name;
        if (known) continue;
        RatingRow& r = rows[count++];
        r = RatingRow{};
        copy(r.name, sizeof r.name, name.c_str());
        // The value comes straight from the list, so it counts as found, though the sentinel still
        // prints as empty. The range stays empty because there is no upper element to take it
        // from.
        rating_text(r.rating, sizeof r.rating, true, model::rating_value(*e, k));
    }
    return count;
}

void ratings_report(const model::Model& m, const char* model_name, model::Cell element,
                    const RatingRow* rows, int row_count, bool tabs, std::string& out) {
    const model::Element* e = at(m, element);
    if (!e) return;
    // The kind is worked out from the model again, while the rows come from the caller; the
    // headings fit only if the rows were made for this same element.
    const bool attribute = is_attribute(m, *e);
    head(m, model_name, tr(attribute ? AttributeTitle : AlternativeTitle), e, tabs, out);
    const Text columns = attribute ? (tabs ? AttributeColumnsTabs : AttributeColumns)
                                   : (tabs ? AlternativeColumnsTabs : AlternativeColumns);
    put(out, "%s%s", tr(attribute ? AttributeSub : AlternativeSub), tr(columns));
    // The column texts have no line end of their own, so it is added here, with the underline in
    // the columnar layout.
    out += tabs ? "\n" : "\n    ----------  ----------  ----------  ----------  --------\n";
    for (int i = 0; i < row_count; ++i) {
        const RatingRow& r = rows[i];
        put(out,
            tabs ? "%-10.10s\t%-10.10s\t%-10.10s\t%-10.10s\t%-8.8s\n"
                 : "    %-10.10s  %-10.10s  %-10.10s  %-10.10s  %-8.8s\n",
            field(r.name, sizeof r.name).c_str(), field(r.rating, sizeof r.rating).c_str(),
            field(r.minimum, sizeof r.minimum).c_str(), field(r.maximum, sizeof r.maximum).c_str(),
            field(r.unit, sizeof r.unit).c_str());
    }
    out += "\n\n\n";
}

void visible_elements_report(const model::Model& m, const char* model_name,
                             const VisibleRow* rows, int row_count, bool selected_only,
                             bool tabs, std::string& out) {
    head(m, model_name, messages::text(MsgVisibleTitle), nullptr, tabs, out);
    std::string choice = messages::text(selected_only ? MsgSelected : MsgAll);
    // Strips the trailing blanks of the message. For a text of blanks only, npos + 1 wraps round
    // to 0 and the whole text is erased.
    choice.erase(choice.find_last_not_of(' ') + 1);
    put(out, "    %s\n\n", choice.c_str());
    // The heading and the rows share one format, so the columns agree in both layouts. It takes
    // three strings, which is why the mark is wrapped in a two-character array below.
    const char* format = tabs ? "%s\t%s\t%s\n" : "    %-6.6s %-10.10s %s\n";
    put(out, format, messages::text(MsgLevel), messages::text(MsgName), messages::text(MsgShow));
    if (!tabs) out += "    ------ ---------- -----\n";
    for (int i = 0; i < row_count; ++i) {
        const char mark[2] = {rows[i].mark, 0};
        put(out, format, field(rows[i].level, sizeof rows[i].level).c_str(),
            field(rows[i].name, sizeof rows[i].name).c_str(), mark);
    }
    out += "\n\n\n";
}

void visible_elements_report(const model::Model& m, const char* model_name, bool tabs,
                             std::string& out) {
    const editor::DescriptionRows& listed = editor::visible_rows();
    static VisibleRow rows[editor::MaxDescriptionRows];
    int count = 0;
    for (int i = 0; i < listed.count && i < editor::MaxDescriptionRows; ++i) {
        const editor::DescriptionRow& d = listed.row[i];
        // Lines without an element are left out, so from here on count can lag behind i.
        if (!d.element) continue;
        VisibleRow& r = rows[count++];
        copy(r.level, sizeof r.level, d.level);
        copy(r.name, sizeof r.name, field(d.element->name, model::NameSize).c_str());
        // The mark is asked for by the position in the dialog's list, i, and not by the row being
        // filled. Anything other than X is reported as a blank.
        r.mark = editor::visible_mark(i)[0] == 'X' ? 'X' : ' ';
    }
    visible_elements_report(m, model_name, rows, count, !editor::show_all(), tabs, out);
}

}  // namespace report
