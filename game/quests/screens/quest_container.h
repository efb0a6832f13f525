// The quest list of the quest screens: it lays out one row per quest from the quest's row template (or the
// container's own for its kind), fills each with its reward icons, and plays the rows' claim and new-step
// animations. The quest dialog and the main menu's quest widget each hold one.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <map>
#include "framework/engine/component.h"
#include "framework/io/resource_handle.h"
#include "framework/util/tween_settings.h"
#include "game/effects/effect.h"
#include "game/quests/screens/quest_row.h"
#include "platform/core/callback.h"
#include "platform/core/promise.h"

namespace kestrel::io {
class IResourceManager;
}

namespace Harrowdel {

class ILang;
struct QuestEntry;

using QuestRewardAmountProvider = std::function<int(const IQuestReward&)>;
// The name of the icon's picture, or empty to keep the template's.
using QuestRewardSpriteProvider = std::function<std::string(const IQuestReward&)>;
using QuestRowClick = plat::Callback<const plat::Ref<QuestComponent>&>;

class IQuestContainer {
  public:
    virtual ~IQuestContainer() = default;
    virtual int QuestCount() const = 0;
    // The row at index, or none past the end.
    virtual plat::Ref<QuestComponent> GetQuestComponent(int index) const = 0;
    virtual void Init(kestrel::io::IResourceManager* resources, plat::Ref<ILang> lang,
                      QuestRewardAmountProvider amountProvider, QuestRewardSpriteProvider spriteProvider) = 0;
    // Adds the entry as a row from the template, or the container's template for the quest's kind when it is empty;
    // none when no template fits.
    virtual plat::Ref<QuestComponent> AddQuest(const QuestEntry& entry, const kestrel::io::PrefabHandle<>& handle,
                                               QuestRowClick onClick) = 0;
    virtual void PopulateQuest(const QuestEntry& entry, QuestComponent& row) = 0;
    virtual void UpdateProgress(const QuestEntry& entry, QuestComponent& row) = 0;
    virtual void PrepareAnimateProgress(const QuestEntry& entry, QuestComponent& row) = 0;
    virtual plat::Ref<plat::Promise<>> AnimateProgress(const QuestEntry& entry, QuestComponent& row) = 0;
    virtual plat::Ref<plat::Promise<>> PlayRewardClaimedEffect(QuestComponent& row) = 0;
    virtual plat::Ref<plat::Promise<>> PlayNewQuestEffect(QuestComponent& row) = 0;
    virtual void Clear() = 0;
};

class QuestContainer : public kestrel::engine::EngineComponent, public IQuestContainer {
  public:
    kestrel::io::PrefabHandle<> dailyQuestPrefab;
    kestrel::io::PrefabHandle<> changingDailyQuestPrefab;
    kestrel::io::PrefabHandle<> progressQuestPrefab;
    kestrel::io::PrefabHandle<> gold;
    kestrel::io::PrefabHandle<> diamond;
    kestrel::io::PrefabHandle<> energy;
    kestrel::io::PrefabHandle<> experience;
    kestrel::io::PrefabHandle<> shards;
    kestrel::io::PrefabHandle<> wyrdlot;
    kestrel::io::PrefabHandle<> storyPage;
    bool animateClaimButton = false;
    kestrel::util::Tween claimButtonPulse;
    float claimButtonScale = 1.1f;
    EffectHandle rewardClaimed;
    EffectHandle newQuest;
    plat::Ref<plat::RectTransform> content;
    plat::Ref<plat::Transform> poolParent;

    int QuestCount() const override { return static_cast<int>(quests_.size()); }
    plat::Ref<QuestComponent> GetQuestComponent(int index) const override;
    void Init(kestrel::io::IResourceManager* resources, plat::Ref<ILang> lang, QuestRewardAmountProvider amountProvider,
              QuestRewardSpriteProvider spriteProvider) override;
    plat::Ref<QuestComponent> AddQuest(const QuestEntry& entry, const kestrel::io::PrefabHandle<>& handle,
                                       QuestRowClick onClick) override;
    void PopulateQuest(const QuestEntry& entry, QuestComponent& row) override;
    void UpdateProgress(const QuestEntry& entry, QuestComponent& row) override;
    void PrepareAnimateProgress(const QuestEntry& entry, QuestComponent& row) override;
    plat::Ref<plat::Promise<>> AnimateProgress(const QuestEntry& entry, QuestComponent& row) override;
    plat::Ref<plat::Promise<>> PlayRewardClaimedEffect(QuestComponent& row) override;
    plat::Ref<plat::Promise<>> PlayNewQuestEffect(QuestComponent& row) override;
    void Clear() override;

    // The icon template of a reward type; none for a type without one.
    const kestrel::io::PrefabHandle<>* RewardTemplate(int rewardType) const;

  protected:
    void OnDisable() override;

  private:
    // Instances of one template waiting for reuse under the pool's parent, and where each handed-out one came from.
    template <class T>
    struct Pool {
        std::map<std::string, std::vector<plat::Ref<T>>> free;
        std::map<const void*, std::string> sources;
    };
    template <class T>
    plat::Ref<T> Take(Pool<T>& pool, const kestrel::io::PrefabHandle<>& handle, plat::Transform* parent);
    template <class T>
    void Park(Pool<T>& pool, const plat::Ref<T>& instance);

    plat::Ref<plat::Promise<>> PlayEffect(const EffectHandle& effect, QuestComponent& row);
    void ReturnIcons(QuestComponent& row);
    void ReleasePools();

    kestrel::io::IResourceManager* resources_ = nullptr;  // the root's, which outlives every scene
    plat::Ref<ILang> lang_;
    plat::AssetDatabase* assets_ = nullptr;  // the application's, which outlives every scene
    Pool<QuestComponent> questPool_;
    Pool<QuestRewardComponent> rewardPool_;
    std::vector<plat::Ref<QuestComponent>> quests_;
    QuestRewardAmountProvider rewardAmountProvider_;
    QuestRewardSpriteProvider rewardSpriteProvider_;
};

class IQuestService;

// The row again from a fresh entry of its quest: where the quest stands now.
void RefillQuestRow(IQuestService& quests, QuestContainer& container, QuestComponent& row);
// A press on a row whose quest cannot be claimed runs the quest's shortcut, when it has one, and the row shows where
// the quest stands once the shortcut has settled. False for a claimable quest, which the caller claims.
bool FollowUnclaimableRow(const plat::Ref<IQuestService>& quests, const plat::Ref<QuestContainer>& container,
                          const plat::Ref<QuestComponent>& row);

}  // namespace Harrowdel
