/*
 * The program's entry point: parseOptions may end the run with an exit code; otherwise the game
 * runs with curl-backed HTTP.
 */
#include "app/game_app.hpp"
#include "app/options.hpp"
#include "platform/curl/http_client.hpp"

int main(int argc, char** argv) {
    app::Options options;
    if (auto code = app::parseOptions(argc, argv, options)) return *code;
    app::PlatformParts parts;
    parts.httpClient = [] { return std::make_shared<platform::CurlHttpClient>(); };
    return app::run(options, std::move(parts));
}
