/*
 * Plays adverts without showing any, one at a time. The Show calls pack their callbacks into a
 * Request, and Begin fixes its answer at once and parks it in current_, or in rejected_ when an
 * advert is already up. Pump, hooked to the AdvertisingPump stage, later delivers the answers
 * through Finish, so no callback runs inside a Show call.
 */
#include "engine/platform/AdvertisingService.h"

#include "engine/core/Log.h"

#include <memory>
#include <utility>

namespace engine {

AdvertisingService::AdvertisingService() {
    hook_ = Runtime::Current().AddHook(FrameStage::AdvertisingPump, [this] { Pump(); });
}

AdvertisingService::~AdvertisingService() {}

AdvertisingService& AdvertisingService::Get() {
    Runtime& rt = Runtime::Current();
    if (auto* s = rt.FindService<AdvertisingService>()) return *s;
    return rt.AddService(std::make_unique<AdvertisingService>());
}

void AdvertisingService::ShowInterstitial(std::string_view placement, std::function<void()> onClosed) {
    Request r;
    r.onClosed = std::move(onClosed);
    Begin(AdFormat::Interstitial, placement, std::move(r));
}

void AdvertisingService::ShowRewardedVideo(std::string_view placement, std::function<void(bool)> onResult,
                                           std::function<void()> onSkipped) {
    Request r;
    r.onResult = std::move(onResult);
    r.onSkipped = std::move(onSkipped);
    Begin(AdFormat::RewardedVideo, placement, std::move(r));
}

void AdvertisingService::Begin(AdFormat format, std::string_view placement, Request request) {
    // The index of the entry pushed below in either branch. Finish uses it to mark the entry, and
    // it holds because history_ only grows.
    request.historyIndex = history_.size();
    if (current_) {
        // The script is kept for the requests that do show.
        history_.push_back({format, std::string(placement), AdOutcome::Failed});
        request.answer = {AdOutcome::Failed, 0};
        rejected_.push_back(std::move(request));
        return;
    }
    if (!script_.empty()) {
        request.answer = script_.front();
        script_.pop_front();
    } else {
        request.answer = default_;
    }
    history_.push_back({format, std::string(placement), request.answer.outcome});
    Log::Info(std::string(format == AdFormat::Interstitial ? "Interstitial" : "Rewarded video") +
              " requested: " + std::string(placement));
    current_ = std::move(request);
}

void AdvertisingService::Finish(Request& request, AdOutcome outcome) {
    history_[request.historyIndex].finished = true;
    // Each Show call fills only its own callbacks, so the empty ones are passed over here.
    if (request.onClosed) request.onClosed();
    if (outcome == AdOutcome::Skipped) {
        if (request.onSkipped) request.onSkipped();
    } else if (request.onResult) {
        request.onResult(outcome == AdOutcome::Completed);
    }
}

void AdvertisingService::Pump() {
    // The list is emptied before the callbacks run: a request they make that is rejected again
    // lands in a fresh list and waits for the next pump.
    for (Request& r : std::exchange(rejected_, {}))
        Finish(r, AdOutcome::Failed);
    if (!current_) return;
    Runtime& rt = Runtime::Current();
    double now = rt.TimeData().realtimeSinceStartup;
    if (current_->answer.outcome == AdOutcome::Failed) {
        Request r = std::move(*current_);
        // Emptied before the callbacks, so that one of them can request the next advert without
        // being rejected.
        current_.reset();
        Finish(r, AdOutcome::Failed);
        return;
    }
    if (!current_->started) {
        current_->started = true;
        current_->startedAt = now;
        rt.SetFocused(false);
    }
    // The small tolerance lets an advert end on the frame that reaches its length despite
    // rounding. A length of 0 ends in the same pump that started it.
    if (now - current_->startedAt + 1e-9 < current_->answer.length) return;
    Request r = std::move(*current_);
    current_.reset();
    Finish(r, r.answer.outcome);
    rt.SetFocused(true);
}

}  // namespace engine
