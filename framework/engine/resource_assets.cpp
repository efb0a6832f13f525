/*
 * Turns the packaged record of templates and settings paths into live objects and loaded settings,
 * and holds the shader property numbers and two scene components. Load comes first, since it
 * attaches the database that the face and in-game settings lookups need; the template getters use
 * the database passed to them instead. PrefabSpawner depends on its static Assets in the same way,
 * and property numbers stay at -1 until ShaderProperties::Init runs.
 */
#include "framework/engine/resource_assets.h"

#include <vector>

#include "platform/content/template_instance.h"
#include "platform/core/codec.h"
#include "platform/core/reflect.h"
#include "platform/doc/asset_database.h"
#include "platform/scene/transform.h"
#include "platform/ui/graphic.h"

namespace Harrowdel {

// The database pointer is left out of this list because it is runtime state, which Load fills in
// afterwards.
PLAT_RECORD(ResourceAssets, eventSystem, loadingOverlay, musicSettings, faceSettings, inGameSettings, highlightCanvas,
            toast);
PLAT_REGISTER(PrefabSpawner, plat::Component, prefab, resetToIdentity);
PLAT_REGISTER(UnloadTextureOnDestroy, plat::Component);

// Nothing is cached here, so a second call instantiates the template again.
plat::Ref<plat::GameObject> ResourceAssets::GetEventSystem(plat::AssetDatabase& assets) const {
    return eventSystem.Instantiate(assets, true, nullptr);
}

plat::Ref<plat::GameObject> ResourceAssets::GetLoadingOverlay(plat::AssetDatabase& assets,
                                                              plat::Transform* parent) const {
    return loadingOverlay.Instantiate(assets, true, parent);
}

plat::Ref<plat::GameObject> ResourceAssets::GetHighlightCanvas(plat::AssetDatabase& assets) const {
    return highlightCanvas.Instantiate(assets, true, nullptr);
}

plat::Ref<plat::GameObject> ResourceAssets::GetToast(plat::AssetDatabase& assets, plat::Transform* parent) const {
    return toast.Instantiate(assets, true, parent);
}

// Gives null when no settings are named. Otherwise the slot is loaded before it is shared as the
// concrete type and returned through its interface.
std::shared_ptr<kestrel::audio::IMusicSettings> ResourceAssets::LoadMusicSettings() const {
    if (musicSettings.IsEmpty()) return nullptr;
    musicSettings.Slot()->Load();
    return musicSettings.Slot()->Share<kestrel::audio::MusicSettings>();
}

// Null when the path is empty or the record has no database, which LoadFaceSettings passes on as a
// null result.
std::shared_ptr<plat::AssetSlot> ResourceAssets::FaceSettingsSlot() const {
    return database && !faceSettings.empty() ? database->Slot(faceSettings) : nullptr;
}

std::shared_ptr<plat::AssetSlot> ResourceAssets::InGameSettingsSlot() const {
    return database && !inGameSettings.empty() ? database->Slot(inGameSettings) : nullptr;
}

std::shared_ptr<ResourceAssets> ResourceAssets::Load(plat::AssetDatabase& assets) {
    auto loaded = assets.LoadRecord<ResourceAssets>(Path);
    // A raw, non-owning pointer: the database must outlive any use of the record's settings
    // lookups.
    loaded->database = &assets;
    return loaded;
}

namespace {
// The order must match the slots in Init, because a property's number is its index here: GlowColor
// gets 11, and Names()[11] is "_GlowColor".
const std::array<std::string, 16>& Names() {
    static const std::array<std::string, 16> names{
        "_Color",   "_Size", "_Center", "_Fade",      "_Reveal", "_RevealFade", "_RevealStartPos", "_RevealDir",
        "_Disable", "_Mod",  "_Mask",   "_GlowColor", "_Level",  "_Smear",      "_AtlasUV",        "_Tint"};
    return names;
}
}  // namespace

int ShaderProperties::Color = -1, ShaderProperties::Size = -1, ShaderProperties::Center = -1,
    ShaderProperties::Fade = -1, ShaderProperties::Reveal = -1, ShaderProperties::RevealFade = -1,
    ShaderProperties::RevealStartPos = -1, ShaderProperties::RevealDir = -1, ShaderProperties::Disable = -1,
    ShaderProperties::Mod = -1, ShaderProperties::Mask = -1, ShaderProperties::GlowColor = -1,
    ShaderProperties::Level = -1, ShaderProperties::Smear = -1, ShaderProperties::AtlasUV = -1,
    ShaderProperties::Tint = -1;

void ShaderProperties::Init() {
    int* slots[] = {&Color,   &Size, &Center, &Fade,      &Reveal, &RevealFade, &RevealStartPos, &RevealDir,
                    &Disable, &Mod,  &Mask,   &GlowColor, &Level,  &Smear,      &AtlasUV,        &Tint};
    for (int i = 0; i < 16; ++i) *slots[i] = i;
}

// Numbers outside 0 to 15, including the -1 held before Init, give an empty string rather than
// indexing the array.
const std::string& ShaderProperties::Name(int property) {
    static const std::string none;
    return property >= 0 && property < 16 ? Names()[static_cast<std::size_t>(property)] : none;
}

plat::AssetDatabase* PrefabSpawner::Assets = nullptr;

// Assets must be set before this runs; otherwise nothing is spawned, and this component does not
// try again later.
void PrefabSpawner::Awake() {
    if (!Assets || prefab.Empty()) return;
    auto copy = prefab.Instantiate(*Assets, true, &Transform());
    if (copy && resetToIdentity) copy->Transform().ResetToIdentity();
}

// Keeps the atlas the image has at this moment; a later sprite change is not followed.
void UnloadTextureOnDestroy::Start() {
    if (auto image = GameObject().GetComponent<plat::Image>()) texture_ = image->Atlas();
}

void UnloadTextureOnDestroy::OnDestroy() {
    // Drops only this component's share; the atlas lives on while another owner holds it.
    texture_.reset();
}

}  // namespace Harrowdel
