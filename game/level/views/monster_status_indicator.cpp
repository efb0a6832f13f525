/*
 * Totals a monster's buffs and debuffs and shows them as two counters that appear and vanish with
 * their totals. Initialize subscribes to the monster and reads its statuses at once; from then on
 * OnStatusesChanged recomputes both totals from the full list instead of adjusting the old ones.
 * Show and Hide change the visible state and play the matching effect, while PlayBuff runs either
 * after the show effect or directly when the indicator is already up. OnDisable ends the
 * subscription.
 */
#include "game/level/views/monster_status_indicator.h"

#include <string>

#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"

namespace Harrowdel {

PLAT_REGISTER(MonsterStatusIndicator, plat::Component, showEffect, hideEffect, buffEffect, buffRoot, buffCounter,
              buffCounterShadow, debuffRoot, debuffCounter, debuffCounterShadow);

void MonsterStatusIndicator::Initialize(plat::Ref<IMonsterView> monster) {
    monster_ = std::move(monster);
    monster_->StatusesChanged().AddListener(this, &MonsterStatusIndicator::OnStatusesChanged);
    OnStatusesChanged();
}

void MonsterStatusIndicator::OnDisable() {
    if (monster_.IsReadable())
        monster_->StatusesChanged().RemoveListener(this, &MonsterStatusIndicator::OnStatusesChanged);
}

// Example: buffs of 2 and 1 with no debuffs show 3 under buffRoot and switch debuffRoot off. Later
// changes overwrite the texts, so repeated notifications don't add up.
void MonsterStatusIndicator::OnStatusesChanged() {
    if (!monster_.IsReadable()) return;
    std::vector<plat::Ref<IMonsterStatus>> statuses;
    monster_->GetStatuses(statuses);
    int buffs = 0;
    int debuffs = 0;
    for (auto& status : statuses) {
        if (!status.IsReadable()) continue;
        (status->IsBuff() ? buffs : debuffs) += status->IndicatorNumber();
    }
    auto show = [](const plat::Ref<plat::GameObject>& root, const plat::Ref<plat::Text>& text,
                   const plat::Ref<plat::Text>& shadow, int total) {
        // The text of a hidden counter stays as it was; it is written again before the root is
        // next switched on.
        if (total < 1) {
            if (root) root->SetActive(false);
            return;
        }
        if (text) text->SetText(std::to_string(total));
        if (shadow) shadow->SetText(std::to_string(total));
        if (root) root->SetActive(true);
    };
    show(buffRoot, buffCounter, buffCounterShadow, buffs);
    // Tested before Show below sets isVisible_, so a first appearance gets its buff effect from
    // Show alone and not a second time from here.
    if (buffs >= 1 && isVisible_) PlayBuff();
    show(debuffRoot, debuffCounter, debuffCounterShadow, debuffs);
    if (buffs > 0 || debuffs > 0)
        Show();
    else
        Hide();
}

void MonsterStatusIndicator::PlayBuff() {
    if (!useBuffEffect_) return;
    ++buffPlays_;
    if (buffEffect) buffEffect->Play();
}

void MonsterStatusIndicator::Show() {
    if (isVisible_) return;
    isVisible_ = true;
    // Without an effector to wait for, the buff effect has to start directly or it would not play.
    plat::Ref<IEffector> effector = showEffect ? showEffect->Play() : nullptr;
    if (effector)
        effector->Then(this, [this] { PlayBuff(); });
    else
        PlayBuff();
}

void MonsterStatusIndicator::Hide() {
    if (!isVisible_) return;
    isVisible_ = false;
    if (hideEffect) hideEffect->Play();
}

}  // namespace Harrowdel
