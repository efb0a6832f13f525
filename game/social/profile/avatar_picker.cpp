/*
 * Builds the picker's entries by cloning a hidden template and turns a tap into a reported choice.
 * A tap goes from the entry's click event through the modal's handler to SelectAvatar, which marks
 * the entry, stores its avatar and closes the pop-up; the close then dispatches the stored avatar
 * to the listeners. The profile dialog's first marking takes the same path while the pop-up is
 * still shut, so closing has to work without it ever having been opened.
 */
#include "game/social/profile/avatar_picker.h"

#include "game/effects/effect_component.h"
#include "game/effects/effector.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_REGISTER(AvatarSelectable, kestrel::engine::EngineComponent, button, avatarImage, selectedFrame, scaler,
              selectedScale);
PLAT_REGISTER(AvatarModal, kestrel::engine::EngineComponent, modalWithDim, modal, avatarListParent,
              avatarSelectableprefab, closeButton, showEffectComponent, hideEffectComponent, scrollRect, canvasGroup);

void AvatarSelectable::Init(Avatar avatar) {
    avatar_ = std::move(avatar);
    if (avatarImage) avatarImage->SetSprite(avatar_.Sprite());
    // The listener check keeps a repeated Init from making one tap dispatch twice.
    if (button && !button->onClick.HasListener(this, &AvatarSelectable::Click))
        button->onClick.AddListener(this, &AvatarSelectable::Click);
    GameObject().SetActive(true);
}

void AvatarSelectable::VisualSelect(bool selected) {
    if (selectedFrame) selectedFrame->SetEnabled(selected);
    if (scaler) scaler->SetLocalScale(selected ? glm::vec3(selectedScale) : glm::vec3(1.0f));
}

void AvatarModal::Init(const std::vector<Avatar>& avatars) {
    if (modalWithDim) modalWithDim->SetActive(false);
    if (avatarSelectableprefab) avatarSelectableprefab->GameObject().SetActive(false);
    for (const Avatar& avatar : avatars) CreateEntry(avatar);
    if (closeButton && !closeButton->onClick.HasListener(this, &AvatarModal::CloseModal))
        closeButton->onClick.AddListener(this, &AvatarModal::CloseModal);
}

plat::Ref<AvatarSelectable> AvatarModal::CreateEntry(Avatar avatar) {
    if (!avatarSelectableprefab || !avatarListParent) return {};
    plat::Ref<AvatarSelectable> entry = avatarSelectableprefab->GameObject().Clone<AvatarSelectable>();
    entry->GameObject().Transform().SetParent(avatarListParent.Get(), false);
    // The id is read here, before the next step moves the avatar into the entry.
    entry->GameObject().SetName("Avatar_" + avatar.Id());
    entry->Init(std::move(avatar));
    entry->VisualSelect(false);
    entry->OnClicked.AddListener(this, &AvatarModal::OnEntryClicked);
    avatarList_.push_back(entry);
    return entry;
}

void AvatarModal::AddSocialMediaAvatar(Avatar avatar) {
    // CreateEntry puts the new entry last in avatarList_, and only its place among the siblings
    // changes, so the order of Entries() differs from the order on screen.
    plat::Ref<AvatarSelectable> entry = CreateEntry(std::move(avatar));
    // The template's hidden entry stays first among the children, so the second shown place is index 2 there.
    if (entry) entry->GameObject().Transform().SetSiblingIndex(avatarSelectableprefab ? 2 : 1);
}

bool AvatarModal::IsOpen() const {
    return modalWithDim && modalWithDim->ActiveSelf();
}

void AvatarModal::OpenModal() {
    if (canvasGroup) canvasGroup->SetInteractable(true);
    if (modalWithDim) modalWithDim->SetActive(true);
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1.0f);
    if (showEffectComponent && modal) (void)showEffectComponent->IEffect::Play(modal);
}

void AvatarModal::CloseModal() {
    if (canvasGroup) canvasGroup->SetInteractable(false);
    // The hide effect plays only on an open pop-up; otherwise hiding stays null and the pop-up is
    // switched off directly. Interactable is cleared just above because the finish handler reads
    // it: true by then means the picker was opened again.
    plat::Ref<IEffector> hiding =
        hideEffectComponent && modal && IsOpen() ? hideEffectComponent->IEffect::Play(modal) : plat::Ref<IEffector>();
    if (hiding) {
        hiding->Promise()->Finally(this, [this] {
            // A picker opened again while the last close still played stays open.
            if (modalWithDim && !(canvasGroup && canvasGroup->Interactable())) modalWithDim->SetActive(false);
        });
    } else if (modalWithDim) {
        modalWithDim->SetActive(false);
    }
    // Dispatched at once, without waiting for the hide effect to finish.
    OnClose.Dispatch(selectedAvatar_);
}

void AvatarModal::SelectAvatar(AvatarSelectable* entry) {
    if (!entry) return;
    for (auto& other : avatarList_)
        if (other) other->VisualSelect(false);
    entry->VisualSelect(true);
    // Stored before CloseModal, which dispatches it.
    selectedAvatar_ = entry->GetAvatar();
    CloseModal();
}

void AvatarModal::SelectAvatar(const std::string& avatarId) {
    for (auto& entry : avatarList_)
        if (entry && entry->GetAvatar().Id() == avatarId) {
            SelectAvatar(entry.Get());
            return;
        }
}

}  // namespace Harrowdel
