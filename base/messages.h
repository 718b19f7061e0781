// The three-language message table and the current-text slots.
#pragma once

namespace messages {

constexpr int MessageCount = 187;
constexpr int FixedCount = 28;
constexpr int LanguageCount = 3;
constexpr int Finnish = 0, English = 1, Swedish = 2;

// Messages 36..44: the nine steps of the verbal comparison scale, writable per language.
constexpr int FirstComparisonText = 36;
constexpr int ComparisonSteps = 9;
constexpr int ComparisonTextSize = 22;   // 21 characters and the terminator

// Messages of the program's own, after the original table.
constexpr int MsgMustBeNumber = 183;      // "%s - must be a number"
constexpr int MsgScaleNotNumber = 184;    // "Scale %s - must be a number other than 0"
constexpr int MsgReplaceKadroFile = 185;  // "%s is a KADRO file, replace it ?"
constexpr int MsgGiveName = 186;          // " Give a name "

// Never shown, has no slot.
constexpr int UnusedMessage = 77;

// Holds the text of the current language (code page 437); widgets keep a pointer
// to the slot and read it each time they draw. Empty (nullptr) until the first
// language selection.
using Slot = const char*;

Slot* slot(int id);            // nullptr out of range; 77 gets a slot that stays empty
const char* text(int id);      // *slot(id), or "" when empty / out of range

// The built-in text of a message in a language (cp437), "" when out of range.
const char* table_text(int id, int language);

Slot* fixed_slot(int i);       // the 28 untranslated texts; nullptr out of range
const char* fixed_text(int i); // *fixed_slot(i) or ""

// Rewrite every slot (except 77) from the language's column, and the fifth fixed slot
// from message 68. Draws nothing.
void select_language(int language);
int current_language();
void set_current_language(int language);

// Writable buffers of the comparison texts (ComparisonTextSize bytes); step 0..8 is message 36+step.
char* comparison_text(int language, int step);
void restore_comparison_texts();   // built-in texts back

// Converts UTF-8 text to code page 437 (characters without a cp437 form become '?').
// Writes at most size-1 bytes and a terminator; returns the converted length.
int utf8_to_cp437(const char* in, char* out, int size);

void reset();   // language English, slots empty, built-in comparison texts (tests)

}  // namespace messages
