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

// Written by the signal handler and polled by main's waiting loop.
std::atomic<bool> stopRequested{false};
// Only sets the flag, since little else is allowed in a signal handler: stopping the front takes
// locks and joins threads, so main does that.
extern "C" void RequestStop(int) {
    stopRequested = true;
}

// $XDG_DATA_HOME/tankbattle-server/server.sqlite, else under ~/.local/share, else in the working folder.
std::string DefaultDatabase() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A variable that is set but empty counts as unset. With no XDG_DATA_HOME and
    // HOME=/home/player the result is
    // "sqlite:/home/player/.local/share/tankbattle-server/server.sqlite".
    std::string folder = data && *data ? std::string(data) : home && *home ? std::string(home) + "/.local/share" : ".";
    return "sqlite:" + folder + "/tankbattle-server/server.sqlite";
}

}  // namespace

// Parses the options, opens the store, starts the front, then waits for a signal or a store that
// can no longer be written. Returns 0 after a requested stop and 1 when the start or the store
// failed.
int main(int argc, char** argv) {
    tbserver::HttpFront::Options http;
    tbserver::ServerSettings settings;
    std::string database = DefaultDatabase();
    std::string logLevel = "info";
    // These three are parsed into plain numbers and copied into the options afterwards. They start
    // from the option defaults, so the help text shows the values really in force.
    size_t maxBody = http.maxBody;
    int readTimeout = static_cast<int>(http.readTimeout.count());
    int keepAlive = static_cast<int>(http.keepAlive.count());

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
    // This number sizes both the front's worker pool and the store opened below.
    app.add_option("--threads", http.threads, "store workers, each with its own database connection")
        ->check(CLI::Range(1, 256))
        ->capture_default_str();
    app.add_option("--io-threads", http.ioThreads, "threads that wait on the sockets")
        ->check(CLI::Range(1, 64))
        ->capture_default_str();
    app.add_option("--max-body", maxBody, "largest request body in bytes, counted as it is read")
        ->capture_default_str();
    app.add_option("--read-timeout", readTimeout,
                   "seconds a request head may take from its first byte, and a body from the end of its head")
        ->check(CLI::Range(1, 300))
        ->capture_default_str();
    app.add_option("--keep-alive", keepAlive, "seconds a connection may wait idle for its next request")
        ->check(CLI::Range(1, 300))
        ->capture_default_str();
    app.add_option("--max-connections", http.maxConnections, "open connections overall")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--max-per-address", http.maxPerAddress, "open connections from one address")
        ->check(CLI::Range(1, 1000000))
        ->capture_default_str();
    app.add_option("--log-level", logLevel, "info, warning or off")
        ->check(CLI::IsMember({"info", "warning", "off"}))
        ->capture_default_str();
    app.footer(
        "The weekly league resets every Monday at 03:00 UTC, the moment the game counts down to: the first five of\n"
        "each league's table are promoted, the last five demoted, and each player's result is handed out once.\n"
        "On start the server prints \"tankbattle-server: game http://HOST:PORT/ time http://HOST:PORT/\".");
    // Returns from main on a bad option and also after --help, so neither opens a database or a
    // port.
    CLI11_PARSE(app, argc, argv);
    // Has to follow the parsing, as until then the three variables hold only their defaults.
    http.maxBody = maxBody;
    http.readTimeout = std::chrono::seconds(readTimeout);
    http.keepAlive = std::chrono::seconds(keepAlive);

    // The option check admits three words, so the last branch can only be "off".
    tbserver::Log log(logLevel == "info"      ? tbserver::Log::Level::Info
                      : logLevel == "warning" ? tbserver::Log::Level::Warning
                                              : tbserver::Log::Level::Off);
    // Declared outside the try block so that they outlive it. The game refers to the store and the
    // front to the game; locals are destroyed in reverse, so each goes before what it uses.
    std::unique_ptr<tbserver::Store> store;
    std::unique_ptr<tbserver::GameServer> game;
    // A store that cannot be opened ends the program here with its reason, before any port is
    // bound.
    try {
        store = tbserver::OpenStore(database, http.threads);
        game = std::make_unique<tbserver::GameServer>(*store, settings, log);
    } catch (const std::exception& e) {
        std::cerr << "tankbattle-server: " << e.what() << "\n";
        return 1;
    }
    // The options are passed by value, so changes to `http` after this line would not reach the
    // front.
    tbserver::HttpFront front(*game, log, http);
    // Installed before the ports open: a signal that arrives during the start is remembered and
    // ends the waiting loop at its first test.
    std::signal(SIGINT, RequestStop);
    std::signal(SIGTERM, RequestStop);
    // By default, writing to a socket whose peer has closed would kill the process; ignored, the
    // write fails with an error that the session handles.
    std::signal(SIGPIPE, SIG_IGN);
    if (!front.Start()) {
        // Names the ports asked for, as one or both were not bound.
        std::cerr << "tankbattle-server: cannot listen on " << http.host << ":" << http.gamePort
                  << " and :" << http.timePort << "\n";
        return 1;
    }
    // Prints the ports really bound, which differ from the options when those were 0. The flush of
    // std::endl matters when the output is a pipe, where the line could otherwise sit in the
    // buffer.
    std::cout << "tankbattle-server: game http://" << http.host << ":" << front.GamePort() << "/ time http://"
              << http.host << ":" << front.TimePort() << "/ database " << store->Kind() << std::endl;
    std::string unwritable;
    // Both conditions are looked at about every 100 ms. The flag is tested first, so after a
    // signal the store is not asked again and `unwritable` stays empty, which leads to exit code
    // 0.
    while (!stopRequested && (unwritable = game->Unwritable()).empty())
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Stopped before the message below, so statements already queued have run by the time the
    // program reports and exits.
    front.Stop();
    if (!unwritable.empty()) {
        // Only a store failure fills the text, so exit code 1 sets this end apart from a stop by
        // signal.
        std::cerr << "tankbattle-server: stopping, the store cannot be written: " << unwritable << "\n";
        return 1;
    }
    return 0;
}
