// Message table: the built-in texts are kept here in UTF-8 (readable and easy to
// check), converted once to code page 437, which is what the screen and files use.
#include "base/messages.h"

#include "platform/cp437.h"

#include <cstdint>
#include <cstring>

namespace messages {
namespace {

// Columns: Finnish, English, Swedish.
const char* const BuiltIn[][LanguageCount] = {
    /*   0 */ {"OK", "OK", "OK"},
    /*   1 */ {"POIS", "ESC", "ESC"},
    /*   2 */ {"Kyllä", "Yes", "Ja"},
    /*   3 */ {"Ei", "No", "Nej"},
    /*   4 */ {"nimetön", "noname", "namnlös"},
    /*   5 */ {"%s - mittaus oltava luku(numero)", "%s - rating must be a number", "%s - mätning måste vara ett nummer"},
    /*   6 */ {"TIEDOSTO", "FILE", "FIL"},
    /*   7 */ {"MALLI", "MODEL", "MODELL"},
    /*   8 */ {"PAINOTUS", "PRIORITIES", "VIKTER"},
    /*   9 */ {"ANALYYSI", "ANALYSIS", "ANALYS"},
    /*  10 */ {"aSetus", "sEtup", "Setup"},
    /*  11 */ {"LOPETUS alt-X", "QUIT alt-X", "EXIT alt-X"},
    /*  12 */ {"Hae", "Load", "Ladda"},
    /*  13 */ {"Talleta", "Save", "laGra"},
    /*  14 */ {"Uusi", "New", "Ny"},
    /*  15 */ {"tuhOa", "Delete", "Radera"},
    /*  16 */ {"haKemisto", "Chdir", "Katalog"},
    /*  17 */ {"Nimi:", "Name:", "Namn :"},
    /*  18 */ {"Kuvaus:", "Description:", "Beskrivning:"},
    /*  19 */ {"Nimi   F2", "Name   F2", "Namn   F2"},
    /*  20 */ {"Siirrä F3", "Move   F3", "Flytta F3"},
    /*  21 */ {"Kytke  F4", "ConnectF4", "Förena F4"},
    /*  22 */ {"Tuhoa  F8", "Delete F8", "Radera F8"},
    /*  23 */ {"Palauta F7", "Undel  F7", "Återst.F7"},
    /*  24 */ {"näytä pUuttuvat", "show miSsing", "visa saKnande"},
    /*  25 */ {"kätke pUuttuvat", "hide miSsing", "gömma saKnande"},
    /*  26 */ {"Painot", "Priorities", "Vikter"},
    /*  27 */ {"Kokonaispainot", "Composite priorities", "Totalvikter"},
    /*  28 */ {"Herkkyysanalyysi", "Sensitivity analysis", "Känslighetsanalys"},
    /*  29 */ {"Otsikko :", "Title   :", "Rubrik  :"},
    /*  30 */ {"F5=Lue   F6=Talleta F9=Tulosta ALT-F2=Selitys  F10=Tekstitulostus   KADRO 3+", "F5=Load  F6=Save    F9=Print   ALT-F2=Descr.   F10=Text report      KADRO 3+", "F5=Ladda F6=Lagra   F9=Print   ALT-F2=BeSkrv.  F10=Text rapport     KADRO 3+"},
    /*  31 */ {"PAINOT", "PRIORITIES", "VIKTERNA"},
    /*  32 */ {"Suorat", "Direct", "Direkt"},
    /*  33 */ {"Vertailu", "Pairwise", "Jämför"},
    /*  34 */ {"sEuraava", "Next", "Följande"},
    /*  35 */ {"Tyhjennä", "Clear", "Töm"},
    /*  36 */ {"täysin dominoiva   9 ", "extremely preferred 9", "totalt dominerande 9 "},
    /*  37 */ {"                   8 ", "                    8", "                   8 "},
    /*  38 */ {"erittäin dominoiva 7 ", "very strongly pref. 7", "mycket dominerande 7 "},
    /*  39 */ {"                   6 ", "                    6", "                   6 "},
    /*  40 */ {"selvästi dominoiva 5 ", "strongly preferred  5", "dominerande        5 "},
    /*  41 */ {"                   4 ", "                    4", "                   4 "},
    /*  42 */ {"hieman dominoiva   3 ", "slightly preferred  3", "något dominerande  3 "},
    /*  43 */ {"                   2 ", "                    2", "                   2 "},
    /*  44 */ {"tasaveroinen       1 ", "equally preferred   1", "likvärdig          1 "},
    /*  45 */ {"X:", "X:", "X:"},
    /*  46 */ {"Y:", "Y:", "Y:"},
    /*  47 */ {"on", "is", "är"},
    /*  48 */ {"CR =", "CR =", "CR ="},
    /*  49 */ {" Tyhjennä matriisi ? ", " Clear the matrix ? ", " Töm matrisen ? "},
    /*  50 */ {"Kaikki vertailut on tehty", "All comparisons are done", "Alla jämförelsen har gjorts"},
    /*  51 */ {"hieman epäjohdonmuk", "somewhat inconsist.", "något inkonsekvent"},
    /*  52 */ {" epäjohdonmukainen", "   inconsistent", "   inkonsekvent"},
    /*  53 */ {"hyvin epäjohdonmuk", "very inconsistent", "mycket inkonsekvent"},
    /*  54 */ {"KOKONAISPAINOT", "COMPOSITE PRIORITIES", "TOTALVIKTER"},
    /*  55 */ {"Osajako :", "Segments:", "Delar   :"},
    /*  56 */ {"Pylväät :", "Bars    :", "Staplar :"},
    /*  57 */ {" Kaikkia tarvittavia painoja ei ole määritetty ", " Missing weights - cannot compute ", " Behövliga vikter har inte bestämts "},
    /*  58 */ {"HERKKYYSANALYYSI", "SENSITIVITY ANALYSIS", "KÄNSLIGHETSANALYS"},
    /*  59 */ {"Tulostuspaikka   :", "Output to        :", "Utmatning till   :"},
    /*  60 */ {" Ikkunan Tulostus", " Printing", "Print"},
    /*  61 */ {"Tulosta", "Print", "Print"},
    /*  62 */ {" Ei kirjoitinta", "No printer", " Ingen Skrivare"},
    /*  63 */ {" Tulostus ei onnistu, kirjoitin ei vastaa", " No Success in Printing, printer does not respond ", " Utmatningen mislyckats, skrivaren svarar inte"},
    /*  64 */ {" Tulostus valmis ", "Printing done", "Utmatningen avslutad"},
    /*  65 */ {"ASETUKSET", "SETTINGS", "INSTÄLLNINGAR"},
    /*  66 */ {"Kirjoitin", "Printer", "Printer"},
    /*  67 */ {"Värit", "Colors", "Färger"},
    /*  68 */ {"Suomi", "Suomi", "Suomi"},
    /*  69 */ {"Talleta", "sAve setup", "Lagra Setup"},
    /*  70 */ {"VÄRIEN ASETUS", "COLOR SETTING", "FÄRGSÄTTNING"},
    /*  71 */ {"1 harmaavalkea", "1 black on grey", "1 grå-vit"},
    /*  72 */ {"2 sinivalkea", "2 white on blue", "2 blå-vit"},
    /*  73 */ {"3 mustaa valkealla", "3 black on white", "3 svart-vit"},
    /*  74 */ {"4 valkeaa mustalla", "4 white on black", "4 vit-svart"},
    /*  75 */ {"KIRJOITTIMEN VALINTA", "PRINTER SETTING", "SKRIVARENS TYP"},
    /*  76 */ {"Valitse", "Select ", "Välja  "},
    /*  77 */ {"text 78", "text 78", "text 78"},
    /*  78 */ {"Kirjoitin:", "Printer  :", "Skrivare :"},
    /*  79 */ {"Tulostuspaikka   :", "Output to     :", "Utmatning till:"},
    /*  80 */ {"HAE Malli", "LOAD Model", "LADDA Modell"},
    /*  81 */ {"Nimi:", "Name:", "Namn:"},
    /*  82 */ {"Lue", "Load", "Ladda"},
    /*  83 */ {" %s ei ole talletettu, talletetaanko ? ", " %s has not been saved, save now ?", " %s har inte lagrats, lagra nu ? "},
    /*  84 */ {" Tiedostoa ei löydy ", " Problem not found", "Problemet finns inte"},
    /*  85 */ {"TALLETA Malli", "SAVE Model", "LAGRA Modellen"},
    /*  86 */ {"Talleta", "Save", "Lagra"},
    /*  87 */ {" Tiedoston talletus ei onnistu ", "Saving unsuccessful", " Lagringen av filen misslyckades "},
    /*  88 */ {" Poista näkyvä malli ja aloita uusi ?", " Discard the current model and start a new one ?", " Radera modellen och börja på nytt ? "},
    /*  89 */ {" Haluatko lopettaa ? ", "Do you really want to quit ?", " Vill du sluta ? "},
    /*  90 */ {" TUHOA Malli", "DELETE Model", "RADERA Modellen"},
    /*  91 */ {" Tuhoa", "Delete", "Radera"},
    /*  92 */ {"Tuhoa %s lopullisesti ?", "Delete %s permanently", "Radera %s slutgiltigt"},
    /*  93 */ {"VAIHDA HAKEMISTOA", "CHANGE DIRECTORY", "BYT KATALOG"},
    /*  94 */ {"Hakemisto:", "Directory:", "Katalog  :"},
    /*  95 */ {"Vaihda hakemistoa", "Change directory", "Byt katalog"},
    /*  96 */ {"Levyasema ei vastaa", "Disk not found", "Disk stationen svarar inte"},
    /*  97 */ {"Hakemiston vaihto ei onnistunut", "Directory not found", "Katalogen finns inte"},
    /*  98 */ {"Tuo paritt", "Import Pw.", "Hämta Jämf."},
    /*  99 */ {"ASETA VERTAILUTEKSTIT", "SET COMPARISON TEXTS", "SÄTTA JÄMFÖRELSE TEXTER"},
    /* 100 */ {"Alkup. tekstit", "Original texts", "Original texts"},
    /* 101 */ {"vErt.tekstit", "comp.Texts", "jämf.Texter"},
    /* 102 */ {"Malli:", "Model:", "Modell:"},
    /* 103 */ {"Elementtien Kuvaukset", "Element descriptions", "Element beskrivningar"},
    /* 104 */ {"Taso:", "Level:", "Nivå:"},
    /* 105 */ {"S", "S", "S"},
    /* 106 */ {"Valitse nakyvät elementit", "Select visible elements", "Välj synliga elementer"},
    /* 107 */ {"Näytä:", "Show:", "Visa:"},
    /* 108 */ {"Kaikki", "All   ", "Alla  "},
    /* 109 */ {"Valitut ", "Selected", "Valt    "},
    /* 110 */ {"Aset.kaikki", "Set all    ", "Sätt alla  "},
    /* 111 */ {"Tyhj.kaikki", "Clear all  ", "Töm alla "},
    /* 112 */ {"Elementti -", "Element   -", "Element   -"},
    /* 113 */ {"Yli 10 elementtiä, pareittainen vertailu ei onnistu", "More than 10 connected elements, cannot compare pairwise", "Över 10 förenade elementer, kan inte jämföra"},
    /* 114 */ {"VAIHTOEHDON TIEDOT        ", "PERFORMANCE Of Alternative", "MÄTNING AV ALTERNATIV"},
    /* 115 */ {"Arvo:", "Value:", "Värde:"},
    /* 116 */ {"Atribuutti:", "Attribute:", "Attribut:"},
    /* 117 */ {"Yks.:", "Unit:", "Enhet:"},
    /* 118 */ {"ARVOFUNKTIO", "VALUE FUNCTION", "VÄRDE FUNKTION"},
    /* 119 */ {"Arvofn", "Valuefn", "Värdefn"},
    /* 120 */ {"mIttaus", "Rating", "mäTning"},
    /* 121 */ {"Nouseva", "Increasing", "växAnde"},
    /* 122 */ {"Laskeva", "deCreasing", "avTagande"},
    /* 123 */ {"PRIORITEETTITASO", "PRIORITY PLANE", "PREFERENSYTA"},
    /* 124 */ {"pRioriteettitaso", "pRiority plane", "pReferensyta"},
    /* 125 */ {"Exponentti  (1 piste)", "Exponential (1 point)", "Exponential (1 punkt)"},
    /* 126 */ {"Paloitt.lin (3 piste)", "pieceW.lin. (3 point)", "Stykv.lin. (3 punkt.)"},
    /* 127 */ {"Pisteet:", "Points:", "Punkter:"},
    /* 128 */ {"Elementtiä ei valittu", "No element chosen", "Ingen element har väljats"},
    /* 129 */ {"Laskenta ei onnistu", "Cannot calculate", "Kan inte kalkylera"},
    /* 130 */ {"Painot määrittelemättä elementissä %s", "Undefined weights in element %s", "Odefinierad preferenser i element %s"},
    /* 131 */ {"Elementistä %s puuttuu %s", "Element %s, missing %s", "Element %s, %s fattas"},
    /* 132 */ {"Kytkentä ei onnistu, elementin %s vertailu matriisi ei ole tyhjä", "Cannot make connection, comparison matrix of element %s is not empty", "Kan inte förena, jämförelse matris av element %s är inte töm"},
    /* 133 */ {"Kytkentä ei onnistu, enintään 30 alaspäin kytkentää/elementti", "Cannot make connection, maximum is 30 down connections/element", "Kan inte förena, maximum är 30 linker ned"},
    /* 134 */ {"Kok.painot %s'n alla", "Comp.prior under %s", "Totalvikter under %s"},
    /* 135 */ {"Peilaa-x", "Invert-x", "Invert-x"},
    /* 136 */ {"pEilaa-y", "iNvert-y", "iNvert-y"},
    /* 137 */ {"Tyhjennä", "Clear All", "Radera"},
    /* 138 */ {"Kok.pain", "Comp.pri", "Tot.vikt"},
    /* 139 */ {"Arvon vaihteluväli:", "Range of value:", "Värde intervall:"},
    /* 140 */ {"%s'n vaihteluväli:", "Range of %s:", "Intervall för %s:"},
    /* 141 */ {"Päivita", "Update", "Update"},
    /* 142 */ {"lineaRisoi", "Linearize", "Linearisera"},
    /* 143 */ {"Linearisoi käyrä ?", "Linearize curve ?", "Linearize curve ?"},
    /* 144 */ {" Nollaa kaikki ? ", "  Clear all ?  ", " Radera alla ? "},
    /* 145 */ {"Vaihtoehto:", "Alternative:", "Alternativ:"},
    /* 146 */ {"VAIHTOEHTOJEN TIEDOT ", "PERFORMANCE of Alternatives on", "MÄTNING AV ALTERNATIVER under"},
    /* 147 */ {"Asteikko:", "Scale:", "Skala:"},
    /* 148 */ {"Tekstit:", "Texts:", "Texts:"},
    /* 149 */ {"! Muutettu vertailuasteikko käytössä (ks. aSetus/vEert.tekstit)", "! Non-stadard comparison scale in use (see Setup/comp.Texts)", "! Ändrat jämförelse skala i bruk (se Setup/jämf.Texter)"},
    /* 150 */ {"  Laskuvirhe", " Calc.error", " Fel i kalkylering"},
    /* 151 */ {"Elementin %s painoja ei voi laskea\n -> muuta vertailuasteikkoa", "Cannot calculate weights for element %s\n -> change comparison scale", "Kan inte kalkylera vikter för element %s\n -> ändra jämförelse skala"},
    /* 152 */ {"Arvo", "Value", "Värde"},
    /* 153 */ {" Tyhjennä kaikki ? ", "Clear all selections ?", "   Töm alla ?   "},
    /* 154 */ {"Aseta kaikki valituksi ?", "  Select all ?  ", "   Sätt alla ?   "},
    /* 155 */ {"%s alle minimin; aseta minimiin ?\n  (laskennassa käytetään minimiä)", "%s is less than minimum; set to min ?\n  (minimum will be used in calculations)", "%s är mindre än minimum; sätt till minimum ?\n  (minimum ska användas i kalkylering)"},
    /* 156 */ {"%s yli maksimin; aseta maksimiin ?\n  (laskennassa käytetään maksimia)", "%s is higher than maximum; set to max ?\n  (maximum will be used in calculations)", "%s är över maksimum; sätt till maksimum ?\n  (maksimum ska användas i kalkylering)"},
    /* 157 */ {"elementin %s paino", "weight of element %s", "vikten av %s"},
    /* 158 */ {"%s vaihtoehdolle %s", "%s of alternative %s", "%s av alternativ %s"},
    /* 159 */ {"Bisektio", "Bisection", "Bisektion"},
    /* 160 */ {"sUoraan", "diRect", "diRekt"},
    /* 161 */ {"Mittaus:", "Rating:", "Mätning:"},
    /* 162 */ {"1-9 Ast. (normaali)", "1-9 Scale (default)", "1-9 Skala (normal)"},
    /* 163 */ {"9/9 - 9/1 aSteikko", "9/9 - 9/1 sCale", "9/9 - 9/1 sKala"},
    /* 164 */ {"Varoitus: Mittauksilla arvoja väliltä %g - %g\nUusi alaraja suurempi kuin pienin löydetty mittaus", "Warning : Range of ratings is %g - %g\nNew minimum higher than minimum rating", "!! Intervall av mätningar är %g - %g\nNy minimum över minimum mätning"},
    /* 165 */ {"Varoitus: Mittauksilla arvoja väliltä %g - %g\nUusi yläraja pienempi kuin suurin löydetty mittaus", "Warning : Range of ratings is %g - %g\nNew maximum lower than maximum rating", "!! Intervall av mätningar är %g - %g\nNy maximum under maximum mätning"},
    /* 166 */ {"AHP->arvo muunnos", "AHP->value conv.", "AHP->värde förv."},
    /* 167 */ {"Arvo->norm.arvo", "Value->norm.value", "Värde->norm.värde"},
    /* 168 */ {"Odota hetki...", "Computing...", "Ett ögonblick..."},
    /* 169 */ {"AHP/ARVO Muunnokset", "AHP/VALUE Conversion modes", "AHP/VÄRDE Förvandlingar"},
    /* 170 */ {"Ei muunnoksia", "No conversion", "Ej förvandlingar"},
    /* 171 */ {"AHP->Arvo", "AHP->Value", "AHP->Värde"},
    /* 172 */ {"aRvo->norm.arvo", "Value->norm.value", "Värde->norm.värde"},
    /* 173 */ {"ahp/Arvo muunn.", "ahp/Value conv.", "ahp/Value förv."},
    /* 174 */ {"Alimmalle kriteeritasolle", "For lowest level criteria", "På den lägsta kriterium nivån"},
    /* 175 */ {"! AHP/Arvo muunnos käytössä (ks. aSetus/AHP-Arvo muunn.)", "! AHP/Value conversion in use (see Setup/AHP-Value conv.)", "! AHP/Value förvandling i bruk (se Setup/Ahp-värde förv.)"},
    /* 176 */ {"%s vaihtoehdoille", "%s of alternatives", "%s av alternativer"},
    /* 177 */ {"Tekstitulostusta ei ole määritelty talle ikkunalle", "No text report available here", "Text rapport ej tillgänglig här"},
    /* 178 */ {"TEKSTI Raportti", "TEXT Report", "TEXT Rapport"},
    /* 179 */ {"Kirjoita", "Write", "Skriv"},
    /* 180 */ {"Lisää", "Add", "Tillägg"},
    /* 181 */ {"Tasapainotettu ast.", "Balanced scale", "Balancerad skala"},
    /* 182 */ {"TEKSTI Raportti/tab", "TEXT Report/tabs", "TEXT Rapport/tabs"},
    // Texts of the program's own, beyond the original table.
    /* 183 */ {"%s - oltava luku", "%s - must be a number", "%s - måste vara ett nummer"},
    /* 184 */ {"Asteikko %s - oltava luku, ei 0", "Scale %s - must be a number other than 0", "Skala %s - måste vara ett nummer, inte 0"},
    /* 185 */ {"%s on KADRO-tiedosto, korvataanko ?", "%s is a KADRO file, replace it ?", "%s är en KADRO-fil, ersätta den ?"},
    /* 186 */ {" Anna nimi ", " Give a name ", " Ange ett namn "},
};

// The row number is the message id, and the compiler checks only how many rows there are, not the
// numbers in their comments. A row inserted in the middle would shift each later id, so
// UnusedMessage, FirstComparisonText and the other fixed ids in the header would point at the
// wrong texts. New texts belong at the end, with MessageCount raised to match.
static_assert(sizeof BuiltIn / sizeof BuiltIn[0] == MessageCount, "one row per message");

// These texts are plain ASCII, which code page 437 shares with UTF-8, so the slots can point
// straight at the literals and take no room in the arena. A text with a letter such as ä would
// have to go through convert_once first. Positions matter here too: index 4 is "Suomi", the entry
// LanguageSlot refers to.
const char* const FixedBuiltIn[FixedCount] = {
    "Out of memory, cannot create element", "-", "", "Norm.", "Suomi", "enGlish", "sveNska",
    "A", "B", "C", "D", "E", "F", "1", "2", "3", "4", "5", "6",
    "Min:", "Max:", "1/4:", "1/2:", "3/4:", "G", "", "", ""};

constexpr int LanguageSlot = 4;     // fixed slot that follows message 68
// Row 68 reads "Suomi" in all three columns, so at present a language change leaves the visible
// text of fixed slot 4 as it was.
constexpr int LanguageMessage = 68;

// Room for every built-in text in cp437 (never longer than its UTF-8 form).
constexpr int ArenaSize = 16384;

// Holds both the converted texts and the pointers into them. The object has static storage, so the
// slots start out as null pointers before any code runs, and addresses handed out by slot,
// fixed_slot and comparison_text stay valid until the program ends.
struct MessageState {
    // Set at the end of ensure_converted and not cleared again, not even by reset, because the
    // built-in texts do not change during a run.
    bool converted = false;
    char arena[ArenaSize];
    // Offset of the first free byte. Texts lie one after another, each with its own terminator;
    // nothing is given back or shared, so "OK" in three languages takes nine bytes. The 561 texts
    // (187 rows by 3 languages) and their terminators together must fit in ArenaSize.
    int arena_used = 0;
    // Points into arena. The built-in wording stays here unchanged, also for messages 36 to 44,
    // whose editable copies are in comparison.
    const char* table[MessageCount][LanguageCount];   // cp437 built-in texts
    // Separate fixed-size buffers, because these texts can be rewritten at run time while arena
    // texts are packed with no room to grow. Each language has its own set, so an edit in one
    // leaves the other two alone.
    char comparison[LanguageCount][ComparisonSteps][ComparisonTextSize];
    // One pointer per message for the language selected last. An entry points into arena, or into
    // comparison for messages 36 to 44.
    Slot slots[MessageCount];
    Slot fixed[FixedCount];
    Slot no_slot;           // what slot(77) hands out: always empty
    // Only a remembered number. It says English from the start although the slots are still empty,
    // so it does not show that a language has been selected.
    int language = English;
};
MessageState state;

// Appends the converted text at the end of the arena and returns its address there. The returned
// length leaves out the terminator, hence the + 1: "Kyllä" is 6 bytes in UTF-8 and 5 in code page
// 437, so arena_used grows by 6 and the next text begins right after the terminator.
const char* convert_once(const char* utf8) {
    char* out = state.arena + state.arena_used;
    int n = utf8_to_cp437(utf8, out, ArenaSize - state.arena_used);
    state.arena_used += n + 1;
    return out;
}

// Writes over the buffers in place, so slots that already point at them show the built-in texts
// again without a new language selection. It must not call ensure_converted: that function calls
// this one before it sets its flag, and the two would call each other without end.
void restore_comparison() {
    for (int l = 0; l < LanguageCount; ++l)
        for (int s = 0; s < ComparisonSteps; ++s)
            utf8_to_cp437(BuiltIn[FirstComparisonText + s][l], state.comparison[l][s],
                          ComparisonTextSize);
}

// The work is done on first use, so there is no separate start-up call to remember. A function
// that reads table, fixed or comparison has to call this first; later calls return at once.
void ensure_converted() {
    if (state.converted) return;
    for (int id = 0; id < MessageCount; ++id)
        for (int l = 0; l < LanguageCount; ++l)
            state.table[id][l] = convert_once(BuiltIn[id][l]);
    // Fixed texts can be read from here on, before any language is chosen, whereas the message
    // slots stay empty until select_language fills them.
    for (int i = 0; i < FixedCount; ++i) state.fixed[i] = FixedBuiltIn[i];
    restore_comparison();
    state.converted = true;
}

// True for ids 36 to 44. Id 45, the text "X:", is the first one past the range.
bool is_comparison(int id) {
    return id >= FirstComparisonText && id < FirstComparisonText + ComparisonSteps;
}

}  // namespace

// Each character gives exactly one output byte, so the loop ends after at most size - 1 passes.
// Text that does not fit is cut without notice, and the return value is the length actually
// stored: "Kyllä" with size 4 gives "Kyl" and 3. The input must be a terminated string, since its
// length is measured first.
int utf8_to_cp437(const char* in, char* out, int size) {
    // With no room even for a terminator, nothing is written; the caller must not read out as a
    // string in that case.
    if (size <= 0) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(in);
    std::size_t left = std::strlen(in);
    int n = 0;
    // The limit size - 1 keeps the last byte free for the terminator written after the loop.
    while (left > 0 && n < size - 1) {
        int used;
        long cp = cp437::decode_utf8(p, left, used);
        // A negative value from either step, decoding or looking up the code page, ends up as '?',
        // so a bad sequence still takes up one visible character.
        int byte = cp < 0 ? -1 : cp437::from_unicode(unsigned(cp));
        // Codes from 128 up, such as ä, turn negative where char is signed. Code that uses these
        // bytes as table indices has to go through unsigned char.
        out[n++] = byte < 0 ? '?' : char(byte);
        p += used;
        left -= std::size_t(used);
    }
    out[n] = '\0';
    return n;
}

// Returns the address of the pointer, not the text, so a holder sees a language change the next
// time it reads through it. The slot itself may still be null, before the first select_language or
// after reset; text is the variant that turns this into "".
Slot* slot(int id) {
    if (id < 0 || id >= MessageCount) return nullptr;
    ensure_converted();
    // The unused id gets a slot outside the table, so a caller that passes 77 still has a valid
    // address to read. select_language does not touch it.
    if (id == UnusedMessage) return &state.no_slot;
    return &state.slots[id];
}

// Does not return null. The pointer is that of the moment: a caller that keeps it instead of the
// slot goes on showing the old language after a change.
const char* text(int id) {
    Slot* s = slot(id);
    return s && *s ? *s : "";
}

// Independent of the selected language and of edits: for ids 36 to 44 it gives the built-in
// wording even when the buffer from comparison_text has been changed. Id 77 is not treated
// specially here and gives its table entry.
const char* table_text(int id, int language) {
    if (id < 0 || id >= MessageCount || language < 0 || language >= LanguageCount) return "";
    ensure_converted();
    return state.table[id][language];
}

// Works like slot, for the texts outside the language table. Of these, select_language rewrites
// only index 4; the others keep the pointer set at conversion or by reset.
Slot* fixed_slot(int i) {
    if (i < 0 || i >= FixedCount) return nullptr;
    ensure_converted();
    return &state.fixed[i];
}

const char* fixed_text(int i) {
    Slot* s = fixed_slot(i);
    return s && *s ? *s : "";
}

// Redirects pointers and copies no text, so the slot addresses widgets hold stay the same. It
// leaves state.language alone: a caller that wants current_language to agree must call
// set_current_language as well. A language out of range changes nothing.
void select_language(int language) {
    if (language < 0 || language >= LanguageCount) return;
    ensure_converted();
    for (int id = 0; id < MessageCount; ++id) {
        if (id == UnusedMessage) continue;
        // The comparison steps go to the writable buffers, so edited texts survive switching to
        // another language and back. For Swedish (2), id 40 gets comparison[2][4], since 40 - 36 =
        // 4, while id 12 gets table[12][2], "Ladda".
        state.slots[id] = is_comparison(id)
                              ? state.comparison[language][id - FirstComparisonText]
                              : state.table[id][language];
    }
    state.fixed[LanguageSlot] = state.table[LanguageMessage][language];
}

int current_language() { return state.language; }

// Stores the number without changing any slot; the texts change only through select_language. A
// value out of range keeps the previous language.
void set_current_language(int language) {
    if (language >= 0 && language < LanguageCount) state.language = language;
}

// Gives the live buffer, so what is written there appears wherever the matching slot is read, with
// no further call. The writer must keep to 21 characters of code page 437 plus the terminator; the
// next buffer follows directly after.
char* comparison_text(int language, int step) {
    if (language < 0 || language >= LanguageCount || step < 0 || step >= ComparisonSteps)
        return nullptr;
    // Has to come before the buffer is handed out. Otherwise the first conversion, set off later
    // by some other call, would write the built-in texts over what the caller had put there.
    ensure_converted();
    return state.comparison[language][step];
}

// Discards the edits in all three languages, not just the current one. If this is the first call
// into the module, the buffers are filled twice with the same texts, which does no harm.
void restore_comparison_texts() {
    ensure_converted();
    restore_comparison();
}

// Returns to the state right after conversion, not to the one before it: arena and table are kept,
// so repeated resets use no more arena space. Until select_language is called again, text gives ""
// for each message.
void reset() {
    ensure_converted();
    // Empties the slots in place. Code that still holds a slot address can go on reading through
    // it and finds null, as before the first language selection.
    for (auto& s : state.slots) s = nullptr;
    for (int i = 0; i < FixedCount; ++i) state.fixed[i] = FixedBuiltIn[i];
    // Callers get a writable pointer to this slot, so it is cleared along with the rest to keep id
    // 77 empty.
    state.no_slot = nullptr;
    state.language = English;
    restore_comparison();
}

}  // namespace messages
