// Four to six dice of one face: a combo, announced and applied.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include <memory>
#include <vector>

#include "framework/engine/audio_player.h"
#include "framework/engine/toucher.h"
#include "game/data/executor.h"
#include "game/data/feature_records.h"
#include "game/level/core/game_recorder.h"
#include "game/level/core/health_bar.h"
#include "game/level/core/level_signals.h"
#include "game/level/core/phase_kinds.h"
#include "game/level/phases/phase_asset.h"
#include "game/localization/lang_base.h"

namespace Harrowdel {

class ComboPhase : public Phase, public virtual IComboPhase {
  public:
    AnimatedTextTemplate text;
    bool swordComboAttacks = false;
    ComboMod attacks;
    float reHighlightDelay = 0.0f;
    float reHighlightEndDelay = 0.0f;
    ComboMod sword;
    ComboMod shield;
    ComboMod star;
    ComboMod lightning;
    ComboMod spiral;
    SoundClipPtr fourSound;
    SoundClipPtr fiveSound;
    SoundClipPtr sixSound;

    const AnimatedTextTemplate& Text() const override { return text; }
    const ComboMod* ModOfType(FaceType type) const override;
    const ComboMod& Attacks() const override { return attacks; }
    const ComboMod& Sword() const override { return sword; }
    const ComboMod& Shield() const override { return shield; }
    const ComboMod& Star() const override { return star; }
    const ComboMod& Spiral() const override { return spiral; }
    const ComboMod& Lightning() const override { return lightning; }
    bool SwordComboAttacks() const override { return swordComboAttacks; }
    SoundClipPtr GetSound(int comboSize) const override {
        return comboSize == 6 ? sixSound : comboSize == 5 ? fiveSound : fourSound;
    }
    float ReHighlightDelay() const override { return reHighlightDelay; }
    float ReHighlightEndDelay() const override { return reHighlightEndDelay; }
};

// Four to six dice showing one face.
class ICombo : public virtual IExecutable {
  public:
    virtual int Size() const = 0;
    virtual const std::vector<plat::Ref<IDiceView>>& Dice() const = 0;
    virtual FaceType ComboType() const = 0;
    virtual float Mod() const = 0;
    virtual bool FullCombo() const = 0;
};

class Combo : public plat::Object, public ICombo {
  public:
    static constexpr int MinComboSize = 4;
    static constexpr int MaxComboSize = 6;

    Combo(FaceType type, std::vector<plat::Ref<IDiceView>> dice, const ComboMod& mod)
        : comboType_(type), comboDice_(std::move(dice)), mods_{mod.Four(), mod.Five(), mod.Six()} {}

    int Size() const override { return static_cast<int>(comboDice_.size()); }
    const std::vector<plat::Ref<IDiceView>>& Dice() const override { return comboDice_; }
    FaceType ComboType() const override { return comboType_; }
    float Mod() const override {
        const int size = Size();
        return size >= MinComboSize && size <= MaxComboSize ? mods_[static_cast<std::size_t>(size - MinComboSize)]
                                                            : 0.0f;
    }
    bool FullCombo() const override { return Size() == MaxComboSize; }

  private:
    FaceType comboType_;
    std::vector<plat::Ref<IDiceView>> comboDice_;
    // Four, five and six dice.
    std::array<float, 3> mods_;
};

class IComboExecutor : public virtual IExecutor {
  public:
    virtual plat::Routine Execute(plat::Ref<IComboPhase> comboPhase, plat::Ref<ICombo> combo,
                                  AnimatedTextTemplate text) = 0;
    virtual bool CanCombo() = 0;
};

// Announces the combo, then applies it.
class ComboExecutor : public AbstractExecutor<ICombo>, public virtual IComboExecutor {
  public:
    plat::Inject<AnimatedTextSignal> animatedTextSignal;
    plat::Inject<kestrel::ILangBase> lang;
    plat::InjectOptional<kestrel::audio::IAudioPlayer> audioPlayer;

    plat::Routine Execute(plat::Ref<IComboPhase> comboPhase, plat::Ref<ICombo> combo,
                          AnimatedTextTemplate text) override;
    bool CanCombo() override { return true; }

  protected:
    virtual plat::Routine DoExecute(plat::Ref<IComboPhase> comboPhase) = 0;
    virtual std::string Message() = 0;

    plat::Ref<ICombo> combo_;
    plat::Ref<IComboPhase> comboPhase_;
};

// Heals the player by the combo's share of full health.
class HealComboExecutor : public ComboExecutor {
  public:
    plat::Inject<IHealthBar> healthBar;
    plat::Inject<DamageSignal> damaged;

  protected:
    plat::Routine DoExecute(plat::Ref<IComboPhase> comboPhase) override;
    std::string Message() override;
};

using ComboExecutorProvider = IExecutorProvider<IComboExecutor, ICombo>;

// The faces that have a combo executor bound; the provider cannot be asked about the others without failing.
using ComboFaces = std::shared_ptr<const std::vector<FaceType>>;

// Finds the turn's combo and runs its executor.
class ComboPhaseExecutor : public PhaseExecutor<IComboPhase> {
  public:
    plat::Inject<LevelDiceViews> dice;
    plat::Inject<ComboExecutorProvider> executorProvider;
    plat::Inject<ComboFaces> comboFaces;
    plat::InjectOptional<kestrel::touch::IToucher> toucher;
    plat::InjectOptional<plat::Promise<plat::Ref<IDiceFeature>>> diceFeaturePromise;

    void PostConstruct();
    // The first face type, in face order, that four or more uncursed dice show and that has a table and an
    // executor; none otherwise.
    plat::Ref<ICombo> FindCombo(const IComboPhase& phase);

  protected:
    plat::Routine DoStart(plat::Ref<IComboPhase> phase) override;

  private:
    bool HasExecutor(FaceType type) const;
    plat::Ref<IComboExecutor> ExecutorOf(FaceType type);

    plat::Ref<IDiceFeature> diceFeature_;
};

// The combo executors of the level: a heal for swords, shields, lightning and stars, none for the other faces.
void BindComboExecutors(plat::InjectionBinder& binder);

}  // namespace Harrowdel
