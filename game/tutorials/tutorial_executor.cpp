#include "game/tutorials/tutorial_executor.h"

#include "platform/scene/rect_transform.h"

namespace Harrowdel::tutorial_detail {

plat::Ref<TutorialHand> MakeHand(const plat::Ref<TutorialHand>& handTemplate, plat::GameObject& target,
                                 const Layer* layer) {
    plat::CloneOptions options;
    options.startInactive = true;
    if (handTemplate->AddToHierarchy()) options.parent = &target.Transform();
    plat::Ref<plat::GameObject> copy = handTemplate->GameObject().Clone(options);
    if (!copy) return {};
    if (handTemplate->AddToHierarchy()) copy->Transform().SetLocalPosition(glm::vec3(0.0f));
    plat::Ref<TutorialHand> hand = copy->GetComponent<TutorialHand>();
    // A hand on a screen canvas draws with its canvas, whatever its layer; only a hand in the world takes one.
    const bool onCanvas = dynamic_cast<plat::RectTransform*>(&copy->Transform()) != nullptr;
    const Layer* chosen = layer ? layer : (hand ? hand->HandLayer() : nullptr);
    if (!onCanvas && chosen && chosen->Index() >= 0) chosen->SetRecursive(*copy);
    copy->SetActive(true);
    return hand;
}

void DestroyHand(const plat::Ref<ITutorialHand>& hand) {
    if (!hand.IsReadable()) return;
    // A hand that went with the object it waved over is gone already.
    auto* component = dynamic_cast<plat::Component*>(plat::AsObject(hand.Get()));
    if (component && !component->HasGameObject()) return;
    hand->Stop();
    if (!plat::AsObject(hand.Get())->IsDestroyed()) hand->GameObject().Destroy();
}

plat::GameObject* ObjectOf(const plat::Ref<IPopDownTextContent>& content) {
    return content.IsReadable() ? &content->GameObject() : nullptr;
}

}  // namespace Harrowdel::tutorial_detail

namespace Harrowdel {
// The base over the plain record, built here once so that its members are checked with the area.
template class TutorialExecutor<ITutorial>;
}  // namespace Harrowdel
