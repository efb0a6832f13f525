// A monster's health or armour bar: it holds the value itself, shows one icon per StepsPerItem units on its icon
// row and animates changes one icon per step. The two bars of a frame are paired: as a rule only one shows, and a
// loss that runs past 0 carries the rest over into the other.
#pragma once

#include <string>
#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/progress_bar.h"
#include "game/effects/effect.h"
#include "game/effects/fracture_chunk.h"
#include "game/level/core/fracture.h"
#include "game/level/core/occupant_frame.h"
#include "game/level/views/simple_health_bar.h"
#include "platform/scene/routine.h"

namespace Harrowdel {

class MonsterHealthBarBase : public kestrel::engine::EngineComponent, public IMonsterHealthBar {
  public:
    // Breaks lost icons into pieces when the bar has a chunk set-up.
    plat::InjectOptional<IFractureCreator> FractureCreator;
    EffectHandle increaseEffect;
    EffectHandle decreaseEffect;
    float interval = 0.1f;
    plat::Ref<FractureChunk> chunk;
    std::string chunkTexture;

    plat::Event<>& Disabled() override { return disabled_; }
    int InitialValue() const override { return initialValue_; }
    int Current() const override { return current_; }
    int NumItems() const override { return stepsPerItem_ == 0 ? 0 : current_ / stepsPerItem_; }
    int StepsPerItem() const override { return stepsPerItem_; }
    void SetStepsPerItem(int steps) override { stepsPerItem_ = steps; }
    plat::Event<int, int>& Listeners() override { return listeners_; }
    plat::Ref<IEffect> IncreaseEffect() override;
    plat::Ref<IEffect> DecreaseEffect() override;
    // A relative change reads the value only once a change still stepping has been finished.
    plat::Ref<plat::Promise<>> Modify(int value) override { return Modify(value, interval, nullptr); }
    plat::Ref<plat::Promise<>> Modify(int value, plat::Ref<IEffect> effect) override {
        return Modify(value, interval, std::move(effect));
    }
    plat::Ref<plat::Promise<>> Modify(int value, float delay, plat::Ref<IEffect> effect) {
        FinishRunning();
        return SetValue(current_ + value, delay, std::move(effect));
    }
    plat::Ref<plat::Promise<>> SetValue(int value, float delay) override { return SetValue(value, delay, nullptr); }
    plat::Ref<plat::Promise<>> SetValue(int value, plat::Ref<IEffect> effect) override {
        return SetValue(value, interval, std::move(effect));
    }
    plat::Ref<plat::Promise<>> SetValue(int value) override { return SetValue(value, interval, nullptr); }
    virtual plat::Ref<plat::Promise<>> SetValue(int value, float delay, plat::Ref<IEffect> effect) = 0;
    void FinishChange() override { FinishRunning(); }
    void ModifyInstant(int value) {
        FinishRunning();
        SetValueInstant(current_ + value);
    }

    void Load(kestrel::io::IResourceManager& resources);
    int Priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }
    // Gives the bar's sorting layer and order to every icon.
    virtual void UpdateSortingLayers();
    // Whether the bar shows. A hidden bar keeps its objects on and only stops drawing them; hiding it does what
    // switching its object off does: a change in progress is settled at once and Disabled is raised.
    bool Shown() const { return shown_; }
    void SetShown(bool shown);
    // Shown, on an object that is on in the scene.
    bool Showing() const { return shown_ && GameObject().ActiveInHierarchy(); }

  protected:
    void Start() override;
    void OnDisable() override;
    // Finishes a change in progress at once; a bar whose object goes away settles what it owes.
    virtual void FinishRunning() {}
    // The bar stops showing: it settles and says so.
    void GoneOff();

    int current_ = 0;
    int stepsPerItem_ = 1;
    int initialValue_ = 0;
    int priority_ = 0;
    bool shown_ = true;
    plat::Event<> disabled_;
    plat::Event<int, int> listeners_;
};

class MonsterHealthBar : public MonsterHealthBarBase {
  public:
    int absoluteMaxItems = 15;
    plat::Ref<MonsterHealthBar> toggleBar;

    int Max() const override { return max_; }
    void SetMax(int max) override;
    int AbsoluteMax() const override { return absoluteMaxItems; }
    int AbsoluteMaxValue() const override { return absoluteMaxItems * stepsPerItem_; }
    void SetValueInstant(int value) override;
    void Initialize(int toValue) override;
    using MonsterHealthBarBase::SetValue;
    plat::Ref<plat::Promise<>> SetValue(int value, float delay, plat::Ref<IEffect> effect) override;

    SimpleHealthbar* ProgressBar() const;
    bool Running() const { return running_.promise.IsReadable() && !running_.done; }
    // Shows or hides the pair for value v; whether this bar shows afterwards.
    bool Toggle(int v);

  protected:
    void FinishRunning() override;
    void LateUpdate() override;

  private:
    struct Change {
        plat::Ref<plat::Promise<>> promise;
        int to = 0;
        float delay = 0.0f;
        plat::Ref<IEffect> effect;
        bool carryOver = false;
        bool done = true;
        plat::RoutineHandle routine;
    };

    void UpdateValue(int from, int to, bool updateRow);
    void UpdateRow(int value);
    plat::Ref<plat::Promise<>> Increase(int from, int to, float delay, plat::Ref<IEffect> effect);
    plat::Ref<plat::Promise<>> Decrease(int from, int to, float delay, plat::Ref<IEffect> effect);
    void Begin(int from, int to, float delay, plat::Ref<IEffect> effect, plat::Ref<plat::Promise<>> promise);
    plat::Routine Steps(int from, int to, float delay, plat::Ref<IEffect> effect);
    void PlayStep(const plat::Ref<IEffect>& effect, int at, int step, bool decreasing);
    // A copy of an icon as it is drawn now, made a child of it, for a step's effect to play on.
    plat::Ref<plat::GameObject> TakeCopy(plat::SpriteRenderer& icon);
    void ReturnCopy(const plat::Ref<plat::GameObject>& copy);
    void ResolveRunning();
    void CarryOver();

    int max_ = 0;
    Change running_;
    // Icon copies whose effect has ended: each is drawn to the end of the frame in which it ended, as a destroyed
    // one would be, and switched off in the next to wait for another step.
    struct Ended {
        plat::Ref<plat::GameObject> copy;
        int frame = 0;
    };
    std::vector<Ended> endedCopies_;
    std::vector<plat::Ref<plat::GameObject>> spareCopies_;
    std::size_t copyParts_ = 0;
    bool toggling_ = false;
};

// Holds the two progress bars a monster bar template may name; it does nothing itself.
class MonsterHealthProgressBar : public plat::Component {
  public:
    plat::Ref<::ProgressBar> progressBar;
    plat::Ref<::FloatProgressBar> floatBar;
};

}  // namespace Harrowdel
