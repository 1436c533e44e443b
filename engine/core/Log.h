#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error, Off };

struct LogLine {
    LogLevel level;
    std::string text;
    bool operator==(const LogLine&) const = default;
};

// The engine's log: plain text lines at three levels, written to stderr. Texts are passed whole so that lines the
// game fixes can be checked exactly.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);

    static void SetLevel(LogLevel minimum);
    static LogLevel Level();
    // Parses "info", "warning", "error", "off"; false on anything else.
    static bool ParseLevel(std::string_view name, LogLevel& out);
};

// Collects every line written while it lives (whatever the level filter), for tests. Captures nest.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<LogLine> Lines() const;
    bool Contains(LogLevel level, std::string_view text) const;
    bool ContainsSubstring(std::string_view text) const;
    size_t Count(LogLevel level, std::string_view text) const;
    void Clear();

private:
    friend class Log;
    void Append(LogLevel level, std::string_view text);
    mutable std::mutex mutex_;
    std::vector<LogLine> lines_;
};

}  // namespace engine
