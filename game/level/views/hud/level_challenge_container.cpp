/*
 * Puts the challenge's own view into the HUD when the container is registered. The mediator asks
 * the challenge for a prefab, makes it and stretches its piece over the container's first child.
 * Whenever a step yields nothing usable, the container is switched off.
 */
#include "game/level/views/hud/level_challenge_container.h"

#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"

namespace Harrowdel {

PLAT_REGISTER(LevelChallengeContainer, kestrel::engine::EngineComponent);

plat::RectTransform* LevelChallengeContainer::Root() const {
    plat::Transform& self = GameObject().Transform();
    if (self.ChildCount() == 0) return nullptr;
    // The cast gives null for a child that is a plain transform, and the mediator treats that like
    // having no child.
    return dynamic_cast<plat::RectTransform*>(&self.Child(0));
}

void LevelChallengeContainerMediator::OnRegister() {
    ViewMediator<LevelChallengeContainer>::OnRegister();
    kestrel::io::PrefabHandle<> handle = LevelChallenge ? LevelChallenge->InGameView() : kestrel::io::PrefabHandle<>();
    plat::RectTransform* root = view->Root();
    if (handle.Path().empty() || !ResourceManager || !root) {
        view->GameObject().SetActive(false);
        return;
    }
    // The prefab is loaded before the handle is asked for an instance.
    ResourceManager->LoadPrefab(handle);
    plat::Ref<plat::GameObject> made = handle.Get(true, nullptr);
    plat::Ref<IChallengeView> piece = made ? made->GetComponent<IChallengeView>() : plat::Ref<IChallengeView>();
    plat::RectTransform* rect = piece ? piece->RectTransform() : nullptr;
    if (!rect) {
        // A template without its piece shows nothing rather than a stray object.
        if (made) made->Destroy();
        view->GameObject().SetActive(false);
        return;
    }
    rect->SetParent(root, false);
    rect->ResetToIdentity();
    rect->SetAnchoredPosition({0.0f, 0.0f});
    // Anchors at opposite corners with zero offsets make the piece fill its parent at any size: in
    // a root of 300 by 80 it is 300 by 80.
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
}

}  // namespace Harrowdel
