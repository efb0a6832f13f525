// Dice rolled on a meta screen (the Wyrdlot rolls the die it reveals): the same touch targeting, swipe roll and
// lifting the level uses, for a few dice, with word to the owner when a roll starts and when every die has landed.
#pragma once

#include <memory>
#include <vector>

#include "framework/engine/audio_player.h"
#include "framework/engine/engine_services.h"
#include "framework/engine/target_framerate.h"
#include "framework/engine/toucher.h"
#include "game/dice/dice_properties.h"
#include "game/dice/dice_view.h"
#include "game/level/core/dice_lifter.h"
#include "game/level/core/swipe_roller.h"
#include "game/level/core/touch_targeting.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class DiceTargeter;
class MetaDiceRoller;

class IMetaDiceController {
  public:
    virtual ~IMetaDiceController() = default;
    // Tears down what Control built; the dice return to Resting.
    virtual void Release() = 0;
    // Advances the touch targeting; the owner calls it every frame.
    virtual void Update() = 0;
    // Makes the dice ready to be rolled by touch; resolves when all have landed.
    virtual plat::Ref<plat::Promise<>> Ready() = 0;
    virtual void Control(plat::GameObject* parent, plat::Ref<kestrel::engine::ICamera> camera, bool multiroll,
                         std::vector<plat::Ref<IDiceView>> dice) = 0;
    // The first bounce, when given, replaces the roll's own first bounce.
    virtual void Control(plat::GameObject* parent, plat::Ref<kestrel::engine::ICamera> camera, bool multiroll,
                         std::shared_ptr<Bounce> firstBounce, std::vector<plat::Ref<IDiceView>> dice) = 0;
    virtual plat::Ref<plat::Promise<>> RollStarted() = 0;
    virtual bool IsRollStarted() const = 0;
    // Rolls the dice now.
    virtual plat::Ref<plat::Promise<>> Roll() = 0;
};

class MetaDiceController : public plat::Object, public IMetaDiceController {
  public:
    plat::InjectOptional<IDiceLifter> diceLifter;
    plat::InjectOptional<kestrel::engine::IPhysics> physics;
    plat::InjectOptional<kestrel::engine::ITime> time;
    plat::InjectOptional<kestrel::audio::IAudioPlayer> audioPlayer;
    plat::InjectOptional<kestrel::touch::IToucher> toucher;
    plat::InjectOptional<kestrel::performance::ITargetFramerate> targetFramerate;

    void Release() override;
    void Update() override;
    plat::Ref<plat::Promise<>> Ready() override;
    void Control(plat::GameObject* parent, plat::Ref<kestrel::engine::ICamera> camera, bool multiroll,
                 std::vector<plat::Ref<IDiceView>> dice) override;
    void Control(plat::GameObject* parent, plat::Ref<kestrel::engine::ICamera> camera, bool multiroll,
                 std::shared_ptr<Bounce> firstBounce, std::vector<plat::Ref<IDiceView>> dice) override;
    plat::Ref<plat::Promise<>> RollStarted() override { return rollStarted; }
    bool IsRollStarted() const override { return rollStarted && rollStarted->IsResolved(); }
    plat::Ref<plat::Promise<>> Roll() override;

    bool Controlling() const { return static_cast<bool>(roller); }
    bool Blocked() const;

  private:
    void OnRoll(const DiceViews* dice);
    void OnStateChange(plat::Ref<IDiceView> die, DiceState previous, DiceState state);
    void Block(bool block);

    plat::Ref<plat::Promise<>> rollStarted;
    plat::Ref<kestrel::engine::ICamera> camera;
    plat::Ref<DiceTargeter> targeter;
    plat::Ref<MetaDiceRoller> roller;
    bool multiroll = false;
    plat::Ref<plat::GameObject> parent;
    plat::Ref<plat::Promise<>> rollPromise;
    std::vector<plat::Ref<IDiceView>> listened;
};

}  // namespace Harrowdel
