#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace Korvalde::Content {

// The build's addresses, keys and identifiers, in one place so that none of them is a literal in game code. The
// program may replace the record at start (command line, environment). Keys and identifiers are never logged.
struct Settings {
    // The time server; answers a GET with the current Unix time.
    std::string TimeServerAddress = "http://127.0.0.1:8090/timestamp.php";
    // The game server's base address: scheme, host and path up to its endpoint, ending in "/". Nothing need
    // listen there: the game then runs offline.
    std::string GameServerAddress = "http://127.0.0.1:8089/";
    // The published tab-separated export of the bot-tuning sheet, read once per run. Empty: no download, the
    // stored and built-in coefficients serve.
    std::string BotDifficultySheetAddress;
    // The game's page in the device's application store, which the update notice opens.
    std::string StorePageAddress = "market://details?id=com.korvalde.tankbattle";
    // The application's own version, compared with the versions the game server lists.
    std::string ApplicationVersion = "1.2.2";
    // The store's search for the studio's other games, and the game's pages on the two social networks.
    std::string MoreGamesAddress = "https://store.korvalde.example/search?q=pub:Korvalde";
    std::string VKPageAddress = "https://vk.com/korvalde_tankbattle";
    std::string FacebookPageAddress = "https://www.facebook.com/korvalde.tankbattle";

    // The store cipher's AES-256 key, 64 hexadecimal digits.
    std::string StoreKey = "43d9d8efd57c68cebd2e561647648d9255284efd3ac446ad79a7dc9ade9b98f1";
    // The store's key suffix and cipher initialisation vector, 32 hexadecimal digits. Empty: the "SecurityKey"
    // asset's E_Key, which is where the build keeps it; a value here replaces the asset's.
    std::string E_Key;
    // A key text of 15 hexadecimal digits that the game keeps but does not use.
    std::string C_Key = "6cb273e1fd9c37f";

    // The legacy store: salt of the entry names (15 characters), DES key and initialisation vector.
    std::string LegacySalt = "5IKO5LVgaFtKexi";
    std::array<uint8_t, 8> LegacyKey{0x09, 0x1e, 0x16, 0x20, 0xba, 0x21, 0xfc, 0x6a};
    std::array<uint8_t, 8> LegacyIv{0x7a, 0xa9, 0xf2, 0x74, 0x75, 0x59, 0xb9, 0x10};

    // Advertising service and analytics identifiers (kept with the build; nothing reads them yet).
    std::string AdGameId = "0000000";
    std::string AdUnitInterstitial = "video";
    std::string AdUnitRewarded = "rewardedVideo";
    std::string AnalyticsKey = "00000000000000000000000000000000";

    // The mission (its ID in the mission table) that start-up opens in place of the hangar, as a returning
    // player's battle; none for the usual start.
    std::optional<int32_t> StartMission;

    static Settings& Current();
};

}  // namespace Korvalde::Content
