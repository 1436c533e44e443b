// tankbattle-server-load: a load of game clients against a running tankbattle-server. Each client signs in with
// its own device, then, for the given time, uploads saves and profiles and reads the tops; at the end it reads its
// save back. Reports requests per second, latency percentiles, errors and saves that did not come back.
//   tankbattle-server-load --port 8089 --clients 50 --seconds 30
// Closed loop by default: each client sends its next request when the last is answered. With --rate R the load is
// open: requests are due at R a second spread over the clients, and each latency counts from when its request was
// due, so a server that falls behind shows it rather than slowing the load down.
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
        http_.set_tcp_nodelay(true);
        http_.set_read_timeout(std::chrono::seconds(10));
    }

    // `interval` zero: closed loop; else one request every `interval`, the first at `first`.
    void Run(Clock::time_point end, Clock::duration interval, Clock::time_point first) {
        id_ = FirstCell(Get("SELECT * FROM Login('', " + Quoted("load-" + std::to_string(index_)) + ", 'deviceid')"));
        if (id_.empty() || id_ == "ERROR") {
            ++tally_.errors;
            return;
        }
        std::vector<double> mine;
        Clock::time_point due = first;
        for (int64_t step = 0; Clock::now() < end; ++step) {
            if (interval != Clock::duration::zero()) {
                std::this_thread::sleep_until(due);
            } else {
                due = Clock::now();
            }
            if (!Step(step)) ++tally_.errors;
            mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - due).count());
            due += interval;
        }
        if (FirstCell(Get("SELECT * FROM GetSave(" + Quoted(id_) + ")")) != lastSave_) ++tally_.lost;
        std::lock_guard lock(tally_.mutex);
        tally_.millis.insert(tally_.millis.end(), mine.begin(), mine.end());
    }

private:
    // The mix, in turn: a 4 KB save, a profile, the world top.
    bool Step(int64_t step) {
        const int64_t n = step / 3 + 1;
        switch (step % 3) {
            case 0:
                lastSave_ = "bG9h" + std::string(4, static_cast<char>('A' + n % 26)) + std::string(4000, 'Q');
                return Post("SELECT * FROM SetSave(" + Quoted(id_) + ", " + Quoted(std::to_string(n)) + ", " +
                            Quoted(lastSave_) + ")") == "result\nOK";
            case 1:
                return Get("SELECT * FROM updateUser(" + Quoted(id_) + ", " + Quoted("Load " + std::to_string(index_)) +
                           ", " + std::to_string(1000 + n) + ", 'RU', '0|1', 1, '2|3', 1, 1, 1, 1, 0.5, 1)") ==
                       "result\nOK";
            default:
                return Get("SELECT * FROM getTop(" + Quoted(id_) + ")").starts_with("id\t");
        }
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
    double rate = 0;
    CLI::App app{"tankbattle-server-load: concurrent game clients against a running tankbattle-server"};
    app.add_option("--host", host)->capture_default_str();
    app.add_option("--port", port, "the game server's port")->capture_default_str();
    app.add_option("--clients", clients)->check(CLI::Range(1, 1000))->capture_default_str();
    app.add_option("--seconds", seconds)->check(CLI::Range(1, 3600))->capture_default_str();
    app.add_option("--rate", rate, "requests a second over all clients, open loop (0: closed loop)")
        ->check(CLI::Range(0.0, 1000000.0))
        ->capture_default_str();
    CLI11_PARSE(app, argc, argv);

    Tally tally;
    const auto start = Clock::now();
    const auto end = start + std::chrono::seconds(seconds);
    // Each client sends every `interval`, the clients staggered evenly across it; they start once all are made.
    const auto interval =
        rate > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(clients / rate))
                 : Clock::duration::zero();
    const auto first = start + std::chrono::milliseconds(200);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i)
        threads.emplace_back(
            [&, i] { Client(host, port, i, tally).Run(end, interval, first + interval * i / clients); });
    for (auto& t : threads)
        t.join();
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

    std::sort(tally.millis.begin(), tally.millis.end());
    auto percentile = [&](double p) {
        return tally.millis.empty() ? 0.0 : tally.millis[static_cast<size_t>(p * (tally.millis.size() - 1))];
    };
    std::printf(
        "clients %d%s, %.1f s: %zu requests, %.0f requests/s, p50 %.2f ms, p99 %.2f ms, errors %lld, "
        "lost saves %lld\n",
        clients, rate > 0 ? (", open loop at " + std::to_string(static_cast<long long>(rate)) + "/s").c_str() : "",
        elapsed, tally.millis.size(), tally.millis.size() / elapsed, percentile(0.5), percentile(0.99),
        static_cast<long long>(tally.errors.load()), static_cast<long long>(tally.lost.load()));
    return tally.errors == 0 && tally.lost == 0 ? 0 : 1;
}
