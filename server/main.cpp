// tankbattle-server: the game server ("v3.php") and the time server ("timestamp.php") the game talks to, on SQLite
// by default and on PostgreSQL for a deployment that outgrows one machine.
#include "server/GameServer.h"
#include "server/Log.h"
#include "server/http/HttpFront.h"
#include "server/store/Store.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace {

std::atomic<bool> stopRequested{false};
extern "C" void RequestStop(int) {
    stopRequested = true;
}

// $XDG_DATA_HOME/tankbattle-server/server.sqlite, else under ~/.local/share, else in the working folder.
std::string DefaultDatabase() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string folder = data && *data ? std::string(data) : home && *home ? std::string(home) + "/.local/share" : ".";
    return "sqlite:" + folder + "/tankbattle-server/server.sqlite";
}

}  // namespace

int main(int argc, char** argv) {
    tbserver::HttpFront::Options http;
    tbserver::ServerSettings settings;
    std::string database = DefaultDatabase();
    std::string logLevel = "info";
    size_t maxBody = http.maxBody;
    int readTimeout = static_cast<int>(http.readTimeout.count());

    CLI::App app{"tankbattle-server: the game server and time server of the tank-battle game"};
    app.add_option("--host", http.host, "address to listen on")->capture_default_str();
    app.add_option("--port", http.gamePort, "port of the game server (v3.php); 0 picks a free one")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--time-port", http.timePort, "port of the time server (timestamp.php); 0 picks a free one")
        ->check(CLI::Range(0, 65535))
        ->capture_default_str();
    app.add_option("--database", database,
                   "sqlite:PATH (one file, the default) or postgresql://USER@HOST:PORT/NAME (a password is best "
                   "given in ~/.pgpass or $PGPASSWORD)")
        ->capture_default_str();
    app.add_option("--lock-version", settings.lockVersion, "games older than this must update (GetLockVersion)")
        ->capture_default_str();
    app.add_option("--latest-version", settings.latestVersion, "the newest version, reported to pings (GetVersion)")
        ->capture_default_str();
    app.add_option("--leagues", settings.leagueCount, "number of weekly leagues (0 to N-1)")
        ->check(CLI::Range(1, 100))
        ->capture_default_str();
    app.add_option("--threads", http.threads, "worker threads of the game server")
        ->check(CLI::Range(1, 4096))
        ->capture_default_str();
    app.add_option("--max-body", maxBody, "largest request body in bytes")->capture_default_str();
    app.add_option("--read-timeout", readTimeout, "seconds a read or write may wait, and an idle connection lives")
        ->check(CLI::Range(1, 300))
        ->capture_default_str();
    app.add_option("--log-level", logLevel, "info, warning or off")
        ->check(CLI::IsMember({"info", "warning", "off"}))
        ->capture_default_str();
    app.footer(
        "The weekly league resets every Monday at 03:00 UTC, the moment the game counts down to: the first five of\n"
        "each league's table are promoted, the last five demoted, and each player's result is handed out once.\n"
        "On start the server prints \"tankbattle-server: game http://HOST:PORT/ time http://HOST:PORT/\".");
    CLI11_PARSE(app, argc, argv);
    http.maxBody = maxBody;
    http.readTimeout = std::chrono::seconds(readTimeout);
    http.keepAlive = std::chrono::seconds(readTimeout);

    tbserver::Log log(logLevel == "info"      ? tbserver::Log::Level::Info
                      : logLevel == "warning" ? tbserver::Log::Level::Warning
                                              : tbserver::Log::Level::Off);
    std::unique_ptr<tbserver::Store> store;
    try {
        store = tbserver::OpenStore(database);
    } catch (const std::exception& e) {
        std::cerr << "tankbattle-server: " << e.what() << "\n";
        return 1;
    }
    tbserver::GameServer game(*store, settings, log);
    tbserver::HttpFront front(game, log, http);
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    std::signal(SIGPIPE, SIG_IGN);
    if (!front.Start()) {
        std::cerr << "tankbattle-server: cannot listen on " << http.host << ":" << http.gamePort
                  << " and :" << http.timePort << "\n";
        return 1;
    }
    std::cout << "tankbattle-server: game http://" << http.host << ":" << front.GamePort() << "/ time http://"
              << http.host << ":" << front.TimePort() << "/ database " << store->Kind() << std::endl;
    while (!stopRequested)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    front.Stop();
    return 0;
}
