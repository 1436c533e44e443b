/*
 * Collects facts about the Linux host and keeps them, with a random identifier, in a service of
 * the current runtime. Info reads the host on first use, unless SetInfo has filled the slot
 * before. ReadHost starts from placeholders and overwrites those it finds a source for.
 * UniqueIdentifier tries the runtime's state, then the preferences, and only then makes a new id.
 */
#include "engine/platform/Device.h"

#include "engine/core/Runtime.h"
#include "engine/data/Prefs.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <random>
#include <thread>

namespace engine {

namespace {
// Held per runtime, so a new runtime starts afresh. An unset info means the host has not been
// read, an empty uniqueId that none has been settled yet.
struct DeviceState : EngineService {
    std::optional<DeviceInfo> info;
    std::string uniqueId;
};

DeviceState& State() {
    Runtime& rt = Runtime::Current();
    if (auto* s = rt.FindService<DeviceState>()) return *s;
    return rt.AddService(std::make_unique<DeviceState>());
}

std::string Trim(std::string s) {
    size_t b = s.find_first_not_of(" \t\r\n");
    size_t e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

// A missing, unreadable or blank file gives nullopt, which lets the callers chain fallbacks with
// else if.
std::optional<std::string> FirstLine(const char* path) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) return std::nullopt;
    line = Trim(line);
    // Device-tree strings end in a NUL.
    while (!line.empty() && line.back() == '\0')
        line.pop_back();
    if (line.empty()) return std::nullopt;
    return line;
}

// The value after "key:" on the first line of a "key: value" file that starts with key.
std::optional<std::string> KeyedValue(const char* path, std::string_view key) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        // The key is matched as a prefix because /proc/cpuinfo pads it with tabs before the colon.
        // A matching line with an empty value does not end the search.
        if (line.compare(0, key.size(), key) != 0) continue;
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string value = Trim(line.substr(colon + 1));
        if (!value.empty()) return value;
    }
    return std::nullopt;
}

std::string MakeUniqueId() {
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        // Each of the four draws gives eight digits, lowest four bits first: 0x12345678 becomes
        // "87654321".
        uint32_t v = rd();
        for (int k = 0; k < 8; ++k, v >>= 4)
            id += kHex[v & 0xf];
    }
    return id;
}
}  // namespace

DeviceInfo Device::ReadHost() {
    DeviceInfo info;
    info.model = "PC";
    info.name = "localhost";
    info.operatingSystem = "Linux";
    info.processorType = "Unknown";
    info.graphicsDeviceName = "Headless";
    info.graphicsDeviceVendor = "None";
    info.graphicsDeviceType = "Null";
    info.graphicsMemorySize = 1024;

    utsname u{};
    if (uname(&u) == 0) {
        info.name = u.nodename;
        info.operatingSystem = std::string(u.sysname) + " " + u.release + " " + u.machine;
    }
    // Boards described by a device tree name themselves here; PCs usually do so through the DMI
    // entry below.
    if (auto model = FirstLine("/proc/device-tree/model"))
        info.model = *model;
    else if (auto product = FirstLine("/sys/devices/virtual/dmi/id/product_name"))
        info.model = *product;

    if (auto cpu = KeyedValue("/proc/cpuinfo", "model name"))
        info.processorType = *cpu;
    else if (auto hw = KeyedValue("/proc/cpuinfo", "Hardware"))
        info.processorType = *hw;
    long cpus = sysconf(_SC_NPROCESSORS_ONLN);
    // sysconf gives -1 on failure and hardware_concurrency may give 0, so the count is held at 1
    // or more.
    info.processorCount = cpus > 0 ? static_cast<int>(cpus) : std::max(1u, std::thread::hardware_concurrency());
    // cpufreq reports kilohertz, so 3600000 becomes 3600. The fallback in /proc/cpuinfo is already
    // in megahertz, but can be the current speed rather than the maximum.
    if (auto khz = FirstLine("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"))
        info.processorFrequency = static_cast<int>(std::strtol(khz->c_str(), nullptr, 10) / 1000);
    else if (auto mhz = KeyedValue("/proc/cpuinfo", "cpu MHz"))
        info.processorFrequency = static_cast<int>(std::strtod(mhz->c_str(), nullptr));
    // The value looks like "16384000 kB"; strtoll stops at the space, and dividing by 1024 gives
    // 16000 megabytes.
    if (auto mem = KeyedValue("/proc/meminfo", "MemTotal"))
        info.systemMemorySize = static_cast<int>(std::strtoll(mem->c_str(), nullptr, 10) / 1024);

    std::string locale;
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && *v) {
            locale = v;
            break;
        }
    info.systemLanguage = LanguageFromLocale(locale);
    return info;
}

// The reference points into the runtime's state, so a later SetInfo changes what its holder sees.
const DeviceInfo& Device::Info() {
    DeviceState& s = State();
    if (!s.info) s.info = ReadHost();
    return *s.info;
}

void Device::SetInfo(DeviceInfo info) {
    State().info = std::move(info);
}

const std::string& Device::UniqueIdentifier() {
    DeviceState& s = State();
    if (!s.uniqueId.empty()) return s.uniqueId;
    Prefs* prefs = Runtime::Current().FindService<Prefs>();
    // An empty stored value counts as none and is replaced below.
    if (prefs && prefs->HasKey(UniqueIdentifierKey)) s.uniqueId = prefs->GetString(UniqueIdentifierKey);
    if (s.uniqueId.empty()) {
        s.uniqueId = MakeUniqueId();
        // Without a store the id stays in the state only. A store added later in the same runtime
        // does not receive it, since the early return above answers first.
        if (prefs) {
            // The server knows the player by this id: a run killed before its first save must not lose it.
            prefs->SetString(UniqueIdentifierKey, s.uniqueId);
            prefs->Save();
        }
    }
    return s.uniqueId;
}

}  // namespace engine
