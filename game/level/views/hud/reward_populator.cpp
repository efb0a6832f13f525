/*
 * Rebuilds a row of icons from a prototype: old items are destroyed, then one clone per sprite is
 * added, with the prototype awake only during the filling.
 */
#include "game/level/views/hud/reward_populator.h"

#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/layout.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(RewardPopulator, kestrel::engine::EngineComponent, layoutGroup, prototype, title);

void RewardPopulator::Init(const std::vector<plat::render::SpriteRef>& sprites) {
    // Without a row or a prototype, nothing changes, not even the title.
    if (!layoutGroup || !prototype) return;
    plat::GameObject& row = layoutGroup->GameObject();
    prototype->SetActive(true);
    // The prototype goes back to sleep however the filling ends.
    struct Hide {
        plat::Ref<plat::GameObject> prototype;
        ~Hide() {
            if (prototype) prototype->SetActive(false);
        }
    } hide{prototype};
    // The prototype may itself be a child of the row, and destroying it would leave nothing to
    // clone.
    for (plat::Transform* child : row.Transform().Children())
        if (&child->GameObject() != prototype.Get()) child->GameObject().Destroy();
    if (title) title->SetEnabled(!sprites.empty());
    row.SetActive(!sprites.empty());
    for (const plat::render::SpriteRef& sprite : sprites) {
        plat::CloneOptions options;
        options.parent = &row.Transform();
        plat::Ref<plat::GameObject> item = prototype->Clone(options);
        // An item without an "Icon" child or an image on it still takes its place in the row.
        if (plat::Ref<plat::GameObject> icon = item->FindChild("Icon"))
            if (plat::Ref<plat::Image> image = icon->GetComponent<plat::Image>()) image->SetSprite(sprite);
    }
}

}  // namespace Harrowdel
