// The migration dialog: a few messages about a new client version, one page at a time, then a gold and diamond
// reward that is only shown (it grants nothing). No step of this edition opens it; the splash registers it.
#pragma once

#include <string>
#include <vector>

#include "game/data/resources.h"
#include "game/dialogs/dialog_binder.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "game/effects/effect.h"

namespace plat {
class LayoutGroup;
class RectTransform;
class Text;
}  // namespace plat

namespace Harrowdel {

struct MigrationMessage {
    std::string buttonText;
    std::string text;

    MigrationMessage() = default;
    MigrationMessage(std::string buttonText, std::string text)
        : buttonText(std::move(buttonText)), text(std::move(text)) {}
    bool operator==(const MigrationMessage&) const = default;
};

using MigrationMessages = std::vector<MigrationMessage>;

class IMigrationDialog : public virtual IDirectOpenDialog<std::string, MigrationMessages, GameResources> {};

class MigrationDialog : public DirectOpenDialog<std::string, MigrationMessages, GameResources>,
                        public IMigrationDialog {
  public:
    plat::Ref<plat::Text> migrationTitle;
    plat::Ref<plat::Text> message;
    plat::Ref<plat::RectTransform> goldReward;
    plat::Ref<plat::RectTransform> diamondReward;
    plat::Ref<plat::Text> goldRewardAmount;
    plat::Ref<plat::Text> diamondRewardAmount;
    // Played on the message holder to bring a message in and take it out, and on each reward holder shown; an
    // absent effect changes at once.
    plat::Ref<Effect> showMessage;
    plat::Ref<Effect> hideMessage;
    plat::Ref<Effect> showReward;
    plat::Ref<plat::LayoutGroup> rewardLayout;

    const MigrationMessage& CurrentMessage() const { return currentMessage; }
    // Shows the message, "X.Y.Z" replaced by the client's version, and its label on the bottom button.
    void SetCurrentMessage(const MigrationMessage& value);
    const MigrationMessages& Messages() const { return messages; }
    int Gold() const { return goldRewardValue; }
    int Diamonds() const { return diamondRewardValue; }
    plat::Ref<plat::GameObject> MessageContainer() const;

  protected:
    void DoDirectOpen(std::string title, MigrationMessages messages, GameResources reward) override;

  private:
    MigrationMessage currentMessage;
    int goldRewardValue = 0;
    int diamondRewardValue = 0;
    MigrationMessages messages;
};

class MigrationDialogMediator : public DialogMediator<MigrationDialog> {
  public:
    void OnRegister() override;
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;
    int Index() const { return index; }

  private:
    void Begin();
    void NextMessage();
    void Complete();
    void ShowReward();
    // Plays the effect on the object, then runs the step; at once without an effect.
    void PlayThen(const plat::Ref<Effect>& effect, plat::Ref<plat::GameObject> target, std::function<void()> then);

    int index = 0;
    bool completed = false;
};

class MigrationDialogProxy : public DialogProxyOf<MigrationDialog, std::string, MigrationMessages, GameResources>,
                             public IMigrationDialog {};

// The splash's registration: "Dialogs/Migration/MigrationDialog", not preloaded.
void BindMigrationDialog(DialogBinder& dialogs);

// Every "X.Y.Z" replaced by the client's short version text.
std::string WithClientVersion(std::string text);

}  // namespace Harrowdel
