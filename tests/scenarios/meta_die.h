// A die of the player's collection built in the running game's map scene as its screens build one: the die's template
// under a parent, loaded, with its six faces, at the level and evolution the player holds.
#pragma once

#include <string>

#include "framework/io/resource_manager.h"
#include "game/data/dice_record.h"
#include "game/dice/dice_view.h"
#include "game/dice/face_settings.h"
#include "platform/scene/game_object.h"

namespace Harrowdel::testing {

inline plat::Ref<IDiceView> MakeMetaDie(kestrel::io::IResourceManager& resources, IFaceSettings& faces,
                                        plat::Transform& parent, const std::string& name, const Dice& held) {
    static const glm::vec3 kDirections[6] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 0, -1}, {0, -1, 0}};
    kestrel::io::PrefabHandle<> handle("dice/" + name);
    resources.LoadPrefab(handle);
    plat::Ref<plat::GameObject> made = handle.Get(true, &parent);
    plat::Ref<IDiceView> die = made->GetComponent<IDiceView>();
    die->Load(resources, false, false, true, false);
    for (int i = 0; i < 6; ++i) {
        plat::Ref<IFaceView> face = faces.Face(&die->GameObject().Transform());
        face->GameObject().SetName(std::to_string(i + 1));
        face->GameObject().Transform().SetLocalPosition(kDirections[i] * 1.01f);
        const IFace* entry = faces.Find(die->PredefinedFaces()[static_cast<std::size_t>(i)]);
        face->SetFace(&entry->Find(die->GameObject().Name()));
    }
    die->SetLevel(held.Level());
    die->SetEvolution(held.Evolution());
    return die;
}

}  // namespace Harrowdel::testing
