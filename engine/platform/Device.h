#pragma once

#include "engine/platform/SystemLanguage.h"

#include <string>

namespace engine {

// What the game may learn about the device. Sizes in megabytes, frequency in megahertz.
struct DeviceInfo {
    std::string model;
    std::string name;
    std::string operatingSystem;
    std::string processorType;
    int processorCount = 1;
    int processorFrequency = 0;
    int systemMemorySize = 0;
    std::string graphicsDeviceName;
    std::string graphicsDeviceVendor;
    std::string graphicsDeviceType;  // the graphics API
    int graphicsMemorySize = 0;
    SystemLanguage systemLanguage = SystemLanguage::English;
};

// Facts about the device this run is on, read from the host once per runtime (Linux /proc, /sys and uname; a
// fact that cannot be read keeps its default) and replaceable by settings and tests. Headless there is no
// graphics device: it reads as "Headless" by "None", API "Null", 1024 MB.
class Device {
public:
    static const DeviceInfo& Info();
    static void SetInfo(DeviceInfo info);
    // What the host tells, without any replacement.
    static DeviceInfo ReadHost();

    // 32 lower-case hexadecimal digits, made at random the first time and saved to the engine preference store at
    // once (under "DeviceUniqueIdentifier"), so that it stays the same from run to run even when the first run is
    // killed. Without a store it lasts for this runtime.
    static const std::string& UniqueIdentifier();
    static constexpr const char* UniqueIdentifierKey = "DeviceUniqueIdentifier";

    static const std::string& Model() { return Info().model; }
    static const std::string& Name() { return Info().name; }
    static const std::string& OperatingSystem() { return Info().operatingSystem; }
    static const std::string& ProcessorType() { return Info().processorType; }
    static int ProcessorCount() { return Info().processorCount; }
    static int ProcessorFrequency() { return Info().processorFrequency; }
    static int SystemMemorySize() { return Info().systemMemorySize; }
    static const std::string& GraphicsDeviceName() { return Info().graphicsDeviceName; }
    static const std::string& GraphicsDeviceVendor() { return Info().graphicsDeviceVendor; }
    static const std::string& GraphicsDeviceType() { return Info().graphicsDeviceType; }
    static int GraphicsMemorySize() { return Info().graphicsMemorySize; }
    // From LC_ALL, else LC_MESSAGES, else LANG (the first that is set and not empty).
    static SystemLanguage GetSystemLanguage() { return Info().systemLanguage; }
};

}  // namespace engine
