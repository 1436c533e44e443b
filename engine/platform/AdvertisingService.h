#pragma once

#include "engine/core/Runtime.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class AdFormat { Interstitial, RewardedVideo };
// Completed: watched to the end (a rewarded video grants); Skipped: closed early; Failed: nothing could be shown.
enum class AdOutcome { Completed, Skipped, Failed };

// How the headless advertiser answers one request: after `length` seconds of real time, with `outcome`.
struct AdAnswer {
    AdOutcome outcome = AdOutcome::Completed;
    float length = 3.0f;
};

// One request, as it went.
struct AdShowing {
    AdFormat format;
    std::string placement;
    AdOutcome outcome;
    bool finished = false;
};

// The advertising vendor's SDK, headless. A request is answered on real time: in the frame after the call the
// advert starts and the application loses focus; once the answer's length has passed its callbacks run, and then
// the application regains focus (so a reward arrives while the game is still in the background, as on a device).
// A failed advert answers in the frame after the call without touching focus. Only one advert shows at a time: a
// request made while one shows fails. Tests script the answers per call; unscripted calls get the default answer.
class AdvertisingService : public EngineService {
public:
    AdvertisingService();
    ~AdvertisingService() override;
    AdvertisingService(const AdvertisingService&) = delete;
    AdvertisingService& operator=(const AdvertisingService&) = delete;

    // The current runtime's service, made on first use.
    static AdvertisingService& Get();

    // `onClosed` runs when the advert closes, whatever the outcome, failure included.
    void ShowInterstitial(std::string_view placement, std::function<void()> onClosed = {});
    // Completed calls onResult(true), Failed calls onResult(false), Skipped calls onSkipped.
    void ShowRewardedVideo(std::string_view placement, std::function<void(bool rewarded)> onResult,
                           std::function<void()> onSkipped = {});
    // From the request until its callbacks have run.
    bool IsShowing() const { return current_.has_value(); }

    void SetDefaultAnswer(AdAnswer answer) { default_ = answer; }
    const AdAnswer& DefaultAnswer() const { return default_; }
    // The answers to the next requests, one each, in order.
    void ScriptNext(AdAnswer answer) { script_.push_back(answer); }
    // Every request of this runtime, oldest first.
    const std::vector<AdShowing>& History() const { return history_; }

private:
    struct Request {
        size_t historyIndex = 0;
        AdAnswer answer;
        std::function<void(bool)> onResult;
        std::function<void()> onSkipped;
        std::function<void()> onClosed;
        bool started = false;
        double startedAt = 0;
    };
    void Begin(AdFormat format, std::string_view placement, Request request);
    void Pump();
    void Finish(Request& request, AdOutcome outcome);

    AdAnswer default_;
    std::deque<AdAnswer> script_;
    std::vector<AdShowing> history_;
    std::optional<Request> current_;
    std::vector<Request> rejected_;
    Subscription hook_;
};

}  // namespace engine
