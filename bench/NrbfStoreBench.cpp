// The preference store's save and load path at a realistic size: a map of 5,000 entries, half of them written
// with encryption (value bytes AES-encrypted, key replaced by the SHA-1 hex of its single-text serialisation),
// serialised in MS-NRBF and then Base64.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/io/Base64.h"
#include "engine/io/Crypto.h"
#include "engine/io/NrbfReader.h"
#include "engine/io/NrbfWriter.h"

namespace {

using engine::io::Base64;
using engine::io::Crypto;
using engine::io::NrbfEntry;
using engine::io::NrbfReader;
using engine::io::NrbfValue;
using engine::io::NrbfWriter;

constexpr int kEntries = 5000;
const std::string kKeySuffix = "00112233445566778899aabbccddeeff";
const std::vector<uint8_t> kKey = Crypto::FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
const std::vector<uint8_t> kIv = Crypto::FromHex(kKeySuffix);

struct Entry {
    std::string key;
    NrbfValue value;
    bool encrypted;
};

// The kinds the game stores, in turn: counters, amounts, clocks, texts, id lists and technology levels.
NrbfValue SampleValue(int i) {
    switch (i % 6) {
        case 0:
            return NrbfValue::Int32(i);
        case 1:
            return NrbfValue::Float(static_cast<float>(i) * 0.25f);
        case 2:
            return NrbfValue::Int64(637000000000000000 + i);
        case 3:
            return NrbfValue::String("value text " + std::to_string(i));
        case 4:
            return NrbfValue::GenericList({NrbfValue::Int32(7), NrbfValue::Int32(i % 13), NrbfValue::Int32(2)});
        default:
            return NrbfValue::Int32Array({i % 5, 0, 3, 1, 0, 2});
    }
}

std::vector<Entry> SampleEntries() {
    std::vector<Entry> entries;
    entries.reserve(kEntries);
    for (int i = 0; i < kEntries; ++i) {
        entries.push_back({"Entry_" + std::to_string(i), SampleValue(i), i % 2 == 1});
    }
    return entries;
}

// Plain entries keep numbers and texts as they are and other values as their serialised bytes.
NrbfValue StoredForm(const Entry& e) {
    const NrbfValue::Kind kind = e.value.GetKind();
    const bool scalar = kind == NrbfValue::Kind::Int32 || kind == NrbfValue::Kind::Float ||
                        kind == NrbfValue::Kind::Int64 || kind == NrbfValue::Kind::String;
    if (!e.encrypted) return scalar ? e.value : NrbfValue::Bytes(NrbfWriter::Write(e.value));
    return NrbfValue::Bytes(Crypto::AesCbcEncrypt(NrbfWriter::Write(e.value), kKey, kIv));
}

std::string StoredKey(const Entry& e) {
    if (!e.encrypted) return e.key;
    return Crypto::ToHex(Crypto::Sha1(NrbfWriter::Write(NrbfValue::String(e.key + kKeySuffix))));
}

NrbfValue BuildStore(const std::vector<Entry>& entries) {
    std::vector<NrbfEntry> map;
    map.reserve(entries.size());
    for (const Entry& e : entries)
        map.emplace_back(NrbfValue::String(StoredKey(e)), StoredForm(e));
    return NrbfValue::Map(std::move(map));
}

void BM_StoreSave(benchmark::State& state) {
    const std::vector<Entry> entries = SampleEntries();
    size_t textSize = 0;
    for (auto _ : state) {
        const std::string text = Base64::Encode(NrbfWriter::Write(BuildStore(entries)));
        textSize = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["base64_bytes"] = static_cast<double>(textSize);
}
BENCHMARK(BM_StoreSave)->Unit(benchmark::kMillisecond);

void BM_StoreLoad(benchmark::State& state) {
    const std::string text = Base64::Encode(NrbfWriter::Write(BuildStore(SampleEntries())));
    for (auto _ : state) {
        const NrbfValue store = NrbfReader::Read(Base64::Decode(text));
        size_t decrypted = 0;
        for (const NrbfEntry& e : store.AsMap().entries) {
            if (e.first.AsString().size() != 40) continue;
            const NrbfValue v = NrbfReader::Read(Crypto::AesCbcDecrypt(e.second.AsBytes(), kKey, kIv));
            benchmark::DoNotOptimize(&v);
            ++decrypted;
        }
        if (decrypted != kEntries / 2) state.SkipWithError("wrong number of encrypted entries");
    }
}
BENCHMARK(BM_StoreLoad)->Unit(benchmark::kMillisecond);

// The serialisation alone, without hashing, encryption or Base64.
void BM_StoreWriteMap(benchmark::State& state) {
    const NrbfValue store = BuildStore(SampleEntries());
    size_t size = 0;
    for (auto _ : state) {
        const std::vector<uint8_t> bytes = NrbfWriter::Write(store);
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.data());
    }
    state.counters["nrbf_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_StoreWriteMap)->Unit(benchmark::kMillisecond);

void BM_StoreReadMap(benchmark::State& state) {
    const std::vector<uint8_t> bytes = NrbfWriter::Write(BuildStore(SampleEntries()));
    for (auto _ : state) {
        const NrbfValue store = NrbfReader::Read(bytes);
        benchmark::DoNotOptimize(&store);
    }
}
BENCHMARK(BM_StoreReadMap)->Unit(benchmark::kMillisecond);

}  // namespace
