/*
 * Fills the pre-level dialog from one stored options object and passes its openings through a
 * loading proxy. DoDirectOpen stores the options first, and SetDice, SetPower and
 * GetDifficultySelectors read them later, so an opening has to come before those calls. An opening
 * itself sets the title, colours, button text and the rows that depend on the level type; the
 * banner, dice and power arrive through separate calls. Most scene references may be unset, and
 * the step that needs one is then skipped. The proxy returns its promise at once and settles it
 * from the load or from the view's own promise.
 */
#include "game/meta/prelevel/prelevel_view.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "framework/core/log.h"
#include "framework/engine/layers.h"
#include "framework/io/resource_manager.h"
#include "game/data/board_records.h"
#include "game/dice/dice_view.h"
#include "platform/core/reflect.h"
#include "platform/particles/particle_system.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_RECORD(BannerSprites, normal, normalColor, tournament, tournamentColor, titan, titanColor);
// Names the view's public fields. The two injected services and the OnAllowDiceChange callback are
// not in the list, since they are supplied in code.
PLAT_REGISTER(PrelevelDialogBase, Dialog, normalBanners, festivalBanners, energyCost, pitSubtitle, tournament, sagaMap,
              titanColors, diceInput, fortunesFavor, fortunesFavorTitle, fire, earth, water, air, chaos, swords,
              shields, lightnings, stars, spirals, slot1, slot2, slot3, slot4, slot5, slot6, diceVertical, diceSwap,
              liftPosition, fadeShadowIn, fadeShadowOut, diceSwapSound, powerMeter, difficultySelector,
              levelDifficultyContainer, levelDifficultyProto, levelDifficultyMultiple, levelDifficultySingle, portraits,
              hierarchyFlattener, critLabel, critRoot);
PLAT_REGISTER(PrelevelDialog, PrelevelDialogBase);

namespace {

// Reads the number at the start of a label: "12/20" gives 12, while "x5", an empty text or a
// missing label gives 0.
int ReadNumber(const plat::Ref<plat::Text>& text) {
    if (!text) return 0;
    const std::string& content = text->Content();
    // from_chars leaves this value untouched when it finds no digits or the number does not fit an
    // int, so 0 is the result of a failed read.
    int value = 0;
    std::from_chars(content.data(), content.data() + content.size(), value);
    return value;
}

// Writes plain digits without grouping, the form ReadNumber can read back; "1,250" would come back
// as 1.
void WriteNumber(const plat::Ref<plat::Text>& text, int value) {
    if (text) text->SetText(std::to_string(value));
}

}  // namespace

// The order here fixes the slot numbers: index 0 is slot1 and index 5 is slot6. An unset slot
// stays in the list as a null entry, so callers test each one.
std::vector<plat::Ref<PrelevelDiceSlot>> PrelevelDialogBase::Slots() {
    return {slot1, slot2, slot3, slot4, slot5, slot6};
}

// Nothing is filtered out, so position i still means slot i for the receiver.
std::vector<plat::Ref<IPrelevelDiceSlot>> PrelevelDialogBase::DiceSlots() {
    std::vector<plat::Ref<IPrelevelDiceSlot>> result;
    for (const auto& slot : Slots()) result.emplace_back(slot);
    return result;
}

plat::Ref<plat::GameObject> PrelevelDialogBase::PowerMeterObject() {
    return powerMeter ? plat::Ref<plat::GameObject>(&powerMeter->GameObject()) : plat::Ref<plat::GameObject>();
}

CloseActionPromise PrelevelDialogBase::DirectOpenFromMap(std::string title, plat::Ref<LevelMeta> level,
                                                         plat::Ref<IDicePositioner> positioner, LevelType type,
                                                         Harrowdel::ResourceSink sink, bool isHardMode,
                                                         bool isChallengeMode) {
    // The balancer is the injected default, as a caller from the map passes none. Challenge mode
    // goes in through the constructor, hard mode through the two fields below.
    Harrowdel::PrelevelOptions options(std::move(title), std::move(level), std::move(positioner),
                                       plat::Ref<ILevelBalancer>(DefaultLevelBalancer.Get()), type, sink, std::nullopt,
                                       nullptr, -1, true, nullptr, {}, std::nullopt, isChallengeMode, -1);
    // One flag drives both the rule and the look of hard mode. Both are set before the options are
    // moved away in the return.
    options.BlockNonFavoredElements = isHardMode;
    options.UseHardModeVisuals = isHardMode;
    return DirectOpen(std::move(options));
}

CloseActionPromise PrelevelDialogBase::DirectOpen(std::string title, plat::Ref<LevelMeta> level,
                                                  plat::Ref<IDicePositioner> positioner,
                                                  plat::Ref<ILevelBalancer> balancer, LevelType type,
                                                  Harrowdel::ResourceSink sink, PlayCost cost) {
    // Packs the arguments into one options object and goes on through the base class's DirectOpen.
    // The other overload differs only in ending with a favour instead of a price.
    return DirectOpen(Harrowdel::PrelevelOptions(std::move(title), std::move(level), std::move(positioner),
                                                 std::move(balancer), type, sink, cost));
}

CloseActionPromise PrelevelDialogBase::DirectOpen(std::string title, plat::Ref<LevelMeta> level,
                                                  plat::Ref<IDicePositioner> positioner,
                                                  plat::Ref<ILevelBalancer> balancer, LevelType type,
                                                  Harrowdel::ResourceSink sink,
                                                  std::shared_ptr<const IFortunesFavor> fortunesFavor) {
    return DirectOpen(Harrowdel::PrelevelOptions(std::move(title), std::move(level), std::move(positioner),
                                                 std::move(balancer), type, sink, std::move(fortunesFavor)));
}

// Changes the stored options, so the value lasts until the next opening replaces them. The
// callback runs after the change and can read the new value; it runs even if the value is the same
// as before.
void PrelevelDialogBase::SetAllowChangeDice(bool value) {
    prelevelOptions_.SetAllowChangeDice(value);
    if (OnAllowDiceChange) OnAllowDiceChange();
}

void PrelevelDialogBase::DoDirectOpen(Harrowdel::PrelevelOptions options) {
    // Has to come first: everything below, and the later calls on the view, read the stored copy,
    // and the parameter is spent after the move.
    prelevelOptions_ = std::move(options);
    if (FrameBase() && FrameBase()->titleText) SetTitle(prelevelOptions_.LevelName());
    switch (prelevelOptions_.Type()) {
        case LevelType::Titan:
            if (titanColors) SetColors(titanColors);
            break;
        case LevelType::Tournament:
            if (tournament) SetColors(tournament);
            break;
        // Every other type, RecurringEvent among them, takes the map's colours. A colour set that
        // is missing leaves the dialog's present colours alone.
        default:
            if (sagaMap) SetColors(sagaMap);
            break;
    }
    const std::optional<std::string>& buttonText = prelevelOptions_.ButtonText();
    // An empty text counts as none. TranslateButton makes the same test, and the two must agree,
    // or a level's own wording could be reported as translatable.
    if (buttonText && !buttonText->empty())
        SetBottomButtonText(*buttonText);
    else if (Lang)
        SetBottomButtonText(Lang->Play());
    if (fortunesFavor) fortunesFavor->SetActive(prelevelOptions_.SupportFortunesFavor());
    const bool tournamentLevel = prelevelOptions_.Type() == LevelType::Tournament;
    // One of the two difficulty layouts is on and the other off. GetDifficultySelectors chooses by
    // the same type test, so it returns selectors from the layout in use.
    if (levelDifficultySingle) levelDifficultySingle->GameObject().SetActive(!tournamentLevel);
    if (levelDifficultyMultiple) levelDifficultyMultiple->SetActive(tournamentLevel);
    // Zero and below show the power and anything above hides it: 0.0 shows, 0.5 hides.
    if (powerMeter) powerMeter->SetPowerVisible(prelevelOptions_.TeamRelativeDifficulty() <= 0.0f);
    // Set in both directions, so a dialog reopened for another type does not keep the subtitle of
    // the last one.
    if (pitSubtitle) pitSubtitle->SetActive(prelevelOptions_.Type() == LevelType::RecurringEvent);
}

// The festival flag picks the set and the type picks the entry within it. There is no fallback
// between sets: a Titan level during a festival reads festivalBanners.titan even if that name is
// empty.
void PrelevelDialogBase::SetBanner(LevelType type, bool festivalActive) {
    const BannerSprites& set = festivalActive ? festivalBanners : normalBanners;
    const std::string* sprite = &set.normal;
    plat::Color color = set.normalColor;
    if (type == LevelType::Titan) {
        sprite = &set.titan;
        color = set.titanColor;
    } else if (type == LevelType::Tournament) {
        sprite = &set.tournament;
        color = set.tournamentColor;
    }
    DialogBase* frame = FrameBase();
    // With an empty name neither the sprite nor the colour is touched, so the banner never gets a
    // new tint on an old picture.
    if (!frame || !frame->banner || sprite->empty()) return;
    SetSpriteByName(*frame->banner, *sprite);
    frame->banner->SetColour({color.r, color.g, color.b, color.a});
}

// The marker is the Image on the first child of the element's picture. It is looked up once per
// element and then served from the cache.
plat::Ref<plat::Image> PrelevelDialogBase::MarkerOf(ElementType element) {
    auto cached = cachedFFImages_.find(element);
    if (cached != cachedFFImages_.end()) return cached->second;
    plat::Ref<plat::Image> image;
    switch (element) {
        case ElementType::Fire:
            image = fire;
            break;
        case ElementType::Water:
            image = water;
            break;
        case ElementType::Earth:
            image = earth;
            break;
        case ElementType::Air:
            image = air;
            break;
        case ElementType::Chaos:
            image = chaos;
            break;
        // NoElement and any type without a picture here end with a null marker.
        default:
            break;
    }
    plat::Ref<plat::Image> marker;
    if (image && image->GameObject().Transform().ChildCount() > 0)
        marker = image->GameObject().Transform().Child(0).GameObject().GetComponent<plat::Image>();
    // A failed search is stored too, so later calls return null without searching. A child added
    // to the picture afterwards is not noticed until the cache is cleared.
    cachedFFImages_[element] = marker;
    return marker;
}

// Blocked wins over visible: visible false with blocked true still shows the marker, together with
// its block sign. Visible alone shows the marker without the sign, and with both false the marker
// is hidden.
void PrelevelDialogBase::SetFortuneFavor(ElementType element, bool visible, bool blocked) {
    if (element == ElementType::NoElement) return;
    plat::Ref<plat::Image> marker = MarkerOf(element);
    if (!marker) return;
    marker->GameObject().SetActive(blocked || visible);
    plat::Transform& markerTransform = marker->GameObject().Transform();
    // The marker's own first child is the block sign; a marker without children just shows no
    // sign.
    if (markerTransform.ChildCount() > 0) markerTransform.Child(0).GameObject().SetActive(blocked);
}

// Makes the selector the chosen one and moves the meter to its powers. A null selector changes
// nothing and raises no event.
void PrelevelDialogBase::SetPower(const plat::Ref<LevelDifficultySelector>& selector, float delay) {
    if (!selector) return;
    const int from = teamPowerValue_;
    selectedDifficulty_ = selector;
    const int team = selector->TeamPower();
    const int diff = team - from;
    // Holds the new target at once, while the label may still be counting. A call made during a
    // count therefore starts from that target and not from the number then on the label.
    teamPowerValue_ = team;
    if (powerMeter) {
        plat::Ref<plat::Text> text = powerMeter->TeamPower();
        powerMeter->SetPower(
            selector->Recommended(), team, prelevelOptions_.TeamRelativeDifficulty(), true,
            [text, from, diff](float p) {
                // With from 100 and team 130, p 0.5 shows 115 and p 1 shows 130. Rounding up also
                // works downwards: from 130 to 100, p 0.33 gives ceil(-9.9), which is -9, so 121.
                // The function holds its own copies and does not touch the dialog.
                if (text) text->SetText(std::to_string(from + static_cast<int>(std::ceil(diff * p))));
            },
            delay);
    }
    // Listeners hear this even without a meter, and they already see the new selector and team
    // power. It does not wait for the count to end.
    onPowerUpdated_.Dispatch();
}

// Replaces whatever the list held. A tournament gives the container's direct children that carry a
// selector, in child order; other types give the single selector, or nothing if it is unset.
void PrelevelDialogBase::GetDifficultySelectors(std::vector<plat::Ref<LevelDifficultySelector>>& result) {
    result.clear();
    if (prelevelOptions_.Type() == LevelType::Tournament) {
        if (levelDifficultyContainer)
            for (plat::Transform* child : levelDifficultyContainer->Children())
                if (auto selector = child->GameObject().GetComponent<LevelDifficultySelector>())
                    result.push_back(selector);
        return;
    }
    if (levelDifficultySingle) result.push_back(levelDifficultySingle);
}

void PrelevelDialogBase::FlattenHierarchy(bool flatten) {
    if (!hierarchyFlattener) return;
    // Going back also clears Flat, so that the input stops looking slots up by their place under
    // the shared parent.
    if (!flatten) {
        hierarchyFlattener->Unflatten();
        if (diceInput) diceInput->Flat = false;
        return;
    }
    // Each slot's die area is gathered under one parent, in slot order, so that a lifted or swapped die passes
    // over its neighbours' cards; then the texts. The input then knows a slot by its area's place there.
    bool flattened = false;
    if (portraits)
        for (const plat::Ref<PrelevelDiceSlot>& slot : Slots())
            if (slot && slot->diceContainer)
                flattened = hierarchyFlattener->Flatten(*slot->diceContainer, *portraits) || flattened;
    // The call stands to the left of ||, here and in the loop, so it runs whatever flattened
    // already holds. The other way round, the first success would skip all the calls after it.
    flattened = hierarchyFlattener->FlattenTexts() || flattened;
    // Flat is set only if something was really moved; otherwise the areas are still under their
    // own slots.
    if (flattened && diceInput) diceInput->Flat = true;
}

// Deals dice to slots by index. Dice past the sixth are ignored, and a null die leaves its slot as
// it was.
void PrelevelDialogBase::SetDice(const std::vector<plat::Ref<IDiceView>>& dice, const std::vector<int>& slotLevels,
                                 int currentLevel, const std::vector<ElementType>& favoured, bool lockAll,
                                 IStatCounter& statCounter) {
    std::vector<plat::Ref<PrelevelDiceSlot>> slots = Slots();
    const IFortunesFavor* favour = prelevelOptions_.FortunesFavor();
    for (size_t i = 0; i < dice.size() && i < slots.size(); ++i) {
        plat::Ref<PrelevelDiceSlot> slot = slots[i];
        plat::Ref<IDiceView> die = dice[i];
        if (!slot || !die) continue;
        die->SetSkillEnabled(true);
        // A slot without an entry in the list counts as opening at level 0.
        const int unlockAt = i < slotLevels.size() ? slotLevels[i] : 0;
        const bool unlocked = !lockAll && currentLevel >= unlockAt;
        // An open slot shows the die's level, a closed one the player level that opens it. At
        // player level 4 a slot for level 5 shows 5, and at level 5 it opens. Under lockAll the
        // number is -1, for which UnlockText gives an empty text.
        const int shown = unlocked ? die->Level() : (lockAll ? -1 : unlockAt);
        const int power = statCounter.GetPowerValue(die, nullptr, prelevelOptions_.NormalizedDiceLevel() > 0);
        // This flag comes from the options' favour and goes to the slot. The sparkle below depends
        // on the favoured list instead, so a die can have one without the other.
        const bool isFavoured = favour && favour->IsActive(die->Element());
        slot->Add(GameObject().Transform(), die, shown, power, isFavoured, unlocked);
        if (Elements) {
            // When all slots are locked the badge is the one for NoElement, so the die's element
            // is not given away.
            const IElement& element = Elements->GetElement(lockAll ? ElementType::NoElement : die->Element());
            slot->SetElementSprite(element.Sprite());
        }
        if (std::find(favoured.begin(), favoured.end(), die->Element()) != favoured.end())
            AddFavourSparkle(*slot, *die);
    }
}

// A copy of the favoured element's particles under the slot's badge, on the badge's layer. An element without
// particles shows none.
void PrelevelDialogBase::AddFavourSparkle(PrelevelDiceSlot& slot, const IDiceView& die) {
    if (!Elements || !ResourceManager || !slot.element) return;
    kestrel::io::PrefabHandle<> handle = Elements->GetElement(die.Element()).FortunesFavor();
    if (handle.Empty()) return;
    plat::Transform& badge = slot.element->GameObject().Transform();
    plat::Ref<plat::GameObject> sparkle;
    // Particles that cannot be loaded cost only the sparkle: the error is logged and SetDice goes
    // on with the next slot.
    try {
        ResourceManager->LoadPrefab(handle);
        sparkle = handle.Get(false, &badge);
    } catch (const std::exception& error) {
        kestrel::debug::Log::Warning("The favour particles " + handle.Path() + " cannot be made: " + error.what());
    }
    if (!sparkle) return;
    // Layer and transform are settled before the copy is switched on, so it starts on the badge's
    // layer and in its place.
    sparkle->SetLayer(slot.element->GameObject().Layer(), true);
    sparkle->Transform().ResetToIdentity();
    sparkle->SetActive(true);
}

// The label itself stores the total; there is no number kept beside it. After SetSwords(7) this
// returns 7, and without a label it stays 0. The shields, lightnings and stars work the same way.
int PrelevelDialogBase::Swords() const {
    return ReadNumber(swords);
}
void PrelevelDialogBase::SetSwords(int value) {
    WriteNumber(swords, value);
}
int PrelevelDialogBase::Shields() const {
    return ReadNumber(shields);
}
void PrelevelDialogBase::SetShields(int value) {
    WriteNumber(shields, value);
}
int PrelevelDialogBase::Lightnings() const {
    return ReadNumber(lightnings);
}
void PrelevelDialogBase::SetLightnings(int value) {
    WriteNumber(lightnings, value);
}
int PrelevelDialogBase::Stars() const {
    return ReadNumber(stars);
}
void PrelevelDialogBase::SetStars(int value) {
    WriteNumber(stars, value);
}

// The result is packed, so its index is not a slot number. HasAbility asks whether the ability is
// active in the hierarchy, so the list is empty while the dialog itself is inactive.
std::vector<plat::Ref<PrelevelDiceSlot>> PrelevelDialogBase::AbilitySlots() {
    std::vector<plat::Ref<PrelevelDiceSlot>> result;
    for (const auto& slot : Slots())
        if (slot && slot->HasAbility()) result.push_back(slot);
    return result;
}

// Runs parallel to AbilitySlots: entry i is the die of slot i in that list, and is null if that
// slot has no die yet.
std::vector<plat::Ref<IDiceView>> PrelevelDialogBase::AbilityDice() {
    std::vector<plat::Ref<IDiceView>> result;
    for (const auto& slot : AbilitySlots()) result.push_back(slot->Dice());
    return result;
}

int PrelevelDialogBase::DiceLayer() {
    return Layers::Dice().Index();
}

// True when the options bring no button text of their own and the button shows the common play
// word.
bool PrelevelDialogBase::TranslateButton() const {
    const std::optional<std::string>& text = prelevelOptions_.ButtonText();
    return !text || text->empty();
}

// False for an object that carries a DiceView, so a layer change that asks this leaves that object
// on its present layer.
std::function<bool(plat::GameObject&)> PrelevelDialogBase::SetLayerPredicate() {
    return [](plat::GameObject& object) { return !object.GetComponent<DiceView>(); };
}

plat::Ref<plat::Promise<>> PrelevelDialogBase::Hide(bool toStack, plat::Ref<plat::GameObject> content) {
    // Comes before the base hide, so the die areas and texts are back under their own parents, and
    // Flat is cleared, by the time the dialog goes.
    FlattenHierarchy(false);
    return DirectOpenDialog<Harrowdel::PrelevelOptions>::Hide(toStack, std::move(content));
}

void PrelevelDialogBase::OnDestroy() {
    // Drops the markers, which belong to the scene objects of this dialog, before the base class
    // tears down.
    cachedFFImages_.clear();
    DirectOpenDialog<Harrowdel::PrelevelOptions>::OnDestroy();
}

// ---- The proxy

CloseActionPromise PrelevelDialogProxy::OpenWith(std::function<CloseActionPromise(PrelevelDialog&)> open) {
    // This promise goes back to the caller before the dialog is loaded, and it is settled later
    // from one of three places: the close action, a failed opening or a failed load.
    auto result = plat::MakePromise<std::string>();
    auto loaded = LoadDialog(false);
    loaded->Then(this, [this, result, open]() {
        // Runs after the load and before the opening. Loaded() is first used here, inside the
        // load's callback, when the view is there.
        PreOpen();
        auto opened = open(Loaded());
        opened->Then(this, [result](const std::string& action) { result->Resolve(action); });
        opened->Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
    });
    loaded->Fail(this, [result](const plat::Error& error) { result->ReportFail(error); });
    return result;
}

CloseActionPromise PrelevelDialogProxy::DirectOpenFromMap(std::string title, plat::Ref<LevelMeta> level,
                                                          plat::Ref<IDicePositioner> positioner, LevelType type,
                                                          Harrowdel::ResourceSink sink, bool isHardMode,
                                                          bool isChallengeMode) {
    // Captures by value, because the load may finish after this call has returned and references
    // to its parameters would then dangle.
    return OpenWith([=](PrelevelDialog& dialog) {
        return dialog.DirectOpenFromMap(title, level, positioner, type, sink, isHardMode, isChallengeMode);
    });
}

CloseActionPromise PrelevelDialogProxy::DirectOpen(std::string title, plat::Ref<LevelMeta> level,
                                                   plat::Ref<IDicePositioner> positioner,
                                                   plat::Ref<ILevelBalancer> balancer, LevelType type,
                                                   Harrowdel::ResourceSink sink, PlayCost cost) {
    return OpenWith([=](PrelevelDialog& dialog) {
        return dialog.DirectOpen(title, level, positioner, balancer, type, sink, cost);
    });
}

CloseActionPromise PrelevelDialogProxy::DirectOpen(std::string title, plat::Ref<LevelMeta> level,
                                                   plat::Ref<IDicePositioner> positioner,
                                                   plat::Ref<ILevelBalancer> balancer, LevelType type,
                                                   Harrowdel::ResourceSink sink,
                                                   std::shared_ptr<const IFortunesFavor> fortunesFavor) {
    // The captured shared_ptr keeps the favour alive while the dialog loads, even if the caller
    // lets go of it.
    return OpenWith([=](PrelevelDialog& dialog) {
        return dialog.DirectOpen(title, level, positioner, balancer, type, sink, fortunesFavor);
    });
}

}  // namespace Harrowdel
