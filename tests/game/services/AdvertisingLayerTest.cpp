/*
 * Runs the advertising layer against a scripted vendor, together with the one-shot reward object,
 * the bridge that reads messages and button data, and the network adapters with their placement
 * settings. A rewarded video goes from ShowRewardedVideoAd to the vendor, which answers after the
 * scripted time; the layer then calls the watched or the closed callback. The watched callback can
 * trigger an AdsRewardCrutch, which holds the payment until the game has focus. Tests therefore
 * script the outcome first, show the video next and then let real time run past its length.
 */
#include "GameDataFixture.h"
#include "engine/core/Application.h"
#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/io/Base64.h"
#include "engine/platform/AdvertisingService.h"
#include "engine/render/Texture2D.h"
#include "game/services/AdmobNetwork.h"
#include "game/services/AdsRewardCrutch.h"
#include "game/services/DummyNetwork.h"
#include "game/services/KorvaldeAds.h"
#include "game/services/KorvaldeButton.h"
#include "game/services/KorvaldeLocator.h"
#include "game/services/KorvaldeNetwork.h"
#include "game/services/KorvaldePlugin.h"
#include "game/services/NetworkSettings.h"
#include "game/services/NetworksFactory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using engine::AdOutcome;
using Korvalde::IKorvalde;
using Korvalde::KorvaldeLocator;

class AdvertisingLayerTest : public testsupport::GameDataTest {
protected:
    // An empty second scene, so that tests can leave the current one and see what survives.
    AdvertisingLayerTest() {
        engine::SceneManager::Get().RegisterScene("Other", [](engine::Scene&) {});
    }
    static engine::AdvertisingService& Vendor() { return engine::AdvertisingService::Get(); }
    // Asks the locator on every use. The plugin goes away with its scene, so a pointer kept across
    // LoadScene would be stale.
    static IKorvalde* Layer() { return KorvaldeLocator::getPlugin(); }
};

TEST_F(AdvertisingLayerTest, EverySlotAnswersItsFixedValue) {
    IKorvalde* layer = Layer();
    // The concrete type is needed to reach isPersonalizedEnabled, which the test changes below.
    auto* plugin = dynamic_cast<Korvalde::KorvaldePlugin*>(layer);
    ASSERT_NE(plugin, nullptr);
    // Made by the locator: the bridge first, then the plugin, on an object named for the native part.
    EXPECT_EQ(layer->GetSceneObject()->Name(), Korvalde::KorvaldeAds::GAME_OBJECT_NAME);
    EXPECT_NE(layer->GetSceneObject()->GetComponent<Korvalde::KorvaldeAds>(), nullptr);
    // Asking again returns the same plugin instead of making a second one.
    EXPECT_EQ(KorvaldeLocator::getPlugin(), layer);

    EXPECT_FALSE(layer->IsInterstitialLoaded());
    EXPECT_FALSE(layer->IsRewardedVideoLoaded());
    EXPECT_FALSE(layer->IsRewardedVideoShowing());
    EXPECT_TRUE(layer->IsPersonalizedAdsEnabled());
    plugin->isPersonalizedEnabled = false;
    EXPECT_FALSE(layer->IsPersonalizedAdsEnabled());
    // Null arguments are accepted and give an empty result, which converts to false.
    EXPECT_FALSE(static_cast<bool>(layer->ShowNativeOn(nullptr, nullptr)));

    // The operations that do nothing ask nothing of the vendor and leave the scene as it was.
    const size_t nodes = engine::SceneManager::ActiveScene().RootCount();
    layer->Init();
    layer->DisableAds();
    layer->ShowBanner();
    layer->HideBanner();
    layer->ShowInterstitial();
    layer->SendEvent("a");
    layer->SendEvent("a", "b");
    layer->SendEvent("a", "b", "c");
    layer->SendEvent("a", "b", "c", "d");
    layer->SendEvent("a", "b", "c", "d", "e");
    // A second of real time lets any work that was merely put off show itself before the checks.
    Rt().RunForReal(1.0f);
    EXPECT_TRUE(Vendor().History().empty());
    EXPECT_EQ(engine::SceneManager::ActiveScene().RootCount(), nodes);
    EXPECT_FALSE(layer->IsRewardedVideoShowing());

    // The plugin belongs to its scene.
    engine::SceneManager::LoadScene("Other");
    Frames(1);
    EXPECT_NE(KorvaldeLocator::getPlugin(), nullptr);
    // The old plugin ended with its scene and the call above made a new one; two here would mean
    // that the old one had been left behind.
    EXPECT_EQ(engine::FindObjectsOfType<Korvalde::KorvaldePlugin>(true).size(), 1u);
}

// One video through the layer with a one-shot reward, as the fuel window and the shops ask for it.
TEST_F(AdvertisingLayerTest, ARewardedVideoPaysOnceWhenGrantedAndOnlyWithFocus) {
    struct Case {
        const char* name;
        AdOutcome outcome;
        // How often each callback must run. The watched count is also the expected number of
        // payments.
        int watched;
        int closed;
    };
    // To the caller a failed video looks just like a skipped one: closed runs once and nothing is
    // paid. Only the log line tells them apart.
    for (const Case& c : {Case{"granted", AdOutcome::Completed, 1, 0}, Case{"skipped", AdOutcome::Skipped, 0, 1},
                          Case{"failed", AdOutcome::Failed, 0, 1}}) {
        SCOPED_TRACE(c.name);
        int watched = 0, closed = 0, paid = 0;
        // Recorded inside the payment, because focus at the end of the test says nothing about
        // focus at the moment of paying.
        bool focusedWhenPaid = false;
        AdsRewardCrutch* crutch = AdsRewardCrutch::CreateAdsRewardCrutch([&] {
            ++paid;
            focusedWhenPaid = engine::Application::IsFocused();
        });
        const auto reward = crutch->RewardShowedCallback();
        // The answer comes after two seconds; the three seconds run below are enough to reach it.
        Vendor().ScriptNext({c.outcome, 2.0f});
        // A "User skip" line left from the previous case would otherwise satisfy or spoil the log
        // check.
        log.Clear();
        Layer()->ShowRewardedVideoAd(
            [&] {
                ++watched;
                reward();
            },
            [&] { ++closed; });
        // The state changes within the call itself, before any frame has run.
        EXPECT_TRUE(Layer()->IsRewardedVideoShowing());
        Rt().RunForReal(3.0f);
        EXPECT_FALSE(Layer()->IsRewardedVideoShowing());
        EXPECT_EQ(watched, c.watched);
        EXPECT_EQ(closed, c.closed);
        EXPECT_EQ(log.Contains(engine::LogLevel::Info, "User skip"), c.outcome == AdOutcome::Skipped);
        // The vendor grants while the game is still in the background: the reward waits for focus, then pays once.
        EXPECT_EQ(paid, c.watched);
        if (c.watched) {
            EXPECT_TRUE(focusedWhenPaid);
        }
        // Another loss and return of focus must not pay a second time, nor pay for a video that
        // was not watched.
        Rt().SetFocused(false);
        Rt().SetFocused(true);
        Rt().RunFrames(2);
        EXPECT_EQ(paid, c.watched);
        const auto crutches = engine::FindObjectsOfType<AdsRewardCrutch>(true);
        EXPECT_EQ(crutches.size(), c.watched ? 0u : 1u) << "a paid reward removes its object";
        // An unpaid reward object stays in the scene. It is removed here so that the next case
        // counts from zero.
        for (AdsRewardCrutch* left : crutches)
            engine::Destroy(left->GetNode());
        Rt().RunFrames(1);
    }
}

TEST_F(AdvertisingLayerTest, AGrantWithoutFocusWaitsForFocusAndAGrantWithFocusPaysAtOnceBothOnce) {
    int paid = 0;
    AdsRewardCrutch* inBackground = AdsRewardCrutch::CreateAdsRewardCrutch([&] { ++paid; });
    Rt().SetFocused(false);
    inBackground->SetAdsRewardShowed();
    // Two grants while in the background still add up to one payment.
    inBackground->SetAdsRewardShowed();
    EXPECT_EQ(paid, 0);
    Rt().SetFocused(true);
    EXPECT_EQ(paid, 1);
    // A further focus change finds the grant already spent.
    Rt().SetFocused(false);
    Rt().SetFocused(true);
    EXPECT_EQ(paid, 1);

    AdsRewardCrutch* inForeground = AdsRewardCrutch::CreateAdsRewardCrutch([&] { ++paid; });
    const auto reward = inForeground->RewardShowedCallback();
    // With focus the payment happens inside this call, taking the total from 1 to 2; the second
    // call is ignored.
    reward();
    reward();
    EXPECT_EQ(paid, 2);
    // The frame lets the paid object's removal take effect before its callback is used again.
    Rt().RunFrames(1);
    // Once its object is gone the callback does nothing.
    reward();
    EXPECT_EQ(paid, 2);

    // Focus without a granted video pays nothing.
    AdsRewardCrutch::CreateAdsRewardCrutch([&] { ++paid; });
    // This third object was never granted, so the return of focus has nothing to release and the
    // total stays at 2.
    Rt().SetFocused(false);
    Rt().SetFocused(true);
    EXPECT_EQ(paid, 2);
}

TEST_F(AdvertisingLayerTest, ASecondVideoWhileOnePlaysIsRefusedAsClosed) {
    int firstWatched = 0, firstClosed = 0, secondWatched = 0, secondClosed = 0;
    Vendor().ScriptNext({AdOutcome::Completed, 2.0f});
    Layer()->ShowRewardedVideoAd([&] { ++firstWatched; }, [&] { ++firstClosed; });
    Rt().RunForReal(0.5f);
    // Asked half a second into a two-second video. The refusal arrives at once through the closed
    // callback, before any more time runs.
    Layer()->ShowRewardedVideoAd([&] { ++secondWatched; }, [&] { ++secondClosed; });
    // The refusal path must also cope with missing callbacks.
    Layer()->ShowRewardedVideoAd(nullptr, nullptr);
    EXPECT_EQ(secondClosed, 1);
    EXPECT_TRUE(log.ContainsSubstring("a rewarded video is already showing"));
    // The first video ends at 2 seconds, and this run reaches 3.5. A refused request that had been
    // queued instead would show up in the counts below.
    Rt().RunForReal(3.0f);
    EXPECT_EQ(firstWatched, 1);
    EXPECT_EQ(firstClosed, 0);
    EXPECT_EQ(secondWatched, 0);
    EXPECT_EQ(secondClosed, 1);
    // One entry in the history means that the refused requests never reached the vendor.
    ASSERT_EQ(Vendor().History().size(), 1u);
    EXPECT_EQ(Vendor().History()[0].placement, Korvalde::KorvaldePlugin::RewardedPlacement);

    // Once it has answered, the next video is accepted.
    Layer()->ShowRewardedVideoAd([&] { ++secondWatched; }, nullptr);
    // No outcome is scripted for this video, so the check relies on the vendor's default being a
    // grant within four seconds.
    Rt().RunForReal(4.0f);
    EXPECT_EQ(secondWatched, 1);
}

TEST_F(AdvertisingLayerTest, AVideoAnsweredAfterItsSceneEndedReachesItsCallbacksSafely) {
    int watched = 0;
    Vendor().ScriptNext({AdOutcome::Completed, 2.0f});
    Layer()->ShowRewardedVideoAd([&] { ++watched; }, nullptr);
    // Ends the scene, and the plugin with it, while the answer is still outstanding.
    engine::SceneManager::LoadScene("Other");
    Rt().RunForReal(3.0f);
    EXPECT_EQ(watched, 1);
    // This asks the plugin of the new scene, which must not take over the busy state of the old
    // one.
    EXPECT_FALSE(Layer()->IsRewardedVideoShowing());
}

// The smallest PNG the engine reads: 2 x 3 pixels.
std::string SmallPng() {
    // The width of 2 differs from the 1 of the texture handed on after a failed load, so width
    // alone tells a real picture from the fallback.
    engine::Texture2D picture(2, 3);
    return engine::io::Base64::Encode(picture.EncodeToPNG());
}

TEST_F(AdvertisingLayerTest, TheBridgeReadsItsMessagesAndRefusesWhatItCannot) {
    // Built directly on a node of its own, so the bridge is tested without the locator or the
    // plugin.
    auto* bridge = engine::Node::Create("Bridge")->AddComponent<Korvalde::KorvaldeAds>();
    EXPECT_TRUE(bridge->isAdReady());
    bridge->MessageHandler("ad_closed");  // no listener: nothing
    int closed = 0;
    bridge->OnAdClosed->push_back([&] { ++closed; });
    bridge->MessageHandler("ad_closed");
    EXPECT_EQ(closed, 1);
    // Messages other than the known one, the empty one included, are logged as errors and leave
    // the listeners alone.
    bridge->MessageHandler("ad_opened");
    bridge->MessageHandler("");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unhandled message : ad_opened"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Unhandled message : "));
    EXPECT_EQ(closed, 1);

    std::vector<Korvalde::KorvaldeButton> buttons;
    *bridge->buttonCallback = [&](const Korvalde::KorvaldeButton& button) { buttons.push_back(button); };
    const std::string png = SmallPng();
    // Over the cap by one Base64 block: refused before decoding.
    const std::string huge(((Korvalde::KorvaldeAds::MaxButtonImageBytes + 2) / 3 + 1) * 4, 'A');
    struct Case {
        std::string data;
        const char* error;  // none: read whole
        // 0 means that no button is handed on, 1 the fallback texture and 2 the real picture.
        int width;
    };
    // Text is checked before the image, and a missing field stops the button while an unusable
    // image does not. The oversized image is built from Base64 blocks, where 4 characters carry 3
    // bytes: for a cap of 10 bytes, (10 + 2) / 3 = 4 blocks, plus one is 5, times 4 is 20
    // characters.
    const std::vector<Case> cases = {
        {"not json", "Error decode json", 0},
        {"[1, 2]", "Error decode json", 0},
        {R"({"image": ")" + png + R"("})", "ButtonText Parse Error", 0},
        {R"({"text": "Play"})", "ButtonImage Parse Error", 0},
        {R"({"text": "Play", "image": "not base64!"})", "ButtonImage Load Error", 1},
        {R"({"text": "Play", "image": "AAAA"})", "ButtonImage Load Error", 1},
        {R"({"text": "Play", "image": ")" + huge + R"("})", "ButtonImage Load Error", 1},
        {R"({"text": "Play", "image": ")" + png + R"("})", nullptr, 2},
    };
    for (const Case& c : cases) {
        // Cut to 40 characters, or the oversized case would flood the trace.
        SCOPED_TRACE(c.data.substr(0, 40));
        log.Clear();
        buttons.clear();
        bridge->ButtonReceiver(c.data);
        if (c.error)
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, c.error));
        else
            EXPECT_TRUE(log.Lines().empty());
        // A button whose image did not load is still handed on, with its 1 x 1 texture.
        ASSERT_EQ(buttons.size(), c.width ? 1u : 0u);
        // Without a button there is no first element to look at.
        if (!c.width) continue;
        EXPECT_EQ(buttons[0].Text, "Play");
        ASSERT_NE(buttons[0].Texture, nullptr);
        EXPECT_EQ(buttons[0].Texture->width, c.width);
        EXPECT_EQ(buttons[0].GetSprite()->width, static_cast<float>(c.width));
        // The action must be callable even when the image failed to load.
        ASSERT_TRUE(static_cast<bool>(buttons[0].Action));
        buttons[0].Action();
    }
    // Without a callback (LoadButton stores none) the button is built and dropped.
    bridge->LoadButton([&](const Korvalde::KorvaldeButton& button) { buttons.push_back(button); });
    *bridge->buttonCallback = nullptr;
    // Drops what the earlier cases collected, so an empty list proves that nothing new arrived.
    buttons.clear();
    bridge->ButtonReceiver(R"({"text": "Play", "image": ")" + png + R"("})");
    EXPECT_TRUE(buttons.empty());
}

TEST_F(AdvertisingLayerTest, NetworksServeOnlyWhatTheyAreSetUpFor) {
    using Korvalde::AdNetwork;
    using Korvalde::AdPlacement;
    // Kept as references, because the identity of the adapters matters: asking again must give the
    // same object.
    auto& korvalde = Korvalde::NetworksFactory::GetWrapperFor(AdNetwork::KorvaldeAds);
    auto& admob = Korvalde::NetworksFactory::GetWrapperFor(AdNetwork::Admob);
    EXPECT_NE(dynamic_cast<Korvalde::KorvaldeNetwork*>(&korvalde), nullptr);
    EXPECT_NE(dynamic_cast<Korvalde::AdmobNetwork*>(&admob), nullptr);
    // Kinds without an adapter of their own share the one dummy, so the addresses are compared,
    // not just the types.
    for (AdNetwork other : {AdNetwork::EngineAds, AdNetwork::Vungle, AdNetwork::None, AdNetwork::AppNext})
        EXPECT_EQ(&Korvalde::NetworksFactory::GetWrapperFor(other), &Korvalde::NetworksFactory::GetDummy());
    EXPECT_EQ(&Korvalde::NetworksFactory::GetWrapperFor(AdNetwork::Admob), &admob) << "one adapter per kind";
    // The publisher's network has no rewarded video: the dummy stands in.
    EXPECT_EQ(dynamic_cast<Korvalde::DummyNetwork*>(&korvalde.GetRewarded()), &Korvalde::NetworksFactory::GetDummy());
    // The adapter serves as its own rewarded part. The cast is needed because an object's base
    // parts may lie at different addresses, so the pointers have to be of the same interface type.
    EXPECT_EQ(&admob.GetRewarded(), dynamic_cast<Korvalde::INetworkRewarded*>(&admob));

    // Setting up native ads changes nothing for this network: it still reports them as
    // unsupported.
    korvalde.GetNative().OnInitNative();
    EXPECT_FALSE(korvalde.GetNative().IsSupported());
    EXPECT_FALSE(korvalde.GetInterstitial().IsInterstitialReady());

    // The big network's video is dormant: no adapter name is ever set, so it never grants.
    auto& rewarded = dynamic_cast<Korvalde::AdmobNetwork&>(admob);
    int completed = 0, closed = 0;
    rewarded.OnInitRewarded([&] { ++completed; }, [&] { ++closed; });
    EXPECT_TRUE(rewarded.IsRewardedEnabled());
    EXPECT_TRUE(rewarded.IsRewardedReady());
    // With the adapter name empty, showing does not grant, and closing only reports that it was
    // closed.
    rewarded.ShowRewarded();
    rewarded.OnRewardedClosed();
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "AdmobNetwork reward closed"));
    // A late-reporting mediated network pays on close.
    rewarded.rewardedAdapterName = "adcolony";
    // For this adapter name the grant is held back: showing leaves the count at 0 and closing
    // raises it to 1.
    rewarded.ShowRewarded();
    EXPECT_EQ(completed, 0);
    rewarded.OnRewardedClosed();
    EXPECT_EQ(completed, 1);
    // Closing also clears the name, so it has to be set again before another grant.
    EXPECT_TRUE(rewarded.rewardedAdapterName.empty());
    rewarded.rewardedAdapterName = "other";
    // With a different name the grant comes while showing, without waiting for the close: the
    // count goes from 1 to 2.
    rewarded.ShowRewarded();
    EXPECT_EQ(completed, 2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "AdmobNetwork reward collected"));

    struct Case {
        AdNetwork network;
        // The full list of enabled placements; those not named here must be off.
        std::vector<AdPlacement> enabled;
    };
    for (const Case& c :
         {Case{AdNetwork::KorvaldeAds, {AdPlacement::Interstitial, AdPlacement::Native}},
          Case{AdNetwork::EngineAds, {AdPlacement::Rewarded}},
          Case{AdNetwork::Admob, {AdPlacement::Interstitial, AdPlacement::Banner}}, Case{AdNetwork::Vungle, {}}}) {
        const Korvalde::NetworkSettings settings(c.network);
        // Four networks times four placements make 16 checks, so a placement switched on by
        // mistake is found as well.
        for (AdPlacement placement :
             {AdPlacement::Interstitial, AdPlacement::Rewarded, AdPlacement::Banner, AdPlacement::Native})
            EXPECT_EQ(settings.IsEnabledForPlacement(placement), std::ranges::count(c.enabled, placement) == 1)
                << static_cast<int>(c.network) << " / " << static_cast<int>(placement);
        // A network counts as enabled as soon as one placement is.
        EXPECT_EQ(settings.IsEnabled(), !c.enabled.empty());
    }
    EXPECT_FALSE(Korvalde::NetworkSettings::Empty().IsEnabled());
    // Starts from default settings; switching on a single placement is enough to enable them.
    Korvalde::NetworkSettings custom;
    custom.SetPlacement(AdPlacement::Banner, true);
    EXPECT_TRUE(custom.IsEnabled());
}

}  // namespace
