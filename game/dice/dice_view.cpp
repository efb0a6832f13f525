/*
 * Stores what a die shows and does, and turns changes into events, effects and tweens. Faces are
 * gathered once from the child objects, then found by list position for a rolled result or by the
 * number in the object's name. State and attack counts are stored before listeners hear of them,
 * so a listener can read the die back. Load fills the skill, info layer, properties and arrow from
 * their handles, and other dice can take the same references from a loaded prototype. A cache of
 * dice by name and a price label complete the code.
 */
#include "game/dice/dice_view.h"

#include <charconv>

#include "framework/io/resource_manager.h"
#include "game/dice/dice_info.h"
#include "game/effects/effector.h"
#include "platform/core/reflect.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"

namespace Harrowdel {

PLAT_ENUM(DiceState, Resting, Ready, Rolling, Skilling, Attacking, Critical, Examined, Locked, Rolled, Cursed);
PLAT_REGISTER(FaceView, kestrel::engine::EngineComponent);
PLAT_REGISTER(DiceLock, kestrel::engine::EngineComponent);
PLAT_REGISTER(CurseDiceObject, kestrel::engine::EngineComponent, appearEffect, disappearEffect,
              disappearDelayMultiplier);
PLAT_REGISTER(DiceView, kestrel::engine::EngineComponent, propertiesHandle, arrowHandle, arrowOffset, diceLock,
              startEvolution, unique, predefinedFaces, skillHandle, progression, color, glowParticles, dialogColor,
              portrait, infoLayerHandle, offerBannerHandle, thumbnail, element, gachaBadge, gachaTeaser, testLevel);
PLAT_REGISTER(DiceCache, kestrel::engine::EngineComponent);
PLAT_REGISTER(Cost, kestrel::engine::EngineComponent, amount);

namespace {

// A face view's number, read from its object's name.
int FaceNumber(const IFaceView& face) {
    const std::string name = face.GameObject().Name();
    int number = -1;
    // Parsing stops at the first character that is no digit, so "3 (Clone)" gives 3. A name that
    // starts with a letter leaves the -1 in place.
    std::from_chars(name.data(), name.data() + name.size(), number);
    return number;
}

}  // namespace

// ---- FaceView

FaceType FaceView::Type() const {
    // A face without a variant counts as a Sword, also in the searches by type below.
    return face ? face->Type() : FaceType::Sword;
}

plat::Ref<plat::SpriteRenderer> FaceView::Renderer() {
    return GameObject().GetComponent<plat::SpriteRenderer>();
}

void FaceView::SetFace(const IFaceVariant* variant) {
    face = variant;
    // Clearing the variant with null leaves the last picture showing.
    if (face) SetSprite(face->DiceFace());
}

std::string FaceView::Sprite() const {
    return sprite;
}

void FaceView::SetSprite(const std::string& value) {
    sprite = value;
    if (auto renderer = Renderer()) renderer->sprite = value;
}

plat::Ref<plat::GameObject> FaceView::Highlighter() {
    plat::Transform* child = GameObject().Transform().Find(HighlighterName);
    return child ? plat::Ref<plat::GameObject>(&child->GameObject()) : plat::Ref<plat::GameObject>();
}

bool FaceView::Highlight() const {
    plat::Transform* child = GameObject().Transform().Find(HighlighterName);
    // Tests the whole hierarchy, so a marker that is switched on under an inactive die still reads
    // as off.
    return child && child->GameObject().ActiveInHierarchy();
}

void FaceView::SetHighlight(bool on) {
    plat::Ref<plat::GameObject> highlighter = Highlighter();
    if (!highlighter) return;
    // The effect comes from the variant. With no variant, or none set for this direction, the
    // marker is switched at once.
    plat::Ref<Effect> effect = face ? (on ? face->HighlightEffect() : face->UnHighlightEffect()) : plat::Ref<Effect>();
    if (!effect) {
        highlighter->SetActive(on);
        return;
    }
    // The marker has to be active while its effect plays. When switching off it therefore stays on
    // until the effect completes.
    if (on) highlighter->SetActive(true);
    plat::Ref<IEffector> played = effect->Play(highlighter);
    played->Then(this, [this, on] {
        // The marker is looked up again on completion, since the child may be gone by then.
        if (auto marker = Highlighter()) marker->SetActive(on);
    });
}

plat::Ref<IFaceView> FaceView::Copy() {
    plat::Ref<plat::GameObject> copy = GameObject().Clone();
    plat::Ref<FaceView> view = copy ? copy->GetComponent<FaceView>() : plat::Ref<FaceView>();
    // The variant is not a registered field, so it is carried over by hand. Both views then point
    // at one variant, which neither owns.
    if (view) view->face = face;
    return view;
}

// ---- DiceView

void DiceView::Start() {
    // Fixes the list of faces: children added later, such as the double-sword copy, do not join
    // it.
    Faces();
    if (diceLock) diceLock->GameObject().SetActive(false);
}

plat::Ref<plat::GameObject> DiceView::Shadow() {
    plat::Transform* child = GameObject().Transform().Find("Shadow");
    return child ? plat::Ref<plat::GameObject>(&child->GameObject()) : plat::Ref<plat::GameObject>();
}

void DiceView::SetResult(plat::Ref<IDiceResult> value) {
    // Links the new result to the one it replaces. Setting the same result again adds no link,
    // which would otherwise point to itself, and setting null drops the current result without
    // one.
    if (result && value && result != value) value->SetRevertTo(result);
    result = std::move(value);
}

void DiceView::RevertResult() {
    if (!result) return;
    plat::Ref<IDiceResult> earlier = result->RevertTo();
    if (!earlier) return;
    // The earlier result object comes back but takes the current number: if a 2 was replaced by a
    // 5, the earlier object returns holding 5. Its own link is then cleared, so a second call in a
    // row changes nothing.
    earlier->SetResult(result->Result());
    earlier->SetRevertTo({});
    result = earlier;
}

void DiceView::SetState(DiceState value) {
    if (value == state) return;
    DiceState previous = state;
    // The resting angle is the rotation the roll ended in; listeners of the change read it. It is kept in the die's
    // own parent space, where the lifter and the locker turn it back to.
    if (previous == DiceState::Rolling) restingAngle = GameObject().Transform().LocalEulerAngles();
    // Stored before the dispatch, so listeners that read State() see the new value; the old one
    // reaches them as an argument.
    state = value;
    diceStateChange.Dispatch(plat::Ref<IDiceView>(this), previous, value);
}

plat::Ref<plat::Promise<>> DiceView::SetStateAsync(DiceState value) {
    // The promise must exist before SetState, because listeners run inside that call and may fetch
    // it through StatePromise() to resolve it.
    statePromise = plat::MakePromise<>();
    // A listener may start another asynchronous change and replace the member; the local copy
    // keeps this caller's own promise.
    plat::Ref<plat::Promise<>> promise = statePromise;
    SetState(value);
    return promise;
}

bool DiceView::Is(const std::vector<DiceState>& states) const {
    return std::find(states.begin(), states.end(), state) != states.end();
}

bool DiceView::Is(const std::vector<FaceType>& faceTypes) {
    plat::Ref<IFaceView> shown = ResultFace();
    if (!shown) return false;
    return std::find(faceTypes.begin(), faceTypes.end(), shown->Type()) != faceTypes.end();
}

const std::vector<plat::Ref<IFaceView>>& DiceView::Faces() {
    if (!facesCollected) {
        // A flag rather than a test for an empty list, so a die without faces is not searched
        // again. The order of the children matters: ResultFace uses it as the face order.
        facesCollected = true;
        faces.clear();
        for (plat::Transform* child : GameObject().Transform().Children())
            if (auto face = child->GameObject().GetComponent<FaceView>()) faces.push_back(plat::Ref<IFaceView>(face));
    }
    return faces;
}

plat::Ref<IFaceView> DiceView::Face(int number) {
    // Goes by the number in the object's name, not by the position in the list.
    for (const auto& face : Faces())
        if (face && FaceNumber(*face) == number) return face;
    return {};
}

plat::Ref<IFaceView> DiceView::ResultFace() {
    if (!result) return {};
    int value = result->Result();
    const auto& all = Faces();
    // A result outside 1 to 6, or beyond the faces collected, shows no face. A result of 4 takes
    // the fourth entry, index 3.
    if (value < 1 || value > 6 || value > static_cast<int>(all.size())) return {};
    return all[static_cast<std::size_t>(value - 1)];
}

int DiceView::GetFace(FaceType type) {
    for (const auto& face : Faces())
        if (face && face->Type() == type) return FaceNumber(*face);
    return -1;
}

bool DiceView::HasFace(FaceType type) {
    for (const auto& face : Faces())
        if (face && face->Type() == type) return true;
    return false;
}

glm::vec3 DiceView::OriginalWorldPosition() {
    return GameObject().Transform().TransformPoint(originalPosition);
}

void DiceView::SetInPlace(plat::Transform& place, plat::Transform* parent) {
    plat::Transform& transform = GameObject().Transform();
    transform.SetParent(&place, false);
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform.SetLocalScale(glm::vec3(1.0f));
    // The place only lends its pose. The home is read after this second move because it has to be
    // in the space of `parent`: a place directly under it at (3, 1, 0) gives the home (3, 1, 0).
    transform.SetParent(parent, true);
    originalPosition = transform.LocalPosition();
}

const IPlayerSkillLevel* DiceView::SkillLevel() const {
    if (!skill) return nullptr;
    auto levels = skill->Levels();
    // Evolutions count from 1 and the list from 0. With evolution 2 and start evolution 3 the die
    // uses index 2; evolution 0 gives -1, which has no record.
    int index = std::max(evolution, startEvolution) - 1;
    if (index < 0 || index >= static_cast<int>(levels.size())) return nullptr;
    return levels[static_cast<std::size_t>(index)];
}

int DiceView::FullCharge() const {
    if (!skill) return 0;
    const IPlayerSkillLevel* stage = SkillLevel();
    // A skill charge of 10 with a reduction of 3 is full at 7. Without a record for the evolution
    // the skill's charge stands unreduced.
    return skill->Charge() - (stage ? stage->ReduceFullCharge() : 0);
}

plat::Ref<plat::LineRenderer> DiceView::ArrowRenderer() {
    return GameObject().GetComponentInChildren<plat::LineRenderer>(true);
}

plat::Ref<plat::Promise<>> DiceView::RotateToResult() {
    auto done = plat::MakePromise<>();
    // Without a result the die turns back to where its last roll ended. Missing properties give a
    // duration of 0.
    glm::vec3 target = result ? result->Rotation() : restingAngle;
    float duration = properties ? properties->ExamineDuration() : 0.0f;
    plat::Ease ease = properties ? properties->ExamineEasing() : plat::Ease::OutQuad;
    plat::tween::Rotate(plat::Tweens(), GameObject().Transform(), target, duration)
        .SetEase(ease)
        .OnComplete(this, [done] { done->Resolve(); });
    return done;
}

plat::Ref<plat::ParticleSystem> DiceView::GlowParticles() const {
    if (glowParticles.Empty() || !glowParticles.Loaded()) return {};
    // The cast lets this const getter ask the handle for its prototype. The particles returned sit
    // on that prototype, not on a copy made for this die.
    auto& handle = const_cast<kestrel::io::PrefabHandle<>&>(glowParticles);
    plat::Ref<plat::GameObject> prototype = handle.PrototypeObject();
    return prototype ? prototype->GetComponent<plat::ParticleSystem>() : plat::Ref<plat::ParticleSystem>();
}

void DiceView::SetChargedParticles(plat::Ref<plat::ParticleSystem> particles) {
    // Once the die has particles, later ones are left untouched, neither parented nor played.
    if (!particles || chargeParticles) return;
    chargeParticles = std::move(particles);
    plat::Transform& transform = chargeParticles->GameObject().Transform();
    transform.SetParent(&GameObject().Transform(), false);
    transform.ResetToIdentity();
    chargeParticles->Play();
}

bool DiceView::Charged() const {
    // Reads the particles' own active flag, so hiding the die does not make it uncharged.
    return chargeParticles && chargeParticles->GameObject().ActiveSelf();
}

void DiceView::SetAttacks(int value) {
    attacks = value;
    // Raised even when the count is the same as before, unlike the state change.
    attacksChange.Dispatch(plat::Ref<IDiceView>(this), value);
}

// A face puts a turned copy of it beside the original, replacing an earlier copy; an empty
// reference takes the copy away.
void DiceView::SetDoubleSword(plat::Ref<IFaceView> face) {
    if (face) {
        if (doubleSword) doubleSword->DestroyObject();
        plat::Ref<IFaceView> copy = face->Copy();
        if (!copy) return;
        plat::Transform& original = face->GameObject().Transform();
        plat::Transform& transform = copy->GameObject().Transform();
        transform.SetParent(original.Parent(), false);
        copy->GameObject().SetActive(true);
        transform.SetLocalPosition(original.LocalPosition());
        transform.SetLocalScale(original.LocalScale());
        glm::vec3 angles = original.LocalEulerAngles();
        // The tilt in x and y is kept while z is set to 90 degrees outright: an original at 30
        // still gives 90, not 120.
        transform.SetLocalEulerAngles({angles.x, angles.y, 90.0f});
        doubleSword = copy;
        return;
    }
    if (!doubleSword) return;
    plat::Ref<IFaceView> copy = doubleSword;
    // Cleared before the effect plays, so DoubleSword() is empty at once and a new copy can be set
    // while the old one disappears.
    doubleSword.Reset();
    plat::Ref<IFaceView> shown = ResultFace();
    plat::Ref<Effect> unhighlight = shown && shown->Face() ? shown->Face()->UnHighlightEffect() : plat::Ref<Effect>();
    if (!unhighlight) {
        copy->DestroyObject();
        return;
    }
    // The callback holds the copy itself, since the member may refer to another one by the time
    // the effect ends.
    unhighlight->Play(plat::Ref<plat::GameObject>(&copy->GameObject()))->Then(this, [copy] {
        if (copy) copy->DestroyObject();
    });
}

void DiceView::CurseEffect(bool activate) {
    if (!curseObject) {
        kestrel::io::PrefabHandle<>* curse = properties ? properties->CurseEffect() : nullptr;
        // If the curse prefab is not loaded the call does nothing, and the next one tries again.
        // Once made, the object is kept for later curses.
        if (!curse || !curse->Loaded()) return;
        curseObject = curse->IPrefabHandle::Get<CurseDiceObject>(true, &GameObject().Transform());
        if (!curseObject) return;
    }
    plat::Ref<Effect> effect = activate ? curseObject->AppearEffect() : curseObject->DisappearEffect();
    if (effect) effect->Play(plat::Ref<plat::GameObject>(&curseObject->GameObject()));
}

float DiceView::GetCurseDisappearDelay() const {
    if (!curseObject) return 0.0f;
    plat::Ref<Effect> disappear = curseObject->DisappearEffect();
    float duration = disappear ? disappear->Duration() : 0.0f;
    // A disappear effect of 0.8 seconds with a multiplier of 0.5 gives a wait of 0.4. Without a
    // curse object or an effect there is no wait.
    return duration * curseObject->DisappearDelayMultiplier();
}

plat::Ref<plat::MeshRenderer> DiceView::CachedRenderer() {
    if (!cachedRenderer) {
        cachedRenderer = GameObject().GetComponent<plat::MeshRenderer>();
        if (!cachedRenderer) cachedRenderer = GameObject().GetComponentInChildren<plat::MeshRenderer>(true);
        if (cachedRenderer && cachedRenderer->SharedMaterial())
            cachedShader = cachedRenderer->SharedMaterial()->Shader();
    }
    return cachedRenderer;
}

void DiceView::SetVisible(bool visible) {
    // Switches the renderer alone; the die's object stays active and its scripts are not stopped
    // by this.
    if (auto renderer = CachedRenderer()) renderer->SetEnabled(visible);
}

std::shared_ptr<plat::render::Material> DiceView::Material() {
    auto renderer = CachedRenderer();
    return renderer ? renderer->Material() : nullptr;
}

void DiceView::SetMaterial(std::shared_ptr<plat::render::Material> material) {
    if (auto renderer = CachedRenderer()) renderer->SetSharedMaterial(std::move(material));
}

std::shared_ptr<plat::render::Material> DiceView::SharedMaterial() {
    auto renderer = CachedRenderer();
    return renderer ? renderer->SharedMaterial() : nullptr;
}

void DiceView::SetSharedMaterial(std::shared_ptr<plat::render::Material> material) {
    if (auto renderer = CachedRenderer()) renderer->SetSharedMaterial(std::move(material));
}

plat::render::ShaderKind DiceView::DefaultShader() {
    // Called for its side effect of filling cachedShader, which stays unset when there is no
    // renderer or material.
    CachedRenderer();
    return cachedShader.value_or(plat::render::ShaderKind::Lit);
}

int DiceView::GetShardCostToNextEvo(bool unlocked) const {
    return GetShardCostToNextEvo(unlocked, std::max(evolution, startEvolution));
}

int DiceView::GetShardCostToNextEvo(bool unlocked, int from) const {
    // For an unlocked die the price is that of the single next step: from evolution 2, the cost
    // recorded for evolution 3.
    if (unlocked) return GetShardCostToNextEvoFrom(from);
    if (startEvolution <= 0) return 0;
    // Summoning pays every evolution up to the start evolution.
    int sum = 0;
    // With costs of 10, 20 and 40 and a start evolution of 2 the sum is 30. `from` plays no part
    // here, and the list's size bounds the loop if the table is shorter.
    for (int i = 0; i < startEvolution && i < static_cast<int>(progression.evolutions.size()); ++i)
        sum += progression.evolutions[static_cast<std::size_t>(i)].shardCost;
    return sum;
}

int DiceView::GetShardCostToNextEvoFrom(int from) const {
    const DiceEvolution* next = progression.FindEvolution(from + 1);
    // Past the last evolution there is no record, so 0 can also mean that nothing is left to buy.
    return next ? next->shardCost : 0;
}

int DiceView::GetShardCostToNextLevel(int from) const {
    const DiceLevel* next = progression.FindLevel(from + 1);
    return next ? next->shardCost : 0;
}

plat::Ref<DiceInfoLayer> DiceView::InstantiateInfoLayer(plat::Transform* parent) {
    // There is nothing to copy until Load has run with the info layer asked for, or the layer was
    // set or taken from a prototype.
    if (!infoLayer) return {};
    plat::CloneOptions options;
    options.parent = parent;
    plat::Ref<plat::GameObject> copy = infoLayer->GameObject().Clone(options);
    return copy ? copy->GetComponent<DiceInfoLayer>() : plat::Ref<DiceInfoLayer>();
}

void DiceView::LoadRequiredHandles(kestrel::io::IResourceManager& resources) {
    if (!glowParticles.Empty()) resources.LoadPrefab(glowParticles);
}

void DiceView::Load(kestrel::io::IResourceManager& resources, bool loadSkillResources, bool loadInfoLayer,
                    bool loadProperties, bool loadThumbnail) {
    LoadRequiredHandles(resources);
    if (!skillHandle.Empty()) {
        skill = plat::Ref<IPlayerSkill>(resources.Load(skillHandle));
        if (skill && loadSkillResources) skill->LoadResources(resources);
    }
    if (!infoLayerHandle.Empty() && loadInfoLayer) {
        resources.LoadPrefab(infoLayerHandle);
        plat::Ref<plat::GameObject> prototype = infoLayerHandle.PrototypeObject();
        infoLayer = prototype ? prototype->GetComponent<DiceInfoLayer>() : plat::Ref<DiceInfoLayer>();
    }
    // The arrow is loaded along with the properties, so a caller that declines the properties gets
    // no arrow either.
    if (loadProperties) {
        if (auto loaded = resources.Load(propertiesHandle)) {
            properties = plat::Ref<IDiceProperties>(loaded);
            properties->LoadResources(resources);
        }
        if (!arrowHandle.Empty()) {
            if (auto loaded = resources.Load(arrowHandle)) {
                arrow = plat::Ref<IDiceArrow>(loaded);
                arrow->LoadResources(resources);
            }
        }
    }
    // The thumbnail is a baked sprite, drawn by name.
    if (loadThumbnail && !thumbnail.empty()) thumbnailSprite = thumbnail;
    // Dialogs load the portrait when they show it.
    if (!portrait.Empty() && portrait.Loaded()) resources.Unload(portrait);
}

void DiceView::SetLoadedResourcesFromPrototype(const IDiceView& prototype) {
    // Loads nothing and shares the prototype's references, so the prototype has to be loaded
    // first: whatever it lacks becomes empty here too.
    skill = prototype.Skill();
    infoLayer = prototype.InfoLayer();
    properties = prototype.Properties();
    arrow = prototype.Arrow();
    thumbnailSprite = prototype.Thumbnail();
}

void DiceView::Unload(kestrel::io::IResourceManager& resources) {
    if (!skillHandle.Empty()) resources.Unload(skillHandle);
    if (!propertiesHandle.Empty()) resources.Unload(propertiesHandle);
    if (!glowParticles.Empty()) resources.Unload(glowParticles);
    if (!arrowHandle.Empty()) resources.Unload(arrowHandle);
    thumbnailSprite.clear();
}

void DiceView::GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) {
    // `result` is the caller's list here, not the die's rolled result. Earlier entries are
    // dropped, leaving the die's own object.
    result.clear();
    result.push_back(plat::Ref<plat::GameObject>(&GameObject()));
}

// ---- DiceCache

bool DiceCache::TryGet(const std::string& name, plat::Ref<IDiceView>& view) {
    auto found = cache.find(name);
    // An entry whose view is gone counts as a miss, and a miss leaves `view` unchanged.
    if (found == cache.end() || !found->second) return false;
    found->second->GameObject().SetActive(true);
    view = found->second;
    return true;
}

void DiceCache::Add(const plat::Ref<IDiceView>& view) {
    if (!view) return;
    // The key is the name at this moment; renaming the object later does not move its entry.
    cache[view->GameObject().Name()] = view;
}

// ---- Cost

int Cost::Price() const {
    if (!amount) return 0;
    const std::string& text = amount->Content();
    int value = 0;
    // The label's text is the stored price. Text that does not start with a number leaves 0, and
    // parsing ends at the first other character, so "120 g" reads as 120.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

void Cost::SetPrice(int price) {
    if (!amount) return;
    amount->SetText(std::to_string(price));
    // The text is written even when the label gets hidden, so Price() still reads back a price of
    // 0.
    amount->GameObject().SetActive(price > 0);
}

}  // namespace Harrowdel
