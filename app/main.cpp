// kadro: start-up and the run, with every layer wired by the composition root.
#include "app/startup.h"
#include "app/wiring.h"

int main(int argc, char** argv) {
    wiring::install();
    return startup::run(argc, argv, wiring::startup_hooks());
}
