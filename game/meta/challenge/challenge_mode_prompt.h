// Challenge mode: the once-asked question whether the map's next levels should be as strong as the player's team.
// The first question offers the tailored difficulty; yes leads to a second, final question.
#pragma once

#include <string>

#include "game/data/feature_records.h"
#include "game/data/meta_recorder.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/player/player.h"
#include "game/player/sync/syncable.h"
#include "platform/inject/inject.h"

namespace plat {
class Button;
class CanvasGroup;
class Text;
}  // namespace plat

namespace Harrowdel {

class IChallengeModePromptDialog : public virtual IDirectOpenDialog<> {};

// Whether pressing a map level asks the question first, opens the level in challenge mode, or not.
enum class ChallengeOffer { Ask = 0, Challenge = 1, Plain = 2 };

// A normal map level that is the next to play, from the feature's start level on, follows the player's answer;
// every other level opens plainly.
ChallengeOffer OfferFor(ChallengeModeState state, LevelType type, bool hardMode, int normalProgress, int sagaMapNumber,
                        int challengeStartLevel);

class ChallengeModePromptDialog : public DirectOpenDialog<>, public virtual IChallengeModePromptDialog {
  public:
    static constexpr const char* kEnabled = "Enabled";
    static constexpr const char* kDisabled = "Disabled";

    plat::Ref<plat::Text> bodyText;
    plat::Ref<plat::Button> yesButton;
    plat::Ref<plat::Text> yesButtonLabel;
    plat::Ref<plat::Button> noButton;
    plat::Ref<plat::Text> noButtonLabel;
    // How long each half of the change of question takes.
    float changeTime = 0.18f;

    plat::InjectOptional<kestrel::sync::ISyncable<Harrowdel::Player>> Player;

    void SetQueryPhase1();
    void SetQueryPhase2();
    void AnimateQueryChange();
    void EnableChallengeMode();
    void DisableChallengeMode();
    int Phase() const { return phase_; }
    bool Changing() const { return changing_; }

  protected:
    void DoDirectOpen() override;

  private:
    void CloseWith(const std::string& action);
    void SetButtonsInteractable(bool interactable);
    void SetContentAlpha(float alpha);

    int phase_ = 0;
    bool changing_ = false;
};

class ChallengeModePromptDialogMediator : public DialogMediator<ChallengeModePromptDialog> {};

class ChallengeModePromptDialogProxy : public DialogProxyOf<ChallengeModePromptDialog>,
                                       public virtual IChallengeModePromptDialog {};

}  // namespace Harrowdel
