/*
 * Answers questions about the real-money catalogue: which store id belongs to a product in this
 * build, and which diamond pack fits a need. The build's constants in GameSettings choose the
 * store at compile time, while the products and packs are authored records. Lookups go through the
 * lists in their authored order, so that order decides between equals.
 */
#include "game/data/shop_catalogue.h"

#include <stdexcept>

#include "framework/util/collections.h"
#include "framework/util/guards.h"
#include "game/data/game_settings.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(OneSDKProductInfo, id, rmbPrice, name, description);
PLAT_RECORD(IAPInfo, ingameId, value, globalStoreId_iOS, globalStoreId_Android, chinaStoreId_iOS, oneSdkInfo);
PLAT_REGISTER(IAPCatalogFeature, RunewardLiveFeature, products, testProducts);
PLAT_RECORD(DiamondPack, product, diamonds, diamondsChinaAndroid, diamondsChinaIOS, gold, offlineTitle);
PLAT_REGISTER(HardCurrencyShopFeature, RunewardLiveFeature, shopPacks, directPurchasePack, outOfGoldDiamondToGoldRate);

using kestrel::util::Is::NotBlank;

// The first matching branch wins, so the order is the rule: OneSDK payments come before the China
// store, and that before Android. What remains, the editor included, takes the global iOS id.
IdMapping IAPInfo::GetIdMapping() const {
    if constexpr (GameSettings::Payments == PaymentsPlatform::OneSDK) return {ingameId, oneSdkInfo.id};
    if constexpr (GameSettings::IsChina) return {ingameId, chinaStoreId_iOS};
    if constexpr (GameSettings::IsAndroid) return {ingameId, globalStoreId_Android};
    return {ingameId, globalStoreId_iOS};
}

std::vector<IdMapping> IAPCatalogFeature::IdMappings() const {
    std::vector<IdMapping> mappings;
    for (auto& product : products) {
        // The catalogue may hold null entries; they are left out here and in FindProductInfo.
        if (!product) continue;
        bool sold = (GameSettings::IsAndroid && NotBlank(product->globalStoreId_Android)) ||
                    ((GameSettings::IsIOS || GameSettings::IsEditor) && NotBlank(product->globalStoreId_iOS)) ||
                    (GameSettings::Payments == PaymentsPlatform::OneSDK && NotBlank(product->oneSdkInfo.id)) ||
                    (GameSettings::IsChina && NotBlank(product->chinaStoreId_iOS));
        if (sold) mappings.push_back(product->GetIdMapping());
    }
    return mappings;
}

std::vector<std::string> IAPCatalogFeature::TestPrices() const {
    std::vector<std::string> prices;
    // A null product still gives "0", so the prices line up with products by index, but not with
    // IdMappings, which leaves entries out.
    for (auto& product : products) prices.push_back(std::to_string(product ? product->value : 0));
    return prices;
}

// With a repeated id the first product wins. testProducts is not searched.
std::shared_ptr<IAPInfo> IAPCatalogFeature::FindProductInfo(const std::string& ingameId) const {
    for (auto& product : products)
        if (product && product->ingameId == ingameId) return product;
    return nullptr;
}

void HardCurrencyShopFeature::GetShopPacks(std::vector<DiamondPack>& packs) const {
    packs.assign(shopPacks.begin(), shopPacks.end());
}

void HardCurrencyShopFeature::GetAllPacks(std::vector<DiamondPack>& packs) const {
    // This has to come first, because it replaces whatever the caller's vector held.
    GetShopPacks(packs);
    packs.push_back(directPurchasePack);
}

// The result refers into shopPacks and holds only while that vector is unchanged. The direct
// purchase pack does not compete.
const DiamondPack& HardCurrencyShopFeature::LargestDiamondPack() const {
    if (shopPacks.empty()) throw std::logic_error("Collection was empty!");
    return kestrel::util::Collections::FindMax(shopPacks, [](const DiamondPack& pack) { return pack.Diamonds(); });
}

// With packs of 50, 120 and 300, a need of 100 gives 120, a need of 0 gives 50 and a need of 400
// falls back to 300. Equal packs keep the first, and without packs the fallback throws.
const DiamondPack& HardCurrencyShopFeature::FindSuitableDiamondPack(int required) const {
    const DiamondPack* kept = nullptr;
    for (auto& pack : shopPacks) {
        if (pack.Diamonds() < 1 || pack.Diamonds() < required) continue;
        if (!kept || pack.Diamonds() < kept->Diamonds()) kept = &pack;
    }
    return kept ? *kept : LargestDiamondPack();
}

}  // namespace Harrowdel
