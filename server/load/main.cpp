// tankbattle-server-load: a load of game clients against a running tankbattle-server. Each client signs in with
// its own device, then, for the given time, uploads saves and profiles and reads the tops; at the end it reads its
// save back. Reports requests per second, latency percentiles, errors and saves that did not come back.
//   tankbattle-server-load --port 8089 --clients 50 --seconds 30
#include <httplib.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') out += '\'';
        out += c;
    }
    return out + "'";
}

struct Tally {
    std::mutex mutex;
    std::vector<double> millis;
    std::atomic<int64_t> errors{0};
    std::atomic<int64_t> lost{0};
};

class Client {
public:
    Client(const std::string& host, int port, int index, Tally& tally)
        : http_(host, port), index_(index), tally_(tally) {
        http_.set_keep_alive(true);
        http_.set_read_timeout(std::chrono::seconds(10));
    }

    void Run(Clock::time_point end) {
        id_ = FirstCell(Get("SELECT * FROM Login('', " + Quoted("load-" + std::to_string(index_)) + ", 'deviceid')"));
        if (id_.empty() || id_ == "ERROR") {
            ++tally_.errors;
            return;
        }
        std::vector<double> mine;
        for (int64_t n = 1; Clock::now() < end; ++n) {
            lastSave_ = "bG9h" + std::string(4, static_cast<char>('A' + n % 26)) + std::string(4000, 'Q');
            Timed(mine, [&] {
                return Post("SELECT * FROM SetSave(" + Quoted(id_) + ", " + Quoted(std::to_string(n)) + ", " +
                            Quoted(lastSave_) + ")") == "result\nOK";
            });
            Timed(mine, [&] {
                return Get("SELECT * FROM updateUser(" + Quoted(id_) + ", " + Quoted("Load " + std::to_string(index_)) +
                           ", " + std::to_string(1000 + n) + ", 'RU', '0|1', 1, '2|3', 1, 1, 1, 1, 0.5, 1)") ==
                       "result\nOK";
            });
            Timed(mine, [&] { return Get("SELECT * FROM getTop(" + Quoted(id_) + ")").starts_with("id\t"); });
        }
        if (FirstCell(Get("SELECT * FROM GetSave(" + Quoted(id_) + ")")) != lastSave_) ++tally_.lost;
        std::lock_guard lock(tally_.mutex);
        tally_.millis.insert(tally_.millis.end(), mine.begin(), mine.end());
    }

private:
    template <class F>
    void Timed(std::vector<double>& into, F request) {
        const auto start = Clock::now();
        if (!request()) ++tally_.errors;
        into.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }

    std::string Get(const std::string& statement) {
        auto result = http_.Get(("/v3.php?req=" + httplib::detail::encode_query_param(statement) + "&time=x").c_str());
        return result && result->status == 200 ? result->body : std::string();
    }

    std::string Post(const std::string& statement) {
        auto result = http_.Post("/v3.php?&time=x", httplib::Params{{"req", statement}});
        return result && result->status == 200 ? result->body : std::string();
    }

    static std::string FirstCell(const std::string& body) {
        const size_t line = body.find('\n');
        if (line == std::string::npos) return "";
        const std::string row = body.substr(line + 1);
        return row.substr(0, row.find_first_of("\t\n"));
    }

    httplib::Client http_;
    int index_;
    Tally& tally_;
    std::string id_;
    std::string lastSave_;
};

}  // namespace

int main(int argc, char** argv) {
    std::string host = "127.0.0.1";
    int port = 8089;
    int clients = 50;
    int seconds = 30;
    CLI::App app{"tankbattle-server-load: concurrent game clients against a running tankbattle-server"};
    app.add_option("--host", host)->capture_default_str();
    app.add_option("--port", port, "the game server's port")->capture_default_str();
    app.add_option("--clients", clients)->check(CLI::Range(1, 1000))->capture_default_str();
    app.add_option("--seconds", seconds)->check(CLI::Range(1, 3600))->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    Tally tally;
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i)
        threads.emplace_back([&, i] { Client(host, port, i, tally).Run(end); });
    for (auto& t : threads)
        t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    std::sort(tally.millis.begin(), tally.millis.end());
    auto percentile = [&](double p) {
        return tally.millis.empty() ? 0.0 : tally.millis[static_cast<size_t>(p * (tally.millis.size() - 1))];
    };
    std::printf(
        "clients %d, %.1f s: %zu requests, %.0f requests/s, p50 %.2f ms, p99 %.2f ms, errors %lld, "
        "lost saves %lld\n",
        clients, elapsed, tally.millis.size(), tally.millis.size() / elapsed, percentile(0.5), percentile(0.99),
        static_cast<long long>(tally.errors.load()), static_cast<long long>(tally.lost.load()));
    return tally.errors == 0 && tally.lost == 0 ? 0 : 1;
}
