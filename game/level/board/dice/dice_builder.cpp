/*
 * Builds and reuses die views. The shorter Create overloads end in the one that takes a handle,
 * which returns a stored view of the same name or loads the prefab, places the faces and gives the
 * view its first result. CreateDiceInUse maps six slots to such views and falls back to common
 * dice, while SetupFaces paints a die's faces onto interface images. Created dice, common dice and
 * the temporary parent are shared between calls, so what a build returns depends on earlier ones.
 */
#include "game/level/board/dice/dice_builder.h"

#include <algorithm>

#include "game/data/level_parameters.h"
#include "game/level/board/dice/dice_results.h"
#include "platform/scene/transform.h"
#include "platform/ui/graphic.h"
#include "platform/world/sprite_library.h"

namespace Harrowdel {

// Numbers pair up across the body: 1 at y = -1 with 6 at y = 1, 2 at z = 1 with 5 at z = -1, and 3
// at x = -1 with 4 at x = 1. PlaceFaces relies on this order for a face's position and name.
const std::array<glm::vec3, 6>& DiceBuilder::FacePositions() {
    static const std::array<glm::vec3, 6> positions{glm::vec3(0, -1, 0), glm::vec3(0, 0, 1),  glm::vec3(-1, 0, 0),
                                                    glm::vec3(1, 0, 0),  glm::vec3(0, 0, -1), glm::vec3(0, 1, 0)};
    return positions;
}

std::vector<plat::Ref<IDiceView>> DiceBuilder::Dice() const {
    std::vector<plat::Ref<IDiceView>> result;
    for (const auto& [name, view] : createdDice_) result.push_back(view);
    return result;
}

// The parent applies to new and reused views until the returned object's callback runs. That
// callback sets it to null instead of bringing back an earlier parent, so nested calls do not
// stack.
TemporaryDiceParent DiceBuilder::SetTemporaryDiceParent(plat::Transform* parent) {
    temporaryParent_ = parent;
    plat::Ref<DiceBuilder> self(this);
    return TemporaryDiceParent([self] { self->temporaryParent_ = nullptr; });
}

plat::Ref<IDiceView> DiceBuilder::Create(const std::string& dice, int level, int evolution, bool useCache) {
    const DiceHandle* handle = availableDice->Find(dice);
    // A name the catalogue does not know builds nothing; the caller fills the slot otherwise.
    if (!handle) return {};
    return Create(*handle, level, evolution, useCache);
}

plat::Ref<IDiceView> DiceBuilder::Create(const Harrowdel::Dice& dice, bool useCache) {
    return Create(dice.Type(), dice.Level(), dice.Evolution(), useCache);
}

plat::Ref<IDiceView> DiceBuilder::Create(const IDiceHandle& diceHandle, int level, int evolution, bool useCache) {
    auto* handle = const_cast<DiceHandle*>(dynamic_cast<const DiceHandle*>(&diceHandle));
    if (!handle || handle->Empty()) return {};
    std::string key = handle->Name();
    // The search goes by name alone, so a hit with another level or evolution returns the same
    // view with both values overwritten. That path does not place faces or set a result again.
    auto cached = std::ranges::find_if(createdDice_, [&](const auto& entry) { return entry.first == key; });
    if (useCache && cached != createdDice_.end() && cached->second) {
        plat::Ref<IDiceView> view = cached->second;
        if (temporaryParent_) view->GameObject().Transform().SetParent(temporaryParent_.Peek(), false);
        view->SetLevel(level);
        view->SetEvolution(evolution);
        return view;
    }

    // Order matters from here: PlaceFaces takes face views from the settings, so their templates
    // come first, and the die's prefab is loaded before its prototype and instance are asked for.
    LoadFaceTemplates();
    resourceManager->LoadPrefab(*handle);
    plat::Ref<plat::GameObject> prototypeObject = handle->PrototypeObject();
    plat::Ref<IDiceView> prototype =
        prototypeObject ? prototypeObject->GetComponent<IDiceView>() : plat::Ref<IDiceView>();
    plat::Ref<plat::GameObject> object = handle->Get(true, temporaryParent_.Peek());
    plat::Ref<IDiceView> view = object ? object->GetComponent<IDiceView>() : plat::Ref<IDiceView>();
    if (!view) return {};
    if (prototype) view->SetLoadedResourcesFromPrototype(*prototype);
    view->SetLevel(level);
    view->SetEvolution(evolution);

    std::vector<const IFace*> faces;
    // A type without settings stays as a null entry, so later faces keep their numbers.
    for (FaceType type : view->PredefinedFaces()) faces.push_back(faceSettings->Find(type));
    PlaceFaces(*view, handle->DiceName(), faces);
    view->SetResult(plat::New<RandomDiceResult>(0));

    view->LoadRequiredHandles(*resourceManager);
    // Storing comes last, so a failed build is never kept. A stored entry that has become null is
    // filled in place, which keeps one entry per name and its order.
    if (useCache && view->Unique()) {
        if (cached != createdDice_.end())
            cached->second = view;
        else
            createdDice_.emplace_back(key, view);
    }
    return view;
}

// The face view and highlight marker templates come with the face settings; they are loaded with the first die.
void DiceBuilder::LoadFaceTemplates() {
    if (faceTemplatesLoaded_) return;
    faceTemplatesLoaded_ = true;
    auto settings = plat::Cast<FaceSettings>(faceSettings.Get());
    if (!settings) return;
    if (!settings->face.Empty()) resourceManager->LoadPrefab(settings->face);
    for (Face& face : settings->faces) {
        if (!face.highlighter.Empty()) resourceManager->LoadPrefab(face.highlighter);
        for (FaceVariant& variant : face.variants)
            if (!variant.highlighter.Empty()) resourceManager->LoadPrefab(variant.highlighter);
    }
}

void DiceBuilder::PlaceFaces(IDiceView& view, const std::string& variantName, const std::vector<const IFace*>& faces) {
    plat::Transform& body = view.GameObject().Transform();
    // At most six faces are placed, and a missing view leaves its place bare without shifting the
    // rest, since name and position come from i.
    for (std::size_t i = 0; i < faces.size() && i < FacePositions().size(); ++i) {
        const IFace* entry = faces[i];
        plat::Ref<IFaceView> face = faceSettings->Face(&body);
        if (!face) continue;
        face->GameObject().SetName(std::to_string(i + 1));
        if (entry) face->SetFace(&entry->Find(variantName));
        face->SetGameObjectActive(true);
        plat::Transform& transform = face->GameObject().Transform();
        // The local position counts from the parent, and LookAt turns the face from where it then
        // stands, so the order matters. With i = 1 the face named 2 lands at (0, 0, 1.01).
        transform.SetParent(&body, false);
        transform.SetLocalPosition(FacePositions()[i] * (1.0f + FaceLift));
        transform.LookAt(body.Position());
        transform.SetLocalScale(glm::vec3(0.75f));
        if (!entry) continue;
        if (plat::Ref<plat::SpriteRenderer> marker = entry->Highlighter()) {
            plat::Transform& markerTransform = marker->GameObject().Transform();
            markerTransform.SetParent(&transform, false);
            markerTransform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            markerTransform.SetLocalScale(glm::vec3(1.0f));
            markerTransform.SetLocalPosition({0.0f, 0.0f, -faceSettings->HighlightOffset()});
            marker->GameObject().SetActive(false);
            // Resolved with the die, so that the first highlight of play finds its picture at once.
            marker->Sprite();
        }
    }
}

// Without a selection the result stays empty, and CreateDiceInUse then turns to common dice for
// all six slots.
void DiceBuilder::GetSelectedDice(const IDicePositioner&, std::vector<Harrowdel::Dice>& result) {
    result.clear();
    if (selectedDice && selectedDice.Get()) result = *selectedDice.Get();
}

void DiceBuilder::CreateDiceInUse(std::vector<plat::Ref<IDiceView>>& result, const IDicePositioner& positioner,
                                  int normalizedDiceLevel) {
    result.clear();
    std::vector<Harrowdel::Dice> dice;
    GetSelectedDice(positioner, dice);
    CreateDiceInUse(result, positioner, dice, normalizedDiceLevel);
}

void DiceBuilder::CreateDiceInUse(std::vector<plat::Ref<IDiceView>>& result, const IDicePositioner& positioner,
                                  const std::vector<Harrowdel::Dice>& dice, int normalizedDiceLevel) {
    result.clear();
    result.reserve(6);
    for (int slot = 0; slot < 6; ++slot) {
        // The first die whose position matches wins; a second one for that slot, or one positioned
        // outside 0 to 5, is ignored.
        auto chosen = std::ranges::find_if(dice, [&](const auto& die) { return positioner.GetPosition(die) == slot; });
        plat::Ref<IDiceView> view;
        if (chosen != dice.end()) view = Create(*chosen, true);
        // An empty slot, or a die the catalogue cannot build, takes the plain common die of that slot.
        if (!view) {
            if (static_cast<int>(commonDice_.size()) > slot && commonDice_[slot]) {
                view = commonDice_[slot];
            } else {
                view = Create(availableDice->CommonDiceHandle(), 1, 1, true);
                if (view) commonDice_.push_back(view);
            }
        }
        // A slot that even the common die cannot fill adds nothing, so the result can be shorter
        // than six and its indices then differ from the slots.
        if (view) result.push_back(view);
    }
    // Values below 1 keep each die's own level.
    if (normalizedDiceLevel >= 1)
        for (const auto& view : result) view->SetLevel(normalizedDiceLevel);
}

void DiceBuilder::SetupFaces(const plat::Ref<IDiceView>& die, const std::vector<plat::Ref<plat::Image>>& faceImages,
                             bool locked) {
    std::vector<plat::Ref<IFaceView>> faces = die->Faces();
    // Images are matched to faces by ascending FaceType value; the sort works on a local copy and
    // leaves the die's own order alone.
    std::ranges::sort(faces, {}, [](const plat::Ref<IFaceView>& face) { return static_cast<int>(face->Type()); });
    const DiceInfoDialogColor& colours = die->DialogColor();
    for (std::size_t k = 0; k < faces.size() && k < faceImages.size(); ++k) {
        const plat::Ref<plat::Image>& frame = faceImages[k];
        if (!frame) continue;
        plat::Ref<plat::Image> inner;
        for (const auto& image : frame->GameObject().GetComponentsInChildren<plat::Image>(true))
            if (image != frame) {
                inner = image;
                break;
            }
        if (inner)
            if (const IFace* entry = faceSettings->Find(*faces[k]))
                inner->SetSprite(plat::SpriteLibrary::Shared().Find(entry->ChallengeFace()));
        plat::Color back = colours.FaceBackgroundColor();
        plat::Color fore = colours.FaceColor();
        frame->SetColour({back.r, back.g, back.b, back.a});
        if (inner) inner->SetColour({fore.r, fore.g, fore.b, fore.a});
        // Colours are set even when the frame is hidden, and an Empty face stays hidden on an
        // unlocked die too.
        frame->GameObject().SetActive(!locked && faces[k]->Type() != FaceType::Empty);
    }
}

}  // namespace Harrowdel
