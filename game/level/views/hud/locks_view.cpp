#include "game/level/views/hud/locks_view.h"

#include <string>

#include "game/data/level_meta.h"
#include "platform/core/reflect.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(LocksView, kestrel::engine::EngineComponent, lockIncreaseNumber, amount, notEnoughLocksEffect);

void LocksView::SetLocks(int value) {
    // An unchanged count leaves the text as the scene has it.
    if (value == counterValue_) return;
    counterValue_ = value;
    if (amount) amount->SetText(std::to_string(value));
}

void LocksView::ModifyLocks(int diff, bool display) {
    SetLocks(counterValue_ + diff);
    // A loss never floats. A shown grant does, even one refused at the maximum, which reports a change of 0 and
    // floats "+0": the player sees the potion gave nothing.
    if (diff < 0 || !display || !NumberSignal || lockIncreaseNumber.Empty()) return;
    glm::vec3 at = amount ? amount->GameObject().Transform().Position() : GameObject().Transform().Position();
    NumberSignal->Dispatch(
        std::make_shared<AnimatedTextSignalPayload>(lockIncreaseNumber, at, "+" + std::to_string(diff)));
}

void LocksView::NotEnoughLocks() {
    Effect* effect = notEnoughLocksEffect.Get();
    if (!effect || effector_) return;
    plat::Ref<IEffector> playing = effect->Play(GameObjectRef(&GameObject()));
    if (!playing) return;
    effector_ = playing;
    // Settled either way: a warning that failed must not keep the next one from playing.
    playing->Promise()->Finally(this, [this]() { effector_ = {}; });
}

plat::Ref<plat::GameObject> LocksView::TutorialTarget() {
    return amount ? plat::Ref<plat::GameObject>(&amount->GameObject()) : plat::Ref<plat::GameObject>();
}

void LocksView::GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) {
    result.clear();
    result.emplace_back(&GameObject());
}

void LocksMediator::OnRegister() {
    HighlightableMediator<LocksView>::OnRegister();
    LevelInitSignal->AddListener(this, &LocksMediator::OnLevelLoaded);
    DiceLocked->AddListener(this, &LocksMediator::OnDiceLocked);
}

void LocksMediator::OnLevelLoaded(plat::Ref<IEpisode>, plat::Ref<LevelMeta> level, std::shared_ptr<Player>) {
    if (!level) return;
    View()->SetLocks(level->Locks());
    View()->GameObject().SetActive(!level->DisableLocking());
}

void LocksMediator::OnDiceLocked(int diff, bool display) {
    View()->ModifyLocks(diff, display);
}

}  // namespace Harrowdel
