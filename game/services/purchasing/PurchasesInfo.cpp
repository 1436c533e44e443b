/*
 * Turns the catalogue's JSON into products, all or nothing: the first entry that fails a check
 * throws, and no partly filled catalogue is returned. FromJson walks the entries, ReadProduct
 * fills one, and ReadReward checks its payments against the currency registry. Missing required
 * keys and wrong types surface as the JSON library's own exceptions.
 */
#include "game/services/purchasing/PurchasesInfo.h"

#include "game/services/purchasing/Purchaser.h"

#include <set>
#include <string>

namespace Korvalde::Purchasing {

namespace {

std::string OptionalText(const nlohmann::json& product, const char* key) {
    const auto found = product.find(key);
    // An absent key gives an empty text, which the product's getters replace with Id; a null or a
    // number throws.
    return found == product.end() ? std::string() : found->get<std::string>();
}

Reward ReadReward(const nlohmann::json& json, const std::string& productId) {
    Reward reward{json.at("RewardCurrency").get<std::string>(), json.at("Amount").get<int64_t>()};
    if (!Purchaser::CurrencyOf(reward.RewardCurrency))
        throw CatalogueError("product " + productId + " pays the unknown currency \"" + reward.RewardCurrency + "\"");
    // Zero passes.
    if (reward.Amount < 0)
        throw CatalogueError("product " + productId + " pays a negative amount of " + reward.RewardCurrency);
    return reward;
}

PurchaseInfo ReadProduct(const nlohmann::json& json) {
    PurchaseInfo product;
    product.Id = json.at("Id").get<std::string>();
    if (product.Id.empty()) throw CatalogueError("a product has no Id");
    product.GooglePlayId = OptionalText(json, "GooglePlayId");
    product.AppStoreId = OptionalText(json, "AppStoreId");
    product.AmazonStoreId = OptionalText(json, "AmazonStoreId");
    product.IsConsumable = json.value("IsConsumable", true);
    // A product without the list pays nothing; a list that is not an array throws.
    if (const auto rewards = json.find("PurchaseReward"); rewards != json.end())
        for (const nlohmann::json& reward : rewards->get_ref<const nlohmann::json::array_t&>())
            product.PurchaseReward.push_back(ReadReward(reward, product.Id));
    return product;
}

}  // namespace

PurchasesInfo PurchasesInfo::FromJson(const nlohmann::json& json) {
    PurchasesInfo info;
    std::set<std::string> ids;
    // Asking for an array makes an object throw here, where a plain loop would walk its values.
    for (const nlohmann::json& entry : json.at("Purchases").get_ref<const nlohmann::json::array_t&>()) {
        PurchaseInfo product = ReadProduct(entry);
        if (!ids.insert(product.Id).second) throw CatalogueError("the Id " + product.Id + " is used twice");
        info.Purchases.push_back(std::move(product));
    }
    return info;
}

}  // namespace Korvalde::Purchasing
