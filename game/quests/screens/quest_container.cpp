/*
 * Lays out quest rows and their reward icons from instances that are pooled by the path of their
 * template. AddQuest takes a row, wires its button and has PopulateQuest fill it, which in turn
 * calls UpdateProgress for the button and the meter. Clear parks rows and icons for the next
 * filling, and a container that stays switched off destroys them. Init has to come before the
 * first AddQuest, since no new instance can be made without the assets it looks up. The animation
 * methods return promises, so that a caller can chain its next step behind them.
 */
#include "game/quests/screens/quest_container.h"

#include <cmath>

#include "framework/io/resource_manager.h"
#include "game/data/rewards.h"
#include "game/effects/effector.h"
#include "game/localization/lang.h"
#include "game/quests/quest_model.h"
#include "game/quests/quest_service.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_REGISTER(QuestContainer, kestrel::engine::EngineComponent, dailyQuestPrefab, changingDailyQuestPrefab,
              progressQuestPrefab, gold, diamond, energy, experience, shards, wyrdlot, storyPage, animateClaimButton,
              claimButtonPulse, claimButtonScale, rewardClaimed, newQuest, content, poolParent);

namespace {

// The packaged assets that the manager, or the first of its parents that has some, loads from.
plat::AssetDatabase* PackagedAssetsOf(kestrel::io::IResourceManager* resources) {
    // The cast gives null for a null manager or for another implementation of the interface; the
    // loop is then skipped and the container ends up without assets.
    for (auto* manager = dynamic_cast<kestrel::io::ResourceManager*>(resources); manager;
         manager = manager->ParentManager())
        if (plat::AssetDatabase* assets = manager->PackagedAssets()) return assets;
    return nullptr;
}

// A pooled instance comes back with whatever position, scale and rotation it last had, so rows and
// icons are reset after they get their parent. The quaternion takes w first, which makes 1, 0, 0,
// 0 the identity.
void ResetTransform(plat::Transform& transform) {
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalScale(glm::vec3(1.0f));
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace

plat::Ref<QuestComponent> QuestContainer::GetQuestComponent(int index) const {
    // The range is tested on the signed value: a negative index cast to size_t would turn into a
    // huge one.
    if (index < 0 || index >= QuestCount()) return {};
    return quests_[static_cast<std::size_t>(index)];
}

// The assets are looked up once, here; rows already laid out are not redone. Both providers may be
// empty: PopulateQuest then shows the reward's own amount and sets no picture.
void QuestContainer::Init(kestrel::io::IResourceManager* resources, plat::Ref<ILang> lang,
                          QuestRewardAmountProvider amountProvider, QuestRewardSpriteProvider spriteProvider) {
    resources_ = resources;
    lang_ = std::move(lang);
    rewardAmountProvider_ = std::move(amountProvider);
    rewardSpriteProvider_ = std::move(spriteProvider);
    assets_ = PackagedAssetsOf(resources);
}

// Prefers a parked instance of the same template and makes a new one when none is left. A reused
// instance is still inactive when it is returned; PopulateQuest switches it on once it is filled.
template <class T>
plat::Ref<T> QuestContainer::Take(Pool<T>& pool, const kestrel::io::PrefabHandle<>& handle, plat::Transform* parent) {
    std::vector<plat::Ref<T>>& free = pool.free[handle.Path()];
    plat::Ref<T> instance;
    // References that test empty are dropped on the way, so the loop ends with a usable instance
    // or an empty list.
    while (!free.empty() && !instance) {
        instance = free.back();
        free.pop_back();
    }
    if (instance) {
        instance->GameObject().Transform().SetParent(parent, false);
    } else {
        if (!assets_) return {};
        instance = handle.Instantiate<T>(*assets_, false, parent);
        if (!instance) return {};
    }
    // Written for reused instances too, because Park erased their entry. Without it the next Park
    // would destroy the instance instead of keeping it.
    pool.sources[instance.Identity()] = handle.Path();
    return instance;
}

// Park an instance once per Take. Its entry in sources tells which free list it belongs to; an
// instance without an entry did not come from this pool and is destroyed.
template <class T>
void QuestContainer::Park(Pool<T>& pool, const plat::Ref<T>& instance) {
    if (!instance) return;
    auto found = pool.sources.find(instance.Identity());
    if (found == pool.sources.end()) {
        instance->GameObject().Destroy();
        return;
    }
    instance->GameObject().SetActive(false);
    plat::Transform* parking = poolParent ? poolParent.Get() : &GameObject().Transform();
    instance->GameObject().Transform().SetParent(parking, false);
    // The path has to be read before the erase, which invalidates the iterator.
    pool.free[found->second].push_back(instance);
    pool.sources.erase(found);
}

// The result points at a member, so it is valid as long as the container is. None and values
// outside the enum give null, and PopulateQuest shows no icon for such a reward.
const kestrel::io::PrefabHandle<>* QuestContainer::RewardTemplate(int rewardType) const {
    switch (static_cast<RewardType>(rewardType)) {
        case RewardType::Gold:
            return &gold;
        case RewardType::Diamond:
            return &diamond;
        case RewardType::Energy:
            return &energy;
        case RewardType::Experience:
            return &experience;
        case RewardType::Shard:
            return &shards;
        case RewardType::Wyrdlot:
            return &wyrdlot;
        case RewardType::StoryPage:
            return &storyPage;
        case RewardType::None:
            break;
    }
    return nullptr;
}

plat::Ref<QuestComponent> QuestContainer::AddQuest(const QuestEntry& entry, const kestrel::io::PrefabHandle<>& handle,
                                                   QuestRowClick onClick) {
    // The caller's template wins. Otherwise the kind of the base quest decides: progress quests
    // first, then daily quests by whether they are constant. A quest of another kind gets no row
    // unless it brings its own template.
    const kestrel::io::PrefabHandle<>* chosen = &handle;
    if (handle.Empty()) {
        if (plat::Cast<IProgressQuest>(entry.baseQuest))
            chosen = &progressQuestPrefab;
        else if (auto daily = plat::Cast<IDailyQuest>(entry.baseQuest))
            chosen = daily->Constant() ? &dailyQuestPrefab : &changingDailyQuestPrefab;
        else
            return {};
    }
    if (chosen->Empty()) return {};
    plat::Transform* parent = content ? static_cast<plat::Transform*>(content.Get()) : &GameObject().Transform();
    plat::Ref<QuestComponent> row = Take(questPool_, *chosen, parent);
    if (!row) return {};
    if (row->claimButton) {
        // A reused row still carries the listener of its last use; if it stayed, one press would
        // call two handlers.
        row->claimButton->onClick.RemoveAllListeners();
        plat::Ref<QuestComponent> clicked = row;
        row->claimButton->onClick.AddListener(this, [clicked, onClick] {
            clicked->CancelClaimButtonPulse();
            onClick.Invoke(clicked);
        });
    }
    ResetTransform(row->GameObject().Transform());
    PopulateQuest(entry, *row);
    // The row joins the list once it is filled, so the indices of GetQuestComponent follow the
    // order of adding.
    quests_.push_back(row);
    return row;
}

// Empties the row's icon holder. Icons handed out by the pool go back to it; an icon the pool does
// not know, and a child that is no reward icon, are destroyed.
void QuestContainer::ReturnIcons(QuestComponent& row) {
    if (!row.rewards) return;
    for (plat::Transform* child : row.rewards->Children()) {
        plat::GameObject& object = child->GameObject();
        if (auto icon = object.GetComponent<QuestRewardComponent>())
            Park(rewardPool_, icon);
        else
            object.Destroy();
    }
}

// Works on new rows and on rows already shown, so it must replace what the previous entry left
// behind.
void QuestContainer::PopulateQuest(const QuestEntry& entry, QuestComponent& row) {
    row.GameObject().SetName(entry.subQuest ? entry.subQuest->QuestId() : std::string("Quest"));
    // The sub-quest is what the row stands for from here on: presses and RefillQuestRow start from
    // it. A row without one is not refilled.
    row.Quest = entry.subQuest;
    row.SetTitle(entry.title);
    row.SetDescription(entry.description);
    row.SetProgressMeterActive(entry.subQuest && entry.subQuest->ProgressBar());
    UpdateProgress(entry, row);
    // The old icons go back before new ones are taken, or a refill would add a second set. A row
    // with gold and energy that is refilled with gold alone gets its gold icon back from the pool,
    // while the energy icon stays parked.
    ReturnIcons(row);
    if (entry.rewardGroup && row.rewards) {
        for (const std::shared_ptr<const IQuestReward>& reward : entry.rewardGroup->Rewards()) {
            if (!reward) continue;
            const kestrel::io::PrefabHandle<>* icon = RewardTemplate(static_cast<int>(reward->RewardType()));
            if (!icon || icon->Empty()) continue;
            plat::Ref<QuestRewardComponent> shown = Take(rewardPool_, *icon, row.rewards.Get());
            if (!shown) continue;
            shown->Reward = reward;
            ResetTransform(shown->GameObject().Transform());
            shown->SetAmount(rewardAmountProvider_ ? rewardAmountProvider_(*reward) : reward->Amount());
            if (rewardSpriteProvider_) {
                std::string sprite = rewardSpriteProvider_(*reward);
                if (!sprite.empty())
                    if (plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current())
                        shown->SetRewardImage(sprites->Find(sprite));
            }
            shown->GameObject().SetActive(true);
        }
    }
    row.GameObject().SetActive(true);
}

void QuestContainer::UpdateProgress(const QuestEntry& entry, QuestComponent& row) {
    const std::string link = entry.linkToAction.value_or(std::string());
    // Claiming takes precedence over the shortcut: a claimable quest with a shortcut text shows
    // the claim label, and one with neither a claim nor a shortcut has its button hidden below.
    std::string label = entry.claimable ? (lang_ ? lang_->Claim() : std::string("Claim")) : link;
    row.SetButtonText(label);
    if (row.claimButton) row.claimButton->GameObject().SetActive(entry.claimable || !link.empty());
    if (entry.subQuest && entry.subQuest->ProgressBar())
        row.SetProgress(entry.progress.progress, entry.progress.count, entry.progress.fill);
    if (entry.claimable && animateClaimButton) row.PulsateClaimButton(claimButtonPulse, claimButtonScale);
}

// Call it before AnimateProgress. PopulateQuest has already shown the button and the final
// progress; this hides the one and sets the other to zero, so the animation does not start with a
// jump.
void QuestContainer::PrepareAnimateProgress(const QuestEntry& entry, QuestComponent& row) {
    if (row.claimButton) row.claimButton->GameObject().SetActive(false);
    row.CancelClaimButtonPulse();
    if (entry.subQuest && entry.subQuest->ProgressBar()) row.SetProgress(0, entry.progress.count, 0.0f);
}

// The promise resolves when the bar has filled and, for a claimable quest with a button, when the
// button has bounced in as well. Entry and row are captured by value because the callbacks run
// after this method has returned.
plat::Ref<plat::Promise<>> QuestContainer::AnimateProgress(const QuestEntry& entry, QuestComponent& row) {
    auto done = plat::MakePromise<>();
    plat::Ref<QuestComponent> shown(&row);
    QuestEntry settled = entry;
    auto finish = [this, shown, settled, done] {
        // Puts the entry's exact numbers in place of the tween's last rounded ones and brings back
        // the button that PrepareAnimateProgress hid.
        UpdateProgress(settled, *shown);
        if (settled.claimable && shown->claimButton) {
            plat::Transform& button = shown->claimButton->Transform();
            button.SetLocalScale(glm::vec3(0.0f));
            plat::tween::Scale(plat::Tweens(), button, glm::vec3(1.0f), 0.4f)
                .SetEase(plat::Ease::OutBounce)
                .OnComplete(this, [this, shown, done] {
                    // The pulse starts from the bounce's end, not over it.
                    shown->CancelClaimButtonPulse();
                    if (animateClaimButton) shown->PulsateClaimButton(claimButtonPulse, claimButtonScale);
                    done->Resolve();
                });
            return;
        }
        done->Resolve();
    };
    // Without a progress bar there is nothing to run, so the button is settled at once.
    if (!(entry.subQuest && entry.subQuest->ProgressBar())) {
        finish();
        return done;
    }
    const int count = entry.progress.count;
    const float fill = entry.progress.fill;
    auto step = [shown, count](float value) {
        // Rounding down keeps the number from running ahead of the bar: with a count of 10 and the
        // bar at 0.37, the row shows 3.
        shown->SetProgress(static_cast<int>(std::floor(static_cast<float>(count) * value)), count, value);
    };
    // A full bar takes a second; a quarter of one a quarter of a second.
    plat::tween::Value(plat::Tweens(), this, 0.0f, fill, fill, step)
        .SetEase(plat::Ease::OutQuart)
        .OnComplete(this, finish);
    return done;
}

plat::Ref<plat::Promise<>> QuestContainer::PlayEffect(const EffectHandle& effect, QuestComponent& row) {
    // A screen without effect players shows the row without its effect.
    Effect* played = Effect::PlayerProvider() ? effect.Get() : nullptr;
    plat::Ref<IEffector> effector = played ? played->Play(plat::Ref<plat::GameObject>(&row.GameObject())) : nullptr;
    // No effect counts as a finished one, so steps chained behind it still run.
    if (!effector) return plat::ResolvedPromise();
    auto done = plat::MakePromise<>();
    // Finally also runs when the effect fails, and the returned promise resolves either way.
    effector->Promise()->Finally(this, [done] {
        if (done->IsPending()) done->Resolve();
    });
    return done;
}

plat::Ref<plat::Promise<>> QuestContainer::PlayRewardClaimedEffect(QuestComponent& row) {
    plat::Ref<QuestComponent> shown(&row);
    auto done = plat::MakePromise<>();
    PlayEffect(rewardClaimed, row)->Finally(this, [shown, done] {
        // The row is told before the promise resolves, so a caller's next step finds it past its
        // claim animation.
        shown->ClaimAnimationCompleted();
        done->Resolve();
    });
    return done;
}

plat::Ref<plat::Promise<>> QuestContainer::PlayNewQuestEffect(QuestComponent& row) {
    return PlayEffect(newQuest, row);
}

// Parks the icons apart from their rows, so that they can serve other rows. The pulse is stopped
// first, as it would otherwise go on scaling the button of a parked row.
void QuestContainer::Clear() {
    for (const plat::Ref<QuestComponent>& row : quests_) {
        if (!row) continue;
        row->CancelClaimButtonPulse();
        ReturnIcons(*row);
        Park(questPool_, row);
    }
    quests_.clear();
}

void QuestContainer::ReleasePools() {
    // Clear moves the rows and icons on show into the free lists, so the loops below reach them as
    // well.
    Clear();
    // The templates stay cached by the asset database; the waiting instances go.
    for (auto* pool : {&rewardPool_.free}) {
        for (auto& [path, instances] : *pool)
            for (auto& instance : instances)
                if (instance) instance->GameObject().Destroy();
        pool->clear();
    }
    for (auto& [path, instances] : questPool_.free)
        for (auto& instance : instances)
            if (instance) instance->GameObject().Destroy();
    questPool_.free.clear();
}

void QuestContainer::OnDisable() {
    EngineComponent::OnDisable();
    // A little later, so that a list switched off and on within the frame keeps its rows.
    plat::Tweens().DelayedCall(0.01f, this, [this] {
        // After the release QuestCount is 0, and a list shown again later has to be filled anew
        // through AddQuest.
        if (!GameObject().ActiveInHierarchy()) ReleasePools();
    });
}

// Leaves the row as it is when it has no quest or the service finds none under its id.
void RefillQuestRow(IQuestService& quests, QuestContainer& container, QuestComponent& row) {
    if (!row.Quest) return;
    plat::Ref<IQuest> base = quests.GetQuest(row.Quest->QuestId(), false);
    if (base) container.PopulateQuest(quests.CreateQuestEntry(base, row.Quest), row);
}

// True means that the press is dealt with, though the shortcut may still be running.
bool FollowUnclaimableRow(const plat::Ref<IQuestService>& quests, const plat::Ref<QuestContainer>& container,
                          const plat::Ref<QuestComponent>& row) {
    if (quests->CanClaim(row->Quest)) return false;
    plat::Ref<plat::Promise<>> shortcut = quests->ExecuteLinkToAction(row->Quest);
    if (!shortcut) {
        RefillQuestRow(*quests, *container, *row);
        return true;
    }
    // The shortcut can take a while, so container and row are tested again when it settles.
    // Finally refreshes the row after a failed shortcut too.
    shortcut->Finally(container.Peek(), [quests, container, row] {
        if (container && row) RefillQuestRow(*quests, *container, *row);
    });
    return true;
}

}  // namespace Harrowdel
