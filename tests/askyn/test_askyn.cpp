// Runs the built askyn with piped input and checks its output and exit code.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace {

struct Child {
    pid_t pid = -1;
    int in = -1;   // the program's standard input
    int out = -1;  // its standard output
};

Child start(const std::vector<std::string>& args) {
    int to_child[2], from_child[2];
    if (pipe(to_child) != 0 || pipe(from_child) != 0) return {};
    Child r;
    r.pid = fork();
    if (r.pid == 0) {
        dup2(to_child[0], 0);
        dup2(from_child[1], 1);
        close(to_child[0]), close(to_child[1]), close(from_child[0]), close(from_child[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(ASKYN_BINARY));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(ASKYN_BINARY, argv.data());
        _exit(127);
    }
    close(to_child[0]);
    close(from_child[1]);
    r.in = to_child[1];
    r.out = from_child[0];
    return r;
}

// Everything the program writes until it closes its output (or the timeout passes).
std::string read_output(int fd, int timeout_ms = 5000) {
    std::string text;
    char buffer[256];
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, timeout_ms) > 0) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) break;
        text.append(buffer, std::size_t(n));
    }
    return text;
}

int finish(Child& r) {
    close(r.in);
    close(r.out);
    int status = 0;
    waitpid(r.pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Answer {
    const char* input;
    int exit_code;
};

}  // namespace

TEST(Askyn, FirstYesOrNoLetterDecides) {
    signal(SIGPIPE, SIG_IGN);
    const Answer cases[] = {
        {"Y\n", 0},
        {"x\n7\n  n\n", 1},
        {"yes\n", 0},
        {"no\n", 1},
        {"Nope\n", 1},
        {"maybe\n", 0},
        {"okay\n", 0},       // the y inside a word answers
        {"any key\n", 1},    // the n of "any" comes first
        {"", 1},             // input ends before an answer: no
        {"abc\n\n", 1},
        {"nY", 1},
    };
    for (const Answer& c : cases) {
        Child r = start({"Continue? "});
        ASSERT_GT(r.pid, 0);
        std::string input = c.input;
        ASSERT_EQ(write(r.in, input.data(), input.size()), ssize_t(input.size()));
        close(r.in);
        r.in = -1;
        std::string output = read_output(r.out);
        EXPECT_EQ(finish(r), c.exit_code) << "input: \"" << c.input << "\"";
        EXPECT_EQ(output, "Continue? \n") << "input: \"" << c.input << "\"";
    }
}

TEST(Askyn, QuestionShowsBeforeTheAnswerIsRead) {
    signal(SIGPIPE, SIG_IGN);
    Child r = start({"Print it (y/n)? ", "ignored"});
    ASSERT_GT(r.pid, 0);
    std::string seen;
    char buffer[64];
    pollfd p{r.out, POLLIN, 0};
    while (seen.size() < 16 && poll(&p, 1, 5000) > 0) {
        ssize_t n = read(r.out, buffer, sizeof buffer);
        if (n <= 0) break;
        seen.append(buffer, std::size_t(n));
    }
    EXPECT_EQ(seen, "Print it (y/n)? ");  // only the first argument, no line feed yet
    ASSERT_EQ(write(r.in, "n", 1), 1);
    EXPECT_EQ(read_output(r.out), "\n");
    EXPECT_EQ(finish(r), 1);
}

TEST(Askyn, NoArgumentPrintsOnlyTheLineFeed) {
    signal(SIGPIPE, SIG_IGN);
    Child r = start({});
    ASSERT_GT(r.pid, 0);
    pollfd p{r.out, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 200), 0) << "something was printed before the answer";
    ASSERT_EQ(write(r.in, "y\n", 2), 2);
    EXPECT_EQ(read_output(r.out), "\n");
    EXPECT_EQ(finish(r), 0);
}

TEST(Askyn, HelpAsksNothing) {
    signal(SIGPIPE, SIG_IGN);
    // Standard input stays open: a program that waited for an answer would time out.
    Child r = start({"--help", "ignored"});
    ASSERT_GT(r.pid, 0);
    const std::string output = read_output(r.out);
    EXPECT_EQ(output.rfind("Usage: askyn", 0), 0u) << output;
    EXPECT_EQ(finish(r), 0);
}
