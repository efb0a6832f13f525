// What can be bought for real money: the catalogue of in-app products with their store identifiers and channel
// data, and the diamond packs of the shop, each tied to one product.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/data/runeward_live_feature.h"

namespace Harrowdel {

// The product as the channel SDK knows it; the price is in whole yuan.
struct OneSDKProductInfo {
    std::string id;
    int rmbPrice = 0;
    std::string name;
    std::string description;

    const std::string& Id() const { return id; }
    int PriceInRMB() const { return rmbPrice; }
    const std::string& Name() const { return name; }
    const std::string& Description() const { return description; }
};

// The game's product id and the store's.
struct IdMapping {
    std::string ingameId;
    std::string storeId;
    bool operator==(const IdMapping&) const = default;
};

class IIAPInfo {
  public:
    virtual ~IIAPInfo() = default;
    virtual const std::string& IngameId() const = 0;
    virtual IdMapping GetIdMapping() const = 0;
    virtual int Value() const = 0;
    virtual const OneSDKProductInfo& OneSDKInfo() const = 0;
};

// One product, an asset of its own so that packs and the catalogue share it.
struct IAPInfo : IIAPInfo {
    const std::string& IngameId() const override { return ingameId; }
    // The game's id and the store id this edition's payment platform uses.
    IdMapping GetIdMapping() const override;
    int Value() const override { return value; }
    const OneSDKProductInfo& OneSDKInfo() const override { return oneSdkInfo; }

    std::string ingameId;
    int value = 0;
    std::string globalStoreId_iOS;
    std::string globalStoreId_Android;
    std::string chinaStoreId_iOS;
    OneSDKProductInfo oneSdkInfo;
};

class IIAPCatalogFeature {
  public:
    virtual ~IIAPCatalogFeature() = default;
    // The products that have an id in a store this edition sells through, in catalogue order.
    virtual std::vector<IdMapping> IdMappings() const = 0;
    // The value of every product as decimal text.
    virtual std::vector<std::string> TestPrices() const = 0;
    // The product of that in-game id (exact case), or null.
    virtual std::shared_ptr<IAPInfo> FindProductInfo(const std::string& ingameId) const = 0;
};

class IAPCatalogFeature : public RunewardLiveFeature, public IIAPCatalogFeature {
  public:
    std::vector<IdMapping> IdMappings() const override;
    std::vector<std::string> TestPrices() const override;
    std::shared_ptr<IAPInfo> FindProductInfo(const std::string& ingameId) const override;

    std::vector<std::shared_ptr<IAPInfo>> products;
    std::vector<std::shared_ptr<IAPInfo>> testProducts;
};

struct DiamondPack {
    std::shared_ptr<IAPInfo> product;
    int diamonds = 0;
    int diamondsChinaAndroid = 0;
    int diamondsChinaIOS = 0;
    int gold = 0;
    std::string offlineTitle;

    const std::shared_ptr<IAPInfo>& Product() const { return product; }
    // The diamonds this edition grants.
    int Diamonds() const { return diamondsChinaAndroid; }
    int Gold() const { return gold; }
    const std::string& OfflineTitle() const { return offlineTitle; }
};

class IHardCurrencyPriceSettings {
  public:
    virtual ~IHardCurrencyPriceSettings() = default;
    virtual void GetShopPacks(std::vector<DiamondPack>& packs) const = 0;
    virtual void GetAllPacks(std::vector<DiamondPack>& packs) const = 0;
    virtual const DiamondPack& DirectPurchasePack() const = 0;
    // The first pack with the most diamonds; throws std::logic_error "Collection was empty!" without packs.
    virtual const DiamondPack& LargestDiamondPack() const = 0;
    // The smallest pack of at least one and at least required diamonds, else the largest.
    virtual const DiamondPack& FindSuitableDiamondPack(int required) const = 0;
    virtual float OutOfGoldDiamondToGoldRate() const = 0;
};

class HardCurrencyShopFeature : public RunewardLiveFeature, public IHardCurrencyPriceSettings {
  public:
    void GetShopPacks(std::vector<DiamondPack>& packs) const override;
    void GetAllPacks(std::vector<DiamondPack>& packs) const override;
    const DiamondPack& DirectPurchasePack() const override { return directPurchasePack; }
    const DiamondPack& LargestDiamondPack() const override;
    const DiamondPack& FindSuitableDiamondPack(int required) const override;
    float OutOfGoldDiamondToGoldRate() const override { return outOfGoldDiamondToGoldRate; }

    std::vector<DiamondPack> shopPacks;
    DiamondPack directPurchasePack;
    float outOfGoldDiamondToGoldRate = 0.0f;
};

}  // namespace Harrowdel
