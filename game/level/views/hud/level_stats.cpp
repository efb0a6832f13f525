/*
 * Writes two battle numbers to labels once the level is ready. The critical chance is then watched
 * every frame, with its text rebuilt only on a change of mode; the defence is written once per
 * ready signal.
 */
#include "game/level/views/hud/level_stats.h"

#include <cmath>
#include <string>

#include "game/data/level_meta.h"
#include "platform/core/reflect.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(CritChanceView, kestrel::engine::EngineComponent, label);
PLAT_REGISTER(DefenceView, kestrel::engine::EngineComponent, label);

std::string CritChanceView::FormatChance(float chance) {
    // For example 0.125 gives 12.5 and shows "12%", while 0.375 gives 37.5 and shows "38%".
    return std::to_string(static_cast<int>(std::nearbyint(chance * 100.0f))) + "%";
}

// Listening again replaces the listener, so a view injected twice still hears the level once.
void CritChanceView::SetLevelReady(plat::Ref<LevelReadySignal> signal) {
    if (!signal) return;
    signal->RemoveListener(this, &CritChanceView::OnLevelReady);
    signal->AddListener(this, &CritChanceView::OnLevelReady);
}

void CritChanceView::OnLevelReady(plat::Ref<LevelMeta> level) {
    level_ = level;
    // Forgetting the shown mode makes the next Update write the label even if the new level starts
    // in the same mode.
    shownMode_.reset();
    GameObject().SetActive(!level || !level->DisableCriticals());
}

void CritChanceView::Update() {
    if (!level_ || !GameRecorder) return;
    CriticalHitMode mode = GameRecorder->CriticalHit();
    if (shownMode_ && *shownMode_ == mode) return;
    Refresh(mode);
}

void CritChanceView::Refresh(CriticalHitMode mode) {
    // Recorded before the label check, so a view without a label does not come back here every
    // frame.
    shownMode_ = mode;
    if (!label) return;
    if (level_ && level_->DisableCriticals())
        label->SetText(std::string());
    else if (BattleRules)
        label->SetText(FormatChance(BattleRules->CriticalHitChance()));
}

void DefenceView::SetLevelReady(plat::Ref<LevelReadySignal> signal) {
    if (!signal) return;
    signal->RemoveListener(this, &DefenceView::OnLevelReady);
    signal->AddListener(this, &DefenceView::OnLevelReady);
}

void DefenceView::OnLevelReady(plat::Ref<LevelMeta>) {
    // Nothing polls the defence, so a later change shows only at the next ready signal.
    if (label && BattleRules) label->SetText(std::to_string(BattleRules->Defence()));
}

}  // namespace Harrowdel
