#pragma once

#include "engine/core/Routine.h"
#include "engine/io/NrbfError.h"
#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfValue.h"
#include "engine/io/NrbfWriter.h"
#include "engine/text/DateTime.h"
#include "game/core/store/IndexedMap.h"
#include "game/core/store/NrbfConvert.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Korvalde {

// The game's key-value store for everything that must outlast a run. One map from text keys to values lives in
// memory; typed writes go into it, typed reads come from it, and Save writes the whole map as one text entry of the
// engine's preference store. A value can be written plain or encrypted (an encrypted entry also gets a hashed key
// name). Every write and delete raises the store version. A read that misses looks for the key in the legacy
// scheme of single encrypted engine entries and carries the value over.
//
// Reads do not convert between kinds: a key is read with the operation kind and the encryption flag that wrote it,
// or TypeError is thrown. A stored value that cannot be decrypted or deserialised logs a warning and reads as the
// default; the entry stays as it is.
class SavePrefs {
public:
    using Bytes = std::vector<uint8_t>;

    struct Preferences {
        // The engine preference entry that holds the whole store.
        std::string PlayerPrefsKey = "SavePrefsData";
        std::string VersionKey = "version";
        std::string GlobalVersionKey = "globalversion";
        // Read legacy entries on a miss and carry them over; delete them with their key.
        bool ReplasePlayerPrefs = true;
        // Encrypted entries get hashed key names.
        bool UseCryptoToKeys = true;
    };
    // The settings asset "Korvalde/SavePreferences".
    struct PreferencesSO {
        SavePrefs::Preferences Preferences;
    };

    // A read of a kind other than the one stored.
    class TypeError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Loads the settings (defaults when the asset is missing) and E_Key.
    static void Init();

    static void SetInt(const std::string& key, int32_t value, bool useCrypto);
    static void SetFloat(const std::string& key, float value, bool useCrypto);
    static void SetString(const std::string& key, const std::string& value, bool useCrypto);
    // Any type with a NrbfConvert form: kept as its MS-NRBF bytes, encrypted or not.
    template <class T>
    static void Set(const std::string& key, const T& value, bool useCrypto) {
        Write(key, NrbfConvert<T>::To(value), useCrypto, Form::Serialized);
    }

    static int32_t GetInt(const std::string& key, int32_t defaultValue, bool useCrypto);
    static float GetFloat(const std::string& key, float defaultValue, bool useCrypto);
    static std::string GetString(const std::string& key, const std::string& defaultValue, bool useCrypto);
    template <class T>
    static T Get(const std::string& key, T defaultValue, bool useCrypto) {
        std::optional<T> out;
        Read(key, useCrypto, Form::Serialized, [&](const engine::io::NrbfValue& v) { out = As<T>(v); });
        return out ? std::move(*out) : std::move(defaultValue);
    }

    static bool HasKey(const std::string& key, bool useCrypto);
    static void DeleteKey(const std::string& key, bool useCrypto);
    // Empties the store and the whole engine preference store, then puts "version" 0 and "globalversion" 2 into
    // the store. Nothing reaches the engine entry before the next Save.
    static void DeleteAll();
    // Writes the persisted form into the engine entry; the engine writes its store to disk at its own time.
    static void Save();

    static int64_t Version();
    static bool Initialized() { return initialized; }

    // ---- load, server copy and legacy migration ----
    // Reads the whole store from the device, takes the server copy when its version is higher, converts the
    // legacy layout, then calls onLoadEnd. With withDelays it spans three frames; a second run only calls back.
    static engine::Routine Load(std::function<void()> onLoadEnd, bool withDelays);
    // Offers the store to the game server: a forced call always sends, an unforced one when this run has sent none
    // yet or its last upload lies UploadInterval back. onSaveEnd runs in every case; nothing waits for the server.
    static void SaveToCloud(std::function<void()> onSaveEnd, bool forceSave);
    // Where an unreadable device copy is kept before anything can overwrite it.
    static std::string BackupKey() { return Current().PlayerPrefsKey + "_unreadable"; }
    static constexpr int64_t UploadIntervalSeconds = 5 * 60;
    static bool LoadSucces() { return loadSucces; }
    static int32_t LoadTry() { return loadTry; }

    // ---- names, ciphers and forms ----
    // The hashed key name of `s`: 40 lower-case hex digits of SHA-1 over the MS-NRBF serialisation of s + E_Key.
    static std::string SHA1(const std::string& s);
    // AES-256-CBC with PKCS#7 under the build's store key, E_Key as initialisation vector. An empty array is
    // returned unchanged.
    static Bytes EncryptByRijndael(const Bytes& plain);
    static Bytes DecryptByRijndael(const Bytes& cipher);
    static std::string ConvertToHex(const Bytes& bytes);
    // Two digits per byte, each digit's value its code minus 48 below code 58, else minus 87. Throws
    // std::invalid_argument for an odd length.
    static Bytes ConvertFromHex(std::string_view hex);
    static int32_t GetHexVal(char hex);

    template <class T>
    static Bytes SerializeToBytes(const T& value) {
        return engine::io::NrbfWriter::Write(NrbfConvert<T>::To(value));
    }
    // Throws engine::io::NrbfError for bytes that are no serialisation, TypeError for one of another type.
    template <class T>
    static T DeserializeFromBytes(const Bytes& bytes) {
        return As<T>(engine::io::NrbfReader::Read(bytes));
    }
    template <class T>
    static std::string Serialize(const T& value) {
        return ToBase64(SerializeToBytes(value));
    }
    template <class T>
    static T Deserialize(const std::string& text) {
        return DeserializeFromBytes<T>(FromBase64(text));
    }

    // ---- the legacy scheme ----
    // The legacy entry name: 32 lower-case hex digits of MD5 over key + salt + the device's unique identifier.
    static std::string md5(const std::string& s);
    // Base64, then DES-CBC with PKCS#7 under the legacy key and initialisation vector, then UTF-16LE text.
    static std::string decrypt(const std::string& text);
    static std::string decryptBytes(const Bytes& bytes);
    static std::string encrypt(const std::string& text);
    static Bytes encryptBytes(const std::string& text);

    // Back to the state at class start: no store, no settings.
    static void ResetForTests();
    // As after the load routine: settings from Init and the given store, by default the one a new device starts
    // with ("globalversion" 2 and "version" 0).
    static void StartForTests();
    static void StartForTests(engine::io::NrbfMap store);

private:
    // How a kind is kept plain and read from a legacy entry.
    enum class Form { Int, Float, Text, Serialized };
    using Sink = std::function<void(const engine::io::NrbfValue&)>;

    static const Preferences& Current();
    static IndexedMap& Data();
    static const engine::io::NrbfValue* Find(std::string_view storeKey);
    static void Put(const std::string& storeKey, engine::io::NrbfValue value);
    static void VersionIncr();
    static std::string StoreKey(const std::string& key, bool useCrypto);
    static std::string LegacyKey(const std::string& key, bool useCrypto);

    static void Write(const std::string& key, engine::io::NrbfValue value, bool useCrypto, Form form);
    // Hands the value to `sink` when the store or the legacy scheme holds it (carrying a legacy value over once
    // the sink has taken it); does nothing when neither holds it or the value cannot be read.
    static void Read(const std::string& key, bool useCrypto, Form form, const Sink& sink);
    static std::optional<engine::io::NrbfValue> ReadLegacy(const std::string& key, const std::string& legacyKey,
                                                           bool useCrypto, Form form);

    template <class T>
    static T As(const engine::io::NrbfValue& v) {
        try {
            return NrbfConvert<T>::From(v);
        } catch (const engine::io::NrbfError& e) {
            throw TypeError(std::string("SavePrefs: the stored value is of another type (") + e.what() + ")");
        }
    }
    static std::string ToBase64(const Bytes& bytes);
    static Bytes FromBase64(const std::string& text);

    static void NextLoadTry();
    static void LoadSQL();
    static void CheckSQLVersion(int64_t version);
    static void LoadFromCloud(const std::optional<Bytes>& bytes);
    // The Base64 form; nothing calls it.
    static void LoadFromCloud(const std::string& text);
    static void CheckLoadedVersion(engine::io::NrbfMap server);
    static void LoadEnd();
    static void ConvertToNewVersion();
    // Carries the entries of `keys` from the legacy names of `old` into `converted`, read as T.
    template <class T>
    static void ConvertOldCrypto(const std::vector<std::string>& keys, const engine::io::NrbfMap& old,
                                 engine::io::NrbfMap& converted);
    static void CheckConvertedDictionary(std::vector<std::pair<int32_t, float>>& stats);
    static void VersionChanges();
    // Nothing calls it.
    static void LoadAndroid();
    static void DeviceCopy();
    static void CheckKey();

    static inline std::function<void()> onLoadEnd;
    static inline bool loadSucces = false;
    static inline int32_t loadTry = 0;
    // Empty until this run's first upload was sent: a session shorter than the interval still leaves a copy.
    static inline std::optional<engine::text::DateTime> lastCloudSave;

    static inline std::optional<IndexedMap> data;
    static inline std::optional<Preferences> preferences;
    static inline bool initialized = false;
    static inline std::string E_Key;
};

}  // namespace Korvalde
