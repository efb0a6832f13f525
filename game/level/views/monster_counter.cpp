/*
 * Keeps a counter text in step with the grid by counting afresh at level start and whenever an
 * occupant is created or destroyed, so no running total can drift. Dialog changes take a separate
 * path that leaves the number alone and fades the canvas group.
 */
#include "game/level/views/monster_counter.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/reflect.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"

namespace Harrowdel {

PLAT_REGISTER(MonsterCounter, kestrel::engine::EngineComponent, counter, canvasGroup, fadeTime, hideDelay, showDelay);

void MonsterCounter::SetCount(int count) {
    // appliedCount_ starts empty, so even a first count of 0 is written; after that an equal count
    // leaves the text alone.
    if (appliedCount_ == count) return;
    appliedCount_ = count;
    ++textWrites_;
    if (counter) counter->SetText(std::to_string(count));
}

void MonsterCounter::SetVisible(bool visible, bool instant) {
    // Cancelling comes before the early returns: if a dialog closes during the hide delay, alpha
    // is still 1 and nothing new starts, but the waiting fade must not run.
    plat::Tweens().Cancel(&GameObject());
    if (!canvasGroup) return;
    float target = visible ? 1.0f : 0.0f;
    float current = canvasGroup->Alpha();
    // The tolerance is relative: 0.9999995 passes for 1, while on the way to 0 anything above
    // 1e-12 still counts as different.
    if (std::abs(current - target) <= std::max(1e-6f * std::max(std::abs(current), std::abs(target)), 1e-12f)) return;
    if (instant) {
        canvasGroup->SetAlpha(target);
        return;
    }
    auto group = canvasGroup;
    // Starting from the current alpha lets an interrupted fade turn round without a jump, though
    // it still takes the full fadeTime.
    plat::tween::Value(plat::Tweens(), &GameObject(), current, target, fadeTime,
                       [group](float alpha) {
                           if (group) group->SetAlpha(alpha);
                       })
        .SetDelay(visible ? showDelay : hideDelay)
        .SetRealTime();
}

void MonsterCounterMediator::OnRegister() {
    ViewMediator<MonsterCounter>::OnRegister();
    view->SetCount(0);
    view->SetVisible(true, true);
    LevelStart->AddListener(this, &MonsterCounterMediator::OnLevelStart);
    OccupantCreated->AddListener(this, &MonsterCounterMediator::OnOccupantCreated);
    OccupantDestroyed->AddListener(this, &MonsterCounterMediator::OnOccupantDestroyed);
    if (DialogStack.Get())
        DialogStack.Get()->DialogsChange().AddListener(this, &MonsterCounterMediator::OnDialogsChange);
}

void MonsterCounterMediator::OnDestroy() {
    if (DialogStack.Get())
        DialogStack.Get()->DialogsChange().RemoveListener(this, &MonsterCounterMediator::OnDialogsChange);
    if (LevelStart.Get()) LevelStart->RemoveListener(this, &MonsterCounterMediator::OnLevelStart);
    if (OccupantDestroyed.Get()) OccupantDestroyed->RemoveListener(this, &MonsterCounterMediator::OnOccupantDestroyed);
    if (OccupantCreated.Get()) OccupantCreated->RemoveListener(this, &MonsterCounterMediator::OnOccupantCreated);
    ViewMediator<MonsterCounter>::OnDestroy();
}

bool MonsterCounterMediator::Filter(const plat::Ref<IMonsterView>& monster) const {
    if (monster->IgnoreLevelEnd()) return false;
    if (monster->Health() < 1 && !monster->NightmareException()) return false;
    // The grid may still hold the occupant whose destruction is being reported, so it is left out
    // by identity: with three monsters found, one of them just destroyed, the count is 2.
    if (lastDestroyed_.IsReadable() && plat::Ref<ITileOccupantView>(monster) == lastDestroyed_) return false;
    return true;
}

void MonsterCounterMediator::Recount() {
    view->SetCount(GridController->Count<IMonsterView>(
        [this](const plat::Ref<IMonsterView>& monster) { return Filter(monster); }));
}

void MonsterCounterMediator::OnOccupantDestroyed(plat::Ref<ITileOccupantView> occupant,
                                                 const std::vector<plat::Ref<ITileOccupantView>>&) {
    // Filter reads this field during the recount; it is cleared right after, so later counts
    // exclude nobody by identity.
    lastDestroyed_ = occupant;
    Recount();
    lastDestroyed_.Reset();
}

void MonsterCounterMediator::OnDialogsChange() {
    if (!plat::Ref<MonsterCounterMediator>(this) || !view) return;
    view->SetVisible(!(DialogStack.Get() && DialogStack.Get()->IsAnyDialogOpen()), false);
}

}  // namespace Harrowdel
