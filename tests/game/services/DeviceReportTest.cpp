/*
 * Checks the frame rate report that a device sends once. DeviceReproter writes a marker to the
 * preference store, waits, samples the frame rate while game time runs, then hands the device
 * description and the mean and sigma to the advertising plugin and removes itself. ReportPlugin
 * catches that event, and Restart swaps the runtime while keeping the store file, which is how a
 * test tells a new run from a new device. The last test covers two separate frame rate tools.
 */
#include "EngineFixture.h"
#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/Prefs.h"
#include "engine/platform/Device.h"
#include "game/services/KorvaldePlugin.h"
#include "game/services/report/DeviceReproter.h"
#include "game/services/report/FPSAnalitics.h"
#include "game/services/report/FPSDebug.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

namespace devicereport {

// The advertising layer, keeping the three-text events handed to it.
class ReportPlugin : public Korvalde::KorvaldePlugin {
public:
    // Declaring this overload hides the base class's other SendEvent overloads for calls made
    // through ReportPlugin itself; calls through the base class still find them all.
    void SendEvent(const std::string& name, const std::string& p1, const std::string& p2) override {
        events.push_back({name, p1, p2});
    }
    struct Sent {
        std::string name, device, statistics;
    };
    std::vector<Sent> events;
};

}  // namespace devicereport

// Used at global scope with the qualified name, which is why the namespace is closed before it and
// opened again after it.
ENGINE_REGISTER_COMPONENT(devicereport::ReportPlugin)

namespace devicereport {
namespace {

using Korvalde::DeviceReproter;

// Runs of the game over one preference store file: Restart() ends the run (as closing the game does) and starts
// the next one on the same device.
class DeviceReportTest : public ::testing::Test {
protected:
    DeviceReportTest() : dir_(testsupport::MakeTempDir("tankbattle-report")) { Restart(); }
    ~DeviceReportTest() override {
        // The runtime goes first because its store file lies in this directory. The error code
        // overload keeps a failed removal from throwing out of the destructor.
        runtime_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    void Restart() {
        // The old runtime has to be gone before the new one opens the same store file.
        runtime_.reset();
        engine::Log::SetLevel(engine::LogLevel::Off);
        runtime_ = std::make_unique<engine::Runtime>();
        runtime_->AddService(std::make_unique<engine::Resources>(testsupport::SourceDir() / "assets"));
        runtime_->AddService(std::make_unique<engine::Prefs>(dir_ / "prefs.sqlite"));
        engine::SceneManager::Get().RegisterScene("Hungar", [](engine::Scene&) {});
        // Fixed values make the device description predictable. The name is filled in only so that
        // a test can prove it is left out.
        engine::DeviceInfo device;
        device.model = "Phone 7";
        device.name = "Anna's phone";
        device.operatingSystem = "Android OS 9";
        device.processorCount = 8;
        device.processorFrequency = 2200;
        device.systemMemorySize = 3712;
        device.graphicsDeviceName = "Mali-G72";
        device.graphicsDeviceVendor = "ARM";
        device.graphicsDeviceType = "OpenGLES3";
        device.graphicsMemorySize = 1024;
        engine::Device::SetInfo(device);
        plugin = engine::Node::Create("Ads")->AddComponent<ReportPlugin>();
    }
    engine::Runtime& Rt() { return *runtime_; }
    static bool Marked() { return engine::Prefs::Get().HasKey(DeviceReproter::ReportMarkerKey); }
    // Returns null when no reporter exists, which is how a test sees that it has removed itself.
    static DeviceReproter* Reporter() {
        auto reporters = engine::FindObjectsOfType<DeviceReproter>(true);
        return reporters.empty() ? nullptr : reporters.front();
    }

    // Not owned here: the node belongs to the current scene. Restart sets it anew, and a test that
    // loads another scene has to do the same.
    ReportPlugin* plugin = nullptr;

private:
    std::filesystem::path dir_;
    std::unique_ptr<engine::Runtime> runtime_;
};

TEST_F(DeviceReportTest, TheStatisticsAreTheMeanAndSigmaOfTheSamplesInThatOrder) {
    struct Case {
        std::vector<float> samples;
        float mean, sigma;
    };
    // Samples of 50 and 70 in turn have a mean of 60, and each lies 10 away from it, so sigma is
    // exactly 10. Dividing by 99 instead of 100 would give about 10.05 and miss the tolerance.
    std::vector<float> alternating;
    for (int i = 0; i < 100; ++i)
        alternating.push_back(i % 2 ? 70.0f : 50.0f);
    for (const Case& c : {Case{std::vector<float>(100, 60.0f), 60.0f, 0.0f}, Case{alternating, 60.0f, 10.0f},
                          Case{std::vector<float>(100, 59.5f), 59.5f, 0.0f}}) {
        const std::string text = DeviceReproter::StatisticsJson(c.samples);
        // The ordered variant keeps the keys as written, so the first key can be checked.
        const auto json = nlohmann::ordered_json::parse(text);
        ASSERT_EQ(json.size(), 2u);
        EXPECT_EQ(json.begin().key(), "Mean");
        EXPECT_FLOAT_EQ(json["Mean"].get<float>(), c.mean) << text;
        EXPECT_NEAR(json["Sigma"].get<float>(), c.sigma, 1e-4f) << text;
    }
    // Sums in single precision, floats written in their shortest form.
    EXPECT_EQ(DeviceReproter::StatisticsJson(std::vector<float>(100, 29.9f)),
              R"({"Mean":29.89998,"Sigma":1.9073486e-05})");
}

TEST_F(DeviceReportTest, TheDeviceIsDescribedInFixedKeyOrderWithoutItsName) {
    const std::string text = DeviceReproter::DeviceJson();
    EXPECT_EQ(text.find("Anna"), std::string::npos) << "the owner's name stays on the device";
    const auto json = nlohmann::ordered_json::parse(text);
    std::vector<std::string> keys;
    for (const auto& [key, value] : json.items())
        keys.push_back(key);
    // The exact list also fails on an extra key, so a newly added field has to be entered here.
    EXPECT_EQ(keys, (std::vector<std::string>{"deviceModel", "graphicsDeviceVendor", "graphicsDeviceName",
                                              "graphicsDeviceType", "graphicsMemorySize", "operatingSystem",
                                              "processorCount", "processorFrequency", "systemMemorySize"}));
    EXPECT_EQ(json["deviceModel"], "Phone 7");
    EXPECT_EQ(json["graphicsDeviceType"], "OpenGLES3");
    EXPECT_EQ(json["graphicsMemorySize"], 1024);
    EXPECT_TRUE(json["processorCount"].is_number_integer());
    EXPECT_EQ(json["processorFrequency"], 2200);
    EXPECT_EQ(json["systemMemorySize"], 3712);
}

TEST_F(DeviceReportTest, TheFirstBattleSamplesOnlyWhileGameTimeRunsAndReportsOnceAcrossScenes) {
    // Power-of-two frames, so that every sample is exactly 64.
    constexpr float kFrame = 1.0f / 64.0f;
    // The first argument is the delay in seconds of game time before sampling starts.
    DeviceReproter::GetInstance()->RecordFramerate(10.0f, 5.0f);
    EXPECT_TRUE(Marked()) << "written before any sample";
    DeviceReproter* reporter = Reporter();
    ASSERT_NE(reporter, nullptr);
    EXPECT_EQ(reporter->GetNode()->Name(), "Device Report");

    // Stops just short of the ten-second delay; the 0.3 seconds that follow carry the total to
    // 10.2 and into the sampling.
    Rt().RunFor(9.9f, kFrame);
    EXPECT_EQ(reporter->CurrentIteration(), 0) << "the delay runs first";
    // A frozen game (a waiting window, a result) takes no samples and lets no wait pass.
    Rt().RunFor(0.3f, kFrame);
    const int before = reporter->CurrentIteration();
    EXPECT_GT(before, 0);
    engine::Time::SetTimeScale(0.0f);
    // Real time passes while the time scale is 0, so neither the count nor the waits may move on.
    Rt().RunForReal(5.0f, kFrame);
    EXPECT_EQ(reporter->CurrentIteration(), before);
    engine::Time::SetTimeScale(1.0f);

    // A second battle asks again: nothing new starts.
    DeviceReproter::GetInstance()->RecordFramerate(10.0f, 5.0f);
    EXPECT_EQ(Reporter(), reporter);
    // Leaving the battle does not cut the measurement short.
    engine::SceneManager::LoadScene("Hungar");
    Rt().RunFrames(1, kFrame);
    ASSERT_EQ(Reporter(), reporter);
    EXPECT_TRUE(plugin->events.empty());
    // The new scene needs a plugin of its own to receive the report.
    plugin = engine::Node::Create("Ads")->AddComponent<ReportPlugin>();
    Rt().RunFor(20.0f, kFrame);

    ASSERT_EQ(plugin->events.size(), 1u);
    EXPECT_EQ(plugin->events[0].name, "perf_metrics");
    EXPECT_EQ(plugin->events[0].device, DeviceReproter::DeviceJson());
    const auto statistics = nlohmann::json::parse(plugin->events[0].statistics);
    // Exact comparison is possible because 1/64 has no rounding error in binary, so each sample is
    // 64 and the deviation is zero.
    EXPECT_EQ(statistics["Mean"].get<float>(), 64.0f);
    EXPECT_EQ(statistics["Sigma"].get<float>(), 0.0f);
    EXPECT_EQ(Reporter(), nullptr) << "the reporter removes itself once it has reported";

    // The reporter is gone by now, so only the stored marker can prevent a second report.
    DeviceReproter::GetInstance()->RecordFramerate(10.0f, 5.0f);
    Rt().RunFor(30.0f, kFrame);
    EXPECT_EQ(plugin->events.size(), 1u);
}

TEST_F(DeviceReportTest, AMeasurementCutShortByClosingTheGameIsNeverRepeated) {
    DeviceReproter::GetInstance()->RecordFramerate(10.0f, 5.0f);
    // Eleven seconds is one second past the delay: sampling has begun but no report has been sent.
    Rt().RunFor(11.0f);
    ASSERT_GT(Reporter()->CurrentIteration(), 0);
    // The game is closed mid-measurement, without a chance to save its store.
    Restart();
    // The marker can only be here if it reached the file during the first run.
    EXPECT_TRUE(Marked());
    DeviceReproter::GetInstance()->RecordFramerate(10.0f, 5.0f);
    Rt().RunFor(40.0f);
    EXPECT_TRUE(plugin->events.empty());
    // A reporter object exists again after the second call, but the marker keeps it from taking a
    // single sample.
    EXPECT_EQ(Reporter()->CurrentIteration(), 0);
}

TEST_F(DeviceReportTest, TheFrameRateToolsCountTenHalfSecondsOrSwitchThemselvesOff) {
    auto* analitics = engine::Node::Create("FPS")->AddComponent<FPSAnalitics>();
    // The tool destroys itself during the test. The Ref then reads as false, where the raw pointer
    // would dangle.
    const engine::Ref<FPSAnalitics> kept(analitics);
    Rt().RunForReal(2.6f, 1.0f / 30.0f);
    ASSERT_TRUE(kept);
    const std::vector<int> values = analitics->Values();
    ASSERT_GE(values.size(), 4u);
    // At 30 frames per second half a second holds 15 frames, doubled to 30. One frame more or less
    // shifts the value by 2, hence the tolerance.
    EXPECT_NEAR(values[1], 30, 2) << "frames of half a second, doubled";
    // The total is now 5.6 seconds, past the 5 seconds that ten half-second values take.
    Rt().RunForReal(3.0f, 1.0f / 30.0f);
    EXPECT_FALSE(kept) << "the tenth value removes it";

    auto* debug = engine::Node::Create("FPS debug")->AddComponent<FPSDebug>();
    Rt().RunFrames(1);
    // This tool only switches its node off and does not destroy it, so the pointer can still be
    // used here.
    EXPECT_FALSE(debug->GetNode()->ActiveSelf());
}

}  // namespace
}  // namespace devicereport
