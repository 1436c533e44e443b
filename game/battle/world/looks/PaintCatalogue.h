#pragma once

#include "engine/core/Log.h"
#include "game/core/player/Price.h"
#include "game/core/player/RequirementType.h"
#include "game/core/tables/AssetJson.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The lookup by ID that both paint catalogues build from their asset: entries in asset order, each ID once.
template <class T>
class PaintCatalogue {
public:
    using Entries = std::vector<std::pair<int32_t, T>>;

    // Adds the items in order; a second item with an ID already taken is a data error of the asset: it is logged and
    // the first one kept.
    static PaintCatalogue Build(std::string_view assetName, std::vector<T> items) {
        PaintCatalogue catalogue;
        for (T& item : items) {
            if (catalogue.Contains(item.ID)) {
                engine::Log::Error(std::string(assetName) + ": the ID " + std::to_string(item.ID) +
                                   " is used twice; the first item is kept");
                continue;
            }
            const int32_t id = item.ID;
            catalogue.entries.emplace_back(id, std::move(item));
        }
        return catalogue;
    }

    // The fields both kinds of item share: "Name", "ID", "Texture" (a texture name), "Price", "Requirement",
    // "SortOrder".
    static void ReadItem(const nlohmann::json& j, T& item) {
        item.Name = j.value("Name", std::string());
        item.ID = j.value("ID", 0);
        item.Texture = AssetJson::Texture(j, "Texture");
        if (j.contains("Price")) item.Price = j.at("Price").template get<::Price>();
        if (j.contains("Requirement")) item.Requirement = j.at("Requirement").template get<RequirementType>();
        item.SortOrder = j.value("SortOrder", 0);
    }

    const T* Find(int32_t id) const {
        for (const auto& [key, value] : entries)
            if (key == id) return &value;
        return nullptr;
    }
    bool Contains(int32_t id) const { return Find(id) != nullptr; }
    size_t Count() const { return entries.size(); }
    const Entries& All() const { return entries; }

private:
    Entries entries;
};
