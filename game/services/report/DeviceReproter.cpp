#include "game/services/report/DeviceReproter.h"

#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/data/Prefs.h"
#include "engine/platform/Device.h"
#include "game/services/IKorvalde.h"
#include "game/services/KorvaldeLocator.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>

ENGINE_REGISTER_COMPONENT(Korvalde::DeviceReproter)

namespace Korvalde {

namespace {

// A float as the double that prints in the float's shortest form, so that 59.9 reads "59.9" and not the
// double's spelling of the float.
double Shortest(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double result = 0;
    std::from_chars(text, end, result);
    return result;
}

}  // namespace

IDeviceReporter* DeviceReproter::GetInstance() {
    if (DeviceReproter* cached = instance.Get()) return cached;
    engine::Node* node = engine::Node::Create("Device Report");
    engine::KeepAcrossLoads(node);
    DeviceReproter* reporter = node->AddComponent<DeviceReproter>();
    instance.Reset(reporter);
    return reporter;
}

void DeviceReproter::RecordFramerate(float delay, float recordTime) {
    engine::Prefs& prefs = engine::Prefs::Get();
    if (prefs.HasKey(ReportMarkerKey)) return;
    samples.assign(static_cast<size_t>(StatisticsLength), 0.0f);
    currentIteration = 0;
    StartRoutine(Sampling(delay, recordTime / 5.0f));
    prefs.SetInt(ReportMarkerKey, 1);
    // On disk now: a game closed during the measurement must not measure again.
    prefs.Save();
}

engine::Routine DeviceReproter::Sampling(float delay, float factor) {
    co_await engine::WaitSeconds(delay);
    while (true) {
        if (currentIteration >= StatisticsLength) {
            SendReport();
            co_return;
        }
        // While game time stands still the smoothed frame time reads 0 and no sample is taken.
        const float frame = engine::Time::SmoothDeltaTime();
        if (frame != 0.0f) samples[static_cast<size_t>(currentIteration++)] = 1.0f / frame;
        co_await engine::WaitSeconds(factor * 0.05f);
        // The step starts afresh with no delay, which still waits for the next frame.
        co_await engine::NextFrame();
    }
}

std::string DeviceReproter::StatisticsJson(const std::vector<float>& samples) {
    const auto count = static_cast<float>(samples.size());
    float sum = 0.0f;
    for (float sample : samples)
        sum += sample;
    const float mean = samples.empty() ? 0.0f : sum / count;
    float squares = 0.0f;
    for (float sample : samples)
        squares += (sample - mean) * (sample - mean);
    const float sigma = samples.empty() ? 0.0f : std::sqrt(squares / count);
    nlohmann::ordered_json statistics;
    statistics["Mean"] = Shortest(mean);
    statistics["Sigma"] = Shortest(sigma);
    return statistics.dump();
}

std::string DeviceReproter::DeviceJson() {
    nlohmann::ordered_json device;
    device["deviceModel"] = engine::Device::Model();
    device["graphicsDeviceVendor"] = engine::Device::GraphicsDeviceVendor();
    device["graphicsDeviceName"] = engine::Device::GraphicsDeviceName();
    device["graphicsDeviceType"] = engine::Device::GraphicsDeviceType();
    device["graphicsMemorySize"] = engine::Device::GraphicsMemorySize();
    device["operatingSystem"] = engine::Device::OperatingSystem();
    device["processorCount"] = engine::Device::ProcessorCount();
    device["processorFrequency"] = engine::Device::ProcessorFrequency();
    device["systemMemorySize"] = engine::Device::SystemMemorySize();
    return device.dump();
}

void DeviceReproter::SendReport() {
    KorvaldeLocator::getPlugin()->SendEvent(EventName, DeviceJson(), StatisticsJson(samples));
    engine::Destroy(GetNode());
}

}  // namespace Korvalde
