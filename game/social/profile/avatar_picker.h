// The avatar picker inside the own profile: a pop-up with one entry for every avatar of the collection, in its
// order, and the player's social-media picture second when there is one. Tapping an entry marks it, closes the
// pop-up and reports the avatar; the close button reports the last choice unchanged.
#pragma once

#include <string>
#include <vector>

#include "framework/engine/component.h"
#include "game/social/avatar_feature.h"
#include "platform/core/callback.h"

namespace plat {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
class Transform;
}  // namespace plat

namespace Harrowdel {

class EffectComponent;

class IAvatarModal {
  public:
    virtual ~IAvatarModal() = default;
    // Chooses the first entry of that id; nothing changes when none has it.
    virtual void SelectAvatar(const std::string& avatarId) = 0;
};

// One entry of the picker.
class AvatarSelectable : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Button> button;
    plat::Ref<plat::Image> avatarImage;
    // Shown on the chosen entry only.
    plat::Ref<plat::Image> selectedFrame;
    // Grown by selectedScale on the chosen entry.
    plat::Ref<plat::Transform> scaler;
    float selectedScale = 1.15f;

    void Init(Avatar avatar);
    void VisualSelect(bool selected);
    void Click() { OnClicked.Dispatch(this); }
    const Avatar& GetAvatar() const { return avatar_; }

    plat::Event<AvatarSelectable*> OnClicked;

  private:
    Avatar avatar_;
};

class AvatarModal : public kestrel::engine::EngineComponent, public IAvatarModal {
  public:
    // The pop-up with its dim, active while the picker is open.
    plat::Ref<plat::GameObject> modalWithDim;
    // The window that the show and hide effects play on.
    plat::Ref<plat::GameObject> modal;
    plat::Ref<plat::Transform> avatarListParent;
    // An inactive entry of the template, copied for each avatar.
    plat::Ref<AvatarSelectable> avatarSelectableprefab;
    plat::Ref<plat::Button> closeButton;
    plat::Ref<EffectComponent> showEffectComponent;
    plat::Ref<EffectComponent> hideEffectComponent;
    plat::Ref<plat::ScrollRect> scrollRect;
    plat::Ref<plat::CanvasGroup> canvasGroup;

    // Builds the entries; once.
    void Init(const std::vector<Avatar>& avatars);
    // One more entry, in the second place.
    void AddSocialMediaAvatar(Avatar avatar);
    void OpenModal();
    void CloseModal();
    void SelectAvatar(AvatarSelectable* entry);
    void SelectAvatar(const std::string& avatarId) override;

    bool IsOpen() const;
    const std::vector<plat::Ref<AvatarSelectable>>& Entries() const { return avatarList_; }
    const Avatar& SelectedAvatar() const { return selectedAvatar_; }

    // Raised at each close with the avatar chosen last; empty until a choice.
    plat::Event<const Avatar&> OnClose;

  private:
    plat::Ref<AvatarSelectable> CreateEntry(Avatar avatar);
    void OnEntryClicked(AvatarSelectable* entry) { SelectAvatar(entry); }

    std::vector<plat::Ref<AvatarSelectable>> avatarList_;
    Avatar selectedAvatar_;
};

}  // namespace Harrowdel
