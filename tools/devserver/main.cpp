// devserver: the game server ("/v3.php") and the time server ("/timestamp.php") on 127.0.0.1, with an in-memory
// state that lasts while it runs, so that the game can be played against a local server:
//   devserver &   then   tankbattle --server http://127.0.0.1:8089/ --time-server http://127.0.0.1:8090/
// (those are also the game's default addresses).
#include "tools/devserver/DevServer.h"

#include <httplib.h>
#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <ctime>
#include <iostream>
#include <thread>

namespace {

// The signal handler only sets this flag and main polls it, because stopping servers and joining
// threads is not something a signal handler may do.
std::atomic<bool> stopRequested{false};
extern "C" void RequestStop(int) {
    stopRequested = true;
}

}  // namespace

int main(int argc, char** argv) {
    int gamePort = 8089;
    int timePort = 8090;
    tbtools::DevServer::Options options;
    CLI::App app{"devserver: a loopback game server and time server for the tank-battle game"};
    app.add_option("--port", gamePort, "port of the game server")->check(CLI::Range(1, 65535));
    app.add_option("--time-port", timePort, "port of the time server")->check(CLI::Range(1, 65535));
    app.add_option("--lock-version", options.lockVersion, "the newest locked version (older games must update)");
    app.add_option("--latest-version", options.latestVersion, "the newest version the ping reports");
    // Returns from main on --help or a bad option, before any port is bound.
    CLI11_PARSE(app, argc, argv);

    // Declared before the servers because the handler holds a reference to it, so it is destroyed
    // after them.
    tbtools::DevServer state(options);
    httplib::Server game;
    const auto serve = [&state](const httplib::Request& request, httplib::Response& response) {
        const tbtools::DevServer::Answer answer = state.Handle(request.get_param_value("req"));
        response.status = answer.status;
        response.set_content(answer.body, "text/plain; charset=utf-8");
    };
    // get_param_value finds "req" in the query string as well as in a form body, so one handler
    // serves both methods.
    game.Get("/v3.php", serve);
    game.Post("/v3.php", serve);

    httplib::Server time;
    time.Get("/timestamp.php", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::to_string(static_cast<long long>(std::time(nullptr))), "text/plain");
    });

    // Both ports are bound before any thread starts, so a port in use ends the program here with
    // status 1.
    if (!game.bind_to_port("127.0.0.1", gamePort) || !time.bind_to_port("127.0.0.1", timePort)) {
        std::cerr << "devserver: cannot listen on 127.0.0.1:" << gamePort << " and :" << timePort << "\n";
        return 1;
    }
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    // Without this, writing to a connection the client has already closed could end the whole
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    std::thread gameThread([&] { game.listen_after_bind(); });
    std::thread timeThread([&] { time.listen_after_bind(); });
    std::cout << "devserver: game server http://127.0.0.1:" << gamePort
              << "/v3.php, time server http://127.0.0.1:" << timePort << "/timestamp.php" << std::endl;
    // A stop request is noticed within about 100 milliseconds.
    while (!stopRequested)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // stop makes listen_after_bind return, so both calls have to come before the joins, which
    // would otherwise wait forever.
    game.stop();
    time.stop();
    gameThread.join();
    timeThread.join();
    return 0;
}
