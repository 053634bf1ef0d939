/*
 * Parses the options, then runs the game unless parsing gave an exit code.
 */
#include "app/game_app.hpp"
#include "app/options.hpp"

int main(int argc, char** argv) {
    app::Options options;
    if (auto code = app::parseOptions(argc, argv, options)) return *code;
    return app::run(options);
}
