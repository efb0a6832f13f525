/*
 * Looks a die up by name, loads its template if needed and reads the picture name from the view on
 * that template; each step that finds nothing ends in an empty string.
 */
#include "game/dice/dice_badge.h"

#include "framework/io/resource_manager.h"
#include "game/data/available_dice.h"
#include "game/dice/dice_view.h"

namespace Harrowdel {

namespace {
plat::Ref<IDiceView> TemplateView(const IAvailableDice& catalogue, kestrel::io::IResourceManager* resources,
                                  const std::string& diceName) {
    const DiceHandle* handle = catalogue.Find(diceName);
    if (!handle) return nullptr;
    // The catalogue hands out const handles, but loading needs a mutable one.
    auto& loadable = const_cast<DiceHandle&>(*handle);
    if (!loadable.Loaded() && resources) resources->LoadPrefab(loadable);
    // Asked again, since without resources the handle is still unloaded here.
    plat::Ref<plat::GameObject> object = loadable.Loaded() ? loadable.PrototypeObject() : nullptr;
    return object ? object->GetComponent<IDiceView>() : plat::Ref<IDiceView>();
}
}  // namespace

std::string GachaBadgeOf(const IAvailableDice& catalogue, kestrel::io::IResourceManager* resources,
                         const std::string& diceName) {
    plat::Ref<IDiceView> view = TemplateView(catalogue, resources, diceName);
    if (!view) return {};
    if (!view->GachaBadge().empty()) return view->GachaBadge();
    // The fallback is a field of DiceView, so another kind of view gives an empty name.
    auto die = plat::Cast<DiceView>(view);
    return die ? die->thumbnail : std::string();
}

}  // namespace Harrowdel
