// The configuration file kd.cnf: colour scheme, language, printer, and the defaults of
// the comparison texts and the comparison scale.
//
// The parse_* / format_config functions work on bytes, a Config record and a scale only
// (tests, fuzzing). The program-level functions read and write kd.cnf in the current directory
// through the DOS file services and move the texts and the scale to where the running
// program keeps them: the message table's writable comparison-text buffers and
// model::comparison_scale. Applying the language and the colour scheme is the caller's
// step (read_and_apply_config does both for the start-up sequence).
#pragma once

#include <cstddef>
#include <string>

namespace model {
struct Model;
}

namespace config {

constexpr const char* FileName = "kd.cnf";
constexpr int SchemeCount = 4;
constexpr int LanguageCount = 3;
constexpr int PrinterTypeCount = 11;
constexpr int OutputChars = 12;           // printer output text
constexpr int OutputSize = OutputChars + 1;
constexpr int Steps = 9;                  // comparison codes 1..9
constexpr int TextChars = 21;             // one comparison text
constexpr int TextSize = TextChars + 1;
constexpr int ScaleCount = 9;             // values of the codes 9, 8, ..., 1

constexpr int InitialScheme = 2;
constexpr int InitialLanguage = 1;
constexpr int InitialPrinter = 0;

// Texts of the codes 1..9 (index 0..8) per language (Finnish, English, Swedish).
struct ComparisonTexts {
    char text[LanguageCount][Steps][TextSize];
};

struct Config {
    int colour_scheme;
    int language;
    int printer_type;
    char printer_output[OutputSize];
    ComparisonTexts texts;           // current comparison texts
    void reset();                    // initial values; texts left as they are
};

// The program's settings (scheme and language as last read; the printer as set up).
extern Config settings;
// The program's own comparison texts, copied by read_config before anything is read
// ("Original texts" restores from here).
extern ComparisonTexts builtin_texts;

// "No printer", "Postscript", ...; "" outside 0..10.
const char* printer_name(int type);

// --- bytes ---------------------------------------------------------------------------
// The header "KADRO %c%c config file" (any two characters). Returns the offset just after
// it, or -1 when the text does not start with it.
long header_end(const char* data, std::size_t size);
// Every value of the file over c and the nine scale values (code 9 first); texts and scale
// start from what they hold, and a value outside its range keeps its own. False when the
// header does not match (nothing touched).
// named_language, when given, tells whether line 2 held an accepted language.
bool parse_config(const char* data, std::size_t size, Config& c, float scale_value[ScaleCount],
                  bool* named_language = nullptr);
// Only the nine scale values (code 9 first); false without a header.
bool parse_config_scale(const char* data, std::size_t size, float scale_value[ScaleCount]);
// Only the 27 text lines; false without a header.
bool parse_config_texts(const char* data, std::size_t size, ComparisonTexts& texts);
// The whole file as written ("\n" line ends; the text stream makes them CR LF).
std::string format_config(const Config& c, const float scale_value[ScaleCount]);

// A decimal number at p (sign, digits, optional point and digits, optional exponent),
// no leading blanks; the characters used, 0 when there is none. Values beyond the float
// range are held at the largest float of that sign.
int scan_float(const char* p, const char* end, float& value);
// A typed number: blanks anywhere are dropped ("1 000" is 1000) and what is left must be
// one decimal number as scan_float reads it, nothing before or after it. False for an
// empty text, "12kg", "1-2", "0x10", "nan", "inf", "1,5"; `value` is then left alone.
bool read_number_text(const char* text, float& value);
// The same for a value typed into a ratings or value-function field, held within +-1e30 so
// that every computation on it stays finite.
bool read_field_value(const char* text, float& value);
// A decimal integer at p (sign and digits), no leading blanks; the characters used, 0 when
// there is none. Saturates instead of overflowing.
int scan_int(const char* p, const char* end, int& value);

// --- the program's state ---------------------------------------------------------------
// Start-up: keep the built-in texts, read kd.cnf into `settings`, put its texts into the
// message table and its scale into model::comparison_scale (labels regenerated), set the
// model's conversion mode to 0 when a model is given. True when the header matched.
bool read_config(model::Model* m = nullptr, bool* named_language = nullptr);
// read_config, then select the language and apply the colour scheme of `settings`. When
// kd.cnf names no language, the locale's is taken (language_from_locale).
void read_and_apply_config();

// The language of a locale as the environment gives it: the first set one of LC_ALL,
// LC_MESSAGES and LANG decides; language "fi" (fi, fi_FI.UTF-8, ...) is Finnish, "sv"
// Swedish, anything else (or none) English.
int language_from_locale(const char* lc_all, const char* lc_messages, const char* lang);
int language_from_environment();
// Scale only, into model::comparison_scale (labels regenerated); conversion mode 0.
// Nothing changes without a header. True when the header matched.
bool read_config_scale(model::Model& m);
// Texts only, into the message table; nothing else changes.
bool read_config_texts();
// Write kd.cnf (replaced only when complete) from the live settings: the current colour
// scheme and language, `settings`' printer, the message table's texts and the scale.
// False when it could not be written (the old file then stays); nothing is reported.
bool write_config();

// The message table's comparison texts <-> a ComparisonTexts record.
void load_comparison_texts(ComparisonTexts& out);
void store_comparison_texts(const ComparisonTexts& in);
// The built-in texts of one language back into the message table.
void restore_builtin_texts(int language);

void reset();   // settings initial, built-in texts from the message table (tests)

}  // namespace config
