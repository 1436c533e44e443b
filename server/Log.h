#pragma once

#include <mutex>
#include <string_view>

namespace tbserver {

// The server's log on stderr: one line per event, with its UTC time. Callers never pass player ids, saves or
// statement texts: they are credentials or player data.
class Log {
public:
    enum class Level { Info, Warning, Off };

    explicit Log(Level level = Level::Info) : level_(level) {}

    void Info(std::string_view line);
    void Warning(std::string_view line);

private:
    void Write(std::string_view tag, std::string_view line);

    Level level_;
    std::mutex mutex_;
};

}  // namespace tbserver
