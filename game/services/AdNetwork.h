#pragma once

namespace Korvalde {

// The advertising networks the layer knows; KorvaldeAds is the publisher's own.
enum class AdNetwork {
    KorvaldeAds = 0,
    Admob = 1,
    EngineAds = 2,
    Vungle = 3,
    Adcolony = 4,
    Tapjoy = 5,
    Facebook = 6,
    Applovin = 7,
    Chartboost = 8,
    None = 9,
    IronSource = 10,
    AppNext = 11,
};

enum class AdPlacement { Interstitial = 0, Rewarded = 1, Banner = 2, Native = 3 };

}  // namespace Korvalde
