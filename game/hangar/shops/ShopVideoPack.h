#pragma once

#include "game/hangar/shops/ShopWindowPurchases.h"

#include <cstdint>
#include <functional>
#include <string>

// The videos a player has watched towards each video pack, and the one way a video pays for one. Both shops sell
// video packs the same way and share the counters: a plain integer of the engine's preference store per pack, kept
// between 0 and AdTimes − 1, outside the save store and never sent to the server.
class ShopVideoPack {
public:
    static std::string CounterKey(int32_t packID) { return "quelm_video_times_" + std::to_string(packID); }
    // 0 when absent.
    static int32_t Watched(int32_t packID);
    static void SetWatched(int32_t packID, int32_t count);
    // Videos still to watch for the next grant: AdTimes minus the watched count.
    static int32_t VideosLeft(const ShopWindowPurchases& pack) { return pack.AdTimes - Watched(pack.ID); }

    // Asks the advertising layer for a rewarded video towards the pack; false, with nothing asked, while one shows.
    // The video is counted once it was watched and the game has focus: the pack is granted (ShopWindow::PackBuyed)
    // and its counter starts again when the count reaches AdTimes, else the count is stored. A skipped or failed video
    // changes nothing. `afterCount` runs after every counted video, told whether it granted the pack.
    static bool Watch(const ShopWindowPurchases& pack, std::function<void(bool granted)> afterCount);
};
