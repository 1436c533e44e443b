// The game's store at a realistic size, timed as the game uses it: 5,000 entries written through SavePrefs, half of
// them encrypted (encryption happens when an entry is set), then what a save does (serialise the map in MS-NRBF,
// Base64 it, hand the text to the engine's preference store) and what a load does (the reverse, into the indexed
// map), each beside a plain nlohmann-json dump and parse of the same map in the same run.
#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/data/Prefs.h"
#include "engine/data/Resources.h"
#include "engine/io/Base64.h"
#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"
#include "game/core/common/ValuePair.h"
#include "game/core/store/IndexedMap.h"
#include "game/core/store/SavePrefs.h"

namespace {

using engine::io::Base64;
using engine::io::NrbfReader;
using engine::io::NrbfValue;
using engine::io::NrbfWriter;
using Korvalde::SavePrefs;

constexpr int kEntries = 5000;

// A runtime with the repository's assets and a store file in a temporary folder, and SavePrefs started on it.
class GameStore {
public:
    GameStore() {
        std::string pattern = (std::filesystem::temp_directory_path() / "store-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder for the store");
        dir_ = pattern;
        runtime_.AddService(std::make_unique<engine::Resources>(std::filesystem::path(TB_SOURCE_DIR) / "assets"));
        runtime_.AddService(std::make_unique<engine::Prefs>(dir_ / "prefs.sqlite"));
        SavePrefs::StartForTests();
    }
    ~GameStore() {
        SavePrefs::ResetForTests();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

private:
    std::filesystem::path dir_;
    engine::Runtime runtime_;
};

// The kinds the game stores, in turn: counters, amounts, clocks, texts, id lists and technology levels.
void SetSample(int i) {
    const std::string key = "Entry_" + std::to_string(i);
    const bool crypto = i % 2 == 1;
    switch (i % 6) {
        case 0:
            return SavePrefs::SetInt(key, i, crypto);
        case 1:
            return SavePrefs::SetFloat(key, static_cast<float>(i) * 0.25f, crypto);
        case 2:
            return SavePrefs::Set<int64_t>(key, 637000000000000000 + i, crypto);
        case 3:
            return SavePrefs::SetString(key, "value text " + std::to_string(i), crypto);
        case 4:
            return SavePrefs::Set(key, std::vector<ValuePair<int32_t, int32_t>>{{7, i % 13}, {2, 1}}, crypto);
        default:
            return SavePrefs::Set(key, std::vector<int32_t>{i % 5, 0, 3, 1, 0, 2}, crypto);
    }
}

// The same map as plain JSON: numbers as numbers, texts as texts, bytes as their Base64 text (as arrays of numbers
// JSON would be twice as large and several times slower, an easier mark to beat).
nlohmann::json AsJson(const engine::io::NrbfMap& map) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [key, value] : map.entries) {
        nlohmann::json& slot = out[key.AsString()];
        switch (value.GetKind()) {
            case NrbfValue::Kind::Int32:
                slot = value.AsInt32();
                break;
            case NrbfValue::Kind::Int64:
                slot = value.AsInt64();
                break;
            case NrbfValue::Kind::Float:
                slot = value.AsFloat();
                break;
            case NrbfValue::Kind::String:
                slot = value.AsString();
                break;
            default:
                slot = Base64::Encode(value.AsBytes());
                break;
        }
    }
    return out;
}

// The sample written through SavePrefs and saved; returns the map as the store holds it.
engine::io::NrbfMap FilledMap() {
    for (int i = 0; i < kEntries; ++i)
        SetSample(i);
    SavePrefs::Save();
    const std::string text = engine::Prefs::Get().GetString(SavePrefs::Preferences{}.PlayerPrefsKey);
    return NrbfReader::Read(Base64::Decode(text)).ReleaseMap();
}

void BM_SavePrefsSave(benchmark::State& state) {
    GameStore store;
    FilledMap();
    for (auto _ : state)
        SavePrefs::Save();
    state.counters["base64_bytes"] =
        static_cast<double>(engine::Prefs::Get().GetString(SavePrefs::Preferences{}.PlayerPrefsKey).size());
}
BENCHMARK(BM_SavePrefsSave)->Unit(benchmark::kMillisecond);

void BM_JsonDumpOfTheSameMap(benchmark::State& state) {
    GameStore store;
    const nlohmann::json json = AsJson(FilledMap());
    size_t size = 0;
    for (auto _ : state) {
        const std::string text = json.dump();
        size = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["json_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_JsonDumpOfTheSameMap)->Unit(benchmark::kMillisecond);

// What the load does with the device copy: the text from the engine's store back into the indexed map.
void BM_SavePrefsLoad(benchmark::State& state) {
    GameStore store;
    FilledMap();
    const engine::Prefs& prefs = engine::Prefs::Get();
    const std::string key = SavePrefs::Preferences{}.PlayerPrefsKey;
    for (auto _ : state) {
        Korvalde::IndexedMap map(NrbfReader::Read(Base64::Decode(prefs.GetString(key))).ReleaseMap());
        benchmark::DoNotOptimize(&map);
    }
}
BENCHMARK(BM_SavePrefsLoad)->Unit(benchmark::kMillisecond);

void BM_JsonParseOfTheSameMap(benchmark::State& state) {
    GameStore store;
    const std::string text = AsJson(FilledMap()).dump();
    for (auto _ : state) {
        const nlohmann::json json = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(&json);
    }
}
BENCHMARK(BM_JsonParseOfTheSameMap)->Unit(benchmark::kMillisecond);

// One plain write per new key into a store of that many keys: the cost per write stays flat as the store grows.
void BM_SavePrefsFill(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    for (int i = 0; i < n; ++i)
        keys.push_back("Key_" + std::to_string(i));
    GameStore store;
    for (auto _ : state) {
        state.PauseTiming();
        SavePrefs::StartForTests();
        state.ResumeTiming();
        for (int i = 0; i < n; ++i)
            SavePrefs::SetInt(keys[static_cast<size_t>(i)], i, false);
        benchmark::DoNotOptimize(SavePrefs::GetInt(keys.back(), 0, false));
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SavePrefsFill)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_Base64(benchmark::State& state) {
    std::vector<uint8_t> bytes(1 << 20);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<uint8_t>(i * 131 + (i >> 7));
    const bool encode = state.range(0) == 0;
    const std::string text = Base64::Encode(bytes);
    for (auto _ : state) {
        if (encode) {
            benchmark::DoNotOptimize(Base64::Encode(bytes).data());
        } else {
            benchmark::DoNotOptimize(Base64::Decode(text).data());
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes.size()));
    state.SetLabel(encode ? "encode" : "decode");
}
BENCHMARK(BM_Base64)->Arg(0)->Arg(1);

// The serialisation alone, without Base64.
void BM_StoreWriteMap(benchmark::State& state) {
    GameStore store;
    const engine::io::NrbfMap map = FilledMap();
    size_t size = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> bytes = NrbfWriter::Write(map);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["nrbf_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_StoreWriteMap)->Unit(benchmark::kMillisecond);

void BM_StoreReadMap(benchmark::State& state) {
    GameStore store;
    const std::vector<uint8_t> bytes = NrbfWriter::Write(FilledMap());
    for (auto _ : state) {
        const NrbfValue map = NrbfReader::Read(bytes);
        benchmark::DoNotOptimize(&map);
    }
}
BENCHMARK(BM_StoreReadMap)->Unit(benchmark::kMillisecond);

}  // namespace
