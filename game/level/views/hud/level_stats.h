// Two labels of the level's numbers: the critical-hit chance, refreshed whenever the critical-hit mode changes, and
// the player's defence.
#pragma once

#include <optional>

#include "framework/engine/component.h"
#include "game/level/core/battle_rules.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/level_signals.h"
#include "platform/inject/inject.h"

namespace plat {
class Text;
}

namespace Harrowdel {

class CritChanceView : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Text> label;
    plat::InjectSetter<LevelReadySignal> LevelReady{this, &CritChanceView::SetLevelReady, {}, true};
    plat::InjectOptional<IBattleRules> BattleRules;
    plat::InjectOptional<IGameRecorder> GameRecorder;

    // The chance as the label shows it: a whole percentage, halves to even.
    static std::string FormatChance(float chance);
    bool ViewEnabled() const { return Enabled(); }

  protected:
    void Update() override;

  private:
    void SetLevelReady(plat::Ref<LevelReadySignal> signal);
    void OnLevelReady(plat::Ref<LevelMeta> level);
    void Refresh(CriticalHitMode mode);

    plat::Ref<LevelMeta> level_;
    std::optional<CriticalHitMode> shownMode_;
};

class DefenceView : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Text> label;
    plat::InjectSetter<LevelReadySignal> LevelReady{this, &DefenceView::SetLevelReady, {}, true};
    plat::InjectOptional<IBattleRules> BattleRules;
    bool ViewEnabled() const { return Enabled(); }

  private:
    void SetLevelReady(plat::Ref<LevelReadySignal> signal);
    void OnLevelReady(plat::Ref<LevelMeta> level);
};

}  // namespace Harrowdel
