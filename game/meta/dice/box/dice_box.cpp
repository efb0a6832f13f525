/*
 * Fills, draws and runs a dialog that shows one card per catalogued die in a scrolling grid. The
 * view makes the cards once, over many frames, and clips the dice to the scroll window through
 * copies of their materials. On each opening the mediator waits for those cards, writes the
 * player's state into them, opens the lid and only then takes taps. A tap can lend a card's die to
 * the info dialog, whose answer may close the box or bring it back on a summoned die. The proxy
 * turns that chain of closings into one answer for the caller.
 */
#include "game/meta/dice/box/dice_box_view.h"

#include <algorithm>

#include "framework/core/log.h"
#include "framework/engine/layers.h"
#include "game/dice/dice_view.h"
#include "game/dice/face_settings.h"
#include "game/highlight/highlight_cameras.h"
#include "game/level/dialogs/dice_positioners.h"
#include "platform/core/reflect.h"
#include "platform/render/draw_list.h"
#include "platform/render/material.h"
#include "platform/render/shader_programs.h"
#include "platform/scene/engine.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/world/camera.h"
#include "platform/world/mesh_renderer.h"

namespace Harrowdel {

PLAT_REGISTER(DiceBox, Dialog, scrollRect, box, viewport, diceItemPrefab, diceScale, closeBox, openTween, diceCamera,
              lidClosedHeight, diceViewport, screenHeight, mobileHeightMod, organizer);

namespace {

// The die's lit colour, cut off where the fragment leaves the window's band of the screen; a soft edge of a few
// pixels keeps the cut from stepping as the grid scrolls.
const char* kDiceBoxEffect = R"(
uniform float _Center;
uniform float _Size;
uniform float _Disable;
vec4 Effect(vec4 colour, vec2 uv) {
    if (_Disable > 0.5) return colour;
    float y = (gl_FragCoord.y - u_viewport.y) / u_viewport.w;
    float outside = abs(y - _Center) - _Size;
    float edge = 2.0 / u_viewport.w;
    if (outside > edge) discard;
    colour.a *= 1.0 - smoothstep(0.0, edge, outside);
    return colour;
}
)";

}  // namespace

// The view's set-up and its dice's drawing.

void DiceBox::Awake() {
    // drawing_ records that the listener was added, so OnDestroy takes away only what was
    // registered here; without a UI system at this point the flag stays false.
    DirectOpenDialog<DiceBoxArgs>::Awake();
    if (plat::UiSystem* ui = plat::UiSystem::Current()) {
        ui->addingOverlayItems.AddListener(this, &DiceBox::AddDiceItems);
        drawing_ = true;
    }
}

void DiceBox::Start() {
    DirectOpenDialog<DiceBoxArgs>::Start();
    if (!diceCamera) return;
    // The dice are seen as the dialog is: from the overlay camera's place, drawn just after it.
    if (OverlayCamera) {
        plat::Transform& from = OverlayCamera->Camera().Transform();
        plat::Transform& to = diceCamera->Transform();
        to.SetLocalPosition(from.LocalPosition());
        to.SetLocalRotation(from.LocalRotation());
        to.SetLocalScale(from.LocalScale());
        // A negative layer index is raised to 0 because shifting by a negative amount is undefined
        // in C++. With index 9 the mask is 1 << 9 = 512, so this camera draws that one layer and
        // nothing else.
        diceCamera->cullingMask = 1u << std::max(0, Layers::Dice().Index());
        // Half a step above the overlay's top camera: with that one at depth 3 this one gets 3.5
        // and still stays under a camera at 4.
        diceCamera->depth = OverlayCamera->TopCamera().depth + 0.5f;
        diceCamera->SetEnabled(true);
    } else {
        // With this camera off, AddDiceItems no longer returns early and puts the dice into the
        // overlay's draw list instead. Just one of the two ways draws them at a time.
        diceCamera->SetEnabled(false);
    }
}

void DiceBox::OnDestroy() {
    // The listener goes first, so no draw can reach the caches once they are emptied below. The UI
    // system is asked for again because it may have gone before the dialog does.
    if (drawing_)
        if (plat::UiSystem* ui = plat::UiSystem::Current())
            ui->addingOverlayItems.RemoveListener(this, &DiceBox::AddDiceItems);
    drawing_ = false;
    cachedDiceMaterials.clear();
    diceRenderers_.clear();
    drawn_.clear();
    DirectOpenDialog<DiceBoxArgs>::OnDestroy();
}

// Gives the window's centre and half its height as parts of the canvas height, worked out once a
// frame and then reused. On a canvas 1920 high, a window from 480 to 1440 has y = 960 and h = 960,
// which gives {0.5, 0.25}; the effect then keeps the fragments between a quarter and three
// quarters of the screen.
glm::vec2 DiceBox::ShaderValues() {
    const int frame = plat::Engine::Current().Time().FrameCount();
    if (frame == shaderValuesFrame_) return shaderValues_;
    float y = 0.0f;
    float h = 0.0f;
    if (diceViewport) {
        plat::Rect rect = diceViewport->Rect();
        glm::mat4 toWorld = diceViewport->LocalToWorld();
        glm::vec4 bottom = toWorld * glm::vec4(rect.x, rect.y, 0.0f, 1.0f);
        glm::vec4 top = toWorld * glm::vec4(rect.x, rect.y + rect.height, 0.0f, 1.0f);
        y = (bottom.y + top.y) * 0.5f;
        h = top.y - bottom.y;
    }
    // The overlay's world has its origin at the canvas's lower edge, so the window's centre over the canvas height
    // is already its part of the screen.
    float H = screenHeight;
    if (auto canvas = Canvas())
        if (auto* rect = dynamic_cast<plat::RectTransform*>(&canvas->Transform()))
            if (rect->Size().y > 0.0f) H = rect->Size().y;
    // A centre of 2 with no size lies off the screen, whose fragments run from 0 to 1, so each of
    // them is at least 1 away and is discarded. The result is not stored, so the next call in the
    // same frame measures again.
    if (h <= 0.0f || H <= 0.0f) return {2.0f, 0.0f};
    shaderValues_ = {y / H, h / H * 0.5f};
    shaderValuesFrame_ = frame;
    return shaderValues_;
}

// Returns this box's own copies of the renderer's materials, so the clipping values never touch
// the shared originals. The copies are reused while the renderer and its list of source materials
// stay the same. A null source gives a null copy, which keeps the two lists index for index;
// callers must test each entry.
const std::vector<std::shared_ptr<plat::render::Material>>& DiceBox::CachedMaterials(plat::MeshRenderer& renderer) {
    auto& [keep, cached] = cachedDiceMaterials[&renderer];
    std::span<const std::shared_ptr<plat::render::Material>> own = renderer.SharedMaterials();
    bool same = keep == plat::Ref<plat::MeshRenderer>(&renderer) && cached.sources.size() == own.size();
    for (std::size_t i = 0; same && i < own.size(); ++i) same = cached.sources[i] == own[i].get();
    if (same) return cached.materials;
    // The die's body was built anew (another tile or pictures): the copies follow it.
    keep = plat::Ref<plat::MeshRenderer>(&renderer);
    cached.sources.clear();
    cached.materials.clear();
    for (const auto& material : own) {
        cached.sources.push_back(material.get());
        cached.materials.push_back(material ? material->Clone() : nullptr);
    }
    // Fresh copies take the window's values at once, since they may be drawn before the next
    // Refresh reaches them.
    glm::vec2 values = ShaderValues();
    for (const auto& material : cached.materials)
        if (material) RefreshMaterial(*material, values);
    return cached.materials;
}

// Keeps the renderers found under a die, switched-off ones included, so the hierarchy is not
// searched on every draw. An empty result does not count as kept: the search runs again on each
// call until a renderer turns up.
const std::vector<plat::Ref<plat::MeshRenderer>>& DiceBox::DiceRenderers(plat::Component& dice) {
    auto& [keep, renderers] = diceRenderers_[&dice];
    if (keep == plat::Ref<plat::Component>(&dice) && !renderers.empty()) return renderers;
    // A die's body gets its renderer when it is first shown; until then there is nothing to keep.
    keep = plat::Ref<plat::Component>(&dice);
    renderers = dice.GameObject().GetComponentsInChildren<plat::MeshRenderer>(true);
    return renderers;
}

// The box's program is put on only while _Disable is below 0.5. Examine sets it to 1 for a
// borrowed die, and without this test the next Refresh would put the clipping program back while
// the info dialog still shows the die.
void DiceBox::RefreshMaterial(plat::render::Material& material, glm::vec2 values) {
    if (diceShader && material.Custom() != diceShader && material.GetFloat("_Disable") < 0.5f)
        material.SetCustom(diceShader);
    material.SetFloat("_Center", values.x);
    material.SetFloat("_Size", values.y);
}

void DiceBox::RefreshMaterials(DiceBoxItem& item) {
    plat::Ref<IDiceView> dice = item.Dice();
    auto* component = dice ? dynamic_cast<plat::Component*>(plat::AsObject(dice.Get())) : nullptr;
    if (!component) return;
    glm::vec2 values = ShaderValues();
    for (const auto& renderer : DiceRenderers(*component))
        for (const auto& material : CachedMaterials(*renderer))
            if (material) RefreshMaterial(*material, values);
}

// Lends the die out or takes it back by changing the box's material copies. The _Disable flag is
// written before the program, and it holds until the call with examine false, so each call with
// true needs its counterpart; AnnounceExamine makes both.
void DiceBox::Examine(IDiceView& dice, bool examine) {
    auto* component = dynamic_cast<plat::Component*>(plat::AsObject(&dice));
    if (!component) return;
    for (const auto& renderer : DiceRenderers(*component))
        for (const auto& material : CachedMaterials(*renderer)) {
            if (!material) continue;
            material->SetFloat("_Disable", examine ? 1.0f : 0.0f);
            // While the card borrows it the die draws with its own program; back in the box, with the box's.
            if (examine) {
                material->SetCustom(nullptr);
                material->SetShader(dice.DefaultShader());
            } else if (diceShader) {
                material->SetCustom(diceShader);
            }
        }
}

// Adds the meshes of the dice to the overlay's draw list, but only while the dialog is open and
// its own dice camera is off. The effect is compiled on the first such draw rather than at set-up.
void DiceBox::AddDiceItems(plat::render::DrawList& list) {
    if (!IsActiveAndEnabled() || !IsOpen() || (diceCamera && diceCamera->IsActiveAndEnabled())) return;
    if (!diceShader && !shaderFailed_) {
        try {
            diceShader = std::make_shared<const plat::render::CustomShader>("DiceBox", plat::render::ShaderKind::Lit,
                                                                            kDiceBoxEffect);
        } catch (const std::exception& error) {
            // Remembered so that a failed compile is tried and logged once, not on every frame. No
            // dice are drawn by this path from then on.
            shaderFailed_ = true;
            kestrel::debug::Log::Error(std::string("[DiceBox] The dice shader does not compile: ") + error.what());
        }
        // Copies may have been made by Refresh before the effect existed, and so without it; they
        // get it here.
        for (auto& [key, entry] : cachedDiceMaterials)
            for (const auto& material : entry.second.materials)
                if (material) RefreshMaterial(*material, ShaderValues());
    }
    if (!diceShader) return;
    auto canvas = Canvas();
    const int sortingLayer = canvas ? canvas->SortingOrder() : 0;
    glm::vec2 band = ShaderValues();
    float H = band.y > 0.0f && screenHeight > 0.0f ? screenHeight : 0.0f;
    if (canvas)
        if (auto* rect = dynamic_cast<plat::RectTransform*>(&canvas->Transform()))
            if (rect->Size().y > 0.0f) H = rect->Size().y;
    // The pointer lists sit in a member, so they outlast this call and stay until the next draw
    // clears them.
    drawn_.clear();
    drawn_.reserve(items_.size());
    for (const auto& item : items_) {
        plat::Ref<IDiceView> dice = item ? item->Dice() : plat::Ref<IDiceView>();
        auto* component = dice ? dynamic_cast<plat::Component*>(plat::AsObject(dice.Get())) : nullptr;
        // A die the dice info card holds is drawn by the card.
        if (!component || !item->DicePosition() || !component->GameObject().ActiveInHierarchy() ||
            component->Transform().Parent() != item->DicePosition().Get())
            continue;
        // Dice scrolled well past the window draw nothing at all.
        float dieY = component->Transform().Position().y;
        float reach = std::max({diceScale.x, diceScale.y, diceScale.z}) * 2.0f;
        // Compares the die's distance from the window's centre with half the window plus a margin
        // of twice the largest scale. With H = 1920, a band of {0.5, 0.25} and a scale of 100, the
        // limit is 480 + 200 = 680: a die at 1600 is 640 away and is drawn, one at 1700 is 740
        // away and is skipped. When H is 0 there is nothing to measure by, and no die is skipped
        // here.
        if (H > 0.0f && std::abs(dieY / H - band.x) * H > band.y * H + reach) continue;
        for (const auto& renderer : DiceRenderers(*component)) {
            if (!renderer->IsActiveAndEnabled()) continue;
            plat::Ref<plat::MeshFilter> filter = renderer->GameObject().GetComponent<plat::MeshFilter>();
            if (!filter || !filter->sharedMesh || filter->sharedMesh->vertices.empty()) continue;
            auto& materials = drawn_.emplace_back();
            for (const auto& material : CachedMaterials(*renderer)) materials.push_back(material.get());
            plat::render::MeshItem mesh;
            if (!materials.empty()) mesh.material = materials.front();
            if (materials.size() > 1) mesh.materials = materials;
            // Over the box's cards, under whatever dialog stands above the box.
            mesh.sortingLayer = sortingLayer;
            mesh.orderInLayer = 1 << 20;
            mesh.layer = plat::kUiLayer;
            mesh.mesh = filter->sharedMesh.get();
            mesh.transform = renderer->Transform().LocalToWorld();
            mesh.color = {renderer->color.r, renderer->color.g, renderer->color.b, renderer->color.a};
            // A die the level does not allow is dimmed with its card.
            if (!item->Allowed())
                mesh.color = {mesh.color.x * 0.25f, mesh.color.y * 0.25f, mesh.color.z * 0.25f, mesh.color.w};
            list.AddMesh(mesh);
        }
    }
}

// The arguments.

DiceBoxArgs DiceBoxArgs::Create(DiceBoxMode mode, plat::Ref<IDicePositioner> positioner) {
    DiceBoxArgs args;
    args.Mode = mode;
    // A null positioner is replaced by the default one, so arguments made here do carry a
    // positioner.
    args.Positioner =
        positioner ? std::move(positioner) : plat::Ref<IDicePositioner>(plat::New<DefaultDicePositioner>());
    return args;
}

DiceBoxArgs& DiceBoxArgs::SetSelectedDice(std::string diceName) {
    SelectedDiceName = std::move(diceName);
    return *this;
}

DiceBoxArgs& DiceBoxArgs::SetRestrictions(std::shared_ptr<const IFortunesFavor> restriction) {
    return SetRestrictions(std::move(restriction), false, nullptr);
}

DiceBoxArgs& DiceBoxArgs::SetRestrictions(std::shared_ptr<const IFortunesFavor> restriction, bool invert) {
    return SetRestrictions(std::move(restriction), invert, nullptr);
}

DiceBoxArgs& DiceBoxArgs::SetRestrictions(Excluded excluded) {
    return SetRestrictions(nullptr, false, std::move(excluded));
}

// The shorter overloads all end here, and each call overwrites all three values. Calls therefore
// do not add up: setting an exclusion after a restriction with the one-argument form drops the
// restriction.
DiceBoxArgs& DiceBoxArgs::SetRestrictions(std::shared_ptr<const IFortunesFavor> restriction, bool invert,
                                          Excluded excluded) {
    Restriction = std::move(restriction);
    InvertRestriction = invert;
    IsExcluded = std::move(excluded);
    return *this;
}

// Explicit keys win over a preset in DoDirectOpen, so they are dropped here for the preset to take
// effect. The order of calls matters: keys added after this call win again.
DiceBoxArgs& DiceBoxArgs::SetSortingPreset(DiceSortingPreset preset) {
    SortingPreset = preset;
    Sorting.reset();
    return *this;
}

DiceBoxArgs& DiceBoxArgs::AddSorting(DiceSortingMode mode, bool ascending) {
    return AddSorting(DiceSortingKeys{{mode, ascending}});
}

// Appends to a new copy of the list instead of the list itself, because copied arguments share it
// through the pointer; AfterExamine makes such a copy. Keys keep the order of the calls, so adding
// A and then B gives A, B.
DiceBoxArgs& DiceBoxArgs::AddSorting(const DiceSortingKeys& keys) {
    auto list = Sorting ? std::make_shared<DiceSortingKeys>(*Sorting) : std::make_shared<DiceSortingKeys>();
    list->insert(list->end(), keys.begin(), keys.end());
    Sorting = std::move(list);
    return *this;
}

// The view.

void DiceBox::GetItems(DiceBoxItems& result, bool unlocked) {
    result.clear();
    // The flag is the opposite of Locked(): with unlocked true a card passes when Locked() is
    // false, and with unlocked false when it is true.
    for (const auto& item : items_)
        if (item->Locked() != unlocked) result.push_back(item);
}

void DiceBox::GetItems(DiceBoxItems& result) {
    result.clear();
    for (const auto& item : items_) result.push_back(item);
}

plat::Ref<DiceBoxItem> DiceBox::FindByName(const std::string& diceName) const {
    for (const auto& item : items_)
        if (item->DiceNameKey() == diceName) return item;
    return {};
}

// Starts the making of the cards once; later calls get the same promise. That promise is resolved
// right after the start and does not say that the cards exist, which is why OnPreOpen waits for
// Created() instead.
plat::Ref<plat::Promise<>> DiceBox::CreateDice() {
    if (creationStarted_) return ready_;
    creationStarted_ = true;
    items_.clear();
    if (organizer) organizer->Clear();
    // Without a catalogue there is nothing to make.
    if (Resources && AvailableDice && !diceItemPrefab.Empty()) Resources->LoadPrefab(diceItemPrefab);
    if (CoroutineStarter)
        CoroutineStarter->Start(CreateRoutine());
    else
        StartRoutine(CreateRoutine());
    ready_->Resolve();
    return ready_;
}

// Makes the cards one after another, with three frame breaks for each, so that a long catalogue
// does not stall a single frame. The box can be destroyed during any break, so its reference is
// tested again after each one before a member is used.
plat::Routine DiceBox::CreateRoutine() {
    plat::Ref<DiceBox> self(this);
    if (!AvailableDice || diceItemPrefab.Empty()) {
        // Resolved even with nothing to make; otherwise an opening that waits for the cards would
        // never go on.
        created_->Resolve();
        co_return;
    }
    co_await AvailableDice->Ready();
    std::vector<DiceHandle> handles = AvailableDice->DiceHandles();
    for (DiceHandle& handle : handles) {
        if (!self.IsReadable() || IsDestroyed()) co_return;
        if (handle.Empty()) continue;
        std::string name = handle.DiceName();
        // Looked up anew for each card, because the player's data may have changed during the
        // frames in between and the raw pointer must not be kept across a break.
        const Player* data = SyncedPlayer && SyncedPlayer->Data() ? SyncedPlayer->Data().get() : nullptr;
        std::shared_ptr<Dice> record = data ? data->FindDice(name, true) : nullptr;
        // The card's own die, made without the builder's cache and kept switched off: the card shows its
        // portrait, and the dice info dialog borrows the die.
        plat::Ref<IDiceView> dice;
        if (DiceBuilder) {
            TemporaryDiceParent scope = DiceBuilder->SetTemporaryDiceParent(box.Get());
            dice = record ? DiceBuilder->Create(*record, false) : DiceBuilder->Create(handle, 1, 1, false);
        } else {
            // The catalogue's own handle is preferred to this routine's entry, whose list goes
            // when the routine ends. The entry serves only when the catalogue does not find the
            // name.
            const DiceHandle* catalogued = AvailableDice->Find(name);
            auto& source = const_cast<DiceHandle&>(catalogued ? *catalogued : handle);
            if (Resources && !source.Loaded()) Resources->LoadPrefab(source);
            plat::Ref<plat::GameObject> object = source.Loaded() ? source.Get(false, box.Get()) : nullptr;
            dice = object ? object->GetComponent<IDiceView>() : plat::Ref<IDiceView>();
            if (dice) {
                dice->SetLevel(record ? record->Level() : 1);
                dice->SetEvolution(record ? record->Evolution() : 1);
            }
        }
        if (dice) {
            if (Resources) dice->Load(*Resources, false, false, false, true);
            dice->GameObject().SetActive(false);
        }
        co_await plat::NextFrame();
        if (!self.IsReadable() || IsDestroyed()) co_return;
        if (dice)
            if (auto shadow = dice->Shadow()) shadow->SetActive(false);
        co_await plat::NextFrame();
        if (!self.IsReadable() || IsDestroyed()) co_return;
        plat::Transform* parent = organizer ? &organizer->GameObject().Transform() : box.Get();
        plat::Ref<plat::GameObject> card = diceItemPrefab.Get(true, parent);
        plat::Ref<DiceBoxItem> item = card ? card->GetComponent<DiceBoxItem>() : plat::Ref<DiceBoxItem>();
        // A card is kept even when no die could be made for it, so the code that uses Dice() has
        // to allow for null. The card counts as locked when the player had no record of the die.
        if (item) {
            item->SetDiceNameKey(name);
            item->Init(dice, StatCounter.Get());
            item->SetLocked(!record);
            items_.push_back(item);
            if (organizer) organizer->Add(item);
        }
        co_await plat::NextFrame();
    }
    // The routine runs on the root's starter and outlives the map: leaving it during the last card's frame must
    // not reach into a box that is gone.
    if (!self.IsReadable() || IsDestroyed()) co_return;
    created_->Resolve();
}

// False for an object that carries a DiceView, true for all others. The dice have a layer of their
// own, set in InitItems, which is the one the dice camera's mask lets through.
std::function<bool(plat::GameObject&)> DiceBox::SetLayerPredicate() {
    return [](plat::GameObject& object) { return !object.GetComponent<DiceView>(); };
}

// The arguments are stored before the organizer is tested, because InitItem and the mediator read
// them whether or not there is one to sort the cards.
void DiceBox::DoDirectOpen(DiceBoxArgs args) {
    args_ = std::move(args);
    if (!organizer) return;
    organizer->SetRestrictions(args_.Restriction, args_.InvertRestriction, args_.IsExcluded);
    if (args_.Sorting)
        organizer->SetSortingParams(*args_.Sorting);
    else
        organizer->SetSortingPreset(args_.SortingPreset, true);
}

void DiceBox::Reopen(DiceBoxArgs args, CloseActionPromise answer) {
    // The lambda captures nothing and takes all it needs as parameters. A coroutine copies its
    // parameters into its own frame, while captures would stay in this local object, which is gone
    // when the routine wakes a frame later.
    auto routine = [](plat::Ref<DiceBox> box, DiceBoxArgs again, CloseActionPromise to) -> plat::Routine {
        // A frame later, when the close flow has put the stack in order.
        co_await plat::NextFrame();
        if (!box.IsReadable() || box->IsDestroyed()) co_return;
        CloseActionPromise opened = box->DirectOpen(std::move(again));
        opened->Then(box.Get(), [to](const std::string& action) {
            if (to->IsPending()) to->Resolve(action);
        });
        opened->Fail(box.Get(), [to](const plat::Error& error) {
            if (to->IsPending()) to->ReportFail(error);
        });
    };
    if (CoroutineStarter)
        CoroutineStarter->Start(routine(plat::Ref<DiceBox>(this), std::move(args), std::move(answer)));
    else
        answer->Resolve(DiceBoxResult::DICE_SUMMONED);
}

// Sets a card up for this opening. The allow state is reset first, so a refusal from an earlier
// opening's restriction does not linger. In select mode the die already chosen comes in with
// interactable false: its card gets the background and no select button, while the other unlocked
// cards show theirs. Locked dice are not tested against the restriction.
void DiceBox::InitItem(DiceBoxItem& item, bool interactable, bool diceInUse) {
    item.ResetAllowState();
    item.GameObject().SetActive(true);
    if (plat::Ref<IDiceView> shown = item.Dice())
        if (auto* component = dynamic_cast<plat::Component*>(plat::AsObject(shown.Get()))) {
            component->GameObject().SetActive(!item.Locked());
            // In the middle of its card at the box's scale; it keeps the turn its slow spin has reached.
            plat::Transform& transform = component->Transform();
            transform.SetLocalPosition(glm::vec3(0.0f));
            transform.SetLocalScale(diceScale);
        }
    item.SetSelectMode(diceInUse);
    item.SetBackground(args_.Mode == DiceBoxMode::Select && !interactable);
    if (auto select = item.SelectButton())
        select->GameObject().SetActive(args_.Mode == DiceBoxMode::Select && !item.Locked() && interactable);
    plat::Ref<IDiceView> dice = item.Dice();
    if (dice && !item.Locked() &&
        !FortunesFavorUtil::IsDiceAllowed(*dice, args_.Restriction.get(), args_.InvertRestriction, args_.IsExcluded))
        item.SetNonAllowed();
    item.Refresh();
}

void DiceBox::SetDialogHeight(float fraction) {
    auto* area = scrollRect ? dynamic_cast<plat::RectTransform*>(&scrollRect->GameObject().Transform()) : nullptr;
    if (!area) return;
    // A negative value means not yet measured. The full height is read once, before the first
    // change of size below; read later, it would be taken from a lid that is partly closed.
    if (fullHeight_ < 0) fullHeight_ = area->SizeDelta().y + mobileHeightMod;
    float p = std::clamp(fraction, 0.0f, 1.0f);
    // Runs in a straight line between closed and full height: with 200 closed and 1200 full, 0.25
    // gives 200 + 0.25 * 1000 = 450. The clamp above keeps an ease that overshoots from going past
    // either end.
    area->SetSizeDelta({area->SizeDelta().x, lidClosedHeight + p * (fullHeight_ - lidClosedHeight)});
}

plat::Ref<plat::Promise<>> DiceBox::OpenLid(bool instant) {
    StartRoutine(ActivateRoutine());
    // The closures hold this opening's promise through a local copy, so a later opening that
    // replaces lid_ cannot make them resolve the wrong one. With the instant path the promise is
    // already resolved when it is returned.
    lid_ = plat::MakePromise<>();
    auto lid = lid_;
    auto finish = [this, lid] {
        if (closeBox) closeBox->GameObject().SetActive(true);
        SetDialogHeight(1);
        Refresh(false);
        if (lid->IsPending()) lid->Resolve();
    };
    if (instant || openTween.TotalDuration() <= 0) {
        finish();
        return lid;
    }
    openTween
        .Value(
            GameObject(), this,
            [this](float p) {
                SetDialogHeight(p);
                Refresh(false);
                // Each step sets the scroll position back, so a chosen card can be brought into
                // view only after the tween; OnOpen does it once the lid's promise resolves.
                if (scrollRect) scrollRect->SetNormalizedPosition({0, 1});
            },
            0.0f, 1.0f)
        .OnComplete(this, finish);
    return lid;
}

void DiceBox::CloseLid() {
    if (closeBox) closeBox->GameObject().SetActive(false);
    SetDialogHeight(0);
}

plat::Routine DiceBox::ActivateRoutine() {
    co_await plat::NextFrame();
    DiceBoxItems sorted;
    if (organizer) organizer->GetSortedItems(sorted);
    int shown = 0;
    for (const auto& item : sorted) {
        if (auto card = plat::Cast<DiceBoxItem>(item)) card->MakeActive();
        // Two cards are activated per frame, in sorted order: ten cards take five frames after the
        // first wait.
        if (++shown % 2 == 0) co_await plat::NextFrame();
    }
}

// Passes the sort on to the organizer and then gives the dice the window's current values. The
// lid's tween calls it at each step because the window grows and the clipping has to follow.
void DiceBox::Refresh(bool forceSort) {
    if (!organizer) return;
    organizer->Refresh(forceSort);
    DiceBoxItems sorted;
    organizer->GetSortedItems(sorted);
    for (const auto& item : sorted)
        if (auto card = plat::Cast<DiceBoxItem>(item)) RefreshMaterials(*card);
}

void DiceBox::ClearSortingCache(const plat::Ref<IDiceBoxItem>& item) {
    if (organizer) organizer->ClearCache(item);
}

void DiceBox::CenterContentOn(DiceBoxItem& item, bool instant) {
    auto* rect = dynamic_cast<plat::RectTransform*>(&item.GameObject().Transform());
    if (!rect || !viewport || !box) return;
    float h = rect->SizeDelta().y;
    float v = viewport->Rect().height;
    float b = box->SizeDelta().y;
    if (v >= b) return;
    // Content offset that brings the card's lower edge to the window's lower edge, when its
    // anchored position is measured at its top. A card 200 high at -900 in a window of 800 gives
    // 200 + 900 - 800 = 300; one at -100 gives -500, which is clamped to 0. The return above for
    // content no taller than the window also keeps the clamp's upper bound from falling below 0.
    float target = std::clamp(h - rect->AnchoredPosition().y - v, 0.0f, b - v);
    if (instant)
        box->SetAnchoredPosition({0, target});
    else
        plat::tween::MoveRect(plat::Tweens(), *box, {0, target}, 0.5f).SetEase(plat::Ease::InOutQuad);
}

// The mediator.

const Player* DiceBoxMediator::Data() const {
    // Null while there is no player or no data yet; callers test it and then treat the dice as
    // locked.
    return SyncedPlayer && SyncedPlayer->Data() ? SyncedPlayer->Data().get() : nullptr;
}

void DiceBoxMediator::OnRegister() {
    DialogMediator::OnRegister();
    if (EvolutionChanged) EvolutionChanged->AddListener(this, &DiceBoxMediator::OnEvolutionChanged);
}

void DiceBoxMediator::OnRemove() {
    // The signals may be gone by now, hence the test before use. The shard listener is normally
    // removed in DoClose; removing it here too covers a mediator taken away while the box is open.
    if (EvolutionChanged.Get().IsReadable())
        EvolutionChanged->RemoveListener(this, &DiceBoxMediator::OnEvolutionChanged);
    if (DiceShardsChanged.Get().IsReadable()) DiceShardsChanged->RemoveListener(this, &DiceBoxMediator::UpdateAllItems);
    DialogMediator::OnRemove();
}

void DiceBoxMediator::OnEvolutionChanged(std::string diceName) {
    if (auto item = view->FindByName(diceName)) UpdateItem(*item);
}

plat::Ref<plat::Promise<>> DiceBoxMediator::OnPreOpen(bool reshow) {
    // Resolved only after the cards exist, carry the player's state, are sorted and the base class
    // has finished its own step. InitItems must come before the forced sort, which would otherwise
    // order the cards by stale state.
    auto result = plat::MakePromise<>();
    stacked_ = reshow;
    // The card a tap opens is loaded while the lid opens.
    if (DiceInfoDialog) DiceInfoDialog->LoadDialog(true);
    if (!reshow) view->CloseLid();
    // An opening waits until every card exists, so the box never opens half filled.
    view->CreateDice();
    view->Created()->Then(this, [this, result, reshow] {
        InitItems();
        view->Refresh(true);
        DialogMediator::OnPreOpen(reshow)->Then(this, [result] { result->Resolve(); });
    });
    return result;
}

// Runs at every opening, as the cards outlive it while the data and arguments change. The lock,
// evolution and level are written before the shard cost is asked for, since the cost is taken from
// the die with the lock state passed in.
void DiceBoxMediator::InitItems() {
    const Player* data = Data();
    const DiceBoxArgs& args = view->Args();
    for (const auto& item : view->Items()) {
        const std::string& name = item->DiceNameKey();
        item->SetLocked(!data || !data->IsDiceUnlocked(name));
        std::shared_ptr<Dice> record = data ? data->FindDice(name, true) : nullptr;
        bool inUse = record && args.Positioner && data->IsDiceSelected(*args.Positioner, name);
        plat::Ref<IDiceView> dice = item->Dice();
        if (dice) {
            dice->SetEvolution(record ? record->Evolution() : dice->StartEvolution());
            dice->SetLevel(record ? record->Level() : 1);
            item->SetMaxShards(dice->GetShardCostToNextEvo(!item->Locked()));
        }
        item->RefreshLevel();
        item->SetMode(args.Mode);
        if (dice) {
            dice->GameObject().SetLayer(Layers::Dice().Index(), true);
            // The faces by kind; a die still to find shows none.
            if (view->DiceBuilder) view->DiceBuilder->SetupFaces(dice, item->FaceImages(), item->Locked());
        }
        plat::Ref<DiceBoxItem> card = item;
        if (auto select = item->SelectButton()) {
            // The old listeners are removed first because the cards are reused; after a second
            // opening one tap would otherwise call Select twice.
            select->onClick.RemoveAllListeners();
            select->onClick.AddListener(this, [this, card] { Select(card); });
        }
        if (auto info = item->InfoButton()) {
            info->onClick.RemoveAllListeners();
            info->onClick.AddListener(this, [this, card] {
                // Which dialog a tap opens is decided at the tap, from the buttons the card shows
                // at that moment, so it follows changes made by UpdateItem or InitItem since the
                // listener was added.
                bool craft = card->CraftButton() && card->CraftButton()->GameObject().ActiveSelf();
                bool select = card->SelectButton() && card->SelectButton()->GameObject().ActiveSelf();
                Examine(*card, craft, card->Locked(), select);
            });
        }
        if (auto craft = item->CraftButton()) {
            craft->onClick.RemoveAllListeners();
            craft->onClick.AddListener(this, [this, card] { Examine(*card, true, false, false); });
        }
        view->InitItem(*item, name != args.SelectedDiceName, inUse);
        UpdateItem(*item);
    }
}

void DiceBoxMediator::UpdateItem(DiceBoxItem& item) {
    const Player* data = Data();
    const std::string& name = item.DiceNameKey();
    std::shared_ptr<Dice> record = data ? data->FindDice(name, false) : nullptr;
    item.SetLocked(!data || !data->IsDiceUnlocked(name));
    plat::Ref<IDiceView> dice = item.Dice();
    if (dice) {
        dice->SetEvolution(record ? record->Evolution() : 1);
        dice->SetLevel(record ? record->Level() : 1);
        item.SetMaxShards(dice->GetShardCostToNextEvo(!item.Locked()));
    }
    if (record && record->Shards() > 0) item.SetShards(record->Shards());
    // Needs enough shards and an evolution still below the die's maximum. With 30 of 30 shards,
    // evolution 2 of 5 qualifies and 5 of 5 does not.
    bool evolvable = record && dice && item.Shards() >= item.MaxShards() && AvailableDice &&
                     record->Evolution() < AvailableDice->GetMaxEvo(*dice);
    item.SetEvolvable(evolvable);
    item.RefreshLevel();
    // The card's values may have changed, so what the organizer keeps for it is dropped before the
    // next sort.
    view->ClearSortingCache(plat::Ref<IDiceBoxItem>(plat::Ref<DiceBoxItem>(&item)));
}

// Unlocked cards first, then locked ones. A card that turns out to be locked during the first pass
// is simply updated again in the second, and none is missed.
void DiceBoxMediator::UpdateAllItems() {
    for (const auto& item : view->Items())
        if (!item->Locked()) UpdateItem(*item);
    for (const auto& item : view->Items())
        if (item->Locked()) UpdateItem(*item);
}

void DiceBoxMediator::OnOpen() {
    isFullyOpen_ = false;
    // Input stays off until the lid is open, and the base class's OnOpen waits for that too. A
    // reshown box opens its lid at once, without the tween.
    if (auto group = view->CanvasGroup()) group->SetInteractable(false);
    UpdateAllItems();
    view->OpenLid(stacked_)->Then(this, [this] {
        view->RaiseFullyOpen();
        isFullyOpen_ = true;
        if (!view->Args().SelectedDiceName.empty())
            if (auto item = view->FindByName(view->Args().SelectedDiceName)) view->CenterContentOn(*item, false);
        if (DiceShardsChanged) {
            // Removed before it is added, so that the listener is registered once even if the box
            // opens again without a DoClose in between.
            DiceShardsChanged->RemoveListener(this, &DiceBoxMediator::UpdateAllItems);
            DiceShardsChanged->AddListener(this, &DiceBoxMediator::UpdateAllItems);
        }
        if (auto group = view->CanvasGroup()) group->SetInteractable(true);
        DialogMediator::OnOpen();
    });
}

void DiceBoxMediator::Select(plat::Ref<DiceBoxItem> item) {
    // The second tap on a box that is already closing is ignored, so one opening raises one
    // selection and gives one answer, the die's name.
    if (!item || IsClosing()) return;
    view->RaiseSelect(item->Dice());
    Close(item->DiceNameKey());
}

void DiceBoxMediator::AnnounceExamine(DiceBoxItem& item, bool examining) {
    view->RaiseExamine(item.Dice());
    if (view->closeBox) view->closeBox->GameObject().SetActive(!examining);
    if (plat::Ref<IDiceView> dice = item.Dice()) view->Examine(*dice, examining);
    const Player* data = Data();
    if (data && data->FindDice(item.DiceNameKey(), false)) UpdateItem(item);
}

void DiceBoxMediator::Examine(DiceBoxItem& item, bool craft, bool hunt, bool select) {
    if (view->DisableExamine() || !isFullyOpen_) return;
    // Off until AfterExamine turns it on again, so the same card cannot lend its die twice. All
    // ways out, a failed dialog and no dialog at all included, lead there.
    if (auto info = item.InfoButton()) info->SetInteractable(false);
    AnnounceExamine(item, true);
    plat::Ref<DiceBoxItem> card(&item);
    plat::Ref<IDiceView> dice = item.Dice();
    // A locked card keeps its die switched off, so it has to be switched on before the dialog can
    // show it.
    if (dice) dice->GameObject().SetActive(true);
    CloseActionPromise answer;
    if (DiceInfoDialog && dice) {
        // The dialog borrows the card's die and gives it back to the card's die position.
        plat::Transform* parent = item.DicePosition().Get();
        int layer = Layers::Dice().Index();
        if (craft)
            answer = DiceInfoDialog->OpenCraft(dice, parent, layer);
        else if (hunt)
            answer = DiceInfoDialog->OpenHunt(dice);
        else if (select)
            answer = DiceInfoDialog->OpenSelect(dice, parent, layer, dice->Level(), item.DiceInUse());
        else
            answer = DiceInfoDialog->OpenInfo(dice, parent, layer, dice->Level());
    }
    item.ScaleOriginal();
    if (!answer) {
        AfterExamine(card, craft, hunt);
        return;
    }
    answer->Then(this, [this, card, craft, hunt, select](const std::string& action) {
        AfterExamine(card, craft, hunt);
        const Player* data = Data();
        if (hunt && action == DiceInfoCloseAction::Hunt) {
            // The box closes first, then the Wyrdlot opens.
            CloseActionPromise closed = view->DialogPromise();
            // The promise was fetched before this call, so the wait is tied to this opening and
            // not to whatever follows the closing.
            Close(std::string(DefaultCloseAction));
            if (GachaDialog && closed) {
                plat::Ref<IGachaDialog> gacha = GachaDialog.Get();
                closed->Then(this, [gacha](const std::string&) { gacha->DirectOpen(); });
            }
        } else if (select && data && !action.empty() && data->HasDice(action)) {
            // The answer counts as a choice only if it names a die the player has; other close
            // actions leave the box open.
            Close(action);
        }
    });
    answer->Fail(this, [this, card, craft, hunt](const plat::Error&) { AfterExamine(card, craft, hunt); });
}

void DiceBoxMediator::AfterExamine(plat::Ref<DiceBoxItem> item, bool craft, bool hunt) {
    // The dialog may have stayed open for long, and the card or the view may be gone by the time
    // it answers.
    if (!item.IsReadable() || !view) return;
    if (auto info = item->InfoButton()) info->SetInteractable(true);
    AnnounceExamine(*item, false);
    UpdateAllItems();
    const Player* data = Data();
    if (craft && data && data->HasDice(item->DiceNameKey())) {
        // The box opens again on the summoned die, with the same arguments, once this opening has closed.
        DiceBoxArgs args = view->Args();
        args.SetSelectedDice(item->DiceNameKey());
        auto reopened = plat::MakePromise<std::string>();
        // Must be set before Close: when the proxy's Follow sees the DICE_SUMMONED answer, it
        // looks for this promise to learn that the box is coming back.
        view->SetReopened(reopened);
        CloseActionPromise closed = view->DialogPromise();
        plat::Ref<DiceBox> box = view;
        Close(std::string(DiceBoxResult::DICE_SUMMONED));
        view->Refresh(true);
        if (closed) closed->Then(this, [box, args, reopened](const std::string&) { box->Reopen(args, reopened); });
        return;
    }
    // A die still to find goes back to its portrait.
    if (craft || hunt)
        if (auto dice = item->Dice()) dice->GameObject().SetActive(false);
    view->Refresh(true);
}

void DiceBoxMediator::DoClose() {
    if (DiceShardsChanged) DiceShardsChanged->RemoveListener(this, &DiceBoxMediator::UpdateAllItems);
    isFullyOpen_ = false;
    // The profile's total power follows the dice; its answer is not awaited.
    if (SocialService) SocialService->UpdateTotalPower();
}

// The proxy.

plat::Ref<plat::Promise<>> DiceBoxProxy::LoadDialog(bool async) {
    // The returned promise covers the loading of the dialog alone. The making of the cards starts
    // after it, and ready_ is resolved once CreateDice answers.
    auto loaded = DialogProxyOf::LoadDialog(async);
    loaded->Then(this, [this] {
        plat::Ref<DiceBox> box = Instance();
        if (!box) return;
        // The cards are made once; later loads only wait for the same promise.
        box->CreateDice()->Then(this, [this] {
            if (ready_->IsPending()) ready_->Resolve();
        });
    });
    return loaded;
}

// Passes the answer of one opening to the caller, or moves on to the next opening when a summon
// brings the box back. In select mode, crafting A closes with DICE_SUMMONED, the caller hears
// nothing, and the reopened box is followed. Picking B there answers B; closing without a choice
// answers A, since the box was reopened with A as its selected die.
void DiceBoxProxy::Follow(CloseActionPromise from, CloseActionPromise to, DiceBoxMode mode) {
    from->Then(this, [this, to, mode](const std::string& action) {
        plat::Ref<DiceBox> box = Instance();
        if (mode == DiceBoxMode::Select && action == DiceBoxResult::DICE_SUMMONED && box && box->Reopened()) {
            CloseActionPromise reopened = box->Reopened();
            // Cleared before following on, so that a later summon is not matched with a promise
            // already used.
            box->SetReopened({});
            Follow(reopened, to, mode);
            return;
        }
        // A box closed without a choice answers the die it was opened for.
        if (action == DialogMediatorCore::DefaultCloseAction && box && !box->Args().SelectedDiceName.empty()) {
            to->Resolve(box->Args().SelectedDiceName);
            return;
        }
        to->Resolve(action);
    });
    from->Fail(this, [to](const plat::Error& error) { to->ReportFail(error); });
}

CloseActionPromise DiceBoxProxy::DirectOpen(DiceBoxArgs args) {
    auto result = plat::MakePromise<std::string>();
    // Read before the arguments are moved into the base class's call, after which they no longer
    // hold a value to rely on.
    DiceBoxMode mode = args.Mode;
    Follow(DialogProxyOf::DirectOpen(std::move(args)), result, mode);
    return result;
}

}  // namespace Harrowdel
