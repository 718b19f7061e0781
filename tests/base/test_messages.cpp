/*
 * Checks the message texts in three languages, from the built-in table to the slots that the rest
 * of the program reads. Selecting a language points the slots at that language's texts, so a slot
 * address can be kept while its text changes. Fixed texts are readable without a selection, and
 * the comparison texts can be overwritten for one language and restored later. The last test
 * covers the conversion from UTF-8 to code page 437 on its own.
 */
#include "base/messages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Reset on both sides, because the selected language and any overwritten comparison text would
// otherwise carry over into the next test.
class Messages : public ::testing::Test {
protected:
    void SetUp() override { messages::reset(); }
    void TearDown() override { messages::reset(); }
};

struct TextCase {
    int id, language;
    const char* cp437;   // expected bytes
};

// Built-in texts as the screen receives them: umlauts as cp437 bytes, blanks,
// spelling and line breaks kept.
const TextCase TextCases[] = {
    {0, messages::English, "OK"},
    {2, messages::Finnish, "Kyll\x84"},
    {4, messages::Swedish, "namnl\x94s"},
    {17, messages::Swedish, "Namn :"},
    {23, messages::Swedish, "\x8F" "terst.F7"},
    {30, messages::English,
     "F5=Load  F6=Save    F9=Print   ALT-F2=Descr.   F10=Text report      KADRO 3+"},
    {36, messages::Finnish, "t\x84ysin dominoiva   9 "},
    {37, messages::English, "                    8"},
    {58, messages::Swedish, "K\x8ENSLIGHETSANALYS"},
    {68, messages::Swedish, "Suomi"},
    {76, messages::English, "Select "},
    {99, messages::Swedish, "S\x8ETTA J\x8EMF\x99RELSE TEXTER"},
    {149, messages::English, "! Non-stadard comparison scale in use (see Setup/comp.Texts)"},
    {149, messages::Finnish, "! Muutettu vertailuasteikko k\x84yt\x94ss\x84 (ks. aSetus/vEert.tekstit)"},
    {151, messages::English,
     "Cannot calculate weights for element %s\n -> change comparison scale"},
    {175, messages::Swedish, "! AHP/Value f\x94rvandling i bruk (se Setup/Ahp-v\x84rde f\x94rv.)"},
    {182, messages::Finnish, "TEKSTI Raportti/tab"},
};

TEST_F(Messages, BuiltInTextsInCodePage437) {
    // Compared byte for byte, so blanks used for alignment count: message 37 is twenty blanks and
    // an "8".
    for (const auto& c : TextCases) {
        EXPECT_EQ(std::string(messages::table_text(c.id, c.language)), c.cp437)
            << "message " << c.id << " language " << c.language;
    }
    // Every message has a text in every language; the ends of the table are reachable.
    for (int id = 0; id < messages::MessageCount; ++id)
        for (int l = 0; l < messages::LanguageCount; ++l)
            EXPECT_GT(std::strlen(messages::table_text(id, l)), 0u) << id << "/" << l;
    // A bad id or language gives an empty string, not null, so the result can be used as a string
    // without a check. As no valid entry is empty, "" here can only mean out of range.
    EXPECT_STREQ(messages::table_text(messages::MessageCount, messages::English), "");
    EXPECT_STREQ(messages::table_text(-1, messages::English), "");
    EXPECT_STREQ(messages::table_text(0, 3), "");
}

TEST_F(Messages, SlotsAreEmptyUntilALanguageIsSelectedThenFollowIt) {
    // The slot is fetched before any language is selected and kept through the whole test. It
    // exists from the start, holding null, while text() turns that null into "".
    messages::Slot* yes = messages::slot(2);
    ASSERT_NE(yes, nullptr);
    EXPECT_EQ(*yes, nullptr);
    EXPECT_STREQ(messages::text(2), "");

    messages::select_language(messages::Swedish);
    EXPECT_STREQ(*yes, "Ja");
    messages::select_language(messages::Finnish);
    EXPECT_STREQ(*yes, "Kyll\x84");   // same slot, new text: widgets see the switch
    EXPECT_EQ(messages::slot(2), yes);
    EXPECT_STREQ(messages::text(36), "t\x84ysin dominoiva   9 ");

    // Out of range: no slot, empty text; a bad language index changes nothing.
    EXPECT_EQ(messages::slot(messages::MessageCount), nullptr);
    EXPECT_EQ(messages::slot(-1), nullptr);
    EXPECT_STREQ(messages::text(500), "");
    messages::select_language(7);
    EXPECT_STREQ(*yes, "Kyll\x84");
}

TEST_F(Messages, MessageSeventySevenIsNeverShown) {
    messages::select_language(messages::English);
    // The slot exists and can be pointed to, but a language selection leaves it empty even though
    // the table holds a text for it.
    ASSERT_NE(messages::slot(messages::UnusedMessage), nullptr);
    EXPECT_STREQ(messages::text(messages::UnusedMessage), "");
    EXPECT_STREQ(messages::table_text(messages::UnusedMessage, messages::English), "text 78");
}

TEST_F(Messages, FixedTextsAndTheLanguageSlot) {
    const char* expected[messages::FixedCount] = {
        "Out of memory, cannot create element", "-", "", "Norm.", "Suomi", "enGlish", "sveNska",
        "A", "B", "C", "D", "E", "F", "1", "2", "3", "4", "5", "6",
        "Min:", "Max:", "1/4:", "1/2:", "3/4:", "G", "", "", ""};
    // No language has been selected yet, so these texts do not depend on one. Some entries are
    // empty on purpose, and only an index past the end has no slot.
    for (int i = 0; i < messages::FixedCount; ++i)
        EXPECT_STREQ(messages::fixed_text(i), expected[i]) << i;
    EXPECT_EQ(messages::fixed_slot(messages::FixedCount), nullptr);

    // The fifth fixed slot is rewritten from message 68 by a language selection.
    messages::select_language(messages::Swedish);
    // This compares pointers: the slot must refer to the table's own text. The string check below
    // could not show the rewrite, since the slot read "Suomi" before it too.
    EXPECT_EQ(*messages::fixed_slot(4), messages::table_text(68, messages::Swedish));
    EXPECT_STREQ(messages::fixed_text(4), "Suomi");
}

TEST_F(Messages, ComparisonTextsAreWritablePerLanguageAndRestorable) {
    char* fi = messages::comparison_text(messages::Finnish, 0);
    ASSERT_NE(fi, nullptr);
    // The new text has 20 characters and the format pads it to 21, which is why message 36 ends in
    // a blank below. A length of 21 also shows that the buffer did not cut it.
    std::snprintf(fi, messages::ComparisonTextSize, "%-21s", "aivan ylivoimainen 9");
    EXPECT_EQ(std::strlen(fi), 21u);

    // Switching through another language and back shows the replaced text again.
    messages::select_language(messages::Swedish);
    EXPECT_STREQ(messages::text(36), "totalt dominerande 9 ");
    messages::select_language(messages::Finnish);
    EXPECT_STREQ(messages::text(36), fi);
    EXPECT_STREQ(messages::text(36), "aivan ylivoimainen 9 ");
    // The change made for Finnish leaves the English texts alone.
    EXPECT_STREQ(messages::comparison_text(messages::English, 8), "equally preferred   1");

    // The restored text shows at once, without selecting the language again.
    messages::restore_comparison_texts();
    EXPECT_STREQ(messages::text(36), "t\x84ysin dominoiva   9 ");
    // Valid indexes are 0 to 8 and valid languages 0 to 2; beyond either the result is null,
    // unlike the empty string from table_text.
    EXPECT_EQ(messages::comparison_text(messages::English, 9), nullptr);
    EXPECT_EQ(messages::comparison_text(3, 0), nullptr);
}

TEST_F(Messages, CurrentLanguageStartsEnglishAndRejectsBadValues) {
    EXPECT_EQ(messages::current_language(), messages::English);
    messages::set_current_language(messages::Swedish);
    EXPECT_EQ(messages::current_language(), messages::Swedish);
    // A bad value is ignored and Swedish stays, rather than falling back to English.
    messages::set_current_language(3);
    EXPECT_EQ(messages::current_language(), messages::Swedish);
}

// The size counts the terminating zero, so "abcdef" with size 4 becomes "abc". Each character
// gives one byte however long its UTF-8 form: the two bytes C3 A4 become 84, and the three bytes
// of the euro sign become a single "?".
TEST(Utf8ToCp437, ConvertsAndTruncates) {
    struct Case {
        const char* in;
        int size;
        const char* out;
    } cases[] = {
        {"abc", 10, "abc"},
        {"\xC3\xA4\xC3\xB6\xC3\xA5\xC3\x84\xC3\x96\xC3\x85", 10, "\x84\x94\x86\x8E\x99\x8F"},
        {"\xE2\x94\x82\xE2\x96\x88", 10, "\xB3\xDB"},   // box drawing, full block
        {"\xE2\x82\xAC", 10, "?"},                      // euro sign: no cp437 form
        {"\xC3", 10, "?"},                              // truncated sequence
        {"abcdef", 4, "abc"},
    };
    for (const auto& c : cases) {
        char buf[16];
        messages::utf8_to_cp437(c.in, buf, c.size);
        EXPECT_STREQ(buf, c.out) << c.in;
    }
}

}  // namespace
