// zorblent-server: the game's score server. Serves the JSON API on one address until SIGINT or
// SIGTERM, on an SQLite file or a PostgreSQL database that several processes may share.
#include <signal.h>

#include <iostream>
#include <thread>

#include "server/ServerOptions.h"

using namespace zorblent::server;

int main(int argc, char** argv) {
    auto parsed = ParseServerOptions(argc, argv);
    if (auto* error = std::get_if<OptionsError>(&parsed)) {
        std::cerr << error->message;
        return 2;
    }
    const auto& options = std::get<ServerOptions>(parsed);

    // The signals are taken by a thread of their own, which stops the server cleanly.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    zorblent::ReplayAssets assets;
    std::string assetError;
    if (!assets.Read(options.assetDir, &assetError)) {
        std::cerr << "zorblent-server: cannot play replays: " << assetError << "\n";
        return 1;
    }
    try {
        ScoreStore store(OpenDatabase(options.database), options.http.threads);
        ReplayPool replays(assets, options.replayWorkers, options.replayQueue);
        Api api(store, replays, options.api);
        HttpServer server(api, options.http);
        const int port = server.Bind(options.host, options.port);
        if (port < 0) {
            std::cerr << "zorblent-server: cannot listen on " << options.host << ":" << options.port << "\n";
            return 1;
        }
        std::thread stopper([&] {
            int received = 0;
            sigwait(&signals, &received);
            server.Stop();
        });
        stopper.detach();
        std::cout << "zorblent-server: listening on " << options.host << ":" << port << std::endl;
        return server.Serve() ? 0 : 1;
    } catch (const std::exception& error) {
        std::cerr << "zorblent-server: " << error.what() << "\n";
        return 1;
    }
}
