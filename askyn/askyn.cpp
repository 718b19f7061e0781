// Asks the question given as the first argument and answers with the exit code:
// 0 for y or Y, 1 for n or N. Every other character read is skipped silently.
#include <cstdio>
#include <cstring>

namespace {

const char* const UsageText =
    "Usage: askyn [question]\n"
    "Shows the question, reads standard input until a y or n (either case) arrives and\n"
    "ends with exit code 0 for yes, 1 for no. End of input counts as no.\n"
    "Example in a shell script:  if askyn \"Print the report (y/n)? \"; then ...\n";

}  // namespace

int main(int argc, char** argv) {
    // A question of exactly "--help" would make no sense; the host's usual help wins.
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(UsageText, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc > 1) std::fputs(argv[1], stdout);
    std::fflush(stdout);  // the question must show before we wait

    int answer = 1;  // input that ends without y or n counts as no
    for (int c; (c = std::getchar()) != EOF;) {
        if (c == 'y' || c == 'Y') {
            answer = 0;
            break;
        }
        if (c == 'n' || c == 'N') break;
    }
    std::putchar('\n');
    return answer;
}
