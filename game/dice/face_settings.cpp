/*
 * Turns authored face records into what callers ask for: a face type, a per-die look, a highlight
 * marker, a face view or a list of recipe faces. Type lookups all go through FaceVariant::Type,
 * which reads the face name once and keeps the answer. LoadResources has to run before markers and
 * views are requested, because the getters return empty for an unloaded prefab and do not load it
 * themselves. Lists and lookups hand out pointers into the settings' own vectors, so changing
 * those vectors can leave them dangling.
 */
#include "game/dice/face_settings.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "framework/io/resource_manager.h"
#include "game/dice/dice_view.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(FaceVariant, faceName, variantName, diceFace, highlighter, highlightIcon, recipeFace, recipeFaceCollected,
            recipe, challengeFace, highlightEffect, unHighlightEffect);
PLAT_REGISTER(Face, FaceVariant, variants);
PLAT_REGISTER(FaceSettings, plat::Object, faces, face, highlightOffset);

namespace {

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // The size test comes first because std::equal reads as many characters of b as a holds.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast is needed because std::tolower is undefined for negative char values.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

FaceType FaceVariant::Type() const {
    if (!cachedFaceType) {
        static constexpr std::array<std::pair<std::string_view, FaceType>, 8> names{{
            {"Sword", FaceType::Sword},
            {"Shield", FaceType::Shield},
            {"Star", FaceType::Star},
            {"Lightning", FaceType::Lightning},
            {"Empty", FaceType::Empty},
            {"Random", FaceType::Random},
            {"Loot", FaceType::Loot},
            {"Spiral", FaceType::Spiral},
        }};
        auto found = std::find_if(names.begin(), names.end(),
                                  [this](const auto& entry) { return SameIgnoringCase(entry.first, faceName); });
        // A name that is no face type is a data error: it is logged once and reads as a sword.
        if (found == names.end()) plat::Log(plat::LogLevel::Error, "The face \"{}\" names no face type", faceName);
        // The fallback is cached too, which keeps the error from repeating on each call. A
        // faceName changed after the first call no longer affects the type.
        cachedFaceType = found == names.end() ? FaceType::Sword : found->second;
    }
    return *cachedFaceType;
}

plat::Ref<plat::SpriteRenderer> FaceVariant::Highlighter() const {
    // The getter is const but works on a non-const handle, hence the cast.
    auto& handle = const_cast<kestrel::io::PrefabHandle<>&>(highlighter);
    if (handle.Empty() || !handle.Loaded()) return {};
    plat::Ref<plat::GameObject> marker = handle.Get(true, nullptr);
    if (!marker) return {};
    marker->SetName(FaceView::HighlighterName);
    plat::Ref<plat::SpriteRenderer> renderer = marker->GetComponent<plat::SpriteRenderer>();
    if (renderer) renderer->sprite = highlightIcon;
    return renderer;
}

void Face::GetVariants(std::vector<const IFaceVariant*>& result) const {
    result.clear();
    for (const auto& variant : variants) result.push_back(&variant);
}

const IFaceVariant& Face::Find(const std::string& variant) const {
    // An empty string counts as blank here, since all_of is true for an empty range. Blank names
    // skip the search and get the face's own look.
    bool blank =
        std::all_of(variant.begin(), variant.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); });
    if (!blank)
        for (const auto& candidate : variants)
            if (candidate.variantName == variant) return candidate;
    return *this;
}

plat::Ref<IFaceView> FaceSettings::Face(plat::Transform* parent) {
    if (face.Empty() || !face.Loaded()) return {};
    plat::Ref<plat::GameObject> made = face.Get(true, parent);
    return made ? made->GetComponent<IFaceView>() : plat::Ref<IFaceView>();
}

void FaceSettings::LoadResources(kestrel::io::IResourceManager& resources) {
    if (!face.Empty() && !face.Loaded()) resources.LoadPrefab(face);
    for (auto& entry : faces) {
        if (!entry.highlighter.Empty() && !entry.highlighter.Loaded()) resources.LoadPrefab(entry.highlighter);
        for (auto& variant : entry.variants)
            if (!variant.highlighter.Empty() && !variant.highlighter.Loaded())
                resources.LoadPrefab(variant.highlighter);
    }
}

void FaceSettings::GetFaces(std::vector<const IFace*>& result) const {
    result.clear();
    for (const auto& entry : faces) result.push_back(&entry);
}

void FaceSettings::GetRecipeFaces(std::vector<FaceType>& result) const {
    result.clear();
    for (const auto& entry : faces)
        if (entry.recipe) result.push_back(entry.Type());
    result.push_back(FaceType::Random);
}

// Erasing the first match keeps the order of the rest: Sword, Star, Random without Star becomes
// Sword, Random. A type not in the list changes nothing.
void FaceSettings::GetRecipeFacesExcluding(std::vector<FaceType>& result, FaceType excluded) const {
    GetRecipeFaces(result);
    auto found = std::find(result.begin(), result.end(), excluded);
    if (found != result.end()) result.erase(found);
}

// The first match in asset order wins. An entry with an unknown name counts as Sword here.
const IFace* FaceSettings::Find(FaceType faceType) const {
    for (const auto& entry : faces)
        if (entry.Type() == faceType) return &entry;
    return nullptr;
}

const IFace* FaceSettings::Find(const IFaceView& view) const {
    const IFaceVariant* variant = view.Face();
    return variant ? Find(variant->Type()) : nullptr;
}

bool FortunesFavorUtil::IsDiceAllowed(const IDiceView& dice, const IFortunesFavor* restriction, bool invertRestriction,
                                      const std::function<bool(const std::string&)>& isExcluded) {
    // Equality means refusal: without inversion an inactive element (false == false) is refused,
    // with inversion an active one (true == true). A null restriction lets every element through
    // to the name check.
    if (restriction && restriction->IsActive(dice.Element()) == invertRestriction) return false;
    if (isExcluded && isExcluded(dice.Name())) return false;
    return true;
}

}  // namespace Harrowdel
