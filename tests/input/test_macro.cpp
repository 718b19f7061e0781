// Keystroke macros: the file format, playback timing and stopping, recording.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include "input/keys.h"
#include "input/macro.h"
#include "platform/display.h"

namespace {

std::vector<KeyCode> read_all(const std::string& text, macro::Reader* out = nullptr) {
    macro::Reader r;
    macro::reader_init(r, text.data(), text.size());
    std::vector<KeyCode> codes;
    for (int guard = 0; guard < 100; ++guard) {
        KeyCode c = macro::read_code(r);
        if (r.ended) break;
        r.last = c;  // as playback remembers it, NoKey included
        codes.push_back(c);
    }
    if (out) *out = r;
    return codes;
}

TEST(MacroFormat, Entries) {
    struct Case {
        const char* text;
        std::vector<KeyCode> codes;
    } cases[] = {
        {"x<rt*3><f5>", {'x', 13, 13, 13, 1063}},
        {"ab\r\n\t<es>", {'a', 'b', 27}},
        {"a\r\n@ a comment <rt> x\r\n<tb>", {'a', 9}},
        {"@ comment to the end of the file <rt>", {}},
        {"<zz>q", {NoKey, 'q'}},
        {"<dn*5>", {1080, 1080, 1080, 1080, 1080}},
        {"<af1*2><cf0><sf1><af9><a0><a1><aZ><ctb><up><cpu>",
         {1104, 1104, 1103, 1084, 1112, 1129, 1120, 1044, 1015, 1072, 1132}},
        {"x<*3>", {'x', 'x', 'x'}},
        {"x<*0>y<*99999>", {'x', 'x', 'y', 'y'}},  // n out of range: the last key once
        {"<rt*0><bs*10000>", {13, 8}},
        {"x<abcd*2>", {'x', NoKey}},  // a suffix only after two or three letters
        {"<abcdefghi>b", {NoKey, 'b'}},  // nine characters is the most
        {">\xE4 ", {'>', 0xE4, ' '}},
        {"<5>a<0>b", {NoKey, 'a', NoKey, 'b'}},
        {"x<zz*3>", {'x', NoKey, NoKey, NoKey}},  // an unknown name repeats as nothing
        {"x<5><*2>", {'x', NoKey, NoKey}},        // nor does a delay entry before "<*n>"
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(read_all(c.text), c.codes) << "file: " << c.text;
}

TEST(MacroFormat, UnclosedBracketEndsTheFile) {
    const char* texts[] = {"a<rt", "a<abcdefghij>b", "a<"};
    for (const char* t : texts) {
        macro::Reader r;
        EXPECT_EQ(read_all(t, &r), std::vector<KeyCode>{'a'}) << t;
        EXPECT_TRUE(r.ended) << t;
    }
}

TEST(MacroFormat, DelayEntries) {
    macro::Reader r;
    read_all("<5>", &r);
    EXPECT_EQ(r.delay, 5);
    read_all("<0>", &r);
    EXPECT_EQ(r.delay, 0);
    read_all("a", &r);
    EXPECT_EQ(r.delay, 2);  // the start value
}

TEST(MacroFormat, NameTableIsSortedForBinarySearch) {
    for (int i = 0; i + 1 < macro::NamedKeyCount; ++i)
        EXPECT_LT(std::strcmp(macro::NamedKeys[i].name, macro::NamedKeys[i + 1].name), 0)
            << macro::NamedKeys[i].name;
    for (const macro::NamedKey& k : macro::NamedKeys) {
        EXPECT_EQ(macro::lookup_name(k.name), k.code) << k.name;
        EXPECT_STREQ(macro::name_of(k.code), k.name);
    }
    EXPECT_EQ(macro::lookup_name("RT"), NoKey);  // names are case-sensitive
    EXPECT_EQ(macro::lookup_name(""), NoKey);
}

// Playback and recording through get_key, on the scripted display and clock.
struct MacroRun : ::testing::Test {
    std::string dir;
    void SetUp() override {
        char tmpl[] = "/tmp/kadro-macro-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_TRUE(display::open(display::Backend::Scripted, 640, 350));
        scripted::reset();
        keys::reset();
        macro::reset();
        mouse::clear();
        mouse::reset();
        indicator_log.clear();
        macro::set_indicator_hook([](bool on) { indicator_log.push_back(on); });
    }
    void TearDown() override {
        macro::reset();
        keys::reset();
        display::close();
        std::string cmd = "rm -rf '" + dir + "'";
        (void)!std::system(cmd.c_str());
    }
    std::string file(const char* name, const std::string& content) {
        std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    std::string content(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static std::vector<bool> indicator_log;
};
std::vector<bool> MacroRun::indicator_log;

TEST_F(MacroRun, PlaysKeysWithPausesThenHandsBackTheKeyboard) {
    ASSERT_TRUE(macro::start_playback(file("m.kdm", "x<rt*3><f5>").c_str()));
    EXPECT_TRUE(macro::playing());
    EXPECT_EQ(indicator_log, std::vector<bool>{true});
    const KeyCode expected[] = {'x', 13, 13, 13, 1063};
    for (KeyCode e : expected) {
        long before = display::now_ms();
        EXPECT_EQ(keys::get_key(), e);
        EXPECT_EQ(display::now_ms() - before, 200);
    }
    EXPECT_EQ(keys::get_key(), NoKey);
    EXPECT_FALSE(macro::playing());
    EXPECT_EQ(indicator_log, (std::vector<bool>{true, false}));
    scripted::push_key('k');
    EXPECT_EQ(keys::get_key(), 'k');
}

TEST_F(MacroRun, DelayEntriesChangeThePause) {
    ASSERT_TRUE(macro::start_playback(file("m.kdm", "<5>a<0>bc").c_str()));
    const std::pair<KeyCode, long> expected[] = {{NoKey, 0}, {'a', 500}, {NoKey, 0}, {'b', 0}, {'c', 0}};
    for (auto [code, pause] : expected) {
        long before = display::now_ms();
        EXPECT_EQ(keys::get_key(), code);
        EXPECT_EQ(display::now_ms() - before, pause) << code;
    }
}

TEST_F(MacroRun, EscStopsPlaybackAfterTheKeyBeingGiven) {
    ASSERT_TRUE(macro::start_playback(file("m.kdm", "abc").c_str()));
    scripted::push_key('z');  // typed during playback: dropped
    scripted::push_key(KeyEsc);
    EXPECT_EQ(keys::get_key(), 'a');
    EXPECT_FALSE(macro::playing());
    EXPECT_EQ(indicator_log, (std::vector<bool>{true, false}));
    EXPECT_EQ(scripted::pending_keys(), 0);
    EXPECT_EQ(keys::get_key(), KeyCtrlC);  // scripted input ran dry: not 'b'
}

TEST_F(MacroRun, ClicksDuringPlaybackDoNotActAfterIt) {
    struct Case {
        const char* what;
        const char* script;
        bool esc;
    };
    const Case cases[] = {{"stopped by Esc", "abc", true}, {"file ended", "a", false}};
    for (const Case& c : cases) {
        ASSERT_TRUE(macro::start_playback(file("m.kdm", c.script).c_str())) << c.what;
        scripted::push_mouse(30, 342, true, false);  // on "F5=Load" of the status line
        scripted::push_mouse(30, 342, false, false);
        if (c.esc) scripted::push_key(KeyEsc);
        EXPECT_EQ(keys::get_key(), 'a') << c.what;
        if (!c.esc) {
            EXPECT_EQ(keys::get_key(), NoKey) << c.what;
        }
        EXPECT_FALSE(macro::playing()) << c.what;
        EXPECT_EQ(keys::get_key(), KeyCtrlC) << c.what;  // no left press left over
    }
}

int close_requests;

TEST_F(MacroRun, CloseButtonStopsPlaybackThenAsks) {
    close_requests = 0;
    keys::set_quit_hook([] { ++close_requests; });
    ASSERT_TRUE(macro::start_playback(file("m.kdm", "abc").c_str()));
    scripted::request_quit();
    EXPECT_EQ(keys::get_key(), 'a');
    EXPECT_FALSE(macro::playing());
    EXPECT_EQ(keys::get_key(), NoKey);  // the quit hook ran
    EXPECT_EQ(close_requests, 1);
}

TEST_F(MacroRun, UnclosedBracketStopsPlayback) {
    ASSERT_TRUE(macro::start_playback(file("m.kdm", "a<rt").c_str()));
    EXPECT_EQ(keys::get_key(), 'a');
    EXPECT_EQ(keys::get_key(), NoKey);
    EXPECT_FALSE(macro::playing());
}

TEST_F(MacroRun, MissingFileDoesNotStart) {
    macro::start_recording((dir + "/rec.kdm").c_str());
    EXPECT_FALSE(macro::start_playback((dir + "/none.kdm").c_str()));
    EXPECT_FALSE(macro::playing());
    EXPECT_TRUE(indicator_log.empty());
    EXPECT_TRUE(macro::recording());  // a file that cannot be played ends nothing
}

TEST_F(MacroRun, EntryWithoutKeyIsTheLastCodeForARepeat) {
    ASSERT_TRUE(macro::start_playback(file("m.kdm", "<0>x<zz*2>y").c_str()));
    const KeyCode expected[] = {NoKey, 'x', NoKey, NoKey, 'y'};
    for (KeyCode e : expected) EXPECT_EQ(keys::get_key(), e);
}

TEST_F(MacroRun, RecordingWritesKeysAndNamedKeysLineByLine) {
    std::string path = file("rec.kdm", "old content");
    macro::start_recording(path.c_str());  // -REC starts with an empty file
    EXPECT_TRUE(macro::recording());
    EXPECT_STREQ(macro::file_name(), path.c_str());
    for (KeyCode k : {KeyCode('A'), KeyCode('b'), KeyEnter, KeyF5}) scripted::push_key(k);
    for (int i = 0; i < 4; ++i) keys::get_key();
    EXPECT_EQ(content(path), "Ab<rt>\r\n<f5>\r\n");

    scripted::push_mouse(5, 5, true, false);  // mouse codes are not recorded
    scripted::push_key(KeyAltF4);             // nor the recording switch
    scripted::push_key('@');
    scripted::push_key(1130);  // Alt+- has no name: the line still ends
    scripted::push_key(1);     // Ctrl+A
    scripted::push_key(KeyEsc);
    for (int i = 0; i < 6; ++i) keys::get_key();
    EXPECT_EQ(content(path), "Ab<rt>\r\n<f5>\r\n@\r\n\r\n<es>\r\n");
    EXPECT_TRUE(indicator_log.empty());  // recording leaves the indicator alone
}

TEST_F(MacroRun, RecordingIntoWhatIsNoFileDoesNotStartAndDeletesNothing) {
    // "-REC/dev/null" is how a recording is thrown away; run as root, deleting the name
    // first would take the device from the whole machine. A copy of it stands in here.
    struct Case {
        std::string name;
        mode_t kind;
    };
    std::vector<Case> cases;
    if (mkfifo((dir + "/pipe.kdm").c_str(), 0600) == 0) cases.push_back({"pipe.kdm", S_IFIFO});
    if (mkdir((dir + "/dir.kdm").c_str(), 0700) == 0) cases.push_back({"dir.kdm", S_IFDIR});
    if (geteuid() == 0 && mknod((dir + "/null.kdm").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        cases.push_back({"null.kdm", S_IFCHR});
    ASSERT_GE(cases.size(), 2u);
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.name;
        macro::start_recording(path.c_str());   // a pipe would block an open forever
        EXPECT_FALSE(macro::recording()) << c.name;
        struct stat st;
        ASSERT_EQ(lstat(path.c_str(), &st), 0) << c.name << " was deleted";
        EXPECT_EQ(st.st_mode & S_IFMT, c.kind) << c.name;
        macro::reset();
    }
}

TEST_F(MacroRun, ToggleAppendsToTheMacroFile) {
    std::string path = file("rec.kdm", "x\r\n");
    std::snprintf(macro::file_name(), macro::FileNameSize, "%s", path.c_str());
    macro::toggle_recording();
    ASSERT_TRUE(macro::recording());
    scripted::push_key('y');
    keys::get_key();
    macro::toggle_recording();
    EXPECT_FALSE(macro::recording());
    scripted::push_key('n');  // not recording any more
    keys::get_key();
    EXPECT_EQ(content(path), "x\r\ny");
}

TEST_F(MacroRun, RecordedFilePlaysBackTheSameKeys) {
    std::string path = dir + "/round.kdm";
    macro::start_recording(path.c_str());
    const KeyCode typed[] = {'a', 0x84, KeyTab, KeyShiftTab, KeyAlt0, KeyF10, KeyCtrlPgUp, KeyBackspace};
    for (KeyCode k : typed) scripted::push_key(k);
    for (KeyCode k : typed) EXPECT_EQ(keys::get_key(), k);
    macro::toggle_recording();
    ASSERT_TRUE(macro::start_playback(path.c_str()));
    for (KeyCode k : typed) EXPECT_EQ(keys::get_key(), k);
    EXPECT_EQ(keys::get_key(), NoKey);
}

TEST_F(MacroRun, PlaybackEndsARecordingAndBlocksNewOnes) {
    std::string rec = dir + "/rec.kdm";
    macro::start_recording(rec.c_str());
    ASSERT_TRUE(macro::start_playback(file("play.kdm", "ab").c_str()));
    EXPECT_FALSE(macro::recording());  // both would use the one macro file
    macro::toggle_recording();
    EXPECT_FALSE(macro::recording());
    macro::start_recording(rec.c_str());
    EXPECT_FALSE(macro::recording());
    EXPECT_EQ(keys::get_key(), 'a');
    EXPECT_EQ(keys::get_key(), 'b');
}

TEST_F(MacroRun, LongFileNameIsCut) {
    std::string name = dir + "/" + std::string(200, 'n');
    macro::start_recording(name.c_str());
    EXPECT_EQ(std::strlen(macro::file_name()), static_cast<size_t>(macro::FileNameSize - 1));
}

}  // namespace
