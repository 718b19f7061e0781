// Asks the question given as the first argument and answers with the exit code:
// 0 for y or Y, 1 for n or N. Every other character read is skipped silently.
#include <cstdio>

int main(int argc, char** argv) {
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
