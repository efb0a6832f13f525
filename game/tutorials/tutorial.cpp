/*
 * Answers the questions a tutorial record is asked at run time: whether its progress gate holds,
 * which hand and text box templates it uses, and which layer its hand goes on. LoadResources
 * fetches the templates that the accessors later hand out as prototypes, and an unset handle or
 * layer name yields an empty result.
 */
#include "game/tutorials/tutorial.h"

#include "framework/engine/layers.h"
#include "game/popdown/pop_down_text.h"
#include "game/tutorials/tutorial_hand.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

// With requireAtLevel 5, a value of 7 passes the open gate but fails the exact one; requireMode is
// not looked at here.
bool RequireProgress::Holds(std::int32_t value) const {
    if (!require) return true;
    return requireExactly ? value == requireAtLevel : value >= requireAtLevel;
}

// A gate that is off passes in every mode, because it returns before the modes are compared.
bool RequireProgress::HoldsInLevel(ProgressionMode currentMode, std::int32_t mapNumber) const {
    if (!require) return true;
    return currentMode == requireMode && Holds(mapNumber);
}

// The qualified name is needed because inside Tutorial a plain Dim means the accessor.
Dim Tutorial::DefaultDim() {
    return ::Harrowdel::Dim(0.33f, plat::Ease::OutQuad, plat::Color{0.0f, 0.0f, 0.0f, 0.5f});
}

plat::Ref<PopDownTextContent> Tutorial::PopdownPrefab() const {
    if (popdownPrefab.Empty()) return {};
    return const_cast<kestrel::io::PrefabHandle<PopDownTextContent>&>(popdownPrefab).Prototype();
}

plat::Ref<TutorialHand> Tutorial::Hand() const {
    if (hand.Empty()) return {};
    return const_cast<kestrel::io::PrefabHandle<TutorialHand>&>(hand).Prototype();
}

void Tutorial::LoadResources(kestrel::io::IResourceManager& resources) {
    LoadTemplate(resources, hand);
    LoadTemplate(resources, popdownPrefab);
}

// Skipping loaded handles lets records share a template or load again without a second request.
void LoadTemplate(kestrel::io::IResourceManager& resources, kestrel::io::PrefabHandle<>& handle) {
    if (handle.Empty() || handle.Loaded()) return;
    resources.Load<kestrel::io::PrefabAsset>(
        static_cast<kestrel::io::ResourceHandle<kestrel::io::PrefabAsset>&>(handle));
}

// Null lets MakeHand fall back to the hand template's own layer.
const Layer* Tutorial::HandLayer() const {
    if (handLayer.empty()) return nullptr;
    return Layers::GetLayer(handLayer);
}

// Unreadable entries are dropped, so positions in the result may differ from those in the
// catalogue.
void AvailableTutorials::GetInGameTutorials(std::vector<plat::Ref<ITutorial>>& result) const {
    result.clear();
    for (const auto& tutorial : tutorials)
        if (tutorial.IsReadable()) result.push_back(plat::Ref<ITutorial>(tutorial));
}

void AvailableTutorials::GetMetaTutorials(std::vector<plat::Ref<ITutorial>>& result) const {
    result.clear();
    for (const auto& tutorial : metaTutorials)
        if (tutorial.IsReadable()) result.push_back(plat::Ref<ITutorial>(tutorial));
}

PLAT_RECORD(RequireProgress, require, requireExactly, requireAtLevel, requireMode);
PLAT_REGISTER(Tutorial, plat::Object, name, location, hand, popdownPrefab, texts, showAlways, requireProgress,
              requirePlayerLevel, priority, dim, handLayer);
PLAT_REGISTER(AvailableTutorials, plat::Object, tutorials, metaTutorials);

}  // namespace Harrowdel
