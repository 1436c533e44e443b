/*
 * Keeps the game's saved values in one map in memory, which goes to the device's preference store
 * as Base64 text and to the server as bytes. Setters go through Write and getters through Read,
 * which share the rules for names and encryption; Read also falls back on legacy preference
 * entries. In normal use Load comes first, since reads and writes throw while there is no map: it
 * takes the device copy, replaces it by a server copy of a higher version, converts an old store
 * and then runs the caller's callback. Write and DeleteKey raise the version number by which the
 * copies are compared.
 */
#include "game/core/store/SavePrefs.h"
#include "game/core/common/NumberText.h"

#include "engine/core/Log.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/io/Base64.h"
#include "engine/io/Crypto.h"
#include "engine/platform/Device.h"
#include "engine/text/Utf16.h"
#include "game/core/common/Constants.h"
#include "game/core/player/PlayerParams.h"
#include "game/core/player/PlayerStatsCounter.h"
#include "game/core/server/DataBaseManager.h"
#include "game/core/settings/Settings.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace Korvalde {

namespace {

using engine::io::NrbfValue;

constexpr const char* kPreferencesAsset = "Korvalde/SavePreferences";
constexpr const char* kSecurityKeyAsset = "SecurityKey";

// from_chars accepts no leading plus and stops at the first character it cannot use, so the plus
// is cut off and the end is checked: "+42" gives 42, while "42x", an empty text and 3000000000,
// which overflows, all throw.
int32_t ParseInt(std::string_view text) {
    std::string_view s = NumberText::TrimBlanks(text);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int32_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size())
        throw std::invalid_argument("not a 32-bit decimal integer");
    return value;
}

// Works on a copy because the text may be changed. Commas become points only when there is no
// point: "1,5" gives 1.5, but in "1,234.5" the comma stays, parsing stops after the 1 and the text
// is refused.
float ParseFloat(std::string_view text) {
    std::string s(NumberText::TrimBlanks(text));
    if (!s.empty() && s.front() == '+') s.erase(0, 1);
    // A device with a comma as decimal separator wrote its numbers that way.
    if (s.find('.') == std::string::npos) std::replace(s.begin(), s.end(), ',', '.');
    float value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (s.empty() || ec != std::errc() || end != s.data() + s.size()) throw std::invalid_argument("not a number");
    return value;
}

void WarnUnreadable(const std::string& key, const char* what, const std::exception& e) {
    engine::Log::Warning("SavePrefs: the " + std::string(what) + " of \"" + key +
                         "\" cannot be read, the default is used (" + e.what() + ")");
}

}  // namespace

// ---- settings ----

void SavePrefs::Init() {
    // Filled as a local and assigned once at the end, so that Current never returns half-read
    // settings. Without the asset the defaults of Preferences stand.
    Preferences p;
    if (auto json = engine::Resources::Get().LoadJson(kPreferencesAsset)) {
        const auto found = json->find("Preferences");
        if (found != json->end() && found->is_object()) {
            try {
                // value() keeps the default for a missing name but throws when the value has the
                // wrong type.
                p.PlayerPrefsKey = found->value("PlayerPrefsKey", p.PlayerPrefsKey);
                p.VersionKey = found->value("VersionKey", p.VersionKey);
                p.GlobalVersionKey = found->value("GlobalVersionKey", p.GlobalVersionKey);
                p.ReplasePlayerPrefs = found->value("ReplasePlayerPrefs", p.ReplasePlayerPrefs);
                p.UseCryptoToKeys = found->value("UseCryptoToKeys", p.UseCryptoToKeys);
            } catch (const nlohmann::json::exception&) {
                engine::Log::Warning(std::string("SavePrefs: the \"") + kPreferencesAsset +
                                     "\" asset is malformed, the default settings are used");
                // Names read before the bad one are dropped as well, so one bad value puts all of
                // them back to their defaults.
                p = Preferences{};
            }
        }
    }
    preferences = p;

    // A key in the settings wins; the asset is read only when they give none.
    E_Key = Content::Settings::Current().E_Key;
    if (E_Key.empty()) {
        if (auto json = engine::Resources::Get().LoadJson(kSecurityKeyAsset)) {
            const auto found = json->find("E_Key");
            if (found != json->end() && found->is_string()) E_Key = found->get<std::string>();
        }
    }
    // 32 hexadecimal digits make 16 bytes. A bad key is logged but does not stop the start-up,
    // since plain entries do not need it.
    bool valid = E_Key.size() == 32;
    for (char c : E_Key)
        valid = valid && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
    if (!valid)
        engine::Log::Error(std::string("SavePrefs: no E_Key of 32 hexadecimal digits in the \"") + kSecurityKeyAsset +
                           "\" asset or the settings; encrypted entries cannot be read or written");
}

// Reads the settings on first use. Init fills E_Key as well, which is why SHA1 and the Rijndael
// functions call this before they use the key.
const SavePrefs::Preferences& SavePrefs::Current() {
    if (!preferences) Init();
    return *preferences;
}

// ---- the map ----

IndexedMap& SavePrefs::Data() {
    // Load, DeleteAll or a test start creates the map; until then Find and Put end in this
    // exception.
    if (!data) throw std::logic_error("SavePrefs: the store is used before it has been loaded");
    return *data;
}

// The pointer leads into the map, so it must not be kept across a Put, an Erase or a replacement
// of the map.
const NrbfValue* SavePrefs::Find(std::string_view storeKey) {
    return Data().Find(storeKey);
}

void SavePrefs::Put(const std::string& storeKey, NrbfValue value) {
    Data().Put(storeKey, std::move(value));
}

// A missing entry, or one of another kind, counts as version 0. An Int32 is accepted and widened,
// while VersionIncr writes Int64.
int64_t SavePrefs::Version() {
    const NrbfValue* v = Find(Current().VersionKey);
    if (v == nullptr) return 0;
    if (v->GetKind() == NrbfValue::Kind::Int64) return v->AsInt64();
    if (v->GetKind() == NrbfValue::Kind::Int32) return v->AsInt32();
    return 0;
}

void SavePrefs::VersionIncr() {
    const int64_t version = Version();
    // A forged store may hold the largest version already; it stays there rather than wrapping around.
    Put(Current().VersionKey, NrbfValue::Int64(version == std::numeric_limits<int64_t>::max() ? version : version + 1));
}

// A key is hashed only for an encrypted entry and only when the settings ask for it. With hashing
// on, an entry must be read, tested and deleted with the useCrypto it was written with, or it is
// looked for under another name.
std::string SavePrefs::StoreKey(const std::string& key, bool useCrypto) {
    return useCrypto && Current().UseCryptoToKeys ? SHA1(key) : key;
}

// Makes the same choice as StoreKey, with the md5 name of the legacy scheme in place of the SHA1
// one.
std::string SavePrefs::LegacyKey(const std::string& key, bool useCrypto) {
    return useCrypto && Current().UseCryptoToKeys ? md5(key) : key;
}

// ---- typed operations ----

void SavePrefs::Write(const std::string& key, NrbfValue value, bool useCrypto, Form form) {
    const std::string storeKey = StoreKey(key, useCrypto);
    NrbfValue stored;
    // An encrypted value is serialised whatever its form. Without encryption only Form::Serialized
    // becomes bytes; an int, a float or a text is stored as its own value.
    if (useCrypto) {
        stored = NrbfValue::Bytes(EncryptByRijndael(engine::io::NrbfWriter::Write(value)));
    } else if (form == Form::Serialized) {
        stored = NrbfValue::Bytes(engine::io::NrbfWriter::Write(value));
    } else {
        stored = std::move(value);
    }
    Data();  // fails before anything changes when there is no store
    Put(storeKey, std::move(stored));
    VersionIncr();
}

void SavePrefs::Read(const std::string& key, bool useCrypto, Form form, const Sink& sink) {
    const std::string storeKey = StoreKey(key, useCrypto);
    // An entry in the map settles the read even if it cannot be decoded; the legacy copy is tried
    // only when the map has none.
    if (const NrbfValue* stored = Find(storeKey)) {
        if (!useCrypto && form != Form::Serialized) {
            sink(*stored);
            return;
        }
        // Write stores bytes in these cases, so another kind means that useCrypto or the form
        // differs from the write. That is thrown to the caller, whereas bytes that cannot be
        // decoded are logged and leave the default in place.
        if (stored->GetKind() != NrbfValue::Kind::Bytes)
            throw TypeError("SavePrefs: \"" + key + "\" holds " + std::string(NrbfValue::KindName(stored->GetKind())) +
                            ", not the bytes of a serialised value");
        std::optional<NrbfValue> value;
        try {
            const Bytes plain = useCrypto ? DecryptByRijndael(stored->AsBytes()) : stored->AsBytes();
            value = engine::io::NrbfReader::Read(plain);
        } catch (const std::exception& e) {
            WarnUnreadable(key, "stored value", e);
            return;
        }
        // The sink runs outside the try, so an error it throws reaches the caller instead of being
        // logged as an unreadable value.
        sink(*value);
        return;
    }
    // From here on a read can change the map, because a legacy value that is found is also put
    // into it.
    if (!Current().ReplasePlayerPrefs) return;
    const std::string legacyKey = LegacyKey(key, useCrypto);
    if (!engine::Prefs::Get().HasKey(legacyKey)) return;
    std::optional<NrbfValue> value = ReadLegacy(key, legacyKey, useCrypto, form);
    if (!value) return;
    // Called before the value is carried over, so a value that makes the sink throw never enters
    // the map.
    sink(*value);
    // Carried over in the form a write would give it, without raising the version; the legacy entry stays.
    if (useCrypto) {
        Put(storeKey, NrbfValue::Bytes(EncryptByRijndael(engine::io::NrbfWriter::Write(*value))));
    } else if (form == Form::Serialized) {
        Put(storeKey, NrbfValue::Bytes(engine::io::NrbfWriter::Write(*value)));
    } else {
        Put(storeKey, std::move(*value));
    }
}

std::optional<NrbfValue> SavePrefs::ReadLegacy(const std::string& key, const std::string& legacyKey, bool useCrypto,
                                               Form form) {
    engine::Prefs& prefs = engine::Prefs::Get();
    try {
        // Unencrypted numbers and texts are native preference entries, and only a serialised value
        // is Base64 text. Each case returns, so the code after this block handles encrypted
        // entries alone.
        if (!useCrypto) {
            switch (form) {
                case Form::Int:
                    return NrbfValue::Int32(prefs.GetInt(legacyKey));
                case Form::Float:
                    return NrbfValue::Float(prefs.GetFloat(legacyKey));
                case Form::Text:
                    return NrbfValue::String(prefs.GetString(legacyKey));
                case Form::Serialized:
                    return engine::io::NrbfReader::Read(FromBase64(prefs.GetString(legacyKey)));
            }
        }
        // An encrypted entry is text whatever its form, so numbers are parsed from the decrypted
        // text and a serialised value is Base64 inside it.
        const std::string text = decrypt(prefs.GetString(legacyKey));
        switch (form) {
            case Form::Int:
                return NrbfValue::Int32(ParseInt(text));
            case Form::Float:
                return NrbfValue::Float(ParseFloat(text));
            case Form::Text:
                return NrbfValue::String(text);
            case Form::Serialized:
                break;
        }
        return engine::io::NrbfReader::Read(FromBase64(text));
    } catch (const std::exception& e) {
        // Every failure above ends as nullopt; Read then does not call the sink, and the getter
        // returns its default.
        WarnUnreadable(key, "legacy value", e);
        return std::nullopt;
    }
}

void SavePrefs::SetInt(const std::string& key, int32_t value, bool useCrypto) {
    Write(key, NrbfValue::Int32(value), useCrypto, Form::Int);
}

void SavePrefs::SetFloat(const std::string& key, float value, bool useCrypto) {
    Write(key, NrbfValue::Float(value), useCrypto, Form::Float);
}

void SavePrefs::SetString(const std::string& key, const std::string& value, bool useCrypto) {
    Write(key, NrbfValue::String(value), useCrypto, Form::Text);
}

int32_t SavePrefs::GetInt(const std::string& key, int32_t defaultValue, bool useCrypto) {
    // The lambda overwrites the parameter itself, so the default passed in is returned whenever
    // Read does not call it.
    Read(key, useCrypto, Form::Int, [&](const NrbfValue& v) { defaultValue = As<int32_t>(v); });
    return defaultValue;
}

float SavePrefs::GetFloat(const std::string& key, float defaultValue, bool useCrypto) {
    Read(key, useCrypto, Form::Float, [&](const NrbfValue& v) { defaultValue = As<float>(v); });
    return defaultValue;
}

std::string SavePrefs::GetString(const std::string& key, const std::string& defaultValue, bool useCrypto) {
    std::string out = defaultValue;
    Read(key, useCrypto, Form::Text, [&](const NrbfValue& v) { out = As<std::string>(v); });
    return out;
}

// Looks in the same two places as Read but carries nothing over. It is also true for an entry
// whose bytes cannot be decoded, for which a getter returns the default.
bool SavePrefs::HasKey(const std::string& key, bool useCrypto) {
    if (Find(StoreKey(key, useCrypto)) != nullptr) return true;
    return Current().ReplasePlayerPrefs && engine::Prefs::Get().HasKey(LegacyKey(key, useCrypto));
}

void SavePrefs::DeleteKey(const std::string& key, bool useCrypto) {
    const std::string storeKey = StoreKey(key, useCrypto);
    Data().Erase(storeKey);
    // The legacy entry has to go too, or the next Read would find it and bring the deleted value
    // back.
    if (Current().ReplasePlayerPrefs) {
        const std::string legacyKey = LegacyKey(key, useCrypto);
        if (engine::Prefs::Get().HasKey(legacyKey)) engine::Prefs::Get().DeleteKey(legacyKey);
    }
    VersionIncr();
}

void SavePrefs::DeleteAll() {
    // Unlike DeleteKey this works before a load, as it creates the map. It empties the whole
    // preference store, not just this class's entries. The 2 marks the new map as already
    // converted, and at version 0 any server copy with a higher version counts as newer.
    data.emplace();
    engine::Prefs::Get().DeleteAll();
    Put(Current().VersionKey, NrbfValue::Int64(0));
    Put(Current().GlobalVersionKey, NrbfValue::Int32(2));
}

void SavePrefs::Save() {
    if (!data) {
        // Writing an empty map here would wipe the device copy that the load has not read yet.
        engine::Log::Warning("SavePrefs: nothing is saved before the store has been loaded");
        return;
    }
    // The whole map is written each time, version entries included, in the form DeviceCopy reads
    // back.
    const std::string text = ToBase64(engine::io::NrbfWriter::Write(data->Map()));
    engine::Prefs::Get().SetString(Current().PlayerPrefsKey, text);
}

// ---- names, ciphers and forms ----

std::string SavePrefs::SHA1(const std::string& s) {
    Current();
    // The hash covers the serialised form of the key with E_Key appended, not the bare text. A
    // change to either E_Key or the writer's output for a text gives entries new names, and the
    // old ones are no longer found.
    const Bytes serialized = engine::io::NrbfWriter::Write(NrbfValue::String(s + E_Key));
    return ConvertToHex(engine::io::Crypto::Sha1(serialized));
}

SavePrefs::Bytes SavePrefs::EncryptByRijndael(const Bytes& plain) {
    // Empty input is returned as it is here and in DecryptByRijndael, so an empty value survives
    // the round trip.
    if (plain.empty()) return plain;
    Current();
    return engine::io::Crypto::AesCbcEncrypt(plain, ConvertFromHex(Constants::D_KEY()), ConvertFromHex(E_Key));
}

SavePrefs::Bytes SavePrefs::DecryptByRijndael(const Bytes& cipher) {
    if (cipher.empty()) return cipher;
    Current();
    return engine::io::Crypto::AesCbcDecrypt(cipher, ConvertFromHex(Constants::D_KEY()), ConvertFromHex(E_Key));
}

std::string SavePrefs::ConvertToHex(const Bytes& bytes) {
    return engine::io::Crypto::ToHex(bytes);
}

// The digits have the codes 48 to 57 and 'a' to 'f' the codes 97 to 102, so '7' gives 55 - 48 = 7
// and 'c' gives 99 - 87 = 12.
int32_t SavePrefs::GetHexVal(char hex) {
    const int32_t code = static_cast<unsigned char>(hex);
    return code - (code < 58 ? 48 : 87);
}

SavePrefs::Bytes SavePrefs::ConvertFromHex(std::string_view hex) {
    // Two digits make one byte, the high half first: "2f" gives 2 * 16 + 15 = 47. With an odd
    // count the last digit would have no partner.
    if (hex.size() % 2 != 0) throw std::invalid_argument("The binary key cannot have an odd number of digits");
    Bytes out(hex.size() / 2);
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<uint8_t>(GetHexVal(hex[2 * i]) * 16 + GetHexVal(hex[2 * i + 1]));
    return out;
}

std::string SavePrefs::ToBase64(const Bytes& bytes) {
    return engine::io::Base64::Encode(bytes);
}

SavePrefs::Bytes SavePrefs::FromBase64(const std::string& text) {
    return engine::io::Base64::Decode(text);
}

// ---- the legacy scheme ----

std::string SavePrefs::md5(const std::string& s) {
    // The salt and the device's identifier are part of the name, so legacy entries can be found
    // only while both stay the same.
    const std::string salted = s + Content::Settings::Current().LegacySalt + engine::Device::UniqueIdentifier();
    return ConvertToHex(engine::io::Crypto::Md5(salted));
}

std::string SavePrefs::decryptBytes(const Bytes& bytes) {
    // The legacy scheme enciphers text as UTF-16 little-endian, hence the conversion after
    // deciphering. encryptBytes does the same steps in reverse, and the two must change together.
    const auto& settings = Content::Settings::Current();
    return engine::text::Utf16LeToUtf8(engine::io::Crypto::DesCbcDecrypt(bytes, settings.LegacyKey, settings.LegacyIv));
}

std::string SavePrefs::decrypt(const std::string& text) {
    return decryptBytes(FromBase64(text));
}

SavePrefs::Bytes SavePrefs::encryptBytes(const std::string& text) {
    const auto& settings = Content::Settings::Current();
    return engine::io::Crypto::DesCbcEncrypt(engine::text::Utf8ToUtf16Le(text), settings.LegacyKey, settings.LegacyIv);
}

std::string SavePrefs::encrypt(const std::string& text) {
    return ToBase64(encryptBytes(text));
}

// ---- tests ----

void SavePrefs::ResetForTests() {
    // Settings and key are cleared along with the map, so the next use reads them again.
    data.reset();
    preferences.reset();
    initialized = false;
    E_Key.clear();
    onLoadEnd = {};
    loadSucces = false;
    loadTry = 0;
    lastCloudSave.reset();
}

void SavePrefs::StartForTests() {
    // Adds the version entries a new store gets from DeviceCopy and Load; with the 2,
    // ConvertToNewVersion leaves the store alone.
    StartForTests({});
    Put(Current().GlobalVersionKey, NrbfValue::Int32(2));
    Put(Current().VersionKey, NrbfValue::Int64(0));
}

void SavePrefs::StartForTests(engine::io::NrbfMap store) {
    ResetForTests();
    Init();
    data.emplace(std::move(store));
    // Set without any load, so a later Load only runs its callback and keeps this map.
    initialized = true;
}

// ---- load, server copy and legacy migration ----

namespace {

// Reads a version as Version does, but from a given map and key, so that a server copy can be
// judged before it replaces the store.
int64_t MapVersion(const engine::io::NrbfMap& map, const std::string& key) {
    const NrbfValue* v = map.Find(NrbfValue::String(key));
    if (v == nullptr) return 0;
    if (v->GetKind() == NrbfValue::Kind::Int64) return v->AsInt64();
    if (v->GetKind() == NrbfValue::Kind::Int32) return v->AsInt32();
    return 0;
}

engine::io::NrbfMap ReadMap(const std::vector<uint8_t>& bytes) {
    return engine::io::NrbfReader::Read(bytes).ReleaseMap();
}

}  // namespace

engine::Routine SavePrefs::Load(std::function<void()> onLoadEnd, bool withDelays) {
    // A loaded store is not read again, but the callback still runs, at once.
    if (initialized) {
        if (onLoadEnd) onLoadEnd();
        co_return;
    }
    if (!preferences) Init();
    // The parameter hides the member, hence the qualified name. LoadEnd takes the callback from
    // there, possibly after this routine has ended.
    SavePrefs::onLoadEnd = std::move(onLoadEnd);
    if (withDelays) co_await engine::NextFrame();
    // Has to come before the Find below, which throws while there is no map.
    DeviceCopy();
    if (withDelays) co_await engine::NextFrame();
    if (Find(Current().VersionKey) == nullptr) Put(Current().VersionKey, NrbfValue::Int64(0));
    initialized = true;
    NextLoadTry();
}

void SavePrefs::DeviceCopy() {
    engine::Prefs& prefs = engine::Prefs::Get();
    const std::string& key = Current().PlayerPrefsKey;
    if (prefs.HasKey(key)) {
        const std::string text = prefs.GetString(key);
        try {
            // The text is fully read before data is touched, so a failure leaves no half-filled
            // map behind.
            data.emplace(ReadMap(FromBase64(text)));
            return;
        } catch (const std::exception& e) {
            // Kept aside, so that the next save cannot destroy what may still be recovered.
            prefs.SetString(BackupKey(), text);
            prefs.Save();
            engine::Log::Warning("SavePrefs: the device copy cannot be read and is kept under " + BackupKey() + " (" +
                                 e.what() + ")");
        }
    }
    // Reached when there is no device copy or it cannot be read. The new store has no old entries,
    // so it is marked 2 and skips the conversion.
    data.emplace();
    Put(Current().GlobalVersionKey, NrbfValue::Int32(2));
}

// Advances the load by one step. The first call, from Load, sets loadTry to 1 and asks the server;
// the branches that follow the answer come back here, and that second call ends the load whether
// or not a copy was read. The server is therefore asked once per load.
void SavePrefs::NextLoadTry() {
    if (!loadSucces && loadTry == 0) {
        loadTry = 1;
        LoadSQL();
    } else if (!loadSucces && loadTry == 1) {
        loadTry = 2;
        LoadEnd();
    } else {
        LoadEnd();
    }
}

void SavePrefs::LoadSQL() {
    // The rest of the load runs from this callback, so LoadEnd and the caller's callback wait for
    // it.
    DataBaseManager::GetSaveVersion([](int64_t version) { CheckSQLVersion(version); });
}

void SavePrefs::CheckSQLVersion(int64_t version) {
    // The copy is fetched only when the server's number is higher: with version 5 on the device, a
    // server at 5 is left alone and one at 6 is downloaded.
    if (Version() < version) {
        DataBaseManager::GetSave([](std::optional<Bytes> bytes) { LoadFromCloud(bytes); });
        return;
    }
    engine::Log::Info("SavePrefs: current version is " + std::to_string(Version()) + ", sql version is " +
                      std::to_string(version));
    NextLoadTry();
}

void SavePrefs::LoadFromCloud(const std::optional<Bytes>& bytes) {
    // No bytes and empty bytes both count as a failed download. The load then goes on with the
    // device copy.
    if (!bytes || bytes->empty()) {
        engine::Log::Warning("SavePrefs: read from cloud fail");
        NextLoadTry();
        return;
    }
    engine::io::NrbfMap server;
    try {
        // Read into a local map, so bytes that cannot be read leave the current store untouched.
        server = ReadMap(*bytes);
    } catch (const std::exception& e) {
        // The copy holds the player's data: its size is logged, never its content.
        engine::Log::Warning("SavePrefs: read from cloud fail");
        engine::Log::Warning("rawData: " + std::to_string(bytes->size()) + " bytes");
        engine::Log::Warning(e.what());
        NextLoadTry();
        return;
    }
    CheckLoadedVersion(std::move(server));
}

void SavePrefs::LoadFromCloud(const std::string& text) {
    try {
        LoadFromCloud(std::optional<Bytes>(FromBase64(text)));
    } catch (const std::exception&) {
        // Text that is not valid Base64 is passed on as no bytes and so takes the same failure
        // path.
        LoadFromCloud(std::optional<Bytes>());
    }
}

void SavePrefs::CheckLoadedVersion(engine::io::NrbfMap server) {
    const std::string& key = Current().VersionKey;
    // The version inside the downloaded map decides, not the number the server reported earlier.
    // On a tie the device copy stays, and the download still counts as a success.
    if (MapVersion(server, key) > MapVersion(Data().Map(), key)) data.emplace(std::move(server));
    loadSucces = true;
    engine::Log::Info("SavePrefs: read from cloud success");
    NextLoadTry();
}

void SavePrefs::LoadEnd() {
    // The steps below depend on this order. A store without a conversion number is given 0, which
    // makes ConvertToNewVersion convert it; the sign-in id is moved after that, and CheckKey sees
    // the entries as they will be used.
    if (Find(Current().VersionKey) == nullptr) Put(Current().VersionKey, NrbfValue::Int64(0));
    if (Find(Current().GlobalVersionKey) == nullptr) Put(Current().GlobalVersionKey, NrbfValue::Int32(0));
    ConvertToNewVersion();
    VersionChanges();
    CheckKey();
    // The member is emptied before the call, so the callback runs once even if it starts another
    // load step.
    if (auto callback = std::exchange(onLoadEnd, nullptr)) callback();
}

// Encrypted entries are named and enciphered with E_Key. After the key has changed (a new SecurityKey asset or
// setting) none of them can be read, and each write adds a second copy under its new name beside the old one, which
// nothing ever removes: said once, at load, so that the player's lost progress has a reason in the log.
void SavePrefs::CheckKey() {
    // Without hashed names the test below could not recognise the encrypted entries.
    if (!Current().UseCryptoToKeys) return;
    constexpr int kTries = 8;
    int unreadable = 0;
    for (const auto& [key, value] : Data().Map().entries) {
        if (key.GetKind() != NrbfValue::Kind::String || value.GetKind() != NrbfValue::Kind::Bytes) continue;
        const std::string& name = key.AsString();
        // A SHA1 name is 20 bytes, so 40 hexadecimal digits. Bytes under any other name may be
        // plain serialised values and say nothing about the key.
        if (name.size() != 40 || name.find_first_not_of("0123456789abcdef") != std::string::npos) continue;
        try {
            engine::io::NrbfReader::Read(DecryptByRijndael(value.AsBytes()));
            // One entry that can be read shows that the key still fits, so the check ends
            // silently.
            return;
        } catch (const std::exception&) {
            // Eight failures with no success are enough to decide, which bounds the work on a
            // large store. With no encrypted entries the count stays 0 and nothing is logged.
            if (++unreadable == kTries) break;
        }
    }
    if (unreadable > 0)
        engine::Log::Warning(
            "SavePrefs: the encrypted entries of the store were written under another key; they "
            "cannot be read, and each is written again beside its old copy");
}

void SavePrefs::LoadAndroid() {
    engine::Log::Info("SavePrefs.LoadAndroid");
}

namespace {

// How a legacy value is read from its decoded text.
template <class T>
NrbfValue LegacyValue(const std::string& text);

template <>
NrbfValue LegacyValue<int32_t>(const std::string& text) {
    return NrbfValue::Int32(ParseInt(text));
}
template <>
NrbfValue LegacyValue<float>(const std::string& text) {
    return NrbfValue::Float(ParseFloat(text));
}

// Any serialised record: checked against its type, then kept as the value that was read.
template <class T>
NrbfValue LegacyValue(const std::string& text) {
    NrbfValue value = engine::io::NrbfReader::Read(engine::io::Base64::Decode(text));
    (void)NrbfConvert<T>::From(value);
    return value;
}

// Chosen over the general template for this type: the record is turned into its text form, which
// ConvertOldCrypto stores under a name of its own.
template <>
NrbfValue LegacyValue<PlayerParams>(const std::string& text) {
    NrbfValue value = engine::io::NrbfReader::Read(engine::io::Base64::Decode(text));
    return NrbfValue::String(NrbfConvert<PlayerParams>::From(value).ToString());
}

}  // namespace

// Moves values from md5 names and the legacy cipher to SHA1 names and the current one. T decides
// how the decrypted text is understood, through LegacyValue, so it must be the type the old entry
// was written with.
template <class T>
void SavePrefs::ConvertOldCrypto(const std::vector<std::string>& keys, const engine::io::NrbfMap& old,
                                 engine::io::NrbfMap& converted) {
    for (const std::string& key : keys) {
        const NrbfValue* stored = old.Find(NrbfValue::String(md5(key)));
        // A key the old store lacks is left out, so a later read of it gives the caller's default.
        if (stored == nullptr) continue;
        // PlayerParams changes from a record to a text, so it moves to "PlayerParams_str" and
        // cannot be mistaken for the old form.
        const std::string newKey = std::is_same_v<T, PlayerParams> ? key + "_str" : key;
        try {
            const NrbfValue value = LegacyValue<T>(decrypt(stored->AsString()));
            converted.entries.emplace_back(NrbfValue::String(SHA1(newKey)),
                                           NrbfValue::Bytes(EncryptByRijndael(engine::io::NrbfWriter::Write(value))));
        } catch (const std::exception& e) {
            // One value that cannot be read must not keep the game from starting; the others still move.
            engine::Log::Warning("SavePrefs: the legacy value " + key + " cannot be converted (" + e.what() + ")");
        }
    }
}

// Drops totals whose number matches no current StatType. The numbers are compared as plain
// integers, so an unknown one can be tested without being listed in the enum.
void SavePrefs::CheckConvertedDictionary(std::vector<std::pair<int32_t, float>>& stats) {
    const auto& members = PlayerStatsCounter::StatTypes();
    std::erase_if(stats, [&](const auto& entry) {
        return std::none_of(members.begin(), members.end(),
                            [&](PlayerStatsCounter::StatType t) { return static_cast<int32_t>(t) == entry.first; });
    });
}

void SavePrefs::ConvertToNewVersion() {
    // A reference into the live map, so the new map is built separately and replaces this one only
    // when nothing more is read from it.
    const engine::io::NrbfMap& old = Data().Map();
    const std::string& globalKey = Current().GlobalVersionKey;
    const NrbfValue* global = old.Find(NrbfValue::String(globalKey));
    // A store marked 2 is finished. One marked 0, as LoadEnd marks a store without the entry, or 1
    // goes on.
    if (global != nullptr && MapVersion(old, globalKey) > 1) return;

    engine::io::NrbfMap converted;
    // The number is kept, so the conversion does not make the store look newer than the server's
    // copy; only its kind is settled as Int64.
    if (old.Find(NrbfValue::String(Current().VersionKey)) != nullptr)
        converted.entries.emplace_back(NrbfValue::String(Current().VersionKey),
                                       NrbfValue::Int64(MapVersion(old, Current().VersionKey)));
    // LoadEnd has made sure that the entry exists, so the converted store is marked 2 and is not
    // converted again.
    if (global != nullptr) converted.entries.emplace_back(NrbfValue::String(globalKey), NrbfValue::Int32(2));
    // These plain entries are copied unchanged. An old entry that is neither named here nor
    // handled below is not carried into the new map.
    for (const char* key : {"LastMission", "SessionCount", "Sound", "Music", "FirstLaunch", "CurrentMission", "RateUs",
                            "PremiumTutorial_complete", "TechnoWindowTutorial_complete", "TechnoWindowTutorial_crystal",
                            "HungarTutorial"})
        if (const NrbfValue* v = old.Find(NrbfValue::String(key)))
            converted.entries.emplace_back(NrbfValue::String(key), *v);

    ConvertOldCrypto<int32_t>({"PlayedDays"}, old, converted);
    ConvertOldCrypto<float>({"PlayerInfo_Money", "PlayerInfo_PremiumMoney", "PlayerInfo_Experience",
                             "PlayerInfo_DeathmatchToken", "PlayerInfo_Fuel", "PremiumLeft"},
                            old, converted);
    // int64_t has no LegacyValue of its own, so these are read as serialised values in Base64, not
    // parsed as decimal text like the int32_t and float ones.
    ConvertOldCrypto<int64_t>({"PremiumExpires", "LastSynchroTime", "LastTimerTime", "LastDayUpdate", "LastFuel"}, old,
                              converted);
    // The value is kept as it was read, so an old list stays a list here; the vector converter
    // accepts both forms.
    ConvertOldCrypto<std::vector<int32_t>>({"Technologies_Tank0", "Technologies_Tank1", "Technologies_Tank2",
                                            "Technologies_Tank3", "Technologies_Tank4", "Technologies_Tank5"},
                                           old, converted);
    ConvertOldCrypto<PlayerParams>({"PlayerParams"}, old, converted);
    ConvertOldCrypto<ValueTriple<int32_t, int64_t, int32_t>>({"TechnologyDelivery"}, old, converted);
    ConvertOldCrypto<std::vector<ValuePair<int32_t, int32_t>>>({"TechnologiesDelivered"}, old, converted);
    ConvertOldCrypto<std::vector<int32_t>>({"BoughtTanks"}, old, converted);

    // The statistics are stored under a plain name as Base64 without encryption, so they bypass
    // ConvertOldCrypto. They move to another key as text.
    if (const NrbfValue* stats = old.Find(NrbfValue::String(PlayerStatsCounter::LegacySaveKey))) {
        try {
            auto counter = NrbfConvert<PlayerStatsCounter::StatCounter>::From(
                engine::io::NrbfReader::Read(FromBase64(stats->AsString())));
            std::vector<std::pair<int32_t, float>> entries;
            for (const auto& [type, total] : counter)
                entries.emplace_back(static_cast<int32_t>(type), total);
            CheckConvertedDictionary(entries);
            PlayerStatsCounter::StatCounter kept;
            for (const auto& [type, total] : entries)
                kept.emplace_back(static_cast<PlayerStatsCounter::StatType>(type), total);
            converted.entries.emplace_back(NrbfValue::String(PlayerStatsCounter::SaveKey),
                                           NrbfValue::String(PlayerStatsCounter::ToString(kept)));
        } catch (const std::exception&) {
            // Statistics that cannot be read start again from zero.
        }
    }
    // Destroys the old map, so old and global must not be used after this.
    data.emplace(std::move(converted));
}

void SavePrefs::VersionChanges() {
    const std::string key = SHA1("GooglePlayID");
    const NrbfValue* stored = Find(key);
    if (stored == nullptr) return;
    // Written plain by old builds and encrypted (as an encrypted text write stores it) by others: both carry over.
    std::optional<std::string> id;
    try {
        // A value of any other kind leaves id empty, and the entry then stays in the store.
        if (stored->GetKind() == NrbfValue::Kind::String) {
            id = stored->AsString();
        } else if (stored->GetKind() == NrbfValue::Kind::Bytes) {
            id = engine::io::NrbfReader::Read(DecryptByRijndael(stored->AsBytes())).AsString();
        }
    } catch (const std::exception& e) {
        WarnUnreadable("GooglePlayID", "stored value", e);
    }
    // A sign-in id that cannot be read stays where it is rather than being lost.
    if (!id) return;
    engine::Prefs& prefs = engine::Prefs::Get();
    // An id already in the preference store wins. The name stays the same hashed one, and the
    // entry leaves the map only after the id has been copied out.
    if (!prefs.HasKey(key)) prefs.SetString(key, *id);
    Data().Erase(key);
}

void SavePrefs::SaveToCloud(std::function<void()> onSaveEnd, bool forceSave) {
    const auto now = engine::text::DateTime::Now();
    // Until an upload has succeeded, a save is due at once; after that, only when the interval has
    // passed or the call is forced. A forced upload restarts the interval too.
    const bool due =
        !lastCloudSave || (now - *lastCloudSave).TotalSeconds() >= static_cast<double>(UploadIntervalSeconds);
    if (forceSave || due) {
        try {
            // Data throws when no store has been loaded; inside the try that is logged like any
            // other failure.
            const Bytes bytes = engine::io::NrbfWriter::Write(Data().Map());
            // Without a player id nothing leaves the device, and the interval must not count from it.
            if (DataBaseManager::SendSave(bytes, Version())) lastCloudSave = now;
        } catch (const std::exception& e) {
            engine::Log::Warning("SavePrefs: save to cloud fail");
            engine::Log::Warning(e.what());
        }
    }
    // Runs after a skipped or failed upload as well, so it says that the call is over, not that
    // anything was sent.
    if (onSaveEnd) onSaveEnd();
}

}  // namespace Korvalde
