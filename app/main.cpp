// kadro: start-up and the run, with every layer wired by the composition root.
#include "app/startup.h"
#include "app/wiring.h"
#include "cli/report.h"

int main(int argc, char** argv) {
    // The report needs no screen: it runs before anything graphical is set up.
    if (cli::wants_report(argc, argv))
        return cli::run(argc, argv, {startup::ModelNameSize, startup::tested_name, startup::cut_model_name});
    wiring::install();
    return startup::run(argc, argv, wiring::startup_hooks());
}
