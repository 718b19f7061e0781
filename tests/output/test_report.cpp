// The four text reports, byte for byte, in both layouts and the three languages, and the
// cases where a report leaves something out or cuts it.
#include "output/report.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/messages.h"
#include "files/commands.h"

namespace {

using model::Element;

// The expected texts are typed in UTF-8; the reports are code page 437.
std::string cp437(const char* utf8) {
    // A character takes one byte in code page 437 and one or more in UTF-8, so the UTF-8 length is
    // enough: "Nivå" goes from 5 bytes to 4. The extra byte leaves room for a terminating null.
    std::string out(std::strlen(utf8) + 1, '\0');
    // The conversion writes into the full-size buffer first, and the resize then cuts the string
    // to the length it returned. Without the cut, the unused null bytes would stay at the end and
    // no comparison with a report could succeed.
    out.resize(messages::utf8_to_cp437(utf8, out.data(), static_cast<int>(out.size())));
    return out;
}

// Used in failure messages, to tell which of the six cases went wrong. Any value other than
// Finnish or English is named Swedish.
const char* language_name(int l) {
    return l == messages::Finnish ? "Finnish" : l == messages::English ? "English" : "Swedish";
}

// One expected report for one language and one layout. Each table below holds six of them, three
// languages times two layouts, and the text is kept in UTF-8 until cp437() converts it for the
// comparison.
struct Golden {
    int language;
    // Handed to the report unchanged. False gives padded columns with an indent; true puts tab
    // characters between the fields, and many of the lines then lose their indent.
    bool tabs;
    const char* expected;
};

// Goal -> Price, Comfort (pairwise, Price preferred 3 to 1: 0.75 / 0.25); Price over Alpha
// and Beta by direct weights 0.8 / 0.2, Comfort 0.4 / 0.6; Memo stands alone.
struct ReportTest : ::testing::Test {
    // Each test gets its own model, filled in SetUp() and emptied in TearDown(). The element
    // pointers below are shortcuts into m.grid, so they must not be used once the model has been
    // cleared.
    model::Model m;
    // Filled by model::composite_table() in the tests that need it. A composite report prints the
    // table it is handed, so the table has to be computed before the report is written.
    model::CompositeResults table;
    Element *goal, *price, *comfort, *alpha, *beta, *memo;

    void SetUp() override {
        model::init_model(m);
        // Language, model state and file state are global, so they are put back before anything is
        // built. A test can then count on the same start whichever test ran before it.
        model::reset_state();
        messages::reset();
        files::reset();
        // The two leading blanks are on purpose. The expected heads say "Buying a car" without
        // them, so the report tests that compare a whole head also check that the title is
        // trimmed.
        std::snprintf(m.title, sizeof m.title, "  Buying a car");
        // Levels and positions count from 0 here, while the reports print levels from 1: Goal at
        // level 0 appears as level 1, and Alpha at level 2 as level 3.
        goal = add(0, 0, "Goal");
        price = add(1, 0, "Price");
        comfort = add(1, 1, "Comfort");
        alpha = add(2, 0, "Alpha");
        beta = add(2, 1, "Beta");
        // Memo is never linked to anything. The model report still lists and counts it, as type
        // "--" with a blank weight, which is why the expected number of elements is 6 and not 5.
        memo = add(2, 2, "Memo");
        // All 40 characters a description holds.
        std::snprintf(alpha->description, sizeof alpha->description, "Fast and cheap, but the boot is tiny and");
        // The order of the links numbers the lower elements: Price becomes Goal's first and
        // Comfort its second. The comparisons below refer to them by these numbers, counted from
        // 1.
        link(0, 0, 1, 0);
        link(0, 0, 1, 1);
        // A value of 3 for the pair (1, 2) says that the first is preferred 3 to 1, so the weights
        // are 3/4 = 0.750 and 1/4 = 0.250. A negative value turns the preference round, and 0
        // means not compared.
        model::set_comparison(*goal, 1, 2, 3);
        // Stale says that the stored weights do not yet follow from the comparisons. No test
        // computes them by hand before asking for a model report, so the report has to bring them
        // up to date itself.
        goal->weighting = model::WeightPairwiseStale;
        // Together with Goal's weights these give the priorities in the model report: Alpha 0.75 *
        // 0.8 + 0.25 * 0.4 = 0.700, and Beta 0.75 * 0.2 + 0.25 * 0.6 = 0.300.
        direct(price, 0.8f, 0.2f);
        direct(comfort, 0.4f, 0.6f);
    }
    // Tests select languages and comparison scales without putting them back afterwards. That is
    // left to the resets here and in SetUp(), so that nothing leaks into the next test.
    void TearDown() override {
        model::clear_model(m);
        messages::reset();
        model::reset_state();
    }

    // Puts the element straight into the grid. The level and position given to the element must be
    // those of its slot, because link() and direct() find it again by these numbers. An element
    // added this way has no connections yet.
    Element* add(int level, int position, const char* name) {
        Element* e = model::create_element(level, position, name);
        m.grid[level][position] = e;
        return e;
    }
    // A result of 1 means that the connection was made. ASSERT_EQ in a helper ends just the
    // helper, so after a failure the calling test runs on, although it is marked as failed.
    void link(int l1, int p1, int l2, int p2) { ASSERT_EQ(model::connect_elements(m, l1, p1, l2, p2), 1); }
    // Links the element to Alpha and then to Beta, so index 0 of direct_weight belongs to Alpha
    // and index 1 to Beta. Swapping the two links would swap the weights as well.
    void direct(Element* e, float a, float b) {
        link(e->level, e->position, 2, 0);
        link(e->level, e->position, 2, 1);
        e->direct_weight[0] = a;
        e->direct_weight[1] = b;
        // Marked stale for the same reason as Goal: the weights entered here still have to be
        // turned into the ones in use.
        e->weighting = model::WeightDirectStale;
    }
    // Price becomes an attribute weighted by a decreasing value function over 10..30 kEUR,
    // assessed by bisection with one point; Alpha is rated 12 and Beta 25.5 on it, and
    // Alpha also holds a rating under a name no upper element has.
    void value_function() {
        price->weighting = model::WeightValueFunction;
        price->vf_shape = model::ShapeDecreasing;
        price->vf_curve = model::CurveSmoothX;
        price->vf_points = model::OnePoint;
        // The point is kept as a share of the range, not as an attribute value. With the range 10
        // to 30 the report shows 10 + 0.5 * (30 - 10) = 20 beside "1/2", and with OnePoint the
        // lines for 1/4 and 3/4 stay blank.
        price->vf_param[model::VfP2] = 0.5f;
        price->vf_param[model::VfMin] = 10.0f;
        price->vf_param[model::VfMax] = 30.0f;
        std::snprintf(price->unit, sizeof price->unit, "kEUR");
        // A rating is stored on the alternative under the attribute's name, not as a link to the
        // attribute. That is how "Colour" can exist with no such element in the model, and its row
        // then has no range and no unit to show.
        model::set_rating(*alpha, "Price", 12.0f);
        model::set_rating(*alpha, "Colour", 3.0f);
        model::set_rating(*beta, "Price", 25.5f);
    }

    // Runs one report through a whole table of expected texts. The caller passes a function taking
    // the layout and an output string, which hides the differences between the report functions.
    // EXPECT_EQ lets the loop go on after a mismatch, so one run shows each language and layout
    // that differs.
    template <typename Report>
    void check(const Golden* cases, int count, Report report) {
        for (int i = 0; i < count; ++i) {
            const Golden& g = cases[i];
            // Both language settings are changed together, so the report's texts come in
            // g.language whichever of the two it reads. The last language of the table stays
            // selected after the loop.
            messages::set_current_language(g.language);
            messages::select_language(g.language);
            // A fresh string for each case, so the comparison covers exactly what this one call
            // wrote and nothing from the case before.
            std::string out;
            report(g.tabs, out);
            EXPECT_EQ(out, cp437(g.expected)) << language_name(g.language) << (g.tabs ? ", tabs" : ", columns");
        }
    }
};

// Expected texts, from the report formats.
const Golden ModelReports[] = {
    {messages::Finnish, false,
        "MALLI RAPORTTI\n"
        "\n"
        "Malli\n"
        "\n"
        "    Tiedosto    CARS\n"
        "    Otsikko     Buying a car\n"
        "    Muunnos     -\n"
        "\n"
        "\n"
        "    Elementtien lukumäärä = 6\n"
        "\n"
        "Elementit\n"
        "\n"
        "    Taso  Elementti  Tyyppi Paino    Kuvaus\n"
        "    ----- ---------- ------ -------- --------------------------------------\n"
        "    1     Goal       Pa     1.000                                            \n"
        "    2     Price      Su     0.750                                            \n"
        "    2     Comfort    Su     0.250                                            \n"
        "    3     Alpha      Va     0.700    Fast and cheap, but the boot is tiny and\n"
        "    3     Beta       Va     0.300                                            \n"
        "    3     Memo       --                                                      \n"
        "\n"
        "\n"
        "\n"
        "    Tyypit: Pa = Pareittainen vert.   Va = Vaihtoehto\n"
        "            Su = Suora painotus       ** = Painot määrittelemättä\n"
        "            Ar = Arvofunktio          -- = Otsikko elementti\n"
        "\n"
        "\n"
        "\n"},
    {messages::Finnish, true,
        "MALLI RAPORTTI\n"
        "\n"
        "Malli\n"
        "\n"
        "Tiedosto\tCARS\n"
        "Otsikko\tBuying a car\n"
        "Muunnos\t-\n"
        "\n"
        "\n"
        "    Elementtien lukumäärä = 6\n"
        "\n"
        "Elementit\n"
        "\n"
        "Taso\tElementti\tTyyppi\tPaino\tKuvaus\n"
        "1   \tGoal      \tPa    \t1.000   \t                                        \n"
        "2   \tPrice     \tSu    \t0.750   \t                                        \n"
        "2   \tComfort   \tSu    \t0.250   \t                                        \n"
        "3   \tAlpha     \tVa    \t0.700   \tFast and cheap, but the boot is tiny and\n"
        "3   \tBeta      \tVa    \t0.300   \t                                        \n"
        "3   \tMemo      \t--    \t        \t                                        \n"
        "\n"
        "\n"
        "\n"
        "    Tyypit: Pa = Pareittainen vert.   Va = Vaihtoehto\n"
        "            Su = Suora painotus       ** = Painot määrittelemättä\n"
        "            Ar = Arvofunktio          -- = Otsikko elementti\n"
        "\n"
        "\n"
        "\n"},
    {messages::English, false,
        "MODEL REPORT\n"
        "\n"
        "Model\n"
        "\n"
        "    File        CARS\n"
        "    Title       Buying a car\n"
        "    Conversion  -\n"
        "\n"
        "\n"
        "    Number of elements    = 6\n"
        "\n"
        "Elements\n"
        "\n"
        "    Level Element    Type   Weight   Description\n"
        "    ----- ---------- ------ -------- --------------------------------------\n"
        "    1     Goal       Pw     1.000                                            \n"
        "    2     Price      Di     0.750                                            \n"
        "    2     Comfort    Di     0.250                                            \n"
        "    3     Alpha      Al     0.700    Fast and cheap, but the boot is tiny and\n"
        "    3     Beta       Al     0.300                                            \n"
        "    3     Memo       --                                                      \n"
        "\n"
        "\n"
        "\n"
        "    Types:  Pa = Pairwise comp.       Al = Alternative\n"
        "            Di = Direct weights       ** = Undefined weights\n"
        "            Va = Value function       -- = Tag element\n"
        "\n"
        "\n"
        "\n"},
    {messages::English, true,
        "MODEL REPORT\n"
        "\n"
        "Model\n"
        "\n"
        "File\tCARS\n"
        "Title\tBuying a car\n"
        "Conversion\t-\n"
        "\n"
        "\n"
        "    Number of elements    = 6\n"
        "\n"
        "Elements\n"
        "\n"
        "Level\tElement  \tType\tWeight\tDescription\n"
        "1   \tGoal      \tPw    \t1.000   \t                                        \n"
        "2   \tPrice     \tDi    \t0.750   \t                                        \n"
        "2   \tComfort   \tDi    \t0.250   \t                                        \n"
        "3   \tAlpha     \tAl    \t0.700   \tFast and cheap, but the boot is tiny and\n"
        "3   \tBeta      \tAl    \t0.300   \t                                        \n"
        "3   \tMemo      \t--    \t        \t                                        \n"
        "\n"
        "\n"
        "\n"
        "    Types:  Pa = Pairwise comp.       Al = Alternative\n"
        "            Di = Direct weights       ** = Undefined weights\n"
        "            Va = Value function       -- = Tag element\n"
        "\n"
        "\n"
        "\n"},
    {messages::Swedish, false,
        "MODELL RAPPORT\n"
        "\n"
        "Modell\n"
        "\n"
        "    Fil         CARS\n"
        "    Rubrik      Buying a car\n"
        "    Konversion  -\n"
        "\n"
        "\n"
        "    Antal element         = 6\n"
        "\n"
        "Element\n"
        "\n"
        "    Nivå  Element    Typ    Vikt     Beskrivning\n"
        "    ----- ---------- ------ -------- --------------------------------------\n"
        "    1     Goal       Jä     1.000                                            \n"
        "    2     Price      Di     0.750                                            \n"
        "    2     Comfort    Di     0.250                                            \n"
        "    3     Alpha      Al     0.700    Fast and cheap, but the boot is tiny and\n"
        "    3     Beta       Al     0.300                                            \n"
        "    3     Memo       --                                                      \n"
        "\n"
        "\n"
        "\n"
        "    Typer:  Jä = Jämförelser          Al = Alternativ\n"
        "            Di = Direkt               ** = Odefinierat\n"
        "            Vä = Värdefunktion        -- = Titel element\n"
        "\n"
        "\n"
        "\n"},
    {messages::Swedish, true,
        "MODELL RAPPORT\n"
        "\n"
        "Modell\n"
        "\n"
        "Fil\tCARS\n"
        "Rubrik\tBuying a car\n"
        "Konversion\t-\n"
        "\n"
        "\n"
        "    Antal element         = 6\n"
        "\n"
        "Element\n"
        "\n"
        "Nivå\tElement  \tTyp\tVikt\tBeskrivning\n"
        "1   \tGoal      \tJä    \t1.000   \t                                        \n"
        "2   \tPrice     \tDi    \t0.750   \t                                        \n"
        "2   \tComfort   \tDi    \t0.250   \t                                        \n"
        "3   \tAlpha     \tAl    \t0.700   \tFast and cheap, but the boot is tiny and\n"
        "3   \tBeta      \tAl    \t0.300   \t                                        \n"
        "3   \tMemo      \t--    \t        \t                                        \n"
        "\n"
        "\n"
        "\n"
        "    Typer:  Jä = Jämförelser          Al = Alternativ\n"
        "            Di = Direkt               ** = Odefinierat\n"
        "            Vä = Värdefunktion        -- = Titel element\n"
        "\n"
        "\n"
        "\n"},
};

// These texts belong to a comparison of -3, not the fixture's 3: Comfort is preferred to Price, so
// the matrix has 1/3 in row A and 3 in row B, and the weights are 0.250 and 0.750. The column
// layout writes fractions, while the tab layout writes decimal numbers such as 0.33333. The blanks
// after the CR value are part of the text.
const Golden PairwiseReports[] = {
    {messages::Finnish, false,
        "PAINOTUS - Pareittaiset vertailut\n"
        "\n"
        "Malli\n"
        "\n"
        "    Tiedosto    CARS\n"
        "    Otsikko     Buying a car\n"
        "    Muunnos     -\n"
        "\n"
        "\n"
        "Elementti\n"
        "\n"
        "    Goal\n"
        "\n"
        "\n"
        "Vertailumatriisi\n"
        "\n"
        "                       A   B   \n"
        "                      --------\n"
        "    A = Price       A  1  1/3 \n"
        "    B = Comfort     B  3   1  \n"
        "\n"
        "    CR = 0.000  \n"
        "\n"
        "\n"
        "Painot\n"
        "\n"
        "    Elementti   Paino\n"
        "    ----------  --------\n"
        "    Price       0.250\n"
        "    Comfort     0.750\n"
        "\n"
        "\n"
        "\n"},
    {messages::Finnish, true,
        "PAINOTUS - Pareittaiset vertailut\n"
        "\n"
        "Malli\n"
        "\n"
        "Tiedosto\tCARS\n"
        "Otsikko\tBuying a car\n"
        "Muunnos\t-\n"
        "\n"
        "\n"
        "Elementti\n"
        "\n"
        "    Goal\n"
        "\n"
        "\n"
        "Vertailumatriisi\n"
        "\n"
        "                       \tA\tB\n"
        "    A = Price       A \t   1.00000\t   0.33333\n"
        "    B = Comfort     B \t   3.00000\t   1.00000\n"
        "\n"
        "    CR = 0.000  \n"
        "\n"
        "\n"
        "Painot\n"
        "\n"
        "    Elementti\tPaino\n"
        "    Price     \t0.250\n"
        "    Comfort   \t0.750\n"
        "\n"
        "\n"
        "\n"},
    {messages::English, false,
        "PRIORITIES - Pairwise comparisons\n"
        "\n"
        "Model\n"
        "\n"
        "    File        CARS\n"
        "    Title       Buying a car\n"
        "    Conversion  -\n"
        "\n"
        "\n"
        "Element\n"
        "\n"
        "    Goal\n"
        "\n"
        "\n"
        "Comparison matrix\n"
        "\n"
        "                       A   B   \n"
        "                      --------\n"
        "    A = Price       A  1  1/3 \n"
        "    B = Comfort     B  3   1  \n"
        "\n"
        "    CR = 0.000  \n"
        "\n"
        "\n"
        "Weights\n"
        "\n"
        "    Element     Weight\n"
        "    ----------  --------\n"
        "    Price       0.250\n"
        "    Comfort     0.750\n"
        "\n"
        "\n"
        "\n"},
    {messages::English, true,
        "PRIORITIES - Pairwise comparisons\n"
        "\n"
        "Model\n"
        "\n"
        "File\tCARS\n"
        "Title\tBuying a car\n"
        "Conversion\t-\n"
        "\n"
        "\n"
        "Element\n"
        "\n"
        "    Goal\n"
        "\n"
        "\n"
        "Comparison matrix\n"
        "\n"
        "                       \tA\tB\n"
        "    A = Price       A \t   1.00000\t   0.33333\n"
        "    B = Comfort     B \t   3.00000\t   1.00000\n"
        "\n"
        "    CR = 0.000  \n"
        "\n"
        "\n"
        "Weights\n"
        "\n"
        "    Element\tWeight\n"
        "    Price     \t0.250\n"
        "    Comfort   \t0.750\n"
        "\n"
        "\n"
        "\n"},
    {messages::Swedish, false,
        "VIKTER - Jämförelser\n"
        "\n"
        "Modell\n"
        "\n"
        "    Fil         CARS\n"
        "    Rubrik      Buying a car\n"
        "    Konversion  -\n"
        "\n"
        "\n"
        "Element\n"
        "\n"
        "    Goal\n"
        "\n"
        "\n"
        "Jämförelse matrix\n"
        "\n"
        "                       A   B   \n"
        "                      --------\n"
        "    A = Price       A  1  1/3 \n"
        "    B = Comfort     B  3   1  \n"
        "\n"
        "    CR = 0.000  \n"
        "\n"
        "\n"
        "Vikter\n"
        "\n"
        "    Element     Vikt\n"
        "    ----------  --------\n"
        "    Price       0.250\n"
        "    Comfort     0.750\n"
        "\n"
        "\n"
        "\n"},
    {messages::Swedish, true,
        "VIKTER - Jämförelser\n"
        "\n"
        "Modell\n"
        "\n"
        "Fil\tCARS\n"
        "Rubrik\tBuying a car\n"
        "Konversion\t-\n"
        "\n"
        "\n"
        "Element\n"
        "\n"
        "    Goal\n"
        "\n"
        "\n"
        "Jämförelse matrix\n"
        "\n"
        "                       \tA\tB\n"
        "    A = Price       A \t   1.00000\t   0.33333\n"
        "    B = Comfort     B \t   3.00000\t   1.00000\n"
        "\n"
        "    CR = 0.000  \n"
        "\n"
        "\n"
        "Vikter\n"
        "\n"
        "    Element\tVikt\n"
        "    Price     \t0.250\n"
        "    Comfort   \t0.750\n"
        "\n"
        "\n"
        "\n"},
};

// Comfort's weights 0.4 and 0.6 already add up to 1, so they appear as entered. There is no matrix
// and no consistency line in this mode. In the tab layout the weight rows keep their four-space
// indent, although the lines of the head lose theirs.
const Golden DirectReports[] = {
    {messages::Finnish, false,
        "PAINOTUS - Suorat painot\n"
        "\n"
        "Malli\n"
        "\n"
        "    Tiedosto    CARS\n"
        "    Otsikko     Buying a car\n"
        "    Muunnos     -\n"
        "\n"
        "\n"
        "Elementti\n"
        "\n"
        "    Comfort\n"
        "\n"
        "\n"
        "Painot\n"
        "\n"
        "    Elementti   Paino\n"
        "    ----------  --------\n"
        "    Alpha       0.400\n"
        "    Beta        0.600\n"
        "\n"
        "\n"
        "\n"},
    {messages::Finnish, true,
        "PAINOTUS - Suorat painot\n"
        "\n"
        "Malli\n"
        "\n"
        "Tiedosto\tCARS\n"
        "Otsikko\tBuying a car\n"
        "Muunnos\t-\n"
        "\n"
        "\n"
        "Elementti\n"
        "\n"
        "    Comfort\n"
        "\n"
        "\n"
        "Painot\n"
        "\n"
        "    Elementti\tPaino\n"
        "    Alpha     \t0.400\n"
        "    Beta      \t0.600\n"
        "\n"
        "\n"
        "\n"},
    {messages::English, false,
        "PRIORITIES - Direct\n"
        "\n"
        "Model\n"
        "\n"
        "    File        CARS\n"
        "    Title       Buying a car\n"
        "    Conversion  -\n"
        "\n"
        "\n"
        "Element\n"
        "\n"
        "    Comfort\n"
        "\n"
        "\n"
        "Weights\n"
        "\n"
        "    Element     Weight\n"
        "    ----------  --------\n"
        "    Alpha       0.400\n"
        "    Beta        0.600\n"
        "\n"
        "\n"
        "\n"},
    {messages::English, true,
        "PRIORITIES - Direct\n"
        "\n"
        "Model\n"
        "\n"
        "File\tCARS\n"
        "Title\tBuying a car\n"
        "Conversion\t-\n"
        "\n"
        "\n"
        "Element\n"
        "\n"
        "    Comfort\n"
        "\n"
        "\n"
        "Weights\n"
        "\n"
        "    Element\tWeight\n"
        "    Alpha     \t0.400\n"
        "    Beta      \t0.600\n"
        "\n"
        "\n"
        "\n"},
    {messages::Swedish, false,
        "VIKTER - Direkt\n"
        "\n"
        "Modell\n"
        "\n"
        "    Fil         CARS\n"
        "    Rubrik      Buying a car\n"
        "    Konversion  -\n"
        "\n"
        "\n"
        "Element\n"
        "\n"
        "    Comfort\n"
        "\n"
        "\n"
        "Vikter\n"
        "\n"
        "    Element     Vikt\n"
        "    ----------  --------\n"
        "    Alpha       0.400\n"
        "    Beta        0.600\n"
        "\n"
        "\n"
        "\n"},
    {messages::Swedish, true,
        "VIKTER - Direkt\n"
        "\n"
        "Modell\n"
        "\n"
        "Fil\tCARS\n"
        "Rubrik\tBuying a car\n"
        "Konversion\t-\n"
        "\n"
        "\n"
        "Element\n"
        "\n"
        "    Comfort\n"
        "\n"
        "\n"
        "Vikter\n"
        "\n"
        "    Element\tVikt\n"
        "    Alpha     \t0.400\n"
        "    Beta      \t0.600\n"
        "\n"
        "\n"
        "\n"},
};

// The two layouts differ in the three head lines for file, title and conversion and nowhere else:
// the value function's own block keeps its columns even when tabs are asked for. The row for the
// value range runs from 0 to 1 and ends without a unit, while the attribute's row has one. Six
// empty lines close the report.
const Golden ValueFunctionReports[] = {
    {messages::Finnish, false,
        "PAINOTUS - Arvofunktio\n"
        "\n"
        "Malli\n"
        "\n"
        "    Tiedosto    CARS\n"
        "    Otsikko     Buying a car\n"
        "    Muunnos     -\n"
        "\n"
        "\n"
        "Elementti\n"
        "\n"
        "    Price\n"
        "\n"
        "\n"
        "Arvofunktio\n"
        "\n"
        "                        Min         Maks        Yksikkö\n"
        "                        ----------  ----------  --------\n"
        "    Arvon vaihteluväli  0           1         \n"
        "    Atrib.vaihteluväli  10          30          kEUR    \n"
        "\n"
        "    Funktio\n"
        "        laskeva\n"
        "        exponentti  (1 piste)\n"
        "        bisektio\n"
        "\n"
        "    Pisteet\n"
        "        1/4 :           \n"
        "        1/2 : 20        \n"
        "        3/4 :           \n"
        "\n"
        "\n"
        "\n"
        "\n"
        "\n"
        "\n"},
    {messages::Finnish, true,
        "PAINOTUS - Arvofunktio\n"
        "\n"
        "Malli\n"
        "\n"
        "Tiedosto\tCARS\n"
        "Otsikko\tBuying a car\n"
        "Muunnos\t-\n"
        "\n"
        "\n"
        "Elementti\n"
        "\n"
        "    Price\n"
        "\n"
        "\n"
        "Arvofunktio\n"
        "\n"
        "                        Min         Maks        Yksikkö\n"
        "                        ----------  ----------  --------\n"
        "    Arvon vaihteluväli  0           1         \n"
        "    Atrib.vaihteluväli  10          30          kEUR    \n"
        "\n"
        "    Funktio\n"
        "        laskeva\n"
        "        exponentti  (1 piste)\n"
        "        bisektio\n"
        "\n"
        "    Pisteet\n"
        "        1/4 :           \n"
        "        1/2 : 20        \n"
        "        3/4 :           \n"
        "\n"
        "\n"
        "\n"
        "\n"
        "\n"
        "\n"},
    {messages::English, false,
        "PRIORITIES - Value function\n"
        "\n"
        "Model\n"
        "\n"
        "    File        CARS\n"
        "    Title       Buying a car\n"
        "    Conversion  -\n"
        "\n"
        "\n"
        "Element\n"
        "\n"
        "    Price\n"
        "\n"
        "\n"
        "Value function\n"
        "\n"
        "                        Min         Max         Unit\n"
        "                        ----------  ----------  --------\n"
        "    Range of value      0           1         \n"
        "    Range of attribute  10          30          kEUR    \n"
        "\n"
        "    Function\n"
        "        decreasing\n"
        "        exponential (1 point)\n"
        "        bisection\n"
        "\n"
        "    Points\n"
        "        1/4 :           \n"
        "        1/2 : 20        \n"
        "        3/4 :           \n"
        "\n"
        "\n"
        "\n"
        "\n"
        "\n"
        "\n"},
    {messages::English, true,
        "PRIORITIES - Value function\n"
        "\n"
        "Model\n"
        "\n"
        "File\tCARS\n"
        "Title\tBuying a car\n"
        "Conversion\t-\n"
        "\n"
        "\n"
        "Element\n"
        "\n"
        "    Price\n"
        "\n"
        "\n"
        "Value function\n"
        "\n"
        "                        Min         Max         Unit\n"
        "                        ----------  ----------  --------\n"
        "    Range of value      0           1         \n"
        "    Range of attribute  10          30          kEUR    \n"
        "\n"
        "    Function\n"
        "        decreasing\n"
        "        exponential (1 point)\n"
        "        bisection\n"
        "\n"
        "    Points\n"
        "        1/4 :           \n"
        "        1/2 : 20        \n"
        "        3/4 :           \n"
        "\n"
        "\n"
        "\n"
        "\n"
        "\n"
        "\n"},
    {messages::Swedish, false,
        "VIKTER - Värde funktion\n"
        "\n"
        "Modell\n"
        "\n"
        "    Fil         CARS\n"
        "    Rubrik      Buying a car\n"
        "    Konversion  -\n"
        "\n"
        "\n"
        "Element\n"
        "\n"
        "    Price\n"
        "\n"
        "\n"
        "Värde funktion\n"
        "\n"
        "                        Min         Max         Enhet\n"
        "                        ----------  ----------  --------\n"
        "    Värde intervall     0           1         \n"
        "    Attrib. intervall   10          30          kEUR    \n"
        "\n"
        "    Funktion\n"
        "        avtagande\n"
        "        exponential (1 punkt)\n"
        "        bisektion\n"
        "\n"
        "    Punkter\n"
        "        1/4 :           \n"
        "        1/2 : 20        \n"
        "        3/4 :           \n"
        "\n"
        "\n"
        "\n"
        "\n"
        "\n"
        "\n"},
    {messages::Swedish, true,
        "VIKTER - Värde funktion\n"
        "\n"
        "Modell\n"
        "\n"
        "Fil\tCARS\n"
        "Rubrik\tBuying a car\n"
        "Konversion\t-\n"
        "\n"
        "\n"
        "Element\n"
        "\n"
        "    Price\n"
        "\n"
        "\n"
        "Värde funktion\n"
        "\n"
        "                        Min         Max         Enhet\n"
        "                        ----------  ----------  --------\n"
        "    Värde intervall     0           1         \n"
        "    Attrib. intervall   10          30          kEUR    \n"
        "\n"
        "    Funktion\n"
        "        avtagande\n"
        "        exponential (1 punkt)\n"
        "        bisektion\n"
        "\n"
        "    Punkter\n"
        "        1/4 :           \n"
        "        1/2 : 20        \n"
        "        3/4 :           \n"
        "\n"
        "\n"
        "\n"
        "\n"
        "\n"
        "\n"},
};

// Each cell is the part of an alternative's priority that comes through one criterion. Price gives
// 0.75 * 0.8 = 0.600 and 0.75 * 0.2 = 0.150, and Comfort gives 0.25 * 0.4 = 0.100 and 0.25 * 0.6 =
// 0.150. The columns add up to the 0.700 and 0.300 of the model report. Tabs bring five decimals
// instead of three, and Memo gets no column, as Goal does not lead to it.
const Golden CompositeReports[] = {
    {messages::Finnish, false,
        "KOKONAISPAINOT\n"
        "\n"
        "Malli\n"
        "\n"
        "    Tiedosto    CARS\n"
        "    Otsikko     Buying a car\n"
        "    Muunnos     -\n"
        "\n"
        "\n"
        "Elementti\n"
        "\n"
        "    Goal\n"
        "\n"
        "\n"
        "Tasot     \n"
        "\n"
        "    Elementti      1    #--\n"
        "    Pylväät        3    --C\n"
        "    Osajako        2    -2-\n"
        "\n"
        "\n"
        "Painot\n"
        "\n"
        "              Alpha     Beta      \n"
        "              --------  --------  \n"
        "    Price     0.600     0.150     \n"
        "    Comfort   0.100     0.150     \n"
        "\n"
        "\n"},
    {messages::Finnish, true,
        "KOKONAISPAINOT\n"
        "\n"
        "Malli\n"
        "\n"
        "Tiedosto\tCARS\n"
        "Otsikko\tBuying a car\n"
        "Muunnos\t-\n"
        "\n"
        "\n"
        "Elementti\n"
        "\n"
        "    Goal\n"
        "\n"
        "\n"
        "Tasot     \n"
        "\n"
        "    Elementti      1    #--\n"
        "    Pylväät        3    --C\n"
        "    Osajako        2    -2-\n"
        "\n"
        "\n"
        "Painot\n"
        "\n"
        "              \tAlpha     \tBeta      \n"
        "    Price     \t0.60000   \t0.15000   \n"
        "    Comfort   \t0.10000   \t0.15000   \n"
        "\n"
        "\n"},
    {messages::English, false,
        "COMPOSITE PRIORITIES\n"
        "\n"
        "Model\n"
        "\n"
        "    File        CARS\n"
        "    Title       Buying a car\n"
        "    Conversion  -\n"
        "\n"
        "\n"
        "Element\n"
        "\n"
        "    Goal\n"
        "\n"
        "\n"
        "Levels    \n"
        "\n"
        "    Element        1    #--\n"
        "    Bars           3    --C\n"
        "    Segments       2    -2-\n"
        "\n"
        "\n"
        "Priorities\n"
        "\n"
        "              Alpha     Beta      \n"
        "              --------  --------  \n"
        "    Price     0.600     0.150     \n"
        "    Comfort   0.100     0.150     \n"
        "\n"
        "\n"},
    {messages::English, true,
        "COMPOSITE PRIORITIES\n"
        "\n"
        "Model\n"
        "\n"
        "File\tCARS\n"
        "Title\tBuying a car\n"
        "Conversion\t-\n"
        "\n"
        "\n"
        "Element\n"
        "\n"
        "    Goal\n"
        "\n"
        "\n"
        "Levels    \n"
        "\n"
        "    Element        1    #--\n"
        "    Bars           3    --C\n"
        "    Segments       2    -2-\n"
        "\n"
        "\n"
        "Priorities\n"
        "\n"
        "              \tAlpha     \tBeta      \n"
        "    Price     \t0.60000   \t0.15000   \n"
        "    Comfort   \t0.10000   \t0.15000   \n"
        "\n"
        "\n"},
    {messages::Swedish, false,
        "TOTALVIKTER\n"
        "\n"
        "Modell\n"
        "\n"
        "    Fil         CARS\n"
        "    Rubrik      Buying a car\n"
        "    Konversion  -\n"
        "\n"
        "\n"
        "Element\n"
        "\n"
        "    Goal\n"
        "\n"
        "\n"
        "Nivåer    \n"
        "\n"
        "    Element        1    #--\n"
        "    Staplar        3    --C\n"
        "    Delar          2    -2-\n"
        "\n"
        "\n"
        "Vikter\n"
        "\n"
        "              Alpha     Beta      \n"
        "              --------  --------  \n"
        "    Price     0.600     0.150     \n"
        "    Comfort   0.100     0.150     \n"
        "\n"
        "\n"},
    {messages::Swedish, true,
        "TOTALVIKTER\n"
        "\n"
        "Modell\n"
        "\n"
        "Fil\tCARS\n"
        "Rubrik\tBuying a car\n"
        "Konversion\t-\n"
        "\n"
        "\n"
        "Element\n"
        "\n"
        "    Goal\n"
        "\n"
        "\n"
        "Nivåer    \n"
        "\n"
        "    Element        1    #--\n"
        "    Staplar        3    --C\n"
        "    Delar          2    -2-\n"
        "\n"
        "\n"
        "Vikter\n"
        "\n"
        "              \tAlpha     \tBeta      \n"
        "    Price     \t0.60000   \t0.15000   \n"
        "    Comfort   \t0.10000   \t0.15000   \n"
        "\n"
        "\n"},
};

// The rows begin with the elements above Alpha, whether rated or not, and the rating under an
// unknown name follows them. Comfort has neither a rating nor a value range, yet keeps its row
// with blank fields. In the tab layout the fields are still padded to their widths, so blank ones
// consist of spaces between the tabs.
const Golden AlternativeRatings[] = {
    {messages::Finnish, false,
        "VAIHTOEHDON MITTAUKSET\n"
        "\n"
        "Malli\n"
        "\n"
        "    Tiedosto    CARS\n"
        "    Otsikko     Buying a car\n"
        "    Muunnos     -\n"
        "\n"
        "\n"
        "Elementti\n"
        "\n"
        "    Alpha\n"
        "\n"
        "\n"
        "Mittaukset\n"
        "\n"
        "    Atribuutti  Mittaus     Minimi      Maksimi     Yksikkö\n"
        "    ----------  ----------  ----------  ----------  --------\n"
        "    Price       12          10          30          kEUR    \n"
        "    Comfort                                                 \n"
        "    Colour      3                                           \n"
        "\n"
        "\n"
        "\n"},
    {messages::Finnish, true,
        "VAIHTOEHDON MITTAUKSET\n"
        "\n"
        "Malli\n"
        "\n"
        "Tiedosto\tCARS\n"
        "Otsikko\tBuying a car\n"
        "Muunnos\t-\n"
        "\n"
        "\n"
        "Elementti\n"
        "\n"
        "    Alpha\n"
        "\n"
        "\n"
        "Mittaukset\n"
        "\n"
        "Atribuutti\tMittaus\tMinimi\tMaksimi\tYksikkö\n"
        "Price     \t12        \t10        \t30        \tkEUR    \n"
        "Comfort   \t          \t          \t          \t        \n"
        "Colour    \t3         \t          \t          \t        \n"
        "\n"
        "\n"
        "\n"},
    {messages::English, false,
        "PERFORMANCE OF ALTERNATIVE\n"
        "\n"
        "Model\n"
        "\n"
        "    File        CARS\n"
        "    Title       Buying a car\n"
        "    Conversion  -\n"
        "\n"
        "\n"
        "Element\n"
        "\n"
        "    Alpha\n"
        "\n"
        "\n"
        "Attribute values\n"
        "\n"
        "    Attribute   Rating      Min         Max         Unit\n"
        "    ----------  ----------  ----------  ----------  --------\n"
        "    Price       12          10          30          kEUR    \n"
        "    Comfort                                                 \n"
        "    Colour      3                                           \n"
        "\n"
        "\n"
        "\n"},
    {messages::English, true,
        "PERFORMANCE OF ALTERNATIVE\n"
        "\n"
        "Model\n"
        "\n"
        "File\tCARS\n"
        "Title\tBuying a car\n"
        "Conversion\t-\n"
        "\n"
        "\n"
        "Element\n"
        "\n"
        "    Alpha\n"
        "\n"
        "\n"
        "Attribute values\n"
        "\n"
        "Attribute\tRating\tMin\tMax\tUnit\n"
        "Price     \t12        \t10        \t30        \tkEUR    \n"
        "Comfort   \t          \t          \t          \t        \n"
        "Colour    \t3         \t          \t          \t        \n"
        "\n"
        "\n"
        "\n"},
    {messages::Swedish, false,
        "MÄTNING AV ALTERNATIV\n"
        "\n"
        "Modell\n"
        "\n"
        "    Fil         CARS\n"
        "    Rubrik      Buying a car\n"
        "    Konversion  -\n"
        "\n"
        "\n"
        "Element\n"
        "\n"
        "    Alpha\n"
        "\n"
        "\n"
        "Mätningar\n"
        "\n"
        "    Attribut    Mätning     Min         Max         Enhet\n"
        "    ----------  ----------  ----------  ----------  --------\n"
        "    Price       12          10          30          kEUR    \n"
        "    Comfort                                                 \n"
        "    Colour      3                                           \n"
        "\n"
        "\n"
        "\n"},
    {messages::Swedish, true,
        "MÄTNING AV ALTERNATIV\n"
        "\n"
        "Modell\n"
        "\n"
        "Fil\tCARS\n"
        "Rubrik\tBuying a car\n"
        "Konversion\t-\n"
        "\n"
        "\n"
        "Element\n"
        "\n"
        "    Alpha\n"
        "\n"
        "\n"
        "Mätningar\n"
        "\n"
        "Attribut\tMätning\tMin\tMax\tEnhet\n"
        "Price     \t12        \t10        \t30        \tkEUR    \n"
        "Comfort   \t          \t          \t          \t        \n"
        "Colour    \t3         \t          \t          \t        \n"
        "\n"
        "\n"
        "\n"},
};

// The same ratings seen from the attribute: one row for each alternative below Price. Range and
// unit belong to the attribute and so repeat in both rows. Whole numbers are written without
// decimals, as 12, while 25.5 keeps its own. The first column's heading changes from attribute to
// alternative.
const Golden AttributeRatings[] = {
    {messages::Finnish, false,
        "VAIHTOEHTOJEN MITTAUKSET\n"
        "\n"
        "Malli\n"
        "\n"
        "    Tiedosto    CARS\n"
        "    Otsikko     Buying a car\n"
        "    Muunnos     -\n"
        "\n"
        "\n"
        "Elementti\n"
        "\n"
        "    Price\n"
        "\n"
        "\n"
        "Mittaukset\n"
        "\n"
        "    Vaihtoehto  Mittaus     Minimi      Maksimi     Yksikkö\n"
        "    ----------  ----------  ----------  ----------  --------\n"
        "    Alpha       12          10          30          kEUR    \n"
        "    Beta        25.5        10          30          kEUR    \n"
        "\n"
        "\n"
        "\n"},
    {messages::Finnish, true,
        "VAIHTOEHTOJEN MITTAUKSET\n"
        "\n"
        "Malli\n"
        "\n"
        "Tiedosto\tCARS\n"
        "Otsikko\tBuying a car\n"
        "Muunnos\t-\n"
        "\n"
        "\n"
        "Elementti\n"
        "\n"
        "    Price\n"
        "\n"
        "\n"
        "Mittaukset\n"
        "\n"
        "Vaihtoehto\tMittaus\tMinimi\tMaksimi\tYksikkö\n"
        "Alpha     \t12        \t10        \t30        \tkEUR    \n"
        "Beta      \t25.5      \t10        \t30        \tkEUR    \n"
        "\n"
        "\n"
        "\n"},
    {messages::English, false,
        "PERFORMANCE OF ALTERNATIVES\n"
        "\n"
        "Model\n"
        "\n"
        "    File        CARS\n"
        "    Title       Buying a car\n"
        "    Conversion  -\n"
        "\n"
        "\n"
        "Element\n"
        "\n"
        "    Price\n"
        "\n"
        "\n"
        "Performace of alternatives\n"
        "\n"
        "    Alternat.   Rating      Min         Max         Unit\n"
        "    ----------  ----------  ----------  ----------  --------\n"
        "    Alpha       12          10          30          kEUR    \n"
        "    Beta        25.5        10          30          kEUR    \n"
        "\n"
        "\n"
        "\n"},
    {messages::English, true,
        "PERFORMANCE OF ALTERNATIVES\n"
        "\n"
        "Model\n"
        "\n"
        "File\tCARS\n"
        "Title\tBuying a car\n"
        "Conversion\t-\n"
        "\n"
        "\n"
        "Element\n"
        "\n"
        "    Price\n"
        "\n"
        "\n"
        "Performace of alternatives\n"
        "\n"
        "Alternat.\tRating\tMin\tMax\tUnit\n"
        "Alpha     \t12        \t10        \t30        \tkEUR    \n"
        "Beta      \t25.5      \t10        \t30        \tkEUR    \n"
        "\n"
        "\n"
        "\n"},
    {messages::Swedish, false,
        "MÄTNING AV ALTERNATIV\n"
        "\n"
        "Modell\n"
        "\n"
        "    Fil         CARS\n"
        "    Rubrik      Buying a car\n"
        "    Konversion  -\n"
        "\n"
        "\n"
        "Element\n"
        "\n"
        "    Price\n"
        "\n"
        "\n"
        "Mätningar\n"
        "\n"
        "    Alternativ  Mätning     Min         Max         Enhet\n"
        "    ----------  ----------  ----------  ----------  --------\n"
        "    Alpha       12          10          30          kEUR    \n"
        "    Beta        25.5        10          30          kEUR    \n"
        "\n"
        "\n"
        "\n"},
    {messages::Swedish, true,
        "MÄTNING AV ALTERNATIV\n"
        "\n"
        "Modell\n"
        "\n"
        "Fil\tCARS\n"
        "Rubrik\tBuying a car\n"
        "Konversion\t-\n"
        "\n"
        "\n"
        "Element\n"
        "\n"
        "    Price\n"
        "\n"
        "\n"
        "Mätningar\n"
        "\n"
        "Alternativ\tMätning\tMin\tMax\tEnhet\n"
        "Alpha     \t12        \t10        \t30        \tkEUR    \n"
        "Beta      \t25.5      \t10        \t30        \tkEUR    \n"
        "\n"
        "\n"
        "\n"},
};

// All / Selected: Selected in the English cases.
const Golden VisibleElementsReports[] = {
    {messages::Finnish, false,
        "Valitse nakyvät elementit\n"
        "\n"
        "Malli\n"
        "\n"
        "    Tiedosto    CARS\n"
        "    Otsikko     Buying a car\n"
        "    Muunnos     -\n"
        "\n"
        "\n"
        "    Kaikki\n"
        "\n"
        "    Taso:  Nimi:      Näytä:\n"
        "    ------ ---------- -----\n"
        "    1      Goal       X\n"
        "    2      Price       \n"
        "\n"
        "\n"
        "\n"},
    {messages::Finnish, true,
        "Valitse nakyvät elementit\n"
        "\n"
        "Malli\n"
        "\n"
        "Tiedosto\tCARS\n"
        "Otsikko\tBuying a car\n"
        "Muunnos\t-\n"
        "\n"
        "\n"
        "    Kaikki\n"
        "\n"
        "Taso:\tNimi:\tNäytä:\n"
        "1\tGoal\tX\n"
        "2\tPrice\t \n"
        "\n"
        "\n"
        "\n"},
    {messages::English, false,
        "Select visible elements\n"
        "\n"
        "Model\n"
        "\n"
        "    File        CARS\n"
        "    Title       Buying a car\n"
        "    Conversion  -\n"
        "\n"
        "\n"
        "    Selected\n"
        "\n"
        "    Level: Name:      Show:\n"
        "    ------ ---------- -----\n"
        "    1      Goal       X\n"
        "    2      Price       \n"
        "\n"
        "\n"
        "\n"},
    {messages::English, true,
        "Select visible elements\n"
        "\n"
        "Model\n"
        "\n"
        "File\tCARS\n"
        "Title\tBuying a car\n"
        "Conversion\t-\n"
        "\n"
        "\n"
        "    Selected\n"
        "\n"
        "Level:\tName:\tShow:\n"
        "1\tGoal\tX\n"
        "2\tPrice\t \n"
        "\n"
        "\n"
        "\n"},
    {messages::Swedish, false,
        "Välj synliga elementer\n"
        "\n"
        "Modell\n"
        "\n"
        "    Fil         CARS\n"
        "    Rubrik      Buying a car\n"
        "    Konversion  -\n"
        "\n"
        "\n"
        "    Alla\n"
        "\n"
        "    Nivå:  Namn :     Visa:\n"
        "    ------ ---------- -----\n"
        "    1      Goal       X\n"
        "    2      Price       \n"
        "\n"
        "\n"
        "\n"},
    {messages::Swedish, true,
        "Välj synliga elementer\n"
        "\n"
        "Modell\n"
        "\n"
        "Fil\tCARS\n"
        "Rubrik\tBuying a car\n"
        "Konversion\t-\n"
        "\n"
        "\n"
        "    Alla\n"
        "\n"
        "Nivå:\tNamn :\tVisa:\n"
        "1\tGoal\tX\n"
        "2\tPrice\t \n"
        "\n"
        "\n"
        "\n"},
};

}  // namespace

// Expands to two arguments, the table and its number of entries, and so fills the first two
// parameters of check(). It works on a real array only: for a pointer the division would give a
// meaningless count. CASES(ModelReports) passes the table and 6.
#define CASES(a) a, static_cast<int>(sizeof a / sizeof a[0])

// The same model is reported six times in a row. Only the first report finds the weights as
// SetUp() left them, so the test also shows that writing a report does not change what the next
// one says.
TEST_F(ReportTest, ModelReportListsEveryElementWithItsTypeWeightAndDescription) {
    check(CASES(ModelReports), [&](bool tabs, std::string& out) { report::model_report(m, "CARS", tabs, out); });
}

TEST_F(ReportTest, WeightsReportInEachModeOfThePrioritiesWindow) {
    // Turns the fixture's preference round before the first report is written. Goal is still
    // marked stale from SetUp(), so the weights are computed from this value and come out as 0.250
    // for Price and 0.750 for Comfort.
    model::set_comparison(*goal, 1, 2, -3);
    check(CASES(PairwiseReports), [&](bool tabs, std::string& out) {
        report::weights_report(m, "CARS", {0, 0}, report::PairwiseMode, tabs, out);
    });
    // The position {1, 1} is Comfort, which is weighted directly in the fixture. The mode is
    // passed separately from the element, so each call here names a mode that fits the weighting
    // of its element.
    check(CASES(DirectReports), [&](bool tabs, std::string& out) {
        report::weights_report(m, "CARS", {1, 1}, report::DirectMode, tabs, out);
    });
    // Price has direct weights until here. The call changes Price and the ratings of Alpha and
    // Beta, so the tables for Goal and Comfort above do not depend on it, but the one below does.
    value_function();
    check(CASES(ValueFunctionReports), [&](bool tabs, std::string& out) {
        report::weights_report(m, "CARS", {1, 0}, report::ValueFunctionMode, tabs, out);
    });
}

TEST_F(ReportTest, CompositeReportShowsTheLevelsAndTheTableOfTheChart) {
    // The arguments are Goal's level and position, then the level of the bars (2, the
    // alternatives) and that of the segments (1, the criteria). The report below is given the same
    // numbers, since its level block must describe the table it prints. ASSERT stops the test when
    // there is no usable table to write.
    ASSERT_EQ(model::composite_table(m, 0, 0, 2, 1, table), model::CompositeOk);
    check(CASES(CompositeReports), [&](bool tabs, std::string& out) {
        // The false before the layout says that the selection of visible elements is not in force,
        // so nothing is left out of the table.
        report::composite_report(m, "CARS", {0, 0}, 2, 1, table, false, tabs, out);
    });
}

TEST_F(ReportTest, RatingsReportOfAnAlternativeAndOfAnAttribute) {
    // The rows copy range, unit and ratings as texts out of the model, so the value function has
    // to be in place before rating_rows() is called.
    value_function();
    report::RatingRow rows[report::MaxRatingRows];
    // For an alternative this gathers three rows: Price and Comfort above it, and the stray
    // "Colour". The return value is the number of rows filled, and the last argument is the room
    // in the array.
    int n = report::rating_rows(m, {2, 0}, rows, report::MaxRatingRows);
    check(CASES(AlternativeRatings), [&](bool tabs, std::string& out) {
        report::ratings_report(m, "CARS", {2, 0}, rows, n, tabs, out);
    });
    // The same array is used again, now for Price with its two alternatives. That works because
    // check() has already called the lambda above, which holds rows and n by reference and sees
    // whatever they contain at that moment. The third row of the first run stays behind, and the
    // new n keeps it out.
    n = report::rating_rows(m, {1, 0}, rows, report::MaxRatingRows);
    check(CASES(AttributeRatings), [&](bool tabs, std::string& out) {
        report::ratings_report(m, "CARS", {1, 0}, rows, n, tabs, out);
    });
}

TEST_F(ReportTest, MissingWeightsLeaveTheWeightColumnBlankInEveryRow) {
    // A comparison of 0 counts as missing. Goal then has no weights and shows "**", and as
    // priorities are passed down from the top, the rows below it lose theirs too, although Price
    // and Comfort have complete weights of their own.
    model::set_comparison(*goal, 1, 2, 0);
    std::string columns, tabs;
    report::model_report(m, "CARS", false, columns);
    report::model_report(m, "CARS", true, tabs);
    // The text searched for runs from Goal's row without a gap to the legend, so an extra or
    // missing row in between would also make the search fail.
    EXPECT_NE(columns.find(
                  "    1     Goal       **                                                      \n"
                  "    2     Price      Di                                                      \n"
                  "    2     Comfort    Di                                                      \n"
                  "    3     Alpha      Al              Fast and cheap, but the boot is tiny and\n"
                  "    3     Beta       Al                                                      \n"
                  "    3     Memo       --                                                      \n"
                  "\n\n\n    Types:"),
              std::string::npos)
        << columns;
    // The empty weight is eight spaces, the width of "1.000   ", and both of its tabs stay. The
    // description therefore remains the fifth field of the row.
    EXPECT_NE(tabs.find("1   \tGoal      \t**    \t        \t                                        \n"
                        "2   \tPrice     \tDi    \t        \t                                        \n"
                        "2   \tComfort   \tDi    \t        \t                                        \n"
                        "3   \tAlpha     \tAl    \t        \tFast and cheap, but the boot is tiny and\n"
                        "3   \tBeta      \tAl    \t        \t                                        \n"
                        "3   \tMemo      \t--    \t        \t                                        \n"),
              std::string::npos)
        << tabs;
}

TEST_F(ReportTest, NonStandardScaleIsNamedInTheHeadAndListedAfterTheLegend) {
    std::string standard;
    // Taken before any preset is applied, to show that neither the note in the head nor the list
    // at the end appears with the standard scale.
    report::model_report(m, "CARS", false, standard);
    EXPECT_EQ(standard.find("Comparison scale:"), std::string::npos);
    EXPECT_EQ(standard.find("Non-standard"), std::string::npos);

    messages::select_language(messages::English);
    // On this scale grade n stands for 9 / (10 - n): grade 8 gives 9 / 2 = 4.500, grade 5 gives 9
    // / 5 = 1.800, and grade 3 gives 9 / 7 = 1.286. The two ends stay at 9 and 1, as on the
    // standard scale.
    model::apply_scale_preset(model::NinthsScale);
    std::string out;
    report::model_report(m, "CARS", false, out);
    // The note takes the place of one of the two empty lines that otherwise follow the conversion
    // line, so the head keeps its number of lines. The search string spans the lines on both sides
    // to pin this down.
    EXPECT_NE(out.find("    Conversion  -\n    Non-standard comparison scale in use\n\n    Number of elements"),
              std::string::npos)
        << out;
    // Starts at the last line of the legend, so it also checks that a single empty line separates
    // the legend from the list. The grades run from 9 down to 1, and the ones with no wording of
    // their own are padded to the same width.
    const std::string tail =
        "            Va = Value function       -- = Tag element\n"
        "\n"
        "    Comparison scale:\n"
        "\n"
        "        9: 'extremely preferred 9' 9.000   \n"
        "        8: '                    8' 4.500   \n"
        "        7: 'very strongly pref. 7' 3.000   \n"
        "        6: '                    6' 2.250   \n"
        "        5: 'strongly preferred  5' 1.800   \n"
        "        4: '                    4' 1.500   \n"
        "        3: 'slightly preferred  3' 1.286   \n"
        "        2: '                    2' 1.125   \n"
        "        1: 'equally preferred   1' 1.000   \n"
        "\n\n\n";
    // The sizes are unsigned, so a report shorter than the tail would make the subtraction below
    // wrap round to a huge position. ASSERT leaves the test before that can happen.
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

TEST_F(ReportTest, ConversionAndTitleInTheHead) {
    // One conversion mode and one title, with the head expected in each layout. The title and the
    // conversion are varied together, as each has its own line and neither should influence the
    // other.
    struct Case {
        int mode;
        const char* title;
        const char* columns;
        const char* tabs;
    };
    // The first title has a tab between its leading blanks, and both kinds are removed. The second
    // title is empty: its line stays, with the padding after the label in columns and with nothing
    // after the tab in the other layout.
    const Case cases[] = {
        {model::AhpToValue, " \t Plan",
         "Model\n\n    File        CARS\n    Title       Plan\n    Conversion  AHP->value conv.\n\n\n",
         "Model\n\nFile\tCARS\nTitle\tPlan\nConversion\tAHP->value conv.\n\n\n"},
        {model::ValueToNormalised, "",
         "Model\n\n    File        CARS\n    Title       \n    Conversion  Value->norm.value\n\n\n",
         "Model\n\nFile\tCARS\nTitle\t\nConversion\tValue->norm.value\n\n\n"},
    };
    messages::select_language(messages::English);
    for (const Case& c : cases) {
        // The model is changed in place and not rebuilt, so both fields have to be set in every
        // pass. Otherwise the second case would still carry the first one's mode or title.
        m.conversion_mode = c.mode;
        std::snprintf(m.title, sizeof m.title, "%s", c.title);
        std::string columns, tabs;
        report::weights_report(m, "CARS", {1, 1}, report::DirectMode, false, columns);
        report::weights_report(m, "CARS", {1, 1}, report::DirectMode, true, tabs);
        // The heading "Element" directly followed by a line break first appears after the head, so
        // the cut leaves the report's title and the head alone. If it were missing, find() would
        // return npos, substr() would give the whole report, and the comparison would fail.
        EXPECT_EQ(columns.substr(0, columns.find("Element\n")), std::string("PRIORITIES - Direct\n\n") + c.columns);
        EXPECT_EQ(tabs.substr(0, tabs.find("Element\n")), std::string("PRIORITIES - Direct\n\n") + c.tabs);
    }
}

// Goal over Price, Comfort and Alpha with Price : Alpha not compared.
TEST_F(ReportTest, MissingComparisonShowsZeroAndNoWeights) {
    // Makes Alpha a third lower element of Goal, two levels below it, so a connection may skip a
    // level. Being linked last, Alpha is number 3 in the comparisons and letter C in the matrix.
    link(0, 0, 2, 0);
    // The comparison and the stale mark are set again after the new link, so the test does not
    // rely on what connecting another element does to them.
    model::set_comparison(*goal, 1, 2, 3);
    // Minus 2 for the pair (2, 3) says that Alpha is preferred to Comfort 2 to 1: row B shows 1/2
    // under C, and row C shows 2 under B. The pair (1, 3) is never set, so a 0 appears in both
    // places where Price meets Alpha.
    model::set_comparison(*goal, 2, 3, -2);
    goal->weighting = model::WeightPairwiseStale;
    messages::select_language(messages::English);
    std::string columns, tabs;
    report::weights_report(m, "CARS", {0, 0}, report::PairwiseMode, false, columns);
    report::weights_report(m, "CARS", {0, 0}, report::PairwiseMode, true, tabs);
    // Both expected texts run to the very end of the report. The message about missing comparisons
    // stands where the CR line would be, and just empty lines follow it, which proves that no
    // weights are written.
    const std::string matrix_columns =
        "Comparison matrix\n"
        "\n"
        "                       A   B   C   \n"
        "                      ------------\n"
        "    A = Price       A  1   3   0  \n"
        "    B = Comfort     B 1/3  1  1/2 \n"
        "    C = Alpha       C  0   2   1  \n"
        "\n"
        "    Missing comparisons in matrix\n"
        "\n\n\n\n\n";
    const std::string matrix_tabs =
        "Comparison matrix\n"
        "\n"
        "                       \tA\tB\tC\n"
        "    A = Price       A \t   1.00000\t   3.00000\t   0.00000\n"
        "    B = Comfort     B \t   0.33333\t   1.00000\t   0.50000\n"
        "    C = Alpha       C \t   0.00000\t   2.00000\t   1.00000\n"
        "\n"
        "    Missing comparisons in matrix\n"
        "\n\n\n\n\n";
    // If the heading were missing, substr() would get npos as its start and throw, so the test
    // would fail here and not compare the wrong part of the text.
    EXPECT_EQ(columns.substr(columns.find("Comparison matrix")), matrix_columns);
    EXPECT_EQ(tabs.substr(tabs.find("Comparison matrix")), matrix_tabs);
}

// The consistency line with the verdict the window shows for the value.
TEST_F(ReportTest, ConsistencyLineAndVerdict) {
    // A third element is needed, because with two the report shows 0.000 whatever is stored, as
    // the next test checks.
    link(0, 0, 2, 0);
    // Fills the pairs (1, 2), (1, 3) and (2, 3), so that no comparison is missing and the
    // consistency line is written at all. The value 2 has no influence on that line, since each
    // case below puts in its own consistency.
    for (int j = 2; j <= 3; ++j)
        for (int i = 1; i < j; ++i) model::set_comparison(*goal, i, j, 2);
    // A stored consistency value, whether the standard scale is in use, and the exact line
    // expected for them.
    struct Case {
        float cr;
        bool standard;
        const char* line;
    };
    // The verdict grows with the value, from nothing at 0.05 to "very inconsistent" at 0.5, and a
    // negative value stands for a failed calculation. The last case repeats 0.15 on another scale:
    // the label becomes CM, and the value gets no verdict. The cases lie between the limits, so
    // they do not fix where exactly one verdict ends and the next begins.
    const Case cases[] = {
        {0.05f, true, "    CR = 0.050  \n"},
        {0.15f, true, "    CR = 0.150  somewhat inconsist.\n"},
        {0.25f, true, "    CR = 0.250     inconsistent\n"},
        {0.5f, true, "    CR = 0.500  very inconsistent\n"},
        {-1.0f, true, "    CR = -1.000   Calc.error\n"},
        {0.15f, false, "    CM = 0.150  \n"},
    };
    messages::select_language(messages::English);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The comparison scale is global, so every pass sets it one way or the other and does not
        // depend on the order of the cases. The weighting and consistency are stored after it, so
        // that a change of scale cannot touch them.
        if (c.standard) model::comparison_scale.reset();
        else model::apply_scale_preset(model::BalancedScale);
        goal->weighting = model::WeightPairwise;  // current: the report shows what is stored
        goal->consistency = c.cr;
        std::string out;
        report::weights_report(m, "CARS", {0, 0}, report::PairwiseMode, false, out);
        // The empty line before and the "Weights" heading after tie the line down on both sides. A
        // verdict written where none is expected would come between the value and the line break
        // and be noticed.
        EXPECT_NE(out.find(std::string("\n\n") + c.line + "\n\nWeights\n"), std::string::npos) << out;
    }
}

// A single comparison has nothing to contradict, so two elements are always consistent. The
// weighting is marked current, which keeps the stored 0.4 from being recomputed; a report that
// simply printed the stored value would show CR = 0.400 here.
TEST_F(ReportTest, TwoLowerElementsHaveNoConsistencyToShow) {
    goal->consistency = 0.4f;  // whatever was stored: with two elements there is nothing to judge
    goal->weighting = model::WeightPairwise;
    messages::select_language(messages::English);
    std::string out;
    report::weights_report(m, "CARS", {0, 0}, report::PairwiseMode, false, out);
    EXPECT_NE(out.find("\n    CR = 0.000  \n\n\nWeights"), std::string::npos) << out;
}

TEST_F(ReportTest, ThirteenBarsAreWrittenInGroupsOfSixSixAndOne) {
    // A model of its own, because the fixture's has too few elements for more than one group. It
    // is not covered by TearDown(), so the test clears it itself once the report has been written.
    model::Model wide;
    model::init_model(wide);
    Element* top = model::create_element(0, 0, "Goal");
    wide.grid[0][0] = top;
    // Thirteen is two full groups of six and one left over, so the test sees full groups as well
    // as a last one that is not full.
    for (int p = 0; p < 13; ++p) {
        char name[8];
        std::snprintf(name, sizeof name, "Alt%d", p + 1);
        wide.grid[1][p] = model::create_element(1, p, name);
        model::connect_elements(wide, 0, 0, 1, p);
        // The elements are connected in the order of p, so p is also the index of each weight. The
        // equal weights of 1 add up to 13 and have to be scaled to 1 / 13 = 0.077 each.
        top->direct_weight[p] = 1.0f;
    }
    top->weighting = model::WeightDirectStale;
    messages::select_language(messages::English);
    // The alternatives at level 1 are the bars and level 0 gives the segments, so the table has
    // one row, Goal, and thirteen columns.
    ASSERT_EQ(model::composite_table(wide, 0, 0, 1, 0, table), model::CompositeOk);
    std::string out;
    report::composite_report(wide, "CARS", {0, 0}, 1, 0, table, false, false, out);
    // The report is already in out as text, so the model can go before the comparison, and a
    // mismatch below does not keep it from being cleared.
    model::clear_model(wide);
    // The head row, the dashes and the row name are repeated for each group. An empty line follows
    // every group, and one more ends the report. The name column keeps its width in the last
    // group, even with a single bar beside it.
    EXPECT_EQ(out.substr(out.find("Priorities")),
              "Priorities\n"
              "\n"
              "              Alt1      Alt2      Alt3      Alt4      Alt5      Alt6      \n"
              "              --------  --------  --------  --------  --------  --------  \n"
              "    Goal      0.077     0.077     0.077     0.077     0.077     0.077     \n"
              "\n"
              "              Alt7      Alt8      Alt9      Alt10     Alt11     Alt12     \n"
              "              --------  --------  --------  --------  --------  --------  \n"
              "    Goal      0.077     0.077     0.077     0.077     0.077     0.077     \n"
              "\n"
              "              Alt13     \n"
              "              --------  \n"
              "    Goal      0.077     \n"
              "\n"
              "\n");
}

TEST_F(ReportTest, HiddenElementsAreLeftOutOnlyWhileTheSelectionIsInForce) {
    // The table is computed before anything is hidden and so holds both criteria and both
    // alternatives. Whatever is missing from the text was therefore left out while writing, not
    // while computing.
    ASSERT_EQ(model::composite_table(m, 0, 0, 2, 1, table), model::CompositeOk);
    // One bar and one segment are hidden, so a column and a row have to go. What remains is the
    // single cell of Price and Beta, 0.75 * 0.2 = 0.15000.
    alpha->hidden = 1;
    comfort->hidden = 1;
    messages::select_language(messages::English);
    std::string selected, all;
    // The first true puts the selection in force, and the second asks for the tab layout. In the
    // call below the elements are still marked hidden, but false makes the report ignore the
    // marks.
    report::composite_report(m, "CARS", {0, 0}, 2, 1, table, true, true, selected);
    report::composite_report(m, "CARS", {0, 0}, 2, 1, table, false, true, all);
    EXPECT_EQ(selected.substr(selected.find("Priorities")),
              "Priorities\n\n              \tBeta      \n    Price     \t0.15000   \n\n\n");
    EXPECT_NE(all.find("\tAlpha     \tBeta      \n"), std::string::npos);
}

TEST_F(ReportTest, RatingTextsAreCutToTheirColumns) {
    // The row is filled by hand and not by rating_rows(), so that its texts can be longer than
    // their columns whatever the model would produce.
    report::RatingRow row{};
    std::snprintf(row.name, sizeof row.name, "Weight");
    std::snprintf(row.rating, sizeof row.rating, "-1.23456789e+30");
    std::snprintf(row.minimum, sizeof row.minimum, "0.000123456789");
    std::snprintf(row.maximum, sizeof row.maximum, "12345678901");
    std::snprintf(row.unit, sizeof row.unit, "kilograms");
    messages::select_language(messages::English);
    std::string columns, tabs;
    report::ratings_report(m, "CARS", {2, 0}, &row, 1, false, columns);
    report::ratings_report(m, "CARS", {2, 0}, &row, 1, true, tabs);
    // Rating, minimum and maximum are cut to 10 characters and the unit to 8, without rounding:
    // "12345678901" loses its last digit and "kilograms" its last letter. The two blanks between
    // the columns are still there, so a long text cannot run into its neighbour.
    EXPECT_NE(columns.find("\n    Weight      -1.2345678  0.00012345  1234567890  kilogram\n\n\n\n"), std::string::npos)
        << columns;
    // The tab layout cuts at the same widths, although nothing would have to line up there. The
    // name is padded to 10 characters before its tab.
    EXPECT_NE(tabs.find("\nWeight    \t-1.2345678\t0.00012345\t1234567890\tkilogram\n\n\n\n"), std::string::npos) << tabs;
}

TEST_F(ReportTest, VisibleElementsReportListsTheDialogsRowsWithTheirMarks) {
    // The rows are given as finished texts with a mark and are not looked up in m, which supplies
    // just the head. An unmarked row still writes its blank, so Price's line ends in a space in
    // both layouts.
    const report::VisibleRow rows[] = {{"1", "Goal", 'X'}, {"2", "Price", ' '}};
    for (const Golden& g : VisibleElementsReports) {
        messages::set_current_language(g.language);
        messages::select_language(g.language);
        std::string out;
        // The flag is true in English and false in the other two languages, so "Selected" as well
        // as "Kaikki" and "Alla" are covered by the one table. This dependence on the language is
        // why the test has its own loop instead of calling check().
        report::visible_elements_report(m, "CARS", rows, 2, g.language == messages::English, g.tabs, out);
        EXPECT_EQ(out, cp437(g.expected)) << language_name(g.language) << (g.tabs ? ", tabs" : ", columns");
    }
}

TEST_F(ReportTest, ElementsTheTopDoesNotReachShowNoOldPriority) {
    // Stands at the level of Price and Comfort with links down to Alpha and Beta, but Goal is not
    // linked to it. It has weights of its own and so still appears with type "Di".
    Element* orphan = add(1, 2, "Orphan");
    direct(orphan, 0.5f, 0.5f);
    orphan->composite = 0.9f;  // left by an earlier computation, before it was cut off
    messages::select_language(messages::English);
    std::string out;
    report::model_report(m, "CARS", false, out);
    // The priority has to be 0.000, not the stored 0.9.
    EXPECT_NE(out.find("    2     Orphan     Di     0.000    "), std::string::npos) << out;
    // Alpha has to stay at 0.700 as well. If the old 0.9 were passed down with the orphan's weight
    // of 0.5, Alpha would gain 0.45 and show 1.150.
    EXPECT_NE(out.find("    3     Alpha      Al     0.700    "), std::string::npos) << out;
}

// The descriptions window lists at most 100 rows; the report from the menus lists them all.
TEST_F(ReportTest, ModelReportFromTheMenusListsEveryElement) {
    // Adds 3 * 40 = 120 elements at the levels 3 to 5, and with the fixture's six that makes 126,
    // well past 100. They all have the same name, which does no harm here because each has its own
    // place in the grid.
    for (int l = 3; l < 6; ++l)
        for (int p = 0; p < 40; ++p) add(l, p, "Extra");
    messages::select_language(messages::English);
    std::string out;
    report::model_report(m, "CARS", false, out);
    EXPECT_NE(out.find("    Number of elements    = 126\n"), std::string::npos);
    int rows = 0;
    // Counts the rows by their name. The step of one after each hit moves the search past the
    // start of that match; without it find() would return the same place for ever. No other text
    // in the report contains "Extra", so the number of hits is the number of rows.
    for (std::size_t at = 0; (at = out.find("Extra", at)) != std::string::npos; ++at) ++rows;
    EXPECT_EQ(rows, 120);
    // Level 5 of the grid prints as 6, so the last level added has been reached too. The new
    // elements have no connections and get the type "--", as Memo does.
    EXPECT_NE(out.find("    6     Extra      --"), std::string::npos);
}
