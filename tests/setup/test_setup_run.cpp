// The setup windows in the real program: one run changes scheme, printer, scale and
// language and saves; the next run starts on the kd.cnf written and works with them.
#include <gtest/gtest.h>

#include <string>

#include "support/e2e.h"

namespace {

const char* const Header = "KADRO 3+ config file\r\n";
const char* const NinthsScale = "9 4.5 3 2.25 1.8 1.5 1.28571 1.125 1 ";

e2e::Result run_macro(const e2e::Sandbox& box, const std::string& keys) {
    box.write("go.kdm", "<0>" + keys);
    return e2e::run(box, {"-RUNgo.kdm"});
}

std::string line(const std::string& text, int n) {   // 1-based, without its line end
    std::size_t at = 0;
    for (int i = 1; i < n && at != std::string::npos; ++i) at = text.find("\r\n", at) + 2;
    if (at == std::string::npos || at > text.size()) return "";
    return text.substr(at, text.find("\r\n", at) - at);
}

TEST(SetupRun, SettingsSavedAreInForceInTheNextRun) {
    e2e::Sandbox box;
    // English: sEtup, scheme "1 black on grey", printer "PCX file, black&white" to
    // shot.pcx (the colon goes), the 9/9 - 9/1 scale, Finnish, then "Talleta" (save).
    e2e::Result first = run_macro(
        box, "<aE><aC>1<es><aP><bs*4>shot.pcx:<dn*9><rt><es><aT><aC><es><aS><aT>");
    ASSERT_FALSE(first.timed_out);
    ASSERT_EQ(first.exit_code, 0) << first.out << first.err;
    std::string cnf = box.read("kd.cnf");
    ASSERT_EQ(cnf.rfind(Header, 0), 0u) << cnf;
    EXPECT_EQ(line(cnf, 2), "0,0");
    EXPECT_EQ(line(cnf, 3), "9,'shot.pcx'");
    EXPECT_EQ(line(cnf, 31), NinthsScale);

    // Finnish: the note about the scale is closed, the whole screen printed with the
    // printer set up (Enter closes the note that it is done); "aSetus" is Alt+S only in Finnish; then "enGlish" and "sAve setup".
    e2e::Result second = run_macro(box, "<rt><af9><rt><rt><aS><aG><aA>");
    ASSERT_FALSE(second.timed_out);
    ASSERT_EQ(second.exit_code, 0) << second.out << second.err;
    const std::string pcx = box.read("shot.pcx");
    ASSERT_GT(pcx.size(), 128u);
    EXPECT_EQ(pcx[0], 0x0A);   // a PCX picture
    EXPECT_EQ(pcx[65], 1);     // one plane: black and white
    cnf = box.read("kd.cnf");
    EXPECT_EQ(line(cnf, 2), "0,1");   // the scheme read and applied, English now
    EXPECT_EQ(line(cnf, 3), "9,'shot.pcx'");
    EXPECT_EQ(line(cnf, 31), NinthsScale);
}

}  // namespace
