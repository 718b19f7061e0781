// Signals from outside: a logout or shutdown (SIGTERM), a closed terminal (SIGHUP) and a
// file-size limit (SIGXFSZ), sent to the real program under the dummy video driver. The
// program is started here rather than through e2e::run, because the test decides when the
// signal comes and the child must begin with the default action of every signal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "files/model_file.h"
#include "model/model.h"
#include "support/e2e.h"

namespace {

const char* const Plan =
    "KADRO 3+\r\nModel \"Plan\"\r\n(\r\n[ \"Goal\" @0,0 \"\" conn( @1,0 @1,1 ) ]\r\n"
    "[ \"Cost\" @1,0 \"\" ]\r\n[ \"Risk\" @1,1 \"\" ]\r\n)\r\n";

// A run of kadro whose end the test waits for; killed if it outlives the test.
struct Child {
    pid_t pid = -1;
    int err_fd = -1;
    int status = 0;
    std::string err;

    bool start(const e2e::Sandbox& box, const std::vector<std::string>& args,
               rlim_t file_limit = RLIM_INFINITY, const std::vector<int>& ignored = {}) {
        int pipe_fds[2];
        if (pipe(pipe_fds) != 0) return false;
        std::vector<char*> argv{const_cast<char*>(KADRO_BINARY)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid = fork();
        if (pid == 0) {
            dup2(pipe_fds[1], 2);
            int null_fd = open("/dev/null", O_RDWR);
            dup2(null_fd, 0);
            dup2(null_fd, 1);
            ::close(pipe_fds[0]);
            if (chdir(box.dir.c_str()) != 0) _exit(127);
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            // The test runner may ignore some of these; a program started from a desktop
            // or a shell gets the defaults.
            for (int s : {SIGTERM, SIGHUP, SIGINT, SIGXFSZ}) signal(s, SIG_DFL);
            for (int s : ignored) signal(s, SIG_IGN);  // as nohup starts a program
            if (file_limit != RLIM_INFINITY) {
                rlimit limit{file_limit, file_limit};
                setrlimit(RLIMIT_FSIZE, &limit);
            }
            execv(KADRO_BINARY, argv.data());
            _exit(127);
        }
        ::close(pipe_fds[1]);
        err_fd = pipe_fds[0];
        fcntl(err_fd, F_SETFL, O_NONBLOCK);
        return pid > 0;
    }

    void drain() {
        char buffer[4096];
        for (ssize_t n; (n = read(err_fd, buffer, sizeof buffer)) > 0;) err.append(buffer, std::size_t(n));
    }

    // False when the run did not end within the time.
    bool wait(int timeout_ms) {
        for (int waited = 0; waited <= timeout_ms; waited += 20) {
            drain();
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                drain();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    bool exited_with(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }

    ~Child() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (err_fd >= 0) ::close(err_fd);
    }
};

bool wait_for_file(const e2e::Sandbox& box, const std::string& name, int timeout_ms) {
    for (int waited = 0; waited <= timeout_ms; waited += 20) {
        if (box.exists(name)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

std::set<std::string> files_in(const e2e::Sandbox& box) {
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(box.dir)) names.insert(e.path().filename().string());
    return names;
}

int elements_in(const std::string& text) {
    model::Model m;
    model::init_model(m);
    EXPECT_EQ(model_file::read_model_text(text.data(), text.size(), m), 0) << text;
    const int n = model::count_elements(m);
    model::clear_model(m);
    return n;
}

// The macro saves the loaded model as MARK (so the test knows the program is up), then
// `change` (possibly nothing), then waits 30 s for a key: the signal comes in that wait.
void start_waiting_run(Child& child, const e2e::Sandbox& box, const std::string& change,
                       const std::vector<int>& ignored = {}) {
    box.write("plan.MOD", Plan);
    box.write("go.kdm", "<0>x<aM><f6><bs*4>MARK<rt>" + change + "<300>x<aX><rt><aN>");
    ASSERT_TRUE(child.start(box, {"-RUNgo.kdm", "plan"}, RLIM_INFINITY, ignored));
    ASSERT_TRUE(wait_for_file(box, "MARK.MOD", 15000)) << "the macro did not get to its save";
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));  // the change after it
}

TEST(Signals, AChangedModelIsKeptInARecoveryFileOfItsOwn) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        e2e::Sandbox box;
        box.write("RECOV001.MOD", "an older recovery");
        Child child;
        start_waiting_run(child, box, "<f8>");   // the goal deleted
        ASSERT_EQ(kill(child.pid, signal), 0);
        ASSERT_TRUE(child.wait(10000)) << "still waiting after the signal";
        EXPECT_TRUE(child.exited_with(0)) << child.status << child.err;

        EXPECT_EQ(box.read("RECOV001.MOD"), "an older recovery");
        ASSERT_TRUE(box.exists("RECOV002.MOD")) << child.err;
        EXPECT_EQ(elements_in(box.read("RECOV002.MOD")), 2);
        EXPECT_NE(child.err.find(box.path("RECOV002.MOD")), std::string::npos) << child.err;
        EXPECT_EQ(std::count(child.err.begin(), child.err.end(), '\n'), 1) << child.err;
        EXPECT_EQ(box.read("plan.MOD"), Plan);   // never the user's own file
        EXPECT_EQ(elements_in(box.read("MARK.MOD")), 3);
    }
}

TEST(Signals, AnUnchangedModelEndsAtOnceLeavingNothing) {
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        e2e::Sandbox box;
        Child child;
        start_waiting_run(child, box, "");
        ASSERT_EQ(kill(child.pid, signal), 0);
        ASSERT_TRUE(child.wait(10000)) << "still waiting after the signal";
        EXPECT_TRUE(child.exited_with(0)) << child.status << child.err;
        EXPECT_EQ(child.err, "");
        EXPECT_EQ(files_in(box), (std::set<std::string>{"go.kdm", "plan.MOD", "MARK.MOD"}));
    }
}

// Started with the signal ignored (nohup), the run is meant to outlive the terminal; the
// other signal still ends it.
TEST(Signals, ASignalIgnoredAtStartStaysIgnored) {
    for (auto [ignored, other] : {std::pair{SIGHUP, SIGTERM}, std::pair{SIGTERM, SIGHUP}}) {
        SCOPED_TRACE(strsignal(ignored));
        e2e::Sandbox box;
        Child child;
        start_waiting_run(child, box, "", {ignored});
        ASSERT_EQ(kill(child.pid, ignored), 0);
        EXPECT_FALSE(child.wait(1500)) << "ended by an ignored signal: " << child.status;
        if (child.pid < 0) continue;
        ASSERT_EQ(kill(child.pid, other), 0);
        ASSERT_TRUE(child.wait(10000)) << "still waiting after the signal";
        EXPECT_TRUE(child.exited_with(0)) << child.status << child.err;
    }
}

std::string example(const char* name) {
    std::ifstream in(std::string(KADRO_SOURCE_DIR) + "/examples/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A signal while a window holds edits: the recovery file holds what closing the window
// would have stored. The oracle is a second run that closes the window instead and saves.
struct OpenWindow {
    const char* what;
    const char* edit;    // after the save, leaves the window open
    const char* close;   // what closes it, storing the edit
};
class SignalInAWindow : public ::testing::TestWithParam<OpenWindow> {};

TEST_P(SignalInAWindow, TheRecoveryHoldsWhatTheWindowShows) {
    const OpenWindow& c = GetParam();
    const std::string mark = "<0>x<aM><f6><bs*4>MARK<rt>";
    e2e::Sandbox box;
    box.write("JOB.MOD", example("JOB.MOD"));
    box.write("go.kdm", mark + c.edit + "<300>x");
    Child child;
    ASSERT_TRUE(child.start(box, {"-RUNgo.kdm", "JOB"}));

    e2e::Sandbox oracle;
    oracle.write("JOB.MOD", example("JOB.MOD"));
    oracle.write("go.kdm", mark + c.edit + c.close + "<f6><bs*8>OUT<rt>");
    const e2e::Result closed = e2e::run_program(KADRO_BINARY, oracle, {"-RUNgo.kdm", "JOB"});
    ASSERT_EQ(closed.exit_code, 0) << closed.err;
    const std::string expected = oracle.read("OUT.MOD");
    ASSERT_NE(expected, "");
    ASSERT_NE(expected, oracle.read("MARK.MOD")) << "the edit changed nothing";

    ASSERT_TRUE(wait_for_file(box, "MARK.MOD", 15000));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ASSERT_EQ(kill(child.pid, SIGTERM), 0);
    ASSERT_TRUE(child.wait(10000));
    EXPECT_TRUE(child.exited_with(0)) << child.status << child.err;
    EXPECT_EQ(box.read("RECOV001.MOD"), expected) << child.err;
}

INSTANTIATE_TEST_SUITE_P(
    Windows, SignalInAWindow,
    ::testing::Values(OpenWindow{"DirectBar", "<aP><ho><aP><up*30>", "<es>"},
                      OpenWindow{"ValueFunctionField", "<aP><ho><ri><aP><bs*10>4800", "<es>"},
                      OpenWindow{"AlternativeRatings", "<aP><ho><ri><ri><aR><bs*15>4300", "<es>"},
                      OpenWindow{"AttributeRatings", "<aP><ho><ri><aR><dn><bs*15>3700", "<es>"},
                      OpenWindow{"ScaleCell", "<aE><aT><ri><bs*8>5", "<es><es>"},
                      OpenWindow{"TitleText", "<aO><bs*60>Another title", "<rt>"},
                      OpenWindow{"VisibleMarks", "<aA><ho><aC><aS><dn><rt>", "<es>"},
                      OpenWindow{"Descriptions", "<af2><ri><ri><ri><en>, kept  ", "<es>"}),
    [](const ::testing::TestParamInfo<OpenWindow>& info) { return std::string(info.param.what); });

// The key after a pause is cut short by the signal does not run: the goal is not deleted,
// and the model, unchanged when the signal came, needs no recovery.
TEST(Signals, NoKeyRunsAfterTheSignal) {
    e2e::Sandbox box;
    box.write("plan.MOD", Plan);
    box.write("go.kdm", "<0>x<aM><f6><bs*4>MARK<rt><ho><600><f8>");
    Child child;
    ASSERT_TRUE(child.start(box, {"-RUNgo.kdm", "plan"}));
    ASSERT_TRUE(wait_for_file(box, "MARK.MOD", 15000));
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    ASSERT_EQ(kill(child.pid, SIGTERM), 0);
    ASSERT_TRUE(child.wait(10000));
    EXPECT_TRUE(child.exited_with(0)) << child.status << child.err;
    EXPECT_EQ(child.err, "");
    EXPECT_EQ(files_in(box), (std::set<std::string>{"go.kdm", "plan.MOD", "MARK.MOD"}));
}

TEST(Signals, AFileSizeLimitFailsTheSaveAndTheProgramGoesOn) {
    e2e::Sandbox box;
    box.write("plan.MOD", Plan);
    // Delete the goal, F6 onto plan: "Saving unsuccessful" (Enter closes it), Esc closes the
    // dialog; the macro ends and with it the run.
    box.write("go.kdm", "<0>x<aM><f8><f6><rt><rt><es>");
    Child child;
    ASSERT_TRUE(child.start(box, {"-RUNgo.kdm", "plan"}, 100));
    ASSERT_TRUE(child.wait(15000));
    EXPECT_TRUE(child.exited_with(0)) << "status " << child.status << child.err;
    EXPECT_EQ(box.read("plan.MOD"), Plan);
    EXPECT_EQ(files_in(box), (std::set<std::string>{"go.kdm", "plan.MOD"}));
}

}  // namespace
