/*
 * Hands a written line to the registered captures first and then, if its level reaches the
 * minimum, to a stderr logger built on first use. Captures enter themselves in a shared list for
 * as long as they live. The list has one mutex and each capture another for its lines; Write takes
 * the list's first, then the capture's.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>

namespace engine {
namespace {

std::atomic<LogLevel> minimumLevel{LogLevel::Info};

// Function-local, like the list below, so both exist whenever a static object elsewhere first
// logs.
std::mutex& CapturesMutex() {
    static std::mutex m;
    return m;
}
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

spdlog::logger& Sink() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = std::make_shared<spdlog::logger>("engine", std::make_shared<spdlog::sinks::stderr_sink_mt>());
        l->set_pattern("[%l] %v");
        l->set_level(spdlog::level::trace);
        l->flush_on(spdlog::level::trace);
        return l;
    }();
    return *logger;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
        case LogLevel::Off:
            break;
    }
    return spdlog::level::off;
}

}  // namespace

void Log::Info(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Log::Warning(std::string_view text) {
    Write(LogLevel::Warning, text);
}
void Log::Error(std::string_view text) {
    Write(LogLevel::Error, text);
}

void Log::Write(LogLevel level, std::string_view text) {
    // Off is a threshold, not a level a line can have, so such a line reaches neither captures nor
    // stderr.
    if (level == LogLevel::Off) return;
    {
        std::lock_guard lock(CapturesMutex());
        for (LogCapture* c : Captures())
            c->Append(level, text);
    }
    // Relies on the order of the enumerators: with Warning as minimum, Info is dropped and Error
    // passes. The text goes in as an argument, so braces in it are not read as a format.
    if (level >= minimumLevel.load()) Sink().log(ToSpd(level), "{}", text);
}

void Log::SetLevel(LogLevel minimum) {
    minimumLevel = minimum;
}
LogLevel Log::Level() {
    return minimumLevel;
}

// On an unknown name `out` keeps its former value.
bool Log::ParseLevel(std::string_view name, LogLevel& out) {
    if (name == "info")
        out = LogLevel::Info;
    else if (name == "warning")
        out = LogLevel::Warning;
    else if (name == "error")
        out = LogLevel::Error;
    else if (name == "off")
        out = LogLevel::Off;
    else
        return false;
    return true;
}

LogCapture::LogCapture() {
    std::lock_guard lock(CapturesMutex());
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    // Waits for a Write on another thread to finish with this capture before its lines are
    // destroyed.
    std::lock_guard lock(CapturesMutex());
    auto& all = Captures();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void LogCapture::Append(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    lines_.push_back({level, std::string(text)});
}

std::vector<LogLine> LogCapture::Lines() const {
    // Copies under the lock, so the caller's list stays unchanged while logging goes on.
    std::lock_guard lock(mutex_);
    return lines_;
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return Count(level, text) > 0;
}

// Counts whole-text matches at exactly this level; part of a line does not count.
size_t LogCapture::Count(LogLevel level, std::string_view text) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(),
                                             [&](const LogLine& l) { return l.level == level && l.text == text; }));
}

bool LogCapture::ContainsSubstring(std::string_view text) const {
    std::lock_guard lock(mutex_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.text.find(text) != std::string::npos; });
}

void LogCapture::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

}  // namespace engine
