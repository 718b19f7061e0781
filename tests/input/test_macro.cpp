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

// Feeds a macro text through the reader step by step, as playback does, and collects the codes. A
// caller that passes out gets the reader's final state, from which the tests below take ended and
// delay.
std::vector<KeyCode> read_all(const std::string& text, macro::Reader* out = nullptr) {
    macro::Reader r;
    macro::reader_init(r, text.data(), text.size());
    std::vector<KeyCode> codes;
    // The cap makes a reader that never reports its end fail the comparison instead of hanging the
    // test run.
    for (int guard = 0; guard < 100; ++guard) {
        KeyCode c = macro::read_code(r);
        // ended is tested before the code is stored, because the code returned along with it is no
        // key of the file. An empty text therefore gives an empty list.
        if (r.ended) break;
        // The reader leaves last to its caller, and "<*n>" repeats whatever stands there.
        r.last = c;  // as playback remembers it, NoKey included
        codes.push_back(c);
    }
    if (out) *out = r;
    return codes;
}

// Plain characters stand for themselves, while line breaks and tabs between entries give no code.
// The n of "<rt*3>" is the full number of keys, so 13 comes three times. The n of "<*3>" counts
// the key already given: after 'x' it adds two more, three in all. An n out of range falls back to
// one, so "<rt*0>" gives a single 13.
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

// In the second text the bracket is closed, but only after ten characters. That is over the limit
// of nine, so it counts as unclosed and the 'b' behind it is not read. The codes before the
// bracket are kept in all three cases.
TEST(MacroFormat, UnclosedBracketEndsTheFile) {
    const char* texts[] = {"a<rt", "a<abcdefghij>b", "a<"};
    for (const char* t : texts) {
        macro::Reader r;
        EXPECT_EQ(read_all(t, &r), std::vector<KeyCode>{'a'}) << t;
        EXPECT_TRUE(r.ended) << t;
    }
}

// What playback says on standard error: the entry, the line it stands on, and whether it
// ends the playback; the keys around it play as before.
TEST(MacroFormat, ProblemsNameTheEntryAndItsLine) {
    struct Case {
        const char* text;
        std::vector<KeyCode> codes;
        const char* message;  // the first problem's line, "" for none
    } cases[] = {
        {"x<f0>\n<rt>", {'x', 1068, 13}, ""},
        {"x\n<f5>\n\n<f10>y", {'x', 1063, NoKey, 'y'},
         "kadro: m.kdm, line 4: unknown key name <f10>, skipped"},
        {"@ <f10> in a comment\n<zz*3>", {NoKey, NoKey, NoKey},
         "kadro: m.kdm, line 2: unknown key name <zz*3>, skipped"},
        {"a\n<rt\n\n\n\n\n\n\n\n\nb>", {'a'},
         "kadro: m.kdm, line 2: \"<rt\\n\\n\\n\\n\\n\\n\\n\\n\" has no \">\" within 10 bytes; playback stopped"},
        {"a<abcdefghij>b", {'a'},
         "kadro: m.kdm, line 1: \"<abcdefghij\" has no \">\" within 10 bytes; playback stopped"},
        {"<5><*2>", {NoKey, NoKey}, ""},  // a delay and a repeat of nothing are no problem
        // Bytes below 32 inside the brackets belong to the entry: shown as escapes, so a
        // name that is right by itself is never called unknown.
        {"<f1\nx>y", {NoKey, 'y'}, "kadro: m.kdm, line 1: unknown key name <f1\\nx>, skipped"},
        {"<rt\t\r>", {NoKey}, "kadro: m.kdm, line 1: unknown key name <rt\\t\\r>, skipped"},
        {"<f\x01\x1b>", {NoKey}, "kadro: m.kdm, line 1: unknown key name <f\\x01\\x1b>, skipped"},
        {"<f1\n\n\n\n\n\n\n\n", {},
         "kadro: m.kdm, line 1: \"<f1\\n\\n\\n\\n\\n\\n\\n\\n\" has no \">\" within 10 bytes; playback stopped"},
    };
    for (const Case& c : cases) {
        macro::Reader r;
        macro::reader_init(r, c.text, std::strlen(c.text));
        std::vector<KeyCode> codes;
        std::string first;
        for (int guard = 0; guard < 100 && !r.ended; ++guard) {
            const KeyCode code = macro::read_code(r);
            if (first.empty()) first = macro::problem_line(r, "m.kdm");
            r.problem = macro::Reader::None;
            if (r.ended) break;
            r.last = code;
            codes.push_back(code);
        }
        EXPECT_EQ(codes, c.codes) << c.text;
        EXPECT_EQ(first, c.message) << c.text;
    }
}

// Each read_all starts with a new reader, so the last check sees the start value and not the 0 set
// by the text before it.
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
        // Backspace, Tab and Enter keep their names; ch, ci and cm only play.
        const bool alias = k.code == KeyBackspace || k.code == KeyTab || k.code == KeyEnter;
        if (!alias || k.name[0] != 'c') {
            EXPECT_STREQ(macro::name_of(k.code), k.name);
        }
    }
    for (int code = 1; code <= 26; ++code) {
        const char name[] = {'c', char('a' + code - 1), 0};
        EXPECT_EQ(macro::lookup_name(name), code) << name;
    }
    EXPECT_EQ(macro::lookup_name("RT"), NoKey);  // names are case-sensitive
    EXPECT_EQ(macro::lookup_name(""), NoKey);
}

// Playback and recording through get_key, on the scripted display and clock.
struct MacroRun : ::testing::Test {
    std::string dir;
    // Gives each test an empty directory and a scripted display, with key, macro and mouse state
    // reset. mkdtemp writes the final name into tmpl, which is why that is an array and not a
    // pointer to a literal. The log is emptied before the hook is set, so it holds only what the
    // test causes.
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
    // Macro and key state go first, while the display and the directory still exist, so a playback
    // or recording left on by a test does not reach the next one.
    void TearDown() override {
        macro::reset();
        keys::reset();
        display::close();
        std::string cmd = "rm -rf '" + dir + "'";
        (void)!std::system(cmd.c_str());
    }
    // The stream is a temporary that is closed at the end of its statement, so the content is
    // complete on disk before the path is returned. An existing file of that name is overwritten.
    std::string file(const char* name, const std::string& content) {
        std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // A missing file reads as "", the same as an empty one.
    std::string content(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Static because the hook lambda captures nothing and could not reach a member of the fixture
    // object.
    static std::vector<bool> indicator_log;
};
std::vector<bool> MacroRun::indicator_log;

// The start delay of 2 makes a pause of 200 ms on the scripted clock before each key, also between
// the repeats of one entry.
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
    // The end of the file takes one get_key call of its own, which returns NoKey and turns the
    // indicator off. Only the call after it reads the keyboard.
    EXPECT_EQ(keys::get_key(), NoKey);
    EXPECT_FALSE(macro::playing());
    EXPECT_EQ(indicator_log, (std::vector<bool>{true, false}));
    scripted::push_key('k');
    EXPECT_EQ(keys::get_key(), 'k');
}

// A delay entry comes back as NoKey without a pause and sets the pause for the keys after it:
// "<5>" makes 'a' wait 500 ms, "<0>" lets 'b' and 'c' come at once.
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
    // Both 'z' and the Esc itself have been taken from the queue, so neither reaches the program
    // as a key.
    EXPECT_EQ(scripted::pending_keys(), 0);
    EXPECT_EQ(keys::get_key(), KeyCtrlC);  // scripted input ran dry: not 'b'
}

// A press left over from playback would later act as a click on the status line. Both ways for
// playback to end have to discard it.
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
        // Esc ends playback within the first call, but the end of the file is noticed only by a
        // second one, which returns NoKey.
        if (!c.esc) {
            EXPECT_EQ(keys::get_key(), NoKey) << c.what;
        }
        EXPECT_FALSE(macro::playing()) << c.what;
        EXPECT_EQ(keys::get_key(), KeyCtrlC) << c.what;  // no left press left over
    }
}

// At namespace scope so that the quit hook, a lambda without captures, can count in it.
int close_requests;

// The request does two things in turn: the first get_key still gives 'a' but ends playback, and
// the request stays pending until the next call, which runs the hook once.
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

// Playback ends here as it does at the end of a file: one NoKey, and no Enter from the cut "<rt".
TEST_F(MacroRun, UnclosedBracketStopsPlayback) {
    ASSERT_TRUE(macro::start_playback(file("m.kdm", "a<rt").c_str()));
    EXPECT_EQ(keys::get_key(), 'a');
    EXPECT_EQ(keys::get_key(), NoKey);
    EXPECT_FALSE(macro::playing());
}

// A failed start must leave everything as it was, so the file has to be opened before a recording
// is ended or the indicator switched.
TEST_F(MacroRun, MissingFileDoesNotStart) {
    macro::start_recording((dir + "/rec.kdm").c_str());
    EXPECT_FALSE(macro::start_playback((dir + "/none.kdm").c_str()));
    EXPECT_FALSE(macro::playing());
    EXPECT_TRUE(indicator_log.empty());
    EXPECT_TRUE(macro::recording());  // a file that cannot be played ends nothing
}

// "<0>" gives the first NoKey. After 'x' the unknown name gives NoKey twice, not a second 'x', and
// then 'y' is read as usual.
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
    scripted::push_wheel(5, 5, display::WheelDown);  // the wheel neither: no macro holds it
    EXPECT_EQ(keys::get_key(), MouseLeftDown);
    EXPECT_EQ(keys::get_key(), MouseWheelDown);
    scripted::push_key(KeyAltF4);             // nor the recording switch
    scripted::push_key('@');
    scripted::push_key(1130);  // Alt+- has no name: the line still ends
    scripted::push_key(1);     // Ctrl+A
    scripted::push_key(KeyEsc);
    for (int i = 0; i < 5; ++i) keys::get_key();
    EXPECT_EQ(content(path), "Ab<rt>\r\n<f5>\r\n@\r\n<ca>\r\n<es>\r\n");
    EXPECT_TRUE(indicator_log.empty());  // recording leaves the indicator alone
}

// Every Ctrl+letter and every named key comes back from its recording as it went in.
TEST_F(MacroRun, RecordedControlKeysPlayBack) {
    std::string path = file("ctrl.kdm", "");
    macro::start_recording(path.c_str());
    std::vector<KeyCode> codes;
    for (int code = 1; code <= 26; ++code)
        if (code != KeyCtrlC) codes.push_back(code);  // Ctrl+C would end the run here
    for (const macro::NamedKey& k : macro::NamedKeys)
        if (k.code != KeyAltF4 && k.code != KeyCtrlC) codes.push_back(k.code);  // the switch, the end
    for (KeyCode k : codes) scripted::push_key(k);
    for (std::size_t i = 0; i < codes.size(); ++i) keys::get_key();
    macro::toggle_recording();  // stops it
    const std::string text = content(path);
    for (const char* old_name : {"<rt>", "<tb>", "<bs>", "<es>"}) EXPECT_NE(text.find(old_name), std::string::npos);
    for (const char* alias : {"<ch>", "<ci>", "<cm>"}) EXPECT_EQ(text.find(alias), std::string::npos);
    ASSERT_TRUE(macro::start_playback(file("play.kdm", "<0>" + text).c_str()));
    EXPECT_EQ(keys::get_key(), NoKey);  // the delay entry
    for (KeyCode k : codes) ASSERT_EQ(keys::get_key(), k);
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
    // Making a device node takes root, so this case is simply left out for other users.
    if (geteuid() == 0 && mknod((dir + "/null.kdm").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        cases.push_back({"null.kdm", S_IFCHR});
    // Keeps the test from passing with nothing checked when the special files could not be made.
    ASSERT_GE(cases.size(), 2u);
    for (const Case& c : cases) {
        const std::string path = dir + "/" + c.name;
        macro::start_recording(path.c_str());   // a pipe would block an open forever
        EXPECT_FALSE(macro::recording()) << c.name;
        struct stat st;
        // lstat looks at the name itself, and the type is compared next, so a regular file put in
        // its place would also be noticed.
        ASSERT_EQ(lstat(path.c_str(), &st), 0) << c.name << " was deleted";
        EXPECT_EQ(st.st_mode & S_IFMT, c.kind) << c.name;
        macro::reset();
    }
}

// Toggling takes its path from the buffer behind file_name() and appends, whereas start_recording
// empties the file. The old "x\r\n" therefore stays in front of the new 'y'.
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

// The typed codes mix plain characters, one above 127 and named keys. The single NoKey at the end
// shows that the line ends written by the recorder play back as nothing.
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

// While playback runs, both ways to start a recording are ignored, and 'a' and 'b' still arriving
// shows that the attempts did not disturb the file being played.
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

// The path has 23 + 1 + 200 = 224 characters, more than the buffer takes. One byte of it is kept
// for the terminating zero.
TEST_F(MacroRun, LongFileNameIsCut) {
    std::string name = dir + "/" + std::string(200, 'n');
    macro::start_recording(name.c_str());
    EXPECT_EQ(std::strlen(macro::file_name()), static_cast<size_t>(macro::FileNameSize - 1));
}

}  // namespace
