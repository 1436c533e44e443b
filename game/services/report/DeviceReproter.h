#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/services/report/IDeviceReporter.h"

#include <string>
#include <vector>

namespace Korvalde {

// The device and frame-rate report: once per device, StatisticsLength frame-rate samples taken during the first
// battle, sent with the device's description as the event "perf_metrics" on the advertising layer. The reporter
// lives across scene loads until it has sent the report, so leaving the battle early does not cut it short.
class DeviceReproter : public engine::Component, public IDeviceReporter {
public:
    static inline int StatisticsLength = 100;
    // In the engine's preference store: the report has been started on this device.
    static constexpr const char* ReportMarkerKey = "Device Framerate Report";
    static constexpr const char* EventName = "perf_metrics";

    // The reporter, else a new object "Device Report" kept across scene loads.
    static IDeviceReporter* GetInstance();

    // Starts the measurement unless this device has already started one; the marker is written at once, so a
    // measurement cut short by closing the game is never repeated.
    void RecordFramerate(float delay, float recordTime) override;

    // The report's two texts: the device's description (keys in a fixed order; the device's name is left out,
    // as it is often its owner's name) and {"Mean", "Sigma"} of the samples.
    static std::string DeviceJson();
    static std::string StatisticsJson(const std::vector<float>& samples);

    int CurrentIteration() const { return currentIteration; }
    const std::vector<float>& Samples() const { return samples; }

private:
    engine::Routine Sampling(float delay, float factor);
    void SendReport();

    std::vector<float> samples;
    int currentIteration = 0;
    static inline engine::Ref<DeviceReproter> instance;
};

}  // namespace Korvalde
