/*
 * Writes time-stamped lines to stderr, with the level deciding which get through: Info lets both
 * kinds pass, Warning drops the info lines and Off drops both.
 */
#include "server/Log.h"

#include <cstdio>
#include <ctime>

namespace tbserver {

void Log::Info(std::string_view line) {
    if (level_ == Level::Info) Write("info", line);
}

void Log::Warning(std::string_view line) {
    if (level_ != Level::Off) Write("warning", line);
}

void Log::Write(std::string_view tag, std::string_view line) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%SZ", &utc);
    std::lock_guard lock(mutex_);
    // The line is printed by its length because a string_view need not end in a zero; the tag is
    // printed without one, so it must be a literal.
    std::fprintf(stderr, "%s %s: %.*s\n", stamp, tag.data(), static_cast<int>(line.size()), line.data());
}

}  // namespace tbserver
