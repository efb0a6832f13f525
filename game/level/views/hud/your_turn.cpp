/*
 * Chains two tweens for the banner: the first scales the animated object to 1, its completion
 * starts a second one to 0, and the end of that disables the image. The mediator sets the text and
 * disables the image at registration, so that it stays off until a phase start passes its checks.
 */
#include "game/level/views/hud/your_turn.h"

#include "framework/util/tween_settings.h"
#include "game/level/core/phase_kinds.h"
#include "game/localization/lang.h"
#include "platform/core/reflect.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(YourTurn, kestrel::engine::EngineComponent, animatedObject, appearEasing, appearDuration, disappearEasing,
              disappearDuration, text, image, audioClip);

void YourTurn::Activate(bool active) {
    if (image) image->SetEnabled(active);
}

std::string YourTurn::Text() const {
    return text ? text->Content() : std::string();
}

void YourTurn::SetText(std::string value) {
    if (text) text->SetText(std::move(value));
}

void YourTurn::Show(kestrel::audio::IAudioPlayer* audioPlayer) {
    if (audioPlayer && audioClip) audioPlayer->Play(audioClip->Clip(), "Sfx", 0.0f);
    Activate(true);
    if (!animatedObject) return;
    kestrel::util::Tween appear(appearEasing, appearDuration);
    appear.Scale(*animatedObject, glm::vec3(1.0f), appearDuration).OnComplete(this, [this]() {
        // The object may be gone by the time the growth ends, so the reference is tested again
        // before the second tween uses it.
        if (!animatedObject) return;
        kestrel::util::Tween disappear(disappearEasing, disappearDuration);
        disappear.Scale(*animatedObject, glm::vec3(0.0f), disappearDuration).OnComplete(this, [this]() {
            Activate(false);
        });
    });
}

void YourTurnMediator::OnRegister() {
    ViewMediator<YourTurn>::OnRegister();
    PhaseStart->AddListener(this, &YourTurnMediator::OnPhaseStart);
    if (Lang) View()->SetText(Lang->YourTurn());
    View()->Activate(false);
}

void YourTurnMediator::OnPhaseStart(plat::Ref<IPhase> phase) {
    // Skip is read at each phase start, so a flag changed by SetSkip counts from the next phase
    // on.
    if (!phase || View()->Skip() || !plat::Cast<IRollPhase>(phase)) return;
    View()->Show(AudioPlayer ? AudioPlayer.Get().Get() : nullptr);
}

}  // namespace Harrowdel
