// DOS file services against a scratch directory.
#include "platform/dosfs.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Reads through the host's own streams, past dosfs, so the tests see the bytes really on disk, CR
// included. A file that cannot be opened gives an empty string.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates the file or replaces its whole content, without changing line ends. The length comes
// from the string, so zero bytes are written too. The stream closes on return, so dosfs sees the
// complete file afterwards.
void spit(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// Lists hidden names, directories and links as well, so a leftover temporary shows up when the
// result is compared with the expected set. Subdirectories are not entered.
std::set<std::string> entries(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
    return names;
}

std::string read_all(dosfs::File* f) {
    std::string text;
    // c is an int so that EOF stays distinct from the byte 0xFF.
    for (int c; (c = dosfs::get_char(f)) != EOF;) text += char(c);
    return text;
}

// Gives each test a fresh directory as both the host's current directory and the place where C:
// starts. Current directory and drive state belong to the whole process, so they must be put back
// after each test.
class DosFs : public ::testing::Test {
protected:
    void SetUp() override {
        old_cwd = fs::current_path();
        // mkdtemp writes the chosen name into the pattern, which must therefore be a writable
        // array.
        char pattern[] = "/tmp/dosfs-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // The canonical form is needed because tests compare this path with the current directory
        // as the system reports it, where links are already resolved.
        dir = fs::canonical(pattern);
        fs::current_path(dir);
        // The reset follows the change of directory, since the tests expect C: to begin in the
        // scratch directory.
        dosfs::reset();
    }
    void TearDown() override {
        dosfs::reset();
        // Leaves the scratch directory before deleting it, so the process does not stay in a
        // directory that no longer exists.
        fs::current_path(old_cwd);
        // Without the owner's permissions on the directory, remove_all could not list or empty it.
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
        fs::remove_all(dir);
    }
    fs::path old_cwd, dir;
};

TEST_F(DosFs, TextModeWritesCrLfAndReadsBothLineEnds) {
    dosfs::File* f = dosfs::open("out.txt", "w");
    ASSERT_NE(f, nullptr);
    dosfs::put_string("a\nb", f);
    dosfs::put_char('\n', f);
    // The count is that of the formatted text before translation: 12 characters and one line feed
    // make 13, although CR LF puts 14 bytes in the file.
    EXPECT_EQ(dosfs::print(f, "%d %-4s|%5.3f\n", 7, "x", 0.5), 13);
    // A line of 3000 characters shows that formatted output is not cut at some smaller buffer
    // size.
    std::string longline(3000, 'z');
    EXPECT_EQ(dosfs::print(f, "%s\n", longline.c_str()), 3001);
    ASSERT_TRUE(dosfs::close(f));
    EXPECT_EQ(slurp(dir / "out.txt"), "a\r\nb\r\n7 x   |0.500\r\n" + longline + "\r\n");

    f = dosfs::open("out.bin", "wb");
    ASSERT_NE(f, nullptr);
    dosfs::put_string("a\nb\r\n", f);
    // Line feed, zero and Ctrl+Z are the bytes text handling might alter or stop at; a binary
    // stream must pass all three.
    const char raw[] = {'\n', 0, '\x1a'};
    EXPECT_EQ(dosfs::write(raw, 3, f), 3u);
    ASSERT_TRUE(dosfs::close(f));
    // The explicit length of 8 keeps the zero byte, where a plain literal would end the string.
    EXPECT_EQ(slurp(dir / "out.bin"), std::string("a\nb\r\n\n\0\x1a", 8));

    // CR LF and LF both end a line, a lone CR stays, Ctrl+Z ends the text.
    spit(dir / "in.txt", "x\r\ny\nz\rw\r\n\x1atail");
    f = dosfs::open("in.txt", "r");
    ASSERT_NE(f, nullptr);
    char line[16];
    ASSERT_NE(dosfs::read_line(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "x\n");
    // Reading goes on after the line taken by read_line. The lone CR before w is kept, the CR LF
    // after it becomes one line feed, and "tail" behind the Ctrl+Z is not delivered.
    EXPECT_EQ(read_all(f), "y\nz\rw\n");
    EXPECT_TRUE(dosfs::at_end(f));
    EXPECT_TRUE(dosfs::close(f));

    f = dosfs::open("in.txt", "rb");
    ASSERT_NE(f, nullptr);
    // The same file opened in binary comes back byte for byte, Ctrl+Z and the text after it
    // included.
    EXPECT_EQ(read_all(f), "x\r\ny\nz\rw\r\n\x1atail");
    dosfs::close(f);
}

TEST_F(DosFs, FormattedReadingAndPutBack) {
    spit(dir / "kd.cnf", "KADRO 3+ config file\r\n2,1\r\n0,'lpt1'\r\n");
    dosfs::File* f = dosfs::open("KD.CNF", "r");
    ASSERT_NE(f, nullptr);
    char a = 0, b = 0;
    // The scan stops after "file", leaving the line end unread. The next %d skips white space, so
    // it continues with the 2 on the second line.
    EXPECT_EQ(dosfs::scan(f, "KADRO %c%c config file", &a, &b), 2);
    // Starting at -1, a value the file does not hold, shows that each scan really stored its
    // number.
    int scheme = -1, language = -1, printer = -1;
    EXPECT_EQ(dosfs::scan(f, "%d,%d", &scheme, &language), 2);
    // The trailing quote in the format is consumed but not counted, so the result is 1 and the
    // next character is the l of lpt1.
    EXPECT_EQ(dosfs::scan(f, "%d,'", &printer), 1);
    EXPECT_EQ(std::string() + a + b, "3+");
    EXPECT_EQ(scheme, 2);
    EXPECT_EQ(language, 1);
    EXPECT_EQ(printer, 0);
    int c = dosfs::get_char(f);
    EXPECT_EQ(c, 'l');
    // A character put back must be the next one read, so the rest of the text starts with l again.
    EXPECT_EQ(dosfs::unget_char(c, f), 'l');
    EXPECT_EQ(read_all(f), "lpt1'\n");
    dosfs::close(f);

    spit(dir / "empty.mod", "");
    f = dosfs::open("empty.mod", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dosfs::get_char(f), EOF);
    dosfs::close(f);
}

TEST_F(DosFs, NamesResolveWhateverTheirCase) {
    fs::create_directory(dir / "Models");
    spit(dir / "Models" / "plan.mod", "old");
    // The spellings vary letter case, slash direction and the use of . and .. steps, yet all must
    // reach the one file on disk.
    for (const char* name : {"Models/plan.mod", "MODELS\\PLAN.MOD", "models\\Plan.Mod", ".\\models\\..\\MODELS\\plan.MOD"}) {
        EXPECT_TRUE(dosfs::exists(name)) << name;
        dosfs::File* f = dosfs::open(name, "r");
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(read_all(f), "old") << name;
        dosfs::close(f);
    }
    // For an existing file the host path has the spelling found on disk, not the one asked for.
    EXPECT_EQ(dosfs::host_path("MODELS\\PLAN.MOD"), (dir / "Models" / "plan.mod").string());
    // A new file keeps the name as typed, while the existing directory before it takes its
    // spelling on disk.
    EXPECT_EQ(dosfs::host_path("models\\NEW.MOD"), (dir / "Models" / "NEW.MOD").string());

    // Writing over a name in another case replaces that file, no twin appears.
    dosfs::File* f = dosfs::open("MODELS\\PLAN.MOD", "w");
    ASSERT_NE(f, nullptr);
    dosfs::put_string("new\n", f);
    ASSERT_TRUE(dosfs::close(f));
    EXPECT_EQ(entries(dir / "Models"), std::set<std::string>{"plan.mod"});
    EXPECT_EQ(slurp(dir / "Models" / "plan.mod"), "new\r\n");

    EXPECT_FALSE(dosfs::exists("nosuch.mod"));
    EXPECT_EQ(dosfs::last_error(), dosfs::Error::NotFound);
    EXPECT_EQ(dosfs::open("nosuch.mod", "r"), nullptr);
    EXPECT_EQ(dosfs::last_error(), dosfs::Error::NotFound);
    EXPECT_EQ(dosfs::open("MODELS", "r"), nullptr);  // a directory is no file
    ASSERT_EQ(mkfifo((dir / "pipe.mod").c_str(), 0600), 0);
    // Opening a pipe for reading on the host waits for a writer, so a plain blocking open would
    // hang the test here.
    EXPECT_EQ(dosfs::open("pipe.mod", "r"), nullptr);  // and a pipe would never end
    EXPECT_FALSE(dosfs::exists("MODELS"));

    for (const char* mode : {"", "r+", "x", "wbq"}) EXPECT_EQ(dosfs::open("plan.mod", mode), nullptr) << mode;
    EXPECT_EQ(dosfs::open("", "r"), nullptr);
    EXPECT_EQ(dosfs::last_error(), dosfs::Error::BadName);
}

// The start-up test of a named model asks can_read instead of reading the file: it must
// answer what open "r" would, for files, missing names, directories, pipes and devices.
TEST_F(DosFs, CanReadAnswersAsOpeningForReadingWould) {
    spit(dir / "Plan.mod", "x");
    fs::create_directory(dir / "sub.mod");
    ASSERT_EQ(mkfifo((dir / "pipe.mod").c_str(), 0600), 0);
    spit(dir / "locked.mod", "x");
    // Root may read this file in spite of its permissions and other users may not. The loop
    // therefore compares can_read with what open did, not with a fixed answer.
    fs::permissions(dir / "locked.mod", fs::perms::none);
    for (const char* name : {"plan.MOD", "nosuch.mod", "sub.mod", "pipe.mod", "locked.mod", "nul",
                             "NUL:", "prn", "lpt1", "", "q:\\plan.mod"}) {
        dosfs::File* f = dosfs::open(name, "r");
        // The error is taken right after open, before close or can_read can set another.
        dosfs::Error opened = dosfs::last_error();
        if (f) dosfs::close(f);
        EXPECT_EQ(dosfs::can_read(name), f != nullptr) << name;
        // An error is compared only when open failed, as it has no meaning after a success.
        if (!f) {
            EXPECT_EQ(dosfs::last_error(), opened) << name;
        }
    }
}

TEST_F(DosFs, NamesAreCodePage437AndHostNamesUtf8) {
    // The universal character name is stored as UTF-8 here, two bytes for each letter, while dosfs
    // is given the single code page 437 byte.
    spit(dir / "p\u00e4\u00e4.mod", "utf8");  // pää.mod as the host names it
    // A lone 0x84 is not valid UTF-8, so this name can only be matched by its raw byte.
    spit(dir / "x\x84.mod", "raw");             // copied from a DOS disk unconverted
    spit(dir / "\u65e5.mod", "");               // no code page 437 form: cannot be typed
    // 0x8E is the capital of 0x84, so ignoring case has to cover the accented letters of the code
    // page as well as A to Z.
    dosfs::File* f = dosfs::open("P\x8e\x8e.MOD", "r");  // PÄÄ.MOD
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(read_all(f), "utf8");
    dosfs::close(f);
    EXPECT_TRUE(dosfs::exists("X\x84.MOD"));

    dosfs::FoundName found[10];
    // Two of the three files are listed: the third has no code page 437 form, so no name could be
    // returned for it.
    ASSERT_EQ(dosfs::find_files("*.MOD", found, 10), 2);
    EXPECT_STREQ(found[0].name, "p\x84\x84.mod");
    EXPECT_STREQ(found[1].name, "x\x84.mod");

    f = dosfs::open("s\x94.mod", "w");  // sö.mod
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(dosfs::close(f));
    EXPECT_TRUE(fs::exists(dir / "s\u00f6.mod"));

    fs::create_directory(dir / "\u00c5r");  // År
    ASSERT_TRUE(dosfs::change_directory("\x86R"));  // åR
    // The last three bytes are the backslash, the capital letter and r: the text shows the
    // directory as spelled on disk, not as typed in the call.
    EXPECT_EQ(dosfs::current_directory_text().substr(dosfs::current_directory_text().size() - 3), "\\\x8fr");
}

TEST_F(DosFs, ReplacingKeepsTheOldFileUntilTheNewOneIsComplete) {
    spit(dir / "plan.mod", "old");
    // Permissions other than the usual default let the later check tell whether the new file took
    // them over from the old one.
    chmod((dir / "plan.mod").c_str(), 0640);

    dosfs::File* f = dosfs::open("PLAN.MOD", "w");
    ASSERT_NE(f, nullptr);
    dosfs::put_string("half", f);
    // Even flushed data must not show under the real name; only close puts the new content there.
    dosfs::flush(f);
    EXPECT_EQ(slurp(dir / "plan.mod"), "old");
    // abandon ends the stream without replacing anything, and its temporary goes with it.
    dosfs::abandon(f);
    EXPECT_EQ(slurp(dir / "plan.mod"), "old");
    EXPECT_EQ(entries(dir), std::set<std::string>{"plan.mod"});  // temporary gone

    f = dosfs::open("plan.mod", "w");
    ASSERT_NE(f, nullptr);
    dosfs::put_string("whole", f);
    EXPECT_EQ(slurp(dir / "plan.mod"), "old");
    ASSERT_TRUE(dosfs::close(f));
    EXPECT_EQ(slurp(dir / "plan.mod"), "whole");
    EXPECT_EQ(entries(dir), std::set<std::string>{"plan.mod"});
    struct stat st;
    ASSERT_EQ(stat((dir / "plan.mod").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // A read-only file is refused as on DOS, and stays as it was (for root too, who may
    // write anything on the host).
    chmod((dir / "plan.mod").c_str(), 0440);
    EXPECT_FALSE(dosfs::can_write("plan.mod"));
    for (const char* mode : {"w", "a"}) {
        EXPECT_EQ(dosfs::open("plan.mod", mode), nullptr) << mode;
        EXPECT_EQ(dosfs::last_error(), dosfs::Error::Denied) << mode;
    }
    EXPECT_EQ(slurp(dir / "plan.mod"), "whole");

    // DOS has no name without a base: ".MOD" cannot be created (on the host it would be a
    // hidden file that no listing shows).
    EXPECT_FALSE(dosfs::can_write(".MOD"));
    EXPECT_EQ(dosfs::open(".MOD", "w"), nullptr);
    EXPECT_EQ(dosfs::last_error(), dosfs::Error::BadName);
    EXPECT_EQ(dosfs::open(".kdm", "a"), nullptr);

    EXPECT_TRUE(dosfs::can_write("fresh.mod"));
    EXPECT_FALSE(dosfs::can_write("nodir\\fresh.mod"));
    EXPECT_EQ(dosfs::open("nodir\\fresh.mod", "w"), nullptr);
    EXPECT_EQ(dosfs::last_error(), dosfs::Error::NotFound);
    EXPECT_EQ(entries(dir), std::set<std::string>{"plan.mod"});  // the tests left nothing
}

TEST_F(DosFs, StreamsLeftOpenAreCompletedAtExit) {
    // The macro recorder keeps its file open to the end of the run.
    pid_t pid = fork();
    // The child leaves the stream open on purpose. std::exit runs the exit handlers, which must
    // complete the file; _exit would skip them.
    if (pid == 0) {
        dosfs::File* f = dosfs::open("record.kdm", "w");
        dosfs::put_string("<rt>\n", f);
        std::exit(0);
    }
    int status = 0;
    // The parent waits for the child to end, because the file gets its name only during the
    // child's exit.
    waitpid(pid, &status, 0);
    EXPECT_EQ(slurp(dir / "record.kdm"), "<rt>\r\n");
    EXPECT_EQ(entries(dir), std::set<std::string>{"record.kdm"});
}

TEST_F(DosFs, AKilledSaveLeavesNothingBehind) {
#ifdef O_TMPFILE
    // Support for unnamed files depends on the file system, so it is tried in the scratch
    // directory itself. Where it is missing, a named temporary would outlive a killed process and
    // the final check could not hold.
    const int probe = ::open(dir.c_str(), O_TMPFILE | O_WRONLY, 0600);
    if (probe < 0) GTEST_SKIP() << "this file system has no unnamed files; a named temporary is used";
    ::close(probe);
#else
    GTEST_SKIP() << "no unnamed files on this system; a named temporary is used";
#endif
    spit(dir / "plan.mod", "old");
    pid_t pid = fork();
    if (pid == 0) {
        dosfs::File* f = dosfs::open("plan.mod", "w");
        // A normal exit instead of a signal lets the parent's WIFSIGNALED check report that the
        // file could not be opened.
        if (!f) _exit(1);
        std::string chunk(64 * 1024, 'x');
        // Sixteen chunks of 64 KiB make 1 MiB, so a good deal of data has been written before the
        // kill.
        for (int i = 0; i < 16; ++i) dosfs::put_string(chunk.c_str(), f);
        dosfs::flush(f);
        // SIGKILL cannot be caught, so no handler or exit code gets a chance to tidy up; the
        // system alone must drop the unfinished file.
        raise(SIGKILL);  // as a shutdown or the out-of-memory killer would
        _exit(2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer could not open the file";
    EXPECT_EQ(slurp(dir / "plan.mod"), "old");
    EXPECT_EQ(entries(dir), std::set<std::string>{"plan.mod"});
}

// A process that is gone, for the names of its temporaries.
pid_t ended_process() {
    pid_t pid = fork();
    if (pid == 0) _exit(0);
    // Until it is waited for, an ended child still holds its process id and would look alive to a
    // signal test.
    waitpid(pid, nullptr, 0);
    return pid;
}

// Only regular files named as the program's temporaries, of a process that no longer
// exists, go; a live process's, our own and everything else stay.
TEST_F(DosFs, StaleTemporariesAreRemovedAndNothingElse) {
    const std::string dead = std::to_string(ended_process());
    // This child sleeps so that its id belongs to a running process throughout the clean-up. The
    // test kills it afterwards.
    pid_t alive = fork();
    if (alive == 0) {
        pause();
        _exit(0);
    }
    const std::string live = std::to_string(alive), own = std::to_string(getpid());
    // A temporary is a dot, the file name, ".~kd", the process id, a dot and some ending. The file
    // name may contain dots itself.
    const std::set<std::string> stale = {".plan.MOD.~kd" + dead + ".a1B2c3", ".kd.cnf.~kd" + dead + ".7"};
    // Names that must survive: two of the right form whose process is running, and others that
    // each break the form in one way. The sum with 4294967296 would wrap back to the dead id in 32
    // bits, and 2147483648 is one more than a 32-bit signed int holds.
    const std::set<std::string> kept = {
        "plan.MOD", ".plan.MOD.~kd" + live + ".x1", ".plan.MOD.~kd" + own + ".x2",
        ".plan.MOD.a1B2c3",                  // not of the program's form
        ".~kd" + dead + ".x3",               // no name before the mark
        ".plan.MOD.~kd" + dead + ".",        // no ending
        ".plan.MOD.~kd" + dead + "x.y",      // not a number
        ".plan.MOD.~kd0" + dead + ".y",
        "plan.MOD.~kd" + dead + ".y",        // not hidden
        ".plan.MOD.~kd" + std::to_string(4294967296LL + std::stoll(dead)) + ".y",  // no process id
        ".plan.MOD.~kd2147483648.y",
    };
    for (const std::string& n : stale) spit(dir / n, "x");
    for (const std::string& n : kept) spit(dir / n, "x");
    // A directory and a link with matching names must also stay, since only regular files are
    // removed.
    fs::create_directory(dir / (".dir.~kd" + dead + ".d"));
    fs::create_symlink(dir / "plan.MOD", dir / (".link.~kd" + dead + ".l"));
    const std::string theirs = ".theirs.~kd" + dead + ".t";
    spit(dir / theirs, "x");
    // Only root can give a file away. Then it belongs to another user and must stay; otherwise it
    // remains our own and is removed like the rest.
    const bool chowned = geteuid() == 0 && chown((dir / theirs).c_str(), 65534, 65534) == 0;
    for (const std::string& n : stale) EXPECT_TRUE(dosfs::is_temporary_name(n.c_str())) << n;
    for (const std::string& n : kept) {
        // The names with the live and own ids do have the form of a temporary, so only the
        // clean-up, not the name test, may tell them apart.
        if (n.find(live) == std::string::npos && n.find(own) == std::string::npos) {
            EXPECT_FALSE(dosfs::is_temporary_name(n.c_str())) << n;
        }
    }

    // Two files are counted when the third was given to another user, three when it was not.
    EXPECT_EQ(dosfs::remove_stale_temporaries(), int(stale.size()) + (chowned ? 0 : 1));
    kill(alive, SIGKILL);
    waitpid(alive, nullptr, 0);
    std::set<std::string> expected = kept;
    expected.insert(".dir.~kd" + dead + ".d");
    expected.insert(".link.~kd" + dead + ".l");
    if (chowned) expected.insert(theirs);
    EXPECT_EQ(entries(dir), expected);
}

TEST_F(DosFs, AReplacementKeepsPermissionsButNotSetIdBits) {
    struct Case {
        // Octal permission bits before and after the save. The set-user, set-group and sticky bits
        // go and the rest stays: 04755 becomes 0755.
        mode_t before, after;
    };
    for (Case c : {Case{04755, 0755}, Case{02750, 0750}, Case{01644, 0644}, Case{0600, 0600}}) {
        spit(dir / "tool.mod", "old");
        ASSERT_EQ(chmod((dir / "tool.mod").c_str(), c.before), 0);
        dosfs::File* f = dosfs::open("tool.mod", "w");
        ASSERT_NE(f, nullptr);
        dosfs::put_string("new", f);
        ASSERT_TRUE(dosfs::close(f));
        struct stat st;
        ASSERT_EQ(stat((dir / "tool.mod").c_str(), &st), 0);
        // The mask 07777 includes the three special bits; with 0777 a surviving set-user bit would
        // go unseen.
        EXPECT_EQ(st.st_mode & 07777, c.after) << std::oct << c.before;
        EXPECT_EQ(slurp(dir / "tool.mod"), "new");
    }
}

TEST_F(DosFs, ExclusiveCreationNeverReplacesAFile) {
    spit(dir / "Taken.mod", "theirs");
    // The existing file counts as taken even though its name is spelled in another case.
    EXPECT_EQ(dosfs::open("TAKEN.MOD", "wx"), nullptr);
    EXPECT_EQ(dosfs::last_error(), dosfs::Error::Exists);
    EXPECT_EQ(dosfs::open("fresh.mod", "ax"), nullptr);  // "x" belongs to "w" only
    EXPECT_EQ(dosfs::last_error(), dosfs::Error::BadName);

    dosfs::File* f = dosfs::open("fresh.mod", "wx");
    ASSERT_NE(f, nullptr);
    dosfs::put_string("mine\n", f);
    ASSERT_TRUE(dosfs::close(f));
    EXPECT_EQ(slurp(dir / "fresh.mod"), "mine\r\n");

    // Someone else takes the name while the stream is written: their file stays.
    f = dosfs::open("late.mod", "wx");
    ASSERT_NE(f, nullptr);
    dosfs::put_string("mine", f);
    spit(dir / "late.mod", "theirs");
    // The name was free at open, so it has to be tested again at close. The close fails, the other
    // file stays, and the unfinished one leaves no temporary.
    EXPECT_FALSE(dosfs::close(f));
    EXPECT_EQ(dosfs::last_error(), dosfs::Error::Exists);
    EXPECT_EQ(slurp(dir / "late.mod"), "theirs");
    EXPECT_EQ(entries(dir), (std::set<std::string>{"Taken.mod", "fresh.mod", "late.mod"}));
}

TEST_F(DosFs, WritingThroughALinkWritesTheFileItNames) {
    fs::create_directory(dir / "real");
    fs::create_directory_symlink("real", dir / "via");
    spit(dir / "real" / "plan.mod", "old");
    // A relative target is resolved from the directory that holds the link, not from the current
    // directory.
    fs::create_symlink("real/plan.mod", dir / "one.mod");
    fs::create_symlink("one.mod", dir / "two.mod");        // a chain
    fs::create_symlink("real/gone.mod", dir / "dangling.mod");
    fs::create_symlink("loop2.mod", dir / "loop1.mod");
    fs::create_symlink("loop1.mod", dir / "loop2.mod");
    struct Case {
        const char* name;
        // The file that must hold the text after close. An empty path means that open itself has
        // to fail.
        fs::path written;  // empty: refused
    };
    for (Case c : {Case{"one.mod", dir / "real" / "plan.mod"}, Case{"TWO.MOD", dir / "real" / "plan.mod"},
                   Case{"via\\plan.mod", dir / "real" / "plan.mod"},
                   Case{"dangling.mod", dir / "dangling.mod"},  // the link itself is replaced
                   Case{"loop1.mod", {}}}) {
        dosfs::File* f = dosfs::open(c.name, "w");
        ASSERT_EQ(f != nullptr, !c.written.empty()) << c.name;
        if (!f) continue;
        dosfs::put_string(c.name, f);
        ASSERT_TRUE(dosfs::close(f)) << c.name;
        // For dangling.mod this shows that a regular file took the place of the link; its missing
        // target is not created.
        EXPECT_FALSE(fs::is_symlink(c.written)) << c.name;
        // The text written is the name used to open, so each round leaves different content and an
        // earlier result cannot pass for a new one.
        EXPECT_EQ(slurp(c.written), c.name) << c.name;
    }
    EXPECT_TRUE(fs::is_symlink(dir / "one.mod"));
    EXPECT_TRUE(fs::is_symlink(dir / "two.mod"));
    EXPECT_FALSE(fs::exists(dir / "real" / "gone.mod"));
}

TEST_F(DosFs, LinksAreFollowedUnlessPlantedInASharedStickyDirectory) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to create a link owned by another user";
    const uid_t other = 65534;  // nobody
    // A link is refused only when its directory is both sticky and writable by all, and the link
    // belongs neither to us nor to the directory's owner. The rows change one of these conditions
    // at a time.
    struct Case {
        const char* what;
        mode_t directory_mode;
        uid_t directory_owner, link_owner;
        bool followed;
    };
    for (Case c : {Case{"our own link in a sticky shared directory", 01777, 0, 0, true},
                   Case{"another user's link in a sticky shared directory", 01777, 0, other, false},
                   Case{"the directory owner's link", 01777, other, other, true},
                   Case{"another user's link, directory not sticky", 0777, 0, other, true},
                   Case{"another user's link, sticky but not shared", 01755, 0, other, true}}) {
        fs::create_directory(dir / "shared");
        spit(dir / "victim", "precious");
        ASSERT_EQ(symlink((dir / "victim").c_str(), (dir / "shared" / "T.MOD").c_str()), 0);
        // lchown changes the owner of the link itself, where chown would follow it and change the
        // victim.
        ASSERT_EQ(lchown((dir / "shared" / "T.MOD").c_str(), c.link_owner, c.link_owner), 0);
        ASSERT_EQ(chown((dir / "shared").c_str(), c.directory_owner, c.directory_owner), 0);
        ASSERT_EQ(chmod((dir / "shared").c_str(), c.directory_mode), 0);

        EXPECT_EQ(dosfs::can_write("shared\\t.mod"), c.followed) << c.what;
        dosfs::File* f = dosfs::open("shared\\t.mod", "w");
        EXPECT_EQ(f != nullptr, c.followed) << c.what;
        if (f) {
            dosfs::put_string("saved", f);
            EXPECT_TRUE(dosfs::close(f)) << c.what;
        } else {
            EXPECT_EQ(dosfs::last_error(), dosfs::Error::Denied) << c.what;
        }
        // Appending must follow the same rule. The stream is abandoned at once, so the content
        // check below still sees what the "w" stream wrote.
        dosfs::File* a = dosfs::open("shared\\t.mod", "a");
        EXPECT_EQ(a != nullptr, c.followed) << c.what;
        if (a) dosfs::abandon(a);
        // When the link is followed the victim holds the new text; when it is refused the old text
        // must be untouched.
        EXPECT_EQ(slurp(dir / "victim"), c.followed ? "saved" : "precious") << c.what;
        EXPECT_TRUE(fs::is_symlink(dir / "shared" / "T.MOD")) << c.what;  // the link stays

        // The same for a link to a directory on the way.
        fs::create_directory(dir / "elsewhere");
        ASSERT_EQ(symlink((dir / "elsewhere").c_str(), (dir / "shared" / "D").c_str()), 0);
        ASSERT_EQ(lchown((dir / "shared" / "D").c_str(), c.link_owner, c.link_owner), 0);
        EXPECT_EQ(dosfs::can_write("shared\\d\\new.mod"), c.followed) << c.what;
        f = dosfs::open("shared\\d\\new.mod", "w");
        EXPECT_EQ(f != nullptr, c.followed) << c.what;
        if (f) {
            EXPECT_TRUE(dosfs::close(f)) << c.what;
        }
        EXPECT_EQ(fs::exists(dir / "elsewhere" / "new.mod"), c.followed) << c.what;
        // Both directories go so that the next row starts anew with its own owners and mode.
        fs::remove_all(dir / "shared");
        fs::remove_all(dir / "elsewhere");
    }
}

TEST_F(DosFs, AppendWritesAtTheEnd) {
    spit(dir / "KD.OUT", "first\r\n");
    dosfs::File* f = dosfs::open("kd.out", "a");
    ASSERT_NE(f, nullptr);
    // The added line gets CR LF as in any text stream, and the bytes already in the file stay as
    // they are.
    dosfs::print(f, "%s\n", "second");
    ASSERT_TRUE(dosfs::close(f));
    EXPECT_EQ(slurp(dir / "KD.OUT"), "first\r\nsecond\r\n");

    // Appending creates a missing file, and with "b" the line feed is written without a CR.
    f = dosfs::open("new.out", "ab");
    ASSERT_NE(f, nullptr);
    dosfs::put_string("x\n", f);
    ASSERT_TRUE(dosfs::close(f));
    EXPECT_EQ(slurp(dir / "new.out"), "x\n");
}

TEST_F(DosFs, WildcardListingIsCaseInsensitiveSortedAndLimited) {
    // toolongname.mod has more than eight characters before the dot and x.mod.bak has two dots, so
    // neither is a DOS name and no pattern lists them.
    for (const char* name : {"b.mod", "A.MOD", "c.Mod", "notes.txt", "toolongname.mod", "x.mod.bak", "README"})
        spit(dir / name, "");
    fs::create_directory(dir / "d.mod");  // directories are not listed
    fs::create_directory(dir / "Sub");
    spit(dir / "Sub" / "z.mod", "");

    dosfs::FoundName found[10];
    ASSERT_EQ(dosfs::find_files("*.MOD", found, 10), 3);
    EXPECT_STREQ(found[0].name, "A.MOD");
    EXPECT_STREQ(found[1].name, "b.mod");
    EXPECT_STREQ(found[2].name, "c.Mod");
    // With room for two the call returns 2, and they are the first two in sorted order.
    EXPECT_EQ(dosfs::find_files("*.mod", found, 2), 2);
    EXPECT_STREQ(found[1].name, "b.mod");
    EXPECT_EQ(dosfs::find_files("*.*", found, 10), 5);  // README too, as DOS sees it "README."
    EXPECT_EQ(dosfs::find_files("?.M*", found, 10), 3);
    // The directory part of the pattern is matched in any case, and the names found come back
    // without it.
    ASSERT_EQ(dosfs::find_files("SUB\\*.MOD", found, 10), 1);
    EXPECT_STREQ(found[0].name, "z.mod");
    EXPECT_EQ(dosfs::find_files("nodir\\*.MOD", found, 10), 0);
}

TEST_F(DosFs, DirectoriesAndDrives) {
    fs::create_directories(dir / "Work" / "Models");
    std::string here = dir.string();
    std::string text = "C:" + here;
    std::replace(text.begin(), text.end(), '/', '\\');
    EXPECT_EQ(dosfs::current_directory_text(), text);
    // Drives are numbered from A as 0, so C: is 2 and D: is 3.
    EXPECT_EQ(dosfs::current_drive(), 2);

    EXPECT_TRUE(dosfs::change_directory("WORK\\MODELS"));
    EXPECT_EQ(dosfs::current_directory_text(), text + "\\Work\\Models");
    EXPECT_EQ(fs::current_path(), dir / "Work" / "Models");
    char small[8];
    // The return value is the full length even when the buffer is too small: "\Work\Models" adds
    // 12 characters. The buffer of 8 gets the first 7 and a terminating zero.
    EXPECT_EQ(dosfs::current_directory_text(small, sizeof small), int(text.size() + 12));
    EXPECT_STREQ(small, text.substr(0, 7).c_str());
    EXPECT_TRUE(dosfs::change_directory(".."));
    EXPECT_EQ(fs::current_path(), dir / "Work");
    EXPECT_FALSE(dosfs::change_directory("nosuch"));
    EXPECT_EQ(dosfs::last_error(), dosfs::Error::NotFound);
    // A failed change leaves the current directory where it was.
    EXPECT_EQ(fs::current_path(), dir / "Work");
    EXPECT_TRUE(dosfs::change_directory("\\"));
    EXPECT_EQ(dosfs::current_directory_text(), "C:\\");
    EXPECT_TRUE(dosfs::change_directory(".."));  // the root is its own parent
    EXPECT_EQ(dosfs::current_directory_text(), "C:\\");
    EXPECT_TRUE(dosfs::change_directory(here.c_str()));

    // Other letters exist only once mapped.
    EXPECT_FALSE(dosfs::drive_exists(3));
    EXPECT_FALSE(dosfs::change_drive(3));
    EXPECT_EQ(dosfs::last_error(), dosfs::Error::NoDrive);
    EXPECT_EQ(dosfs::open("D:plan.mod", "r"), nullptr);
    EXPECT_EQ(dosfs::last_error(), dosfs::Error::NoDrive);
    EXPECT_FALSE(dosfs::change_drive(-1));
    EXPECT_FALSE(dosfs::change_drive(dosfs::DriveCount));

    // The host directory Work becomes the root of D:, so Work/Models is seen there as D:\Models.
    ASSERT_TRUE(dosfs::map_drive(3, (dir / "Work").c_str()));
    spit(dir / "Work" / "Models" / "plan.mod", "d");
    // "D:\X" sets D's directory but leaves C: current.
    EXPECT_TRUE(dosfs::change_directory("d:\\models"));
    EXPECT_EQ(dosfs::current_drive(), 2);
    EXPECT_EQ(dosfs::current_directory_text(), text);
    // A name with a drive but no leading backslash starts from that drive's own directory, here
    // D:\Models, although C: is current.
    EXPECT_TRUE(dosfs::exists("D:PLAN.MOD"));
    EXPECT_TRUE(dosfs::change_directory("D:"));  // a drive alone changes nothing here
    ASSERT_TRUE(dosfs::change_drive(3));
    EXPECT_EQ(dosfs::current_directory_text(), "D:\\Models");
    EXPECT_TRUE(dosfs::exists("plan.mod"));
    EXPECT_TRUE(dosfs::change_directory("..\\.."));  // stops at the drive's root
    EXPECT_EQ(dosfs::current_directory_text(), "D:\\");
    ASSERT_TRUE(dosfs::change_drive(2));
    // Each drive remembers its directory, and changing back to C: moves the host's current
    // directory along with it.
    EXPECT_EQ(fs::current_path(), dir);  // C: kept its directory
    EXPECT_FALSE(dosfs::map_drive(2, nullptr));  // the current drive stays mapped
    // A drive can only be mapped to a directory that exists.
    EXPECT_FALSE(dosfs::map_drive(4, "/no/such/dir"));
}

TEST_F(DosFs, RemoveFile) {
    spit(dir / "Plan.mod", "");
    fs::create_directory(dir / "sub.mod");
    EXPECT_TRUE(dosfs::remove_file("PLAN.MOD"));
    EXPECT_FALSE(fs::exists(dir / "Plan.mod"));
    EXPECT_FALSE(dosfs::remove_file("PLAN.MOD"));
    EXPECT_EQ(dosfs::last_error(), dosfs::Error::NotFound);
    EXPECT_FALSE(dosfs::remove_file("sub.mod"));
    EXPECT_TRUE(fs::is_directory(dir / "sub.mod"));
    // A read-only file is not deleted, as on DOS.
    spit(dir / "Keep.mod", "kept");
    // The host lets a read-only file be deleted when its directory is writable, so the refusal has
    // to come from dosfs itself.
    chmod((dir / "Keep.mod").c_str(), 0444);
    EXPECT_FALSE(dosfs::remove_file("keep.mod"));
    EXPECT_EQ(dosfs::last_error(), dosfs::Error::Denied);
    EXPECT_EQ(slurp(dir / "Keep.mod"), "kept");
}

TEST_F(DosFs, RemoveFileLeavesDevicesPipesAndSockets) {
    ASSERT_EQ(mkfifo((dir / "pipe.kdm").c_str(), 0600), 0);
    int sock = socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(sock, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::snprintf(address.sun_path, sizeof address.sun_path, "%s", (dir / "sock.kdm").c_str());
    ASSERT_EQ(bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    std::vector<std::string> kept = {"pipe.kdm", "sock.kdm"};
    // Creating a device node takes root and may be refused even then, so it joins the list only if
    // it was really made.
    if (geteuid() == 0 && mknod((dir / "null.kdm").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0)
        kept.push_back("null.kdm");  // a copy of /dev/null
    for (const std::string& name : kept) {
        EXPECT_FALSE(dosfs::remove_file(name.c_str())) << name;
        EXPECT_EQ(dosfs::last_error(), dosfs::Error::Denied) << name;
        // symlink_status looks at the entry itself and opens nothing, so a pipe cannot hold up the
        // check.
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir / name))) << name;
    }
    ::close(sock);

    // A link goes, and what it names stays.
    spit(dir / "target.kdm", "kept");
    fs::create_symlink(dir / "target.kdm", dir / "link.kdm");
    EXPECT_TRUE(dosfs::remove_file("LINK.KDM"));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "link.kdm")));
    EXPECT_EQ(slurp(dir / "target.kdm"), "kept");
}

TEST_F(DosFs, DeviceNames) {
    struct Case {
        const char* name;
        bool device;
    };
    // A device name counts in any case, with a colon or behind a directory. An extension makes it
    // an ordinary file name, and printer numbers go no further than 3.
    for (Case c : {Case{"nul", true}, Case{"PRN", true}, Case{"prn:", true}, Case{"LPT2", true}, Case{"sub\\lpt3", true},
                   Case{"lpt4", false}, Case{"prn.mod", false}, Case{"kd.out", false}})
        EXPECT_EQ(dosfs::is_device(c.name), c.device) << c.name;

    dosfs::File* f = dosfs::open("NUL", "w");
    ASSERT_NE(f, nullptr);
    dosfs::put_string("gone\n", f);
    EXPECT_TRUE(dosfs::close(f));
    f = dosfs::open("nul", "r");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(dosfs::get_char(f), EOF);
    dosfs::close(f);
    // Writing to NUL must not leave a host file of that name.
    EXPECT_TRUE(entries(dir).empty());
    EXPECT_FALSE(dosfs::exists("nul"));
}

TEST_F(DosFs, PrinterGoesToThePrintQueue) {
    std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    fs::create_directory(dir / "bin");
    // The search path now holds only an empty directory, so a real print command on the machine
    // cannot be found and no test page reaches a printer.
    setenv("PATH", (dir / "bin").c_str(), 1);

    EXPECT_FALSE(dosfs::can_write("lpt1"));
    EXPECT_EQ(dosfs::open("lpt1", "wb"), nullptr);  // no print queue on this system
    EXPECT_EQ(dosfs::last_error(), dosfs::Error::NoDevice);

    // A stand-in queue that keeps its arguments and the job.
    fs::path queue = dir / "bin" / "lpr";
    spit(queue, "#!/bin/sh\necho \"$@\" > \"" + (dir / "args").string() + "\"\n"
                "for last; do :; done\n/bin/cat \"$last\" > \"" + (dir / "job").string() + "\"\n"
                "exit $(/bin/cat \"" + (dir / "status").string() + "\" 2>/dev/null || echo 0)\n");
    chmod(queue.c_str(), 0755);
    // The command is found as soon as it exists, so the earlier failed search was not remembered.
    EXPECT_TRUE(dosfs::can_write("PRN"));
    EXPECT_EQ(dosfs::open("prn", "r"), nullptr);

    dosfs::File* f = dosfs::open("PRN", "w");
    ASSERT_NE(f, nullptr);
    dosfs::put_string("%!PS\nshowpage\n", f);
    EXPECT_TRUE(dosfs::close(f));
    // A text stream to the printer gets CR LF like a text file.
    EXPECT_EQ(slurp(dir / "job"), "%!PS\r\nshowpage\r\n");
    EXPECT_EQ(slurp(dir / "args").substr(0, 1), "/");  // the job file only, no options

    f = dosfs::open("lpt1", "wb");
    ASSERT_NE(f, nullptr);
    // The literal is split because E is a hex digit and would be read as part of the escape. Three
    // bytes are sent: escape, E and line feed.
    dosfs::write("\x1b" "E\n", 3, f);
    EXPECT_TRUE(dosfs::close(f));
    EXPECT_EQ(slurp(dir / "job"), "\x1b" "E\n");
    EXPECT_EQ(slurp(dir / "args").substr(0, 3), "-l ");  // raw printer language

    // A temporary directory whose name reads as an option: the job file is still given by
    // an absolute name.
    const char* old_tmpdir = std::getenv("TMPDIR");
    // The value is copied because a later setenv may invalidate the pointer getenv returned.
    std::string saved_tmpdir = old_tmpdir ? old_tmpdir : "";
    fs::create_directory(dir / "-o");
    setenv("TMPDIR", "-o", 1);
    f = dosfs::open("prn", "w");
    ASSERT_NE(f, nullptr);
    dosfs::put_string("page\n", f);
    EXPECT_TRUE(dosfs::close(f));
    EXPECT_EQ(slurp(dir / "job"), "page\r\n");
    EXPECT_EQ(slurp(dir / "args").substr(0, (dir / "-o").string().size() + 1), (dir / "-o").string() + "/");
    if (old_tmpdir)
        setenv("TMPDIR", saved_tmpdir.c_str(), 1);
    else
        unsetenv("TMPDIR");

    // Nothing to print: no job.
    fs::remove(dir / "args");
    f = dosfs::open("lpt1", "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(dosfs::close(f));
    EXPECT_FALSE(fs::exists(dir / "args"));

    spit(dir / "status", "1\n");
    f = dosfs::open("lpt1", "wb");
    ASSERT_NE(f, nullptr);
    dosfs::write("x", 1, f);
    // The exit status of the print command is known only at close, so the failure is reported
    // there and not by the write.
    EXPECT_FALSE(dosfs::close(f));  // the queue refused the job
    EXPECT_EQ(dosfs::last_error(), dosfs::Error::NoDevice);

    // The search path belongs to the whole process, so it is put back for the tests that follow.
    setenv("PATH", old_path.c_str(), 1);
}

}  // namespace
