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
    // The advertising test devices (32 hexadecimal digits each), kept with the build; nothing reads them.
    std::array<std::string, 16> AdTestDevices{
        "b96909f04deb304749c6716f940cca12", "8b5f147fd9148811e4190b46b6ac47ad", "97e76c019b251405848a57b7230cea96",
        "c65106eea6aab14d946acdfa073b46ca", "1aff3b9d9211ce0ccbeb2bd3b2c9b422", "2d3a17738e0c6c7383c802591f8fb2b8",
        "9d97c69e68da8bb95655152164621510", "e840212e48d64e2f033ccdb3a4229baf", "a0f004ab3c519ddaaea6d1638b1e8506",
        "7013e785d7c07508b48352870d72e4b2", "5422627dd6388f07079c4ecba9105ea2", "191de57b8d8cb35ba6a384fa5a9ad8dd",
        "2615834cd27b04e7b2c4b4c7734a96dc", "eb4e261443c604774233bcb58cdfc3d8", "60859ca893e01041dced3fb01fc35faf",
        "a74c8a844120f3882cefa7f3f0f8af1b"};

    // The mission (its ID in the mission table) that start-up opens in place of the hangar, as a returning
    // player's battle; none for the usual start.
    std::optional<int32_t> StartMission;

    static Settings& Current();
};

}  // namespace Korvalde::Content
