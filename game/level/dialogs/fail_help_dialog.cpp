/*
 * Chooses the tips shown after a lost level and counts how often each was shown. OnRegister waits
 * for the dice and tutorials features before Initialize builds the tip views, which happens once.
 * OnPreOpen also calls Initialize, then lets SelectTips ask each tip whether it is available, cut
 * the list with ChooseFailTips and raise the counts. The counts change in the player's data first
 * and are saved in DoClose.
 */
#include "game/level/dialogs/fail_help_dialog.h"

#include <algorithm>

#include "framework/core/log.h"
#include "framework/io/resource_manager.h"
#include "game/data/level_meta.h"
#include "game/level/core/occupant_view.h"
#include "platform/core/reflect.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_REGISTER(LevelFailTip, plat::Component, id, helpshiftFaqId, infoButton);
PLAT_REGISTER(AlwaysAvailableFailTip, LevelFailTip);
PLAT_REGISTER(DiceCountFailTip, LevelFailTip, ownedDice);
PLAT_REGISTER(FortuneChangedFailTip, LevelFailTip);
PLAT_REGISTER(HardRecipesFailTip, LevelFailTip, damageThreshold, minIngredients, tombstoneSpawnAsDamage);
PLAT_REGISTER(LevelUpFailTip, LevelFailTip, canLevelUpHighestDice);
PLAT_REGISTER(LevelFailHelpDialog, Dialog, tipsParent, hideTipsParent, hideToggle);
PLAT_REGISTER(LevelFailHelpDialogMediator, plat::Component);

// ---- tips

void LevelFailTip::Initialize(std::function<void(std::string, std::string)> onInfoButton) {
    // A tip without an info button is valid; it just has nothing to listen to.
    if (!infoButton) return;
    infoButton->onClick.AddListener(this, [this, onInfoButton] {
        if (onInfoButton) onInfoButton(id, helpshiftFaqId);
    });
}

bool DiceCountFailTip::Available(const FailTipContext& context) const {
    if (!context.player) return false;
    int owned = 0;
    for (const auto& die : context.player->dice)
        if (die && die->Unlocked()) ++owned;
    return owned >= ownedDice;
}

bool FortuneChangedFailTip::Available(const FailTipContext& context) const {
    if (!context.metaRecorder) return false;
    const auto& selected = context.metaRecorder->SelectedLevel();
    if (!selected || !selected->levelMeta) return false;
    const LevelMeta& level = *selected->levelMeta;
    return (level.SagaMapNumber() - 1) % 5 == 0 && level.GetFortunesFavor().Enabled();
}

bool HardRecipesFailTip::Available(const FailTipContext& context) const {
    if (!context.gameRecorder || !context.battleRules) return false;
    const int startHealth = context.battleRules->StartHealth();
    IGameCounter& counters = context.gameRecorder->Counters();
    int damage = 0;
    std::vector<plat::Ref<IIngredient>> ingredients;
    for (const PlayerDamageEvent& event : counters.GetPlayerDamageEvents()) {
        if (!event.Source().IsReadable()) continue;
        event.Source()->GetIngredients(ingredients);
        if (static_cast<int>(ingredients.size()) >= minIngredients) damage += event.Damage();
    }
    for (const auto& replaced : counters.GetReplacedOccupants()) {
        if (!replaced.IsReadable()) continue;
        plat::Ref<ITileOccupantSettings> settings = replaced->Settings();
        // The fraction is cut to whole damage for each tombstone, not for the sum: at 0.25 and a
        // start health of 50, each adds 12, so two add 24 rather than 25.
        if (settings && settings->ShortId() == "T")
            damage += static_cast<int>(tombstoneSpawnAsDamage * static_cast<float>(startHealth));
    }
    // Whole start healths only, as designed.
    const int ratio = startHealth == 0 ? 0 : damage / startHealth;
    return damageThreshold <= static_cast<float>(ratio);
}

bool LevelUpFailTip::Available(const FailTipContext& context) const {
    if (!context.player || !context.diceProgression) return false;
    const auto& levels = context.diceProgression->Levels();
    const Dice* chosen = nullptr;
    for (const auto& die : context.player->dice) {
        if (!die || die->Level() >= context.player->playerLevel) continue;
        // A die at the top of the table has no next level to pay for.
        if (die->Level() < 0 || die->Level() >= static_cast<int>(levels.size())) continue;
        // The strict comparison keeps the first die among those of equal level.
        if (!chosen || die->Level() > chosen->Level()) chosen = die.get();
    }
    // Without a die to level up, the tip stays away whichever way canLevelUpHighestDice is set.
    if (!chosen) return false;
    const int cost = levels[static_cast<std::size_t>(chosen->Level())].GoldCost();
    // Comparing with the flag serves both variants: with 100 gold and a cost of 100, the tip
    // applies when the flag is on and not when it is off.
    return (context.player->resources.Gold() >= cost) == canLevelUpHighestDice;
}

// For counts 3, 1, 1 and a max of 2, the order 0, 1, 2 becomes 1, 2, 0 and is cut to 1, 2. A
// negative max gives an empty answer.
std::vector<std::size_t> ChooseFailTips(const std::vector<int>& shownBefore, int max) {
    std::vector<std::size_t> order(shownBefore.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    if (static_cast<int>(order.size()) <= max) return order;
    // An insertion sort, stable: tips seen equally often keep their authored order.
    for (std::size_t i = 1; i < order.size(); ++i)
        for (std::size_t j = i; j > 0 && shownBefore[order[j]] < shownBefore[order[j - 1]]; --j)
            std::swap(order[j], order[j - 1]);
    order.resize(static_cast<std::size_t>(std::max(max, 0)));
    return order;
}

// ---- dialog

bool LevelFailHelpDialog::HideToggleOn() const {
    return hideToggle && hideToggle->IsOn();
}

void LevelFailHelpDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    if (auto bottom = view->BottomButton())
        bottom->onClick.AddListener(this, [this] { Close(std::string(DefaultCloseAction)); });
    auto dice = DiceFeaturePromise ? plat::Ref<plat::Promise<plat::Ref<IDiceFeature>>>(DiceFeaturePromise.Get())
                                   : plat::Ref<plat::Promise<plat::Ref<IDiceFeature>>>();
    auto tutorials = TutorialsFeaturePromise
                         ? plat::Ref<plat::Promise<plat::Ref<ITutorialsFeature>>>(TutorialsFeaturePromise.Get())
                         : plat::Ref<plat::Promise<plat::Ref<ITutorialsFeature>>>();
    // Shared by the callbacks, which can run after OnRegister has returned.
    auto both = std::make_shared<int>(0);
    auto settle = [this, both] {
        // A feature that is absent or fails counts as settled too, so Initialize still runs when
        // only one of them arrives, or neither.
        if (++*both == 2) Initialize();
    };
    if (dice) {
        dice->Then(this, [this, settle](const plat::Ref<IDiceFeature>& feature) {
            // The reference is kept because diceProgression is a plain pointer obtained from the
            // feature.
            diceFeature_ = feature;
            diceProgression = feature ? &feature->Progression() : nullptr;
            settle();
        });
        dice->Fail(this, [settle](const plat::Error&) { settle(); });
    } else {
        settle();
    }
    if (tutorials) {
        tutorials->Then(this, [this, settle](const plat::Ref<ITutorialsFeature>& feature) {
            tutorialsFeature = feature;
            settle();
        });
        tutorials->Fail(this, [settle](const plat::Error&) { settle(); });
    } else {
        settle();
    }
}

void LevelFailHelpDialogMediator::Initialize() {
    // Both OnPreOpen and the settled features lead here, and the tips must be built only once.
    // After the first pass a tutorials feature that arrives late adds no tips.
    if (!initPromise->IsPending()) return;
    // OnPreOpen can get here before the callbacks have stored the features, so results that are
    // already resolved are taken straight from the promises.
    if (!tutorialsFeature && TutorialsFeaturePromise && TutorialsFeaturePromise->IsResolved())
        tutorialsFeature = std::get<0>(TutorialsFeaturePromise->Result());
    if (!diceProgression && DiceFeaturePromise && DiceFeaturePromise->IsResolved()) {
        diceFeature_ = std::get<0>(DiceFeaturePromise->Result());
        diceProgression = diceFeature_ ? &diceFeature_->Progression() : nullptr;
    }
    if (tutorialsFeature && view->ResourceManager && view->tipsParent) {
        for (kestrel::io::PrefabHandle<> handle : tutorialsFeature->LevelFailTips()) {
            plat::Ref<plat::GameObject> instance;
            // A tip that cannot be made is left out; the others still show.
            try {
                view->ResourceManager->LoadPrefab(handle);
                instance = handle.Get(true, &view->tipsParent->Transform());
            } catch (const std::exception& error) {
                kestrel::debug::Log::Warning("The fail tip " + handle.Path() + " cannot be made: " + error.what());
            }
            if (!instance) continue;
            plat::Ref<LevelFailTip> tip = instance->GetComponent<LevelFailTip>();
            if (!tip) {
                // The instance already hangs below tipsParent, so a prefab without a tip component
                // is removed again.
                instance->Destroy();
                continue;
            }
            allTips.push_back(tip);
            tip->Initialize([this](std::string tipId, std::string faq) { OnTipInfoOpened(tipId, faq); });
        }
    }
    // Resolved even when no tip was made, because OnPreOpen waits for this promise before it goes
    // on.
    if (initPromise->IsPending()) initPromise->Resolve();
}

plat::Ref<plat::Promise<>> LevelFailHelpDialogMediator::OnPreOpen(bool reshow) {
    auto done = plat::MakePromise<>();
    // Both features are in long before a level ends; what is there by now is what the tips get.
    Initialize();
    // The choice waits for the base class's own preparation and for the tips to be built. done
    // resolves even if choosing throws, so a problem with the tips does not hold up the dialog.
    DialogMediator::OnPreOpen(reshow)->Then(this, [this, done] {
        initPromise->Then(this, [this, done] {
            try {
                SelectTips();
            } catch (const std::exception& error) {
                kestrel::debug::Log::Warning(std::string("The fail tips cannot be chosen: ") + error.what());
            }
            done->Resolve();
        });
    });
    return done;
}

// Runs at each opening and starts afresh: every tip is switched on or off again, so one hidden
// last time can return.
void LevelFailHelpDialogMediator::SelectTips() {
    selectedTips.clear();
    Harrowdel::Player& player = *Player->Data();
    // Members can be null, such as diceProgression when the dice feature did not arrive; the tips
    // test the ones they use.
    FailTipContext context{MetaRecorder.Get().Get(), GameRecorder.Get().Get(), &player, diceProgression,
                           BattleRules.Get().Get()};
    for (const auto& tip : allTips) {
        bool available = false;
        // A tip that cannot judge the level is left out rather than losing every tip with it.
        try {
            available = tip->Available(context);
        } catch (const std::exception& error) {
            kestrel::debug::Log::Warning("The fail tip " + tip->Id() + " cannot judge the level: " + error.what());
        }
        tip->GameObject().SetActive(available);
        if (available) selectedTips.push_back(tip);
    }
    const int max = tutorialsFeature ? tutorialsFeature->MaxLevelFailTipsShown() : 0;
    // Works on a copy that is written back once the choice is made, so an exception before that
    // leaves the player's counts as they were.
    plat::OrderedMap<std::string, int> counts =
        player.failTipsShown ? *player.failTipsShown : plat::OrderedMap<std::string, int>();
    auto countOf = [&counts](const std::string& id) {
        auto found = counts.find(id);
        return found == counts.end() ? 0 : found->second;
    };
    if (static_cast<int>(selectedTips.size()) > max) {
        std::vector<int> shownBefore;
        for (const auto& tip : selectedTips) {
            tip->shownCount = countOf(tip->Id());
            shownBefore.push_back(tip->shownCount);
        }
        // The answer holds positions in selectedTips, not in allTips. The kept tips end up least
        // shown first, and the others, switched on above, are hidden again.
        const std::vector<std::size_t> chosen = ChooseFailTips(shownBefore, max);
        std::vector<plat::Ref<LevelFailTip>> kept;
        for (std::size_t index : chosen) kept.push_back(selectedTips[index]);
        for (const auto& tip : selectedTips)
            if (std::find(kept.begin(), kept.end(), tip) == kept.end()) tip->GameObject().SetActive(false);
        selectedTips = kept;
    }
    // Only tips that are really shown gain a count; available ones that were cut do not.
    for (const auto& tip : selectedTips) counts[tip->Id()] = countOf(tip->Id()) + 1;
    player.failTipsShown = counts;
    const int enough = tutorialsFeature ? tutorialsFeature->TipShowsForHide() : 0;
    bool allSeen = true;
    // countOf reads the raised counts, so this showing is included: with 3 needed, a tip at 2 that
    // shows now is enough. Tips that were not available must reach the number as well.
    for (const auto& tip : allTips)
        if (countOf(tip->Id()) < enough) allSeen = false;
    if (view->hideTipsParent) view->hideTipsParent->SetActive(allSeen);
}

// Opening a tip's article counts as having seen it often enough. With 3 needed, a missing count or
// a 1 becomes 3, while a 5 stays 5. The hide toggle is not touched here; the next SelectTips takes
// the new count into account.
void LevelFailHelpDialogMediator::OnTipInfoOpened(const std::string& tipId, const std::string& helpshiftFaqId) {
    if (HelpshiftController) HelpshiftController->ShowFAQ(helpshiftFaqId);
    Harrowdel::Player& player = *Player->Data();
    if (!player.failTipsShown) player.failTipsShown.emplace();
    const int enough = tutorialsFeature ? tutorialsFeature->TipShowsForHide() : 0;
    auto& counts = *player.failTipsShown;
    auto found = counts.find(tipId);
    if (found == counts.end()) {
        counts[tipId] = enough;
    } else if (found->second < enough) {
        found->second = enough;
    }
}

void LevelFailHelpDialogMediator::DoClose() {
    // The flag is only ever set here, so leaving the toggle off does not clear an earlier choice.
    if (view->HideToggleOn()) Player->Data()->hideFailTips = true;
    // Saves in either case, since the counts from SelectTips and OnTipInfoOpened have to be kept
    // too.
    Player->Save(nullptr);
}

}  // namespace Harrowdel
