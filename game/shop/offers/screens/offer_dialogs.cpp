/*
 * Shows the offers and sells them: purchase dialogs with their mediators, shop list items,
 * banners, and the provider that makes them from templates. A mediator's OnPreOpen sets up the
 * countdown, puts FixedContents into the dialog, calls Init and then asks the store for a price.
 * FixedContents must be there before Init, since the dice dialog reads it unchecked. A click on
 * the price runs the purchase, whose grant adds the offer to the inventory; OnPurchaseCompleted
 * then plays the rewards and the dialog closes. The provider keeps dialogs by offer, pools list
 * items and reuses banners by offer and die.
 */
#include "game/shop/offers/screens/offer_dialogs.h"

#include <algorithm>
#include <stdexcept>

#include <glm/gtc/matrix_transform.hpp>

#include "framework/core/log.h"
#include "framework/core/promise_util.h"
#include "framework/engine/layers.h"
#include "framework/util/counter_format.h"
#include "game/data/game_settings.h"
#include "game/dialogs/overlay.h"
#include "game/dice/dice_signals.h"
#include "game/level/core/dice_builder.h"
#include "game/meta/dice/info/shard_meter.h"
#include "game/shop/boosters/booster_dialogs.h"
#include "platform/core/reflect.h"
#include "platform/render/draw_list.h"
#include "platform/scene/engine.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "platform/world/mesh_renderer.h"
#include "platform/world/particle_renderer.h"
#include "platform/world/sprite_library.h"

namespace Harrowdel::Offers {

PLAT_REGISTER(OfferDialog, Dialog, timeLabel, descriptionLabel, valueSticker);
PLAT_REGISTER(GoldOfferDialog, OfferDialog, subtitleLabel, goldLabel);
PLAT_REGISTER(SpecialOfferDialog, OfferDialog, subtitleLabel, wyrdlotsLabel, diamondsLabel, goldLabel);
PLAT_REGISTER(BoosterOfferDialog, OfferDialog, decorTransforms, adsDescGo, normalHeight, chinaHeight, normalPrice);
PLAT_RECORD(DiceSpecificIntensity, dice, intensity);
PLAT_RECORD(NewDiceElements, root, nameLabel, stars, diceBadge, goldLabel, left, right, plus);
PLAT_RECORD(ShardsToDiceElements, root, nameLabel, shardsRoot, shardsLabel, diamondsRoot, diamondsLabel, goldLabel,
            excessLabel, adjustable, adjustIfNoExcess, left, right, plus);
PLAT_REGISTER(DiceOfferDialog, OfferDialog, earthBg, fireBg, waterBg, misfortuneBg, airBg, portraitBgContainer,
              portraitFgContainer, diceContainer, turnSpeed, diceScale, diceDepth, particleIntensity, intensities,
              newDice, shardsToDice, shardMeter, infoButton);
PLAT_REGISTER(GoldOfferDialogMediator, plat::Component);
PLAT_REGISTER(SpecialOfferDialogMediator, plat::Component);
PLAT_REGISTER(BoosterOfferDialogMediator, plat::Component);
PLAT_REGISTER(DiceOfferDialogMediator, plat::Component);
PLAT_REGISTER(BaseOfferListItem, kestrel::engine::EngineComponent, priceLabel, timerLabel, button, titleLabel,
              wyrdlotsLabel, diamondsLabel, goldLabel, shardsLabel, icon, stars);
PLAT_REGISTER(BoosterOfferItem, BaseOfferListItem, originalPriceLabel);
PLAT_REGISTER(OfferShopBanner, kestrel::engine::EngineComponent, title, remainingTime, wyrdlots, diamonds, gold, shards,
              starsRoot, stars);
PLAT_REGISTER(DiceOfferShopBanner, OfferShopBanner, shardOfferObjects, diceOfferObjects, fireObjects, waterObjects,
              earthObjects, airObjects, misfortuneObjects);

namespace {

using kestrel::debug::Log;

// The raw interface behind an injected member, for one call.
template <class I>
auto* Raw(const I& injected) {
    // Null when nothing was injected; callers test this pointer. It holds no reference, so it must
    // not be stored.
    return injected ? injected.Get().Get() : nullptr;
}

// A template may leave a label unset. The text is then dropped, which spares the Init methods a
// check for each label.
void SetText(const plat::Ref<plat::Text>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void SetShown(const plat::Ref<plat::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

// Shows the first `count` of the objects.
void ShowFirst(const std::vector<plat::Ref<plat::GameObject>>& objects, int count) {
    // Objects past the count are switched off, so a reused widget loses its old stars. With three
    // stars and a count of 2 the result is on, on, off; a count of 0 hides them all, and a count
    // above the size shows them all.
    for (std::size_t i = 0; i < objects.size(); ++i) SetShown(objects[i], static_cast<int>(i) < count);
}

// An empty key gives an empty text, and without a language service the key itself is shown with
// its parameters dropped. The cast is there because Get is not const while callers hold a const
// pointer.
std::string KeyText(const ILang* lang, const std::string& key, const kestrel::TextParams& params = {}) {
    if (key.empty()) return {};
    return lang ? const_cast<ILang*>(lang)->Get(key, params) : key;
}

// The offer's own text key, else its group's.
bool KeyOf(const IOfferInstance& instance, bool (OfferSettingsOf<Offer>::*own)(std::string&) const,
           bool (OfferSettingsOf<OfferGroup>::*group)(std::string&) const, std::string& key) {
    // The group is asked only when the offer's getter returns false. A getter that returns true
    // with an empty key ends the search too, which is why the title and the description also test
    // the key for being empty.
    return ((*instance.Offer()).*own)(key) || ((*instance.Group()).*group)(key);
}

// The die's name doubles as its text key.
std::string DiceDisplayName(const ILang* lang, const std::string& dice) {
    return dice.empty() ? std::string() : KeyText(lang, dice);
}

// The size feeds the countdown formatters; 40 is used when the template has no label to measure.
float FontSize(const plat::Ref<plat::Text>& label) {
    return label ? label->FontSize() : 40.0f;
}

}  // namespace

// Tries the offer, then its group, then a default title, so a title key is always at hand. An
// empty key counts as none.
std::string OfferTitle(const ILang* lang, const IOfferInstance& instance) {
    std::string key;
    if (KeyOf(instance, &OfferSettingsOf<Offer>::GetTitle, &OfferSettingsOf<OfferGroup>::GetTitle, key) && !key.empty())
        return KeyText(lang, key);
    return KeyText(lang, "FirstPurchaseTitle");
}

// Unlike the title this has no default: an empty result means that there is no subtitle, and the
// list item then shows the title instead. With withDice the die's name is passed as the text's
// parameter.
std::string OfferSubtitle(const ILang* lang, const IOfferInstance& instance, bool withDice) {
    std::string key;
    if (!KeyOf(instance, &OfferSettingsOf<Offer>::GetSubtitle, &OfferSettingsOf<OfferGroup>::GetSubtitle, key))
        return {};
    if (!withDice) return KeyText(lang, key);
    return KeyText(lang, key, {DiceDisplayName(lang, instance.Dice())});
}

// The dialogs.

void OfferDialog::Awake() {
    DirectOpenDialog<OfferDialogArgs>::Awake();
    // The button merely raises the signal. The mediator starts listening in InitForStore, so a
    // click has no effect on a purchase before a store product was found.
    if (auto bottom = BottomButton()) bottom->onClick.AddListener(this, [this] { PurchaseClicked.Dispatch(); });
}

std::string OfferDialog::Text(const std::string& key, const kestrel::TextParams& params) const {
    return KeyText(Raw(Lang), key, params);
}

// Runs on each opening, from the mediator's OnPreOpen, and so has to reset what the last offer
// left behind, the price included. The arguments must hold an offer instance by then.
void OfferDialog::Init() {
    SetPrice("-", false);
    const IOfferInstance& instance = *args_.offerInstance;
    const ILang* lang = Raw(Lang);
    SetTitle(OfferTitle(lang, instance));
    if (descriptionLabel) {
        std::string key;
        // An empty description key is treated like a missing one and gives way to the default
        // text. The die's name goes in as a parameter; for an offer without a die it is an empty
        // string.
        bool has =
            KeyOf(instance, &OfferSettingsOf<Offer>::GetDescription, &OfferSettingsOf<OfferGroup>::GetDescription, key);
        descriptionLabel->SetText(has && !key.empty() ? Text(key, {DiceDisplayName(lang, instance.Dice())})
                                                      : Text("FirstPurchaseDescription"));
    }
    if (auto subtitle = SubtitleLabel()) subtitle->SetText(OfferSubtitle(lang, instance, true));
}

void OfferDialog::SetPrice(const std::string& price, bool interactable) {
    SetBottomButtonText(price);
    if (auto bottom = BottomButton()) bottom->SetInteractable(interactable);
}

void OfferDialog::SetTime(const std::string& time) {
    SetText(timeLabel, time);
}

void OfferDialog::SetSticker(OfferSticker sticker) {
    if (!valueSticker) return;
    // The label inside the sticker is looked up on first use and kept for later openings.
    if (!stickerText_) {
        auto texts = valueSticker->GetComponentsInChildren<plat::Text>(true);
        if (!texts.empty()) stickerText_ = texts.front();
    }
    if (sticker == OfferSticker::Off) {
        valueSticker->SetActive(false);
        return;
    }
    valueSticker->SetActive(true);
    // Off has returned above, so whatever is not X5 gets the text for double value.
    SetText(stickerText_, Text(sticker == OfferSticker::X5 ? "FirstPurchaseValueForMoney" : "DoubleValueSticker"));
}

// The base Init comes first and fills the shared labels. The amounts are those fixed for this
// offer and not the configured ones; without fixed contents a 0 is shown.
void GoldOfferDialog::Init() {
    OfferDialog::Init();
    SetText(subtitleLabel, OfferSubtitle(Raw(Lang), *Args().offerInstance, false));
    SetText(goldLabel, std::to_string(FixedContents ? FixedContents->Gold() : 0));
}

void SpecialOfferDialog::Init() {
    OfferDialog::Init();
    SetText(subtitleLabel, OfferSubtitle(Raw(Lang), *Args().offerInstance, false));
    int rolls = FixedContents ? FixedContents->Wyrdlots() : 0;
    // The wyrdlots are worded through a text key with the amount as parameter, while diamonds and
    // gold are bare numbers.
    SetText(wyrdlotsLabel, Text("FirstPurchaseWyrdlots", {rolls}));
    SetText(diamondsLabel, std::to_string(FixedContents ? FixedContents->Diamonds() : 0));
    SetText(goldLabel, std::to_string(FixedContents ? FixedContents->Gold() : 0));
}

void BoosterOfferDialog::Init() {
    OfferDialog::Init();
    // The channel edition on Android shows no ads, so the booster takes none away.
    constexpr bool chinaAndroid = GameSettings::IsChina && GameSettings::IsAndroid;
    SetShown(adsDescGo, !chinaAndroid);
    // Only the height depends on the edition; the width is taken over from the current size.
    if (plat::Ref<plat::RectTransform> content = Content())
        content->SetSizeDelta({content->SizeDelta().x, chinaAndroid ? chinaHeight : normalHeight});
    // Hidden until the booster mediator's InitForStore has found the price of the regular product.
    SetNormalPrice("");
}

// An empty price switches the label off, so the surrounding wording never stands there without an
// amount.
void BoosterOfferDialog::SetNormalPrice(const std::string& price) {
    if (!normalPrice) return;
    normalPrice->GameObject().SetActive(!price.empty());
    normalPrice->SetText(price.empty() ? std::string() : Text("OfferBoosterRegularPrice", {price}));
}

plat::Ref<plat::Text> DiceOfferDialog::SubtitleLabel() const {
    return IsShardOffer() ? shardsToDice.nameLabel : newDice.nameLabel;
}

// Goes by the panel that is switched on, so the answer holds only after Init has chosen between
// the two. The mediator uses this label as the place the gold flies from.
plat::Ref<plat::Text> DiceOfferDialog::GoldLabel() const {
    if (newDice.root && newDice.root->ActiveSelf()) return newDice.goldLabel;
    return shardsToDice.goldLabel;
}

// Empty when no die could be built, for instance without a builder or with an empty die name.
plat::Ref<plat::GameObject> DiceOfferDialog::DiceObject() const {
    return diceView_ ? plat::Ref<plat::GameObject>(&diceView_->GameObject()) : plat::Ref<plat::GameObject>();
}

// A die listed in intensities has its own value; the others share particleIntensity.
float DiceOfferDialog::IntensityOf(const std::string& dice) const {
    auto found = std::ranges::find(intensities, dice, &DiceSpecificIntensity::dice);
    return found != intensities.end() ? found->intensity : particleIntensity;
}

// The order matters: the die is built before the portrait, the glow and the badge, which are all
// read from its view. FixedContents and the instance are dereferenced without a check, so the
// mediator must have set both.
void DiceOfferDialog::Init() {
    OfferDialog::Init();
    // Drops the references without destroying anything; destroying the made objects is the task of
    // CleanUp.
    toDestroy_.clear();
    const std::string& dice = Args().offerInstance->Dice();
    ElementType element = AvailableDice ? AvailableDice->Element(dice) : ElementType::NoElement;
    SetShown(earthBg, element == ElementType::Earth);
    SetShown(fireBg, element == ElementType::Fire);
    SetShown(waterBg, element == ElementType::Water);
    SetShown(misfortuneBg, element == ElementType::Chaos);
    // The air background doubles as the fallback for a die without an element or with one not
    // named here, so one background is always chosen.
    SetShown(airBg, element != ElementType::Earth && element != ElementType::Fire && element != ElementType::Water &&
                        element != ElementType::Chaos);
    // CleanUp hides the die and keeps it, so a second opening for the same die reuses the view. It
    // is rebuilt when the name differs or the last attempt gave no view.
    if (!diceView_ || diceCreatedFrom_ != dice) BuildDice(dice);
    if (diceView_) {
        ShowPortrait(*diceView_);
        diceView_->GameObject().SetActive(true);
        ShowGlow();
    }

    const bool shardOffer = IsShardOffer();
    SetShown(shardsToDice.root, shardOffer);
    SetShown(newDice.root, !shardOffer);
    const OfferContents& configured = Args().offerInstance->Offer()->contents;
    if (shardOffer)
        InitShards(*FixedContents, configured);
    else
        InitNewDice(*FixedContents, configured);
}

// The shard label shows the configured amount, whereas fixed holds what this player would get.
// With 100 configured and 60 fixed the label reads 100 and the note on the excess appears; with
// 100 fixed there is no note and the panel moves by adjustIfNoExcess.
void DiceOfferDialog::InitShards(const IOfferContents& fixed, const OfferContents& configured) {
    const ShardsToDiceElements& panel = shardsToDice;
    SetText(panel.shardsLabel, std::to_string(configured.shards));
    if (panel.shardsRoot) {
        // A purchase with diamonds shrinks this element to nothing, so its scale has to be
        // restored for the next opening.
        panel.shardsRoot->SetLocalScale(glm::vec3(1.0f));
        panel.shardsRoot->GameObject().SetActive(true);
    }
    // The diamonds take the shards' place once bought; until then only their amount is filled in.
    if (panel.diamondsRoot) panel.diamondsRoot->GameObject().SetActive(false);
    if (fixed.Diamonds() > 0) SetText(panel.diamondsLabel, std::to_string(fixed.Diamonds()));
    SetText(panel.goldLabel, std::to_string(fixed.Gold()));
    const bool excess = fixed.Shards() < configured.shards;
    SetShown(panel.excessLabel, excess);
    if (panel.adjustable) {
        // The starting height is recorded once, before the first shift, and later positions are
        // computed from it. With a start of 200 and an adjustment of -30, each opening without
        // excess gives 170; working from the current height would give 170, then 140.
        if (!origPosY_) origPosY_ = panel.adjustable->AnchoredPosition().y;
        glm::vec2 position = panel.adjustable->AnchoredPosition();
        position.y = *origPosY_ + (excess ? 0.0f : panel.adjustIfNoExcess);
        panel.adjustable->SetAnchoredPosition(position);
    }
    Arrange(panel.left, true, panel.right, fixed.Gold() > 0, panel.plus);
}

// The stars and the gold text come from the fixed contents, the badge from the die's view. The
// badge is hidden when the view names none or the sprite library has no sprite of that name.
void DiceOfferDialog::InitNewDice(const IOfferContents& fixed, const OfferContents& configured) {
    const NewDiceElements& panel = newDice;
    ShowFirst(panel.stars, fixed.Evolution());
    if (panel.diceBadge) {
        const std::string badge = diceView_ ? diceView_->GachaBadge() : std::string();
        const plat::render::Sprite* sprite = badge.empty() ? nullptr : plat::SpriteLibrary::Shared().Find(badge);
        panel.diceBadge->GameObject().SetActive(sprite != nullptr);
        if (sprite) panel.diceBadge->SetSprite(sprite);
    }
    SetText(panel.goldLabel, std::to_string(fixed.Gold()));
    Arrange(panel.left, fixed.Evolution() > 0, panel.right, configured.gold > 0, panel.plus);
}

// Records the element's x on the first call and returns that same value afterwards, however far
// Arrange has moved the element since.
float DiceOfferDialog::FirstX(plat::RectTransform& element) {
    auto [at, added] = originalPositions_.try_emplace(&element, element.AnchoredPosition().x);
    return at->second;
}

// Puts two rewards side by side with a plus between them, or a single one in the middle. With
// first positions -120 and 120, hiding the right one moves the left to 0; when both are shown
// again, the left returns to -120.
void DiceOfferDialog::Arrange(const plat::Ref<plat::RectTransform>& left, bool showLeft,
                              const plat::Ref<plat::RectTransform>& right, bool showRight,
                              const plat::Ref<plat::GameObject>& plus) {
    auto place = [this](const plat::Ref<plat::RectTransform>& element, bool shown, bool alone) {
        if (!element) return;
        // Must be read before the position is written below, otherwise the centred 0 could be
        // remembered as the original place.
        const float first = FirstX(*element);
        element->GameObject().SetActive(shown);
        glm::vec2 position = element->AnchoredPosition();
        position.x = alone ? 0.0f : first;
        element->SetAnchoredPosition(position);
    };
    const bool both = showLeft && showRight;
    place(left, showLeft, !both);
    place(right, showRight, !both);
    SetShown(plus, both);
}

// Makes the die's portrait inside the background container and then hands its children to the
// front container, so that the die appears between the two layers. Without a resource manager, a
// background container or a portrait path, nothing is shown.
void DiceOfferDialog::ShowPortrait(const IDiceView& dice) {
    kestrel::io::IResourceManager* resources = Raw(ResourceManager);
    kestrel::io::PrefabHandle<> portrait = dice.Portrait();
    if (!resources || !portraitBgContainer || portrait.Path().empty()) return;
    resources->LoadPrefab(portrait);
    plat::Ref<plat::GameObject> made = portrait.Get(false, portraitBgContainer.Get());
    if (made) {
        plat::Transform& transform = made->Transform();
        transform.SetLocalPosition(glm::vec3(0.0f));
        transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        transform.SetLocalScale(glm::vec3(1.0f));
        if (auto* rect = dynamic_cast<plat::RectTransform*>(&transform)) rect->SetAnchoredPosition({0.0f, 0.0f});
        made->SetActive(true);
        toDestroy_.push_back(made);
        // The parts in front of the die move to the front container where they stood.
        if (portraitFgContainer) {
            // The children are copied into a list first, because SetParent changes the very list
            // that is being walked.
            std::vector<plat::Ref<plat::GameObject>> parts;
            for (plat::Transform* child : transform.Children()) parts.emplace_back(&child->GameObject());
            for (const plat::Ref<plat::GameObject>& part : parts) {
                auto* rect = dynamic_cast<plat::RectTransform*>(&part->Transform());
                // Place, rotation and scale are read before the change of parent and written back
                // after it, so the part keeps its layout in the new container.
                const glm::vec2 anchored = rect ? rect->AnchoredPosition() : glm::vec2(0.0f);
                const glm::quat rotation = part->Transform().LocalRotation();
                const glm::vec3 scale = part->Transform().LocalScale();
                part->Transform().SetParent(portraitFgContainer.Get(), false);
                if (rect) rect->SetAnchoredPosition(anchored);
                part->Transform().SetLocalRotation(rotation);
                part->Transform().SetLocalScale(scale);
                // A moved part is no longer a child of the portrait and would survive its
                // destruction, so CleanUp needs it listed on its own.
                toDestroy_.push_back(part);
            }
        }
    }
    // Balances the LoadPrefab above, also when the handle gave no object.
    portrait.Unload();
}

// The caller has made sure that there is a die view. The first call clones the die's own glow,
// tunes the copy and stores it in the view as its charged particles; later openings find it there
// and just start it.
void DiceOfferDialog::ShowGlow() {
    if (!diceView_->ChargedParticles()) {
        plat::Ref<plat::ParticleSystem> glow = diceView_->GlowParticles();
        if (!glow) return;
        plat::CloneOptions options;
        options.parent = &diceView_->GameObject().Transform();
        plat::Ref<plat::GameObject> copy = glow->GameObject().Clone(options);
        if (!copy) return;
        const float intensity = IntensityOf(diceCreatedFrom_);
        // The intensity can only thin the glow: 0.4 turns a rate multiplier of 1 into 0.4, while 1
        // or more leaves the rate untouched.
        for (const auto& system : copy->GetComponentsInChildren<plat::ParticleSystem>(true))
            if (intensity < 1.0f) system->rateMultiplier *= intensity;
        for (const auto& renderer : copy->GetComponentsInChildren<plat::ParticleSystemRenderer>(true)) {
            // AddDiceItems takes over this order when it draws the motes, but replaces the layer
            // with its own.
            renderer->sortingLayerName = "Overlay";
            renderer->sortingOrder = 9999;
        }
        copy->SetLayer(plat::kUiLayer, true);
        // Storing the copy is what keeps the next opening from cloning a second one.
        if (auto particles = copy->GetComponent<plat::ParticleSystem>()) diceView_->SetChargedParticles(particles);
    }
    plat::Ref<plat::ParticleSystem> charged = diceView_->ChargedParticles();
    if (!charged) return;
    charged->GameObject().SetActive(true);
    // A glow that is already running is left alone, so a repeated Init does not push it forward
    // again.
    if (!charged->IsPlaying()) {
        charged->Play();
        charged->Simulate(1.0f, true, false);
    }
}

// Replaces the dialog's die. The old view goes first, whatever follows, so a failed build leaves
// no die on screen; as diceView_ is then empty, the next Init tries again even for the same name.
void DiceOfferDialog::BuildDice(const std::string& name) {
    if (diceView_) diceView_->GameObject().Destroy();
    diceView_ = {};
    diceCreatedFrom_ = name;
    IDiceBuilder* builder = Raw(DiceBuilder);
    if (!builder || !diceContainer || name.empty()) return;
    // A die the player has evolved is shown as it stands in the record. Otherwise a preview is
    // made at level 1 with the offer's evolution, raised to at least 1, since fixed contents
    // without an evolution would give 0.
    std::shared_ptr<Dice> owned = Player && Player->Data() ? Player->Data()->FindDice(name, true) : nullptr;
    plat::Ref<IDiceView> view = owned && owned->Evolution() > 0
                                    ? builder->Create(*owned, false)
                                    : builder->Create(name, 1, std::max(FixedContents->Evolution(), 1), false);
    if (!view) return;
    diceView_ = view;
    plat::Transform& transform = view->GameObject().Transform();
    transform.SetParent(diceContainer.Get(), false);
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform.SetLocalScale(glm::vec3(diceScale));
    view->GameObject().SetLayer(GameObject().Layer(), true);
    // These two parts are removed where the model has them; the dialog shows the bare die.
    for (const char* part : {"DiceLock", "Shadow"})
        if (plat::Transform* child = transform.Find(part)) child->GameObject().Destroy();
}

void DiceOfferDialog::Awake() {
    OfferDialog::Awake();
    if (infoButton) infoButton->onClick.AddListener(this, [this] { InfoClicked.Dispatch(); });
    // The die is no widget, so the dialog adds it to the overlay's draw list itself. drawing_
    // remembers whether the listener was added, as there may be no UI system.
    if (plat::UiSystem* ui = plat::UiSystem::Current()) {
        ui->addingOverlayItems.AddListener(this, &DiceOfferDialog::AddDiceItems);
        drawing_ = true;
    }
}

// Removes the listener only if Awake added it and a UI system still exists. The recorded positions
// are keyed by element address, so they must not outlast the elements.
void DiceOfferDialog::OnDestroy() {
    if (drawing_)
        if (plat::UiSystem* ui = plat::UiSystem::Current())
            ui->addingOverlayItems.RemoveListener(this, &DiceOfferDialog::AddDiceItems);
    drawing_ = false;
    originalPositions_.clear();
    OfferDialog::OnDestroy();
}

// The die is drawn as the level draws its dice, over every widget of the dialog, and its glow over the die, facing
// the camera that draws the dialog.
void DiceOfferDialog::AddDiceItems(plat::render::DrawList& list) {
    // Nothing is drawn while the dialog is closed or its die is switched off; HideDialog relies on
    // the latter.
    if (!IsActiveAndEnabled() || !diceView_ || !diceView_->GameObject().ActiveInHierarchy() || !IsOpen()) return;
    plat::AddMeshesTo(diceView_->GameObject(), list,
                      {.sortingLayer = 1000,
                       .layer = plat::kUiLayer,
                       .parent = glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, 0.0f, diceDepth))});
    plat::Ref<plat::ParticleSystem> charged = diceView_->ChargedParticles();
    if (!charged || !charged->GameObject().ActiveInHierarchy()) return;
    plat::UiSystem* ui = plat::UiSystem::Current();
    plat::Ref<plat::Canvas> canvas = GameObject().GetComponentInParent<plat::Canvas>();
    if (!ui || !canvas) return;
    // The camera is created at the first glow and reused, but set up anew on each call because the
    // canvas may have changed.
    if (!glowCamera_) glowCamera_ = std::make_unique<plat::render::Camera>();
    ui->ConfigureCamera(*glowCamera_, *canvas);
    // Over the die, which draws over every widget: the renderers' own sorting would put the motes under the dialog.
    for (const auto& renderer : charged->GameObject().GetComponentsInChildren<plat::ParticleSystemRenderer>(false)) {
        plat::Ref<plat::ParticleSystem> system = renderer->GameObject().GetComponent<plat::ParticleSystem>();
        if (!system || system->ParticleCount() == 0) continue;
        plat::render::DrawSettings settings;
        settings.material = renderer->Material().get();
        settings.sortingLayer = 1000;
        settings.orderInLayer = renderer->sortingOrder;
        settings.layer = plat::kUiLayer;
        // A renderer without a sprite, or with a name the library does not know, is drawn without
        // an image and not skipped.
        const plat::render::Sprite* image =
            renderer->sprite.empty() ? nullptr : plat::SpriteLibrary::Shared().Find(renderer->sprite);
        if (image)
            system->Draw(list, *glowCamera_, settings, image->texture.get(), image->uv);
        else
            system->Draw(list, *glowCamera_, settings);
    }
}

void DiceOfferDialog::Update() {
    OfferDialog::Update();
    if (!diceView_ || !diceView_->GameObject().ActiveInHierarchy()) return;
    // Unscaled time keeps the die turning while the game's time is slowed or paused.
    float dt = plat::Engine::Current().Time().UnscaledDeltaTime();
    plat::Transform& transform = diceView_->GameObject().Transform();
    // turnSpeed is in degrees per second: at 30 and a frame of 0.02 seconds the die turns by 0.6
    // degrees. The new turn stands on the left of the product, so it goes around the container's
    // vertical axis, even if the die itself is tilted.
    transform.SetLocalRotation(glm::angleAxis(glm::radians(turnSpeed * dt), glm::vec3(0.0f, 1.0f, 0.0f)) *
                               transform.LocalRotation());
}

// The portrait and its moved parts are destroyed, as each Init makes new ones, while the die is
// just hidden so that Init can reuse it.
void DiceOfferDialog::CleanUp() {
    if (shardMeter) shardMeter->GameObject().SetActive(false);
    for (const plat::Ref<plat::GameObject>& made : toDestroy_)
        if (made) made->Destroy();
    toDestroy_.clear();
    if (diceView_) diceView_->GameObject().SetActive(false);
}

// The mediator.

template <class D>
void OfferDialogMediator<D>::SetInteractable(bool interactable) {
    if (auto group = this->view->CanvasGroup()) group->SetInteractable(interactable);
}

// Prepares an opening. The view stays inert until OnOpen, and the fixed contents are set before
// Init, which reads them. The price comes last, because Init resets it and the store may answer
// much later.
template <class D>
plat::Ref<plat::Promise<>> OfferDialogMediator<D>::OnPreOpen(bool reshow) {
    D& dialog = *this->view;
    plat::Ref<IOfferInstance> instance = dialog.Args().offerInstance;
    // A dialog shown again after standing in the background is not reported as a new showing.
    if (!reshow) {
        if (this->Analytics) this->Analytics->template Get<OfferShown>()->Send(*instance, dialog.Args().path);
        if (EngineAnalytics) EngineAnalytics->OfferShown(*instance);
    }
    SetInteractable(false);
    // Ends the countdown of an earlier opening, which would otherwise go on writing its time into
    // this view.
    DropCounter();
    if (CountdownService) {
        // One formatter serves all countdowns of this mediator; it is sized from the time label.
        if (!formatter_)
            formatter_ = std::make_shared<kestrel::util::ScaledCounterFormatter>(
                static_cast<int>(FontSize(dialog.timeLabel)), -10);
        counter_ = CountdownService->Countdown(instance->TimeLeft());
        counter_->SetFormatter(formatter_);
        counter_->OnRemainingTimeChanged(this, [this](const std::string& text) { this->view->SetTime(text); });
        counter_->OnComplete(this, &OfferDialogMediator::OnExpired);
    }
    // A dialog shown again keeps the contents it had. Otherwise the offer's logic works them out
    // for this die, and without a logic provider a copy of the configured contents is used.
    if (!reshow || !dialog.FixedContents) {
        const Offer& offer = *instance->Offer();
        dialog.FixedContents = LogicProvider ? LogicProvider->Get(offer).GetFixedContents(offer, instance->Dice())
                                             : std::make_shared<OfferContents>(offer.contents);
    }
    dialog.Init();
    OfferSticker sticker = OfferSticker::Off;
    // The offer's own sticker wins over its group's. When neither sets one, or the service is not
    // ready or does not allow stickers, the value stays Off.
    if (OfferService && OfferService->IsReady() && OfferService->CanShowValueStickers())
        if (!instance->Offer()->GetSticker(sticker)) instance->Group()->GetSticker(sticker);
    dialog.SetSticker(sticker);
    AfterViewInit();
    isPurchasing_ = false;
    dialog.SetPrice("-", false);
    // Until a product arrives the button shows a dash and cannot be pressed. The wait for the
    // store has no time limit, so OnStoreReady checks the view again.
    if (CanBePurchased() && this->Store) {
        if (this->Store->IsReady())
            OnStoreReady();
        else
            this->Store->WaitUntilReady()->Then(this, [this] { OnStoreReady(); });
    }
    return ShopDialogMediator<D>::OnPreOpen(reshow);
}

template <class D>
void OfferDialogMediator<D>::OnOpen() {
    ShopDialogMediator<D>::OnOpen();
    SetInteractable(true);
}

template <class D>
void OfferDialogMediator<D>::OnStoreReady() {
    // The wait may end after the dialog has closed. The offer is read from the current arguments,
    // so a dialog reused meanwhile gets the price of the offer it now shows. Without a product the
    // dash stays.
    if (!this->view || !this->view->GameObject().ActiveInHierarchy()) return;
    plat::Ref<IOfferInstance> instance = this->view->Args().offerInstance;
    if (kestrel::payments::ProductPtr product = this->StoreProduct(instance->Offer()->iap)) InitForStore(product);
}

template <class D>
void OfferDialogMediator<D>::InitForStore(const kestrel::payments::ProductPtr& product) {
    this->view->SetPrice(product->price, true);
    // This runs on each opening, and a second listener would handle one click twice; the flag
    // keeps it at one for the mediator's life.
    if (!listening_) {
        listening_ = true;
        this->view->PurchaseClicked.AddListener(this, &OfferDialogMediator::OnPurchaseClicked);
    }
}

// Starts the purchase if nothing is under way and all services are there. The flow ends in one of
// the two handlers below: success plays the rewards and closes, failure gives the buttons back or
// closes an offer that has run out.
template <class D>
void OfferDialogMediator<D>::OnPurchaseClicked() {
    if (isPurchasing_ || !this->Store || !this->Store->IsReady() || !CanBePurchased() || !this->PurchaseHandler ||
        !OfferService)
        return;
    plat::Ref<IOfferInstance> instance = this->view->Args().offerInstance;
    OfferPurchasePath path = this->view->Args().path;
    std::shared_ptr<const Offer> offer = instance->Offer();
    kestrel::payments::ProductPtr product = this->StoreProduct(offer->iap);
    if (!product) return;
    // Set before the purchase begins: it blocks a second click and stops OnExpired from closing
    // the dialog meanwhile.
    isPurchasing_ = true;
    SetInteractable(false);
    // Written before the purchase starts, so the offer and the die are on record under the
    // product's id however the purchase ends.
    if (LocalDeviceData)
        LocalDeviceData->SetPurchaseAttempt(offer->iap->IngameId(),
                                            plat::ToJson(OfferPurchaseAttempt{offer->id, instance->Dice()}));
    // The grant holds the service and the offer, never the dialog: a purchase may settle after the dialog is gone.
    plat::Ref<IOfferService> service(OfferService.Get());
    std::string dice = instance->Dice();
    PurchaseTransaction grant([service, offer, dice] { return service->AddOfferToInventory(*offer, dice); });
    auto purchase = this->PurchaseHandler->Purchase(product, Type(), Source(), std::move(grant));
    // The countdown goes first, so that it cannot run out during the rewards. isPurchasing_ stays
    // set until they have played, which keeps further clicks off.
    purchase->Then(this, [this, instance, path] {
        DropCounter();
        if (this->Analytics) this->Analytics->template Get<OfferPurchased>()->Send(*instance, path);
        if (EngineAnalytics) EngineAnalytics->OfferPurchased(*instance, path);
        OnPurchaseCompleted()->Then(this, [this] {
            isPurchasing_ = false;
            this->Close(std::string(DialogMediatorCore::DefaultCloseAction));
        });
    });
    purchase->Fail(this, [this](const plat::Error&) {
        isPurchasing_ = false;
        // The offer ended while the purchase ran.
        if (!counter_) {
            // OnExpired has emptied counter_ and left the closing to this handler, because
            // isPurchasing_ was set at that moment.
            this->Close(std::string(DialogMediatorCore::DefaultCloseAction));
            return;
        }
        SetInteractable(true);
    });
}

// Closes the dialog when the time is up, except during a purchase, whose own handlers then do the
// closing.
template <class D>
void OfferDialogMediator<D>::OnExpired() {
    // The counter's own completion: it is dropped, not cancelled, while its handlers run.
    counter_ = {};
    if (!isPurchasing_) this->Close(std::string(DialogMediatorCore::DefaultCloseAction));
}

template <class D>
void OfferDialogMediator<D>::DropCounter() {
    // The member is emptied before Cancel, so code that runs during the cancelling already sees no
    // counter; the local reference keeps the object alive until Cancel returns.
    plat::Ref<kestrel::util::ICounter> counter = counter_;
    counter_ = {};
    if (counter) counter->Cancel();
}

template <class D>
void OfferDialogMediator<D>::DoClose() {
    DropCounter();
    this->view->CleanUp();
    ShopDialogMediator<D>::DoClose();
}

// Covers a dialog that is switched off without DoClose. When both run, the second call finds no
// counter and does nothing.
template <class D>
void OfferDialogMediator<D>::OnDisable() {
    DropCounter();
    ShopDialogMediator<D>::OnDisable();
}

// Lets an amount fly from a label to its counter and resolves when it has arrived. Without a
// counter or with nothing to add it resolves at once, so callers can combine several of these
// without testing the amounts.
template <class D>
plat::Ref<plat::Promise<>> OfferDialogMediator<D>::FlyIn(ISingleResource* counter, int amount,
                                                         const plat::Ref<plat::Text>& from, float delay) {
    if (!counter || amount <= 0) return plat::ResolvedPromise();
    // Taken now and not after the delay, so the flight starts from where the label stood when it
    // was asked for.
    glm::vec3 origin = from ? from->Transform().Position() : glm::vec3(0.0f);
    if (delay <= 0.0f) return counter->AddFrom(amount, origin);
    auto done = plat::MakePromise<>();
    // The reference keeps the counter alive until the delayed call has used it.
    plat::Ref<ISingleResource> held(counter);
    plat::Tweens().DelayedCall(delay, this, [held, amount, origin, done] {
        held->AddFrom(amount, origin)->Then(done.Get(), [raw = done.Get()] { raw->Resolve(); });
    });
    return done;
}

plat::Ref<plat::Promise<>> GoldOfferDialogMediator::OnPurchaseCompleted() {
    auto done = plat::MakePromise<>();
    // The change is announced after the gold has landed. Resolving done is what lets
    // OnPurchaseClicked close the dialog, so each path has to reach it.
    FlyIn(Raw(Gold), view->FixedContents->Gold(), view->goldLabel, 0.0f)->Then(this, [this, done] {
        if (ResourcesChanged) ResourcesChanged->Dispatch();
        done->Resolve();
    });
    return done;
}

// Diamonds start at once and gold 0.33 seconds later. The dialog waits for both, and an amount of
// 0 counts as arrived.
plat::Ref<plat::Promise<>> SpecialOfferDialogMediator::OnPurchaseCompleted() {
    auto done = plat::MakePromise<>();
    const IOfferContents& fixed = *view->FixedContents;
    auto diamonds = FlyIn(Raw(Diamonds), fixed.Diamonds(), view->diamondsLabel, 0.0f);
    auto gold = FlyIn(Raw(Gold), fixed.Gold(), view->goldLabel, 0.33f);
    kestrel::promise::PromiseUtil::All(std::vector<plat::Ref<plat::Promise<>>>{diamonds, gold})
        ->Then(this, [this, done] {
            if (ResourcesChanged) ResourcesChanged->Dispatch();
            done->Resolve();
        });
    return done;
}

void DiceOfferDialogMediator::AfterViewInit() {
    // A claimed die leaves the dialog hidden with alpha 0, as that path never calls
    // HideDialog(false). The alpha is therefore restored here for the next opening.
    if (auto group = view->CanvasGroup()) group->SetAlpha(1.0f);
    // Runs on each opening, so the flag keeps the info listener from being added twice.
    if (listeningForInfo_) return;
    listeningForInfo_ = true;
    view->InfoClicked.AddListener(this, &DiceOfferDialogMediator::OnInfoClicked);
}

// The card's die belongs to this mediator and not to the dialog, so it is destroyed here.
void DiceOfferDialogMediator::OnDestroy() {
    if (diceForInfo_) diceForInfo_->GameObject().Destroy();
    diceForInfo_ = {};
    OfferDialogMediator<DiceOfferDialog>::OnDestroy();
}

// The card's die: the player's own when owned, else the offered one at level 1 with the offer's evolution. Kept while
// it is for the same die.
void DiceOfferDialogMediator::MakeInfoDice() {
    const std::string dice = view->Args().offerInstance->Dice();
    // The reference may outlive its object, so the test covers destruction as well as the name.
    if (diceForInfo_ && !diceForInfo_->GameObject().IsDestroyed() && infoDiceName_ == dice) return;
    if (diceForInfo_) diceForInfo_->GameObject().Destroy();
    diceForInfo_ = {};
    IDiceBuilder* builder = Raw(DiceBuilder);
    if (!builder || dice.empty()) return;
    std::shared_ptr<Dice> owned =
        view->Player && view->Player->Data() ? view->Player->Data()->FindDice(dice, true) : nullptr;
    const int evolution = std::max(view->FixedContents ? view->FixedContents->Evolution() : 1, 1);
    diceForInfo_ =
        owned && owned->Evolution() > 0 ? builder->Create(*owned, false) : builder->Create(dice, 1, evolution, false);
    infoDiceName_ = dice;
    // Built switched off; OnInfoClicked returns it to this state once the card closes, ready for
    // reuse.
    if (diceForInfo_) diceForInfo_->GameObject().SetActive(false);
}

void DiceOfferDialogMediator::HideDialog(bool hidden) {
    if (auto group = view->CanvasGroup()) {
        group->SetInteractable(!hidden);
        group->SetAlpha(hidden ? 0.0f : 1.0f);
    }
    // The die is drawn by AddDiceItems and not by the canvas group, so the alpha does not reach it
    // and it has to be switched off separately.
    if (plat::Ref<plat::GameObject> die = view->DiceObject()) die->SetActive(!hidden);
}

// The dialog stays open behind the card and is merely hidden. The die is made before hiding, so a
// failed build leaves the dialog in view, and Finally brings it back whether the card ended well
// or not.
void DiceOfferDialogMediator::OnInfoClicked() {
    if (!DiceInfoDialog || IsPurchasing()) return;
    MakeInfoDice();
    if (!diceForInfo_) return;
    HideDialog(true);
    DiceInfoDialog->OpenOffer(diceForInfo_)->Finally(this, [this] {
        HideDialog(false);
        if (diceForInfo_) diceForInfo_->GameObject().SetActive(false);
    });
}

// A new die first lets the gold fly and then opens the claim card, while a shard offer runs its
// meter, diamonds and gold side by side. Both announce the changes and resolve done after the show
// is over.
plat::Ref<plat::Promise<>> DiceOfferDialogMediator::OnPurchaseCompleted() {
    auto done = plat::MakePromise<>();
    std::shared_ptr<const IOfferContents> fixed = view->FixedContents;
    const std::string dice = view->Args().offerInstance->Dice();
    if (!view->IsShardOffer()) {
        FlyIn(Raw(Gold), fixed->Gold(), view->GoldLabel(), 0.0f)->Then(this, [this, done, dice] {
            // Shared by the path with the claim card and the one without, so the signals go out
            // and done resolves in either case.
            auto finish = [this, done, dice] {
                if (ResourcesChanged) ResourcesChanged->Dispatch();
                if (DiceAvailability) DiceAvailability->Dispatch(dice, true);
                done->Resolve();
            };
            MakeInfoDice();
            // Without a card or a die to show, the purchase still completes; otherwise the dialog
            // would never close.
            if (!DiceInfoDialog || !diceForInfo_) {
                finish();
                return;
            }
            HideDialog(true);
            const Layer* diceLayer = Layers::GetLayer("Dice");
            DiceInfoDialog->OpenClaim(diceForInfo_, &view->GameObject().Transform(), diceLayer ? diceLayer->Index() : 0)
                ->Finally(this, [this, finish] {
                    // The claimed die was the card's: a later opening builds its own.
                    if (diceForInfo_) diceForInfo_->GameObject().Destroy();
                    diceForInfo_ = {};
                    finish();
                });
        });
        return done;
    }
    // The meter wakes, and takes its services, as it is switched on; it stands where the note on the excess was.
    SetShown(view->shardsToDice.excessLabel, false);
    if (view->shardMeter) view->shardMeter->GameObject().SetActive(true);
    auto shards = view->shardMeter ? view->shardMeter->Collect(dice, fixed->Shards(), 0) : plat::ResolvedPromise();
    const ShardsToDiceElements& panel = view->shardsToDice;
    const bool diamonds = fixed->Diamonds() > 0;
    plat::Ref<plat::Promise<>> diamondsIn = plat::ResolvedPromise();
    // The swap is timed: the diamonds grow from 0.05 to 0.20 seconds, the shards shrink from 0.10
    // to 0.25, and the diamonds fly off at 0.30, when both are done. Gold starts at 0.15, or at
    // once when there are no diamonds.
    if (diamonds) {
        if (panel.diamondsRoot) {
            // Scaled to nothing before it is switched on, so it does not appear at full size ahead
            // of the tween.
            panel.diamondsRoot->SetLocalScale(glm::vec3(0.0f));
            panel.diamondsRoot->GameObject().SetActive(true);
            plat::tween::Scale(plat::Tweens(), *panel.diamondsRoot, glm::vec3(1.0f), 0.15f).SetDelay(0.05f);
        }
        if (panel.shardsRoot)
            plat::tween::Scale(plat::Tweens(), *panel.shardsRoot, glm::vec3(0.0f), 0.15f).SetDelay(0.1f);
        diamondsIn = FlyIn(Raw(Diamonds), fixed->Diamonds(), view->DiamondsLabel(), 0.3f);
    }
    auto gold = FlyIn(Raw(Gold), fixed->Gold(), view->GoldLabel(), diamonds ? 0.15f : 0.0f);
    kestrel::promise::PromiseUtil::All(std::vector<plat::Ref<plat::Promise<>>>{shards, diamondsIn, gold})
        ->Then(this, [this, done] {
            if (ResourcesChanged) ResourcesChanged->Dispatch();
            if (DiceShardsChanged) DiceShardsChanged->Dispatch();
            done->Resolve();
        });
    return done;
}

void BoosterOfferDialogMediator::OnRegister() {
    OfferDialogMediator<BoosterOfferDialog>::OnRegister();
    ListenToDecorations(view->decorTransforms, this);
}

// Completing the purchase activates the booster, which needs a ready service, so no purchase is
// begun without one.
void BoosterOfferDialogMediator::OnPurchaseClicked() {
    if (!BoosterService || !BoosterService->IsReady()) return;
    OfferDialogMediator<BoosterOfferDialog>::OnPurchaseClicked();
}

// Adds a second wait to the base: the button keeps its dash until the booster service can name the
// regular product as well. Without a booster service the offer cannot be bought here.
void BoosterOfferDialogMediator::InitForStore(const kestrel::payments::ProductPtr& product) {
    if (!BoosterService) return;
    auto buyable = [this, product] {
        // Checked again because the wait for the service may outlast the dialog.
        if (!view || !view->GameObject().ActiveInHierarchy()) return;
        if (auto regular = StoreProduct(BoosterService->Feature()->PermaBoostProduct()))
            view->SetNormalPrice(regular->price);
        OfferDialogMediator<BoosterOfferDialog>::InitForStore(product);
    };
    if (BoosterService->IsReady())
        buyable();
    else
        BoosterService->Ready()->Then(this, buyable);
}

// There is nothing to fly to a counter, so the promise is already resolved and the dialog closes
// directly.
plat::Ref<plat::Promise<>> BoosterOfferDialogMediator::OnPurchaseCompleted() {
    // The grant has switched it on already; a second activation leaves it as it is.
    if (BoosterService && BoosterService->IsReady()) BoosterService->ActivatePermanentBooster();
    return plat::ResolvedPromise();
}

// The template's members are defined in this source file, so each dialog kind needs its
// instantiation here; without one, other files that use it would fail to link.
template class OfferDialogMediator<GoldOfferDialog>;
template class OfferDialogMediator<SpecialOfferDialog>;
template class OfferDialogMediator<BoosterOfferDialog>;
template class OfferDialogMediator<DiceOfferDialog>;

// The list items.

void BaseOfferListItem::Awake() {
    EngineComponent::Awake();
    if (button) button->onClick.AddListener(this, &BaseOfferListItem::Click);
}

// Items are pooled and come here again with another offer. The old listener and countdown are
// removed first, while arg_ still points to the old instance; otherwise the former offer could
// hide or relabel the item. The new instance must not be null.
void BaseOfferListItem::Init(plat::Ref<IOfferInstance> instance, plat::Ref<kestrel::util::ICounter> counter,
                             std::function<void(plat::Ref<IOfferInstance>)> opener) {
    if (arg_) arg_->PossiblyChanged.RemoveListener(this, &BaseOfferListItem::OnPossiblyChanged);
    if (counter_) counter_->Cancel();
    arg_ = std::move(instance);
    opener_ = std::move(opener);
    arg_->PossiblyChanged.AddListener(this, &BaseOfferListItem::OnPossiblyChanged);
    counter_ = std::move(counter);
    if (counter_) {
        counter_->SetFormatter(
            std::make_shared<kestrel::util::ScaledCounterFormatter>(static_cast<int>(FontSize(timerLabel)), -10));
        counter_->OnRemainingTimeChanged(this, &BaseOfferListItem::OnTime);
        counter_->OnComplete(this, &BaseOfferListItem::OnExpired);
    }
    SetText(priceLabel, "-");
    Fill();
}

// Fills the labels from the contents fixed for this player, except the shard label, which shows
// the configured amount. The subtitle is preferred as heading, with the title when there is none.
void BaseOfferListItem::Fill() {
    const Offer& offer = *arg_->Offer();
    FixedContents = LogicProvider ? LogicProvider->Get(offer).GetFixedContents(offer, arg_->Dice())
                                  : std::make_shared<OfferContents>(offer.contents);
    const ILang* lang = Raw(Lang);
    std::string subtitle = OfferSubtitle(lang, *arg_, true);
    SetText(titleLabel, subtitle.empty() ? OfferTitle(lang, *arg_) : subtitle);
    SetText(wyrdlotsLabel, KeyText(lang, "FirstPurchaseWyrdlots", {FixedContents->Wyrdlots()}));
    SetText(diamondsLabel, std::to_string(FixedContents->Diamonds()));
    SetText(goldLabel, std::to_string(FixedContents->Gold()));
    SetText(shardsLabel, std::to_string(offer.contents.shards));
    // Diamonds and shards are hidden together with the parent of their label, so these labels must
    // have one; for the wyrdlots the label alone is switched off.
    if (diamondsLabel)
        SetShown(plat::Ref<plat::GameObject>(&diamondsLabel->Transform().Parent()->GameObject()),
                 FixedContents->Diamonds() > 0);
    if (wyrdlotsLabel)
        SetShown(plat::Ref<plat::GameObject>(&wyrdlotsLabel->GameObject()), FixedContents->Wyrdlots() > 0);
    if (shardsLabel)
        SetShown(plat::Ref<plat::GameObject>(&shardsLabel->Transform().Parent()->GameObject()),
                 FixedContents->Shards() > 0);
    // An offer with shards shows no stars, whatever its evolution.
    ShowFirst(stars, FixedContents->Shards() < 1 ? FixedContents->Evolution() : 0);
    // The hook for derived items runs before the test for a store, so it is called without a store
    // as well.
    OnPostInit();
    if (!Store) return;
    // The reference keeps the item alive during the wait. The lambda reads arg_ when it runs, so
    // an item refilled meanwhile gets its new offer's price and an expired one is left alone.
    plat::Ref<BaseOfferListItem> self(this);
    auto showPrice = [self] {
        if (!self->arg_ || !self->Store) return;
        if (auto product = self->Store->GetProductById(self->arg_->Offer()->iap->IngameId()))
            SetText(self->priceLabel, product->price);
    };
    if (Store->IsReady())
        showPrice();
    else
        Store->WaitUntilReady()->Then(this, showPrice);
}

void BaseOfferListItem::OnTime(const std::string& text) {
    SetText(timerLabel, text);
}

// Works one way: an offer that no longer fits takes the item down, and only a new Init can fill it
// again.
void BaseOfferListItem::OnPossiblyChanged() {
    if (arg_ && !arg_->CanBeShown()) OnExpired();
}

void BaseOfferListItem::OnExpired() {
    // Dropped, not cancelled: this may run inside the counter's own completion.
    counter_ = {};
    // The listener must go before arg_ is emptied, as the instance could not be reached
    // afterwards.
    if (arg_) arg_->PossiblyChanged.RemoveListener(this, &BaseOfferListItem::OnPossiblyChanged);
    arg_ = {};
    GameObject().SetActive(false);
}

void BaseOfferListItem::Click() {
    // After expiry arg_ is empty, so a late click opens nothing.
    if (!arg_ || !opener_) return;
    if (EngineAnalytics) EngineAnalytics->MetaButtonPressed(MetaButtonType::SpecialOffer);
    opener_(arg_);
}

void BaseOfferListItem::OnDestroy() {
    if (counter_) counter_->Cancel();
    counter_ = {};
    if (arg_) arg_->PossiblyChanged.RemoveListener(this, &BaseOfferListItem::OnPossiblyChanged);
    EngineComponent::OnDestroy();
}

// The regular price needs two services in turn: the booster service names the product and the
// store knows its price. Either may be late, so the waits are chained.
void BoosterOfferItem::OnPostInit() {
    // Blanked first, because a reused item would otherwise show the old price until the new one
    // arrives.
    SetText(originalPriceLabel, "");
    if (!Store || !BoosterService) return;
    plat::Ref<BoosterOfferItem> self(this);
    auto showPrice = [self] {
        if (!self->Arg() || !self->Store || !self->BoosterService) return;
        std::shared_ptr<IAPInfo> info = self->BoosterService->Feature()->PermaBoostProduct();
        if (!info) return;
        if (auto product = self->Store->GetProductById(info->IngameId()))
            SetText(self->originalPriceLabel, KeyText(Raw(self->Lang), "OfferBoosterRegularPrice", {product->price}));
    };
    auto afterService = [self, showPrice] {
        if (self->Store->IsReady())
            showPrice();
        else
            self->Store->WaitUntilReady()->Then(self.Get(), showPrice);
    };
    if (BoosterService->IsReady())
        afterService();
    else
        BoosterService->Ready()->Then(this, afterService);
}

// The banners.

void OfferShopBanner::Init(const IOfferContents& contents, const std::string& text, ElementType) {
    SetText(title, text);
    // Hides the whole group around a label when its amount is 0. The label's text is set
    // regardless.
    auto amount = [](const plat::Ref<plat::Text>& label, int value) {
        if (!label) return;
        if (plat::Transform* parent = label->Transform().Parent()) parent->GameObject().SetActive(value > 0);
        label->SetText(std::to_string(value));
    };
    amount(wyrdlots, contents.Wyrdlots());
    amount(diamonds, contents.Diamonds());
    amount(gold, contents.Gold());
    amount(shards, contents.Shards());
    SetShown(starsRoot, contents.Evolution() > 0);
    ShowFirst(stars, contents.Evolution());
}

void OfferShopBanner::SetRemainingTime(const std::string& text) {
    SetText(remainingTime, text);
}

// The base fills the texts and amounts; then the decorations are chosen. A new die of fire turns
// on the dice objects and the fire ones, while with shards all element objects stay off. Without
// an element the shard objects are shown too.
void DiceOfferShopBanner::Init(const IOfferContents& contents, const std::string& text, ElementType element) {
    OfferShopBanner::Init(contents, text, element);
    const bool shardOffer = contents.Shards() > 0;
    auto show = [](const std::vector<plat::Ref<plat::GameObject>>& objects, bool shown) {
        for (const auto& object : objects) SetShown(object, shown);
    };
    show(shardOfferObjects, shardOffer || element == ElementType::NoElement);
    show(diceOfferObjects, !shardOffer);
    show(fireObjects, !shardOffer && element == ElementType::Fire);
    show(waterObjects, !shardOffer && element == ElementType::Water);
    show(earthObjects, !shardOffer && element == ElementType::Earth);
    show(airObjects, !shardOffer && element == ElementType::Air);
    show(misfortuneObjects, !shardOffer && element == ElementType::Chaos);
}

// The provider.

OfferPrefabProvider::OfferPrefabProvider(plat::Ref<kestrel::io::IResourceManager> resourceManager,
                                         plat::Ref<IOverlay> overlay, plat::Ref<IOfferService> offerService,
                                         plat::Ref<IAvailableDice> availableDice, plat::Ref<ILang> lang,
                                         std::function<void(plat::Object&)> injector)
    : resourceManager(std::move(resourceManager)),
      overlay(std::move(overlay)),
      offerService(std::move(offerService)),
      availableDice(std::move(availableDice)),
      lang(std::move(lang)),
      injector(std::move(injector)) {
    // The templates are known once the service is ready. Until Fill has run, GetDialog and
    // GetListItem find no entry and throw.
    if (this->offerService) this->offerService->WaitUntilReady()->Then(this, &OfferPrefabProvider::Fill);
}

void OfferPrefabProvider::Fill() {
    OfferTemplates dialogTemplates;
    OfferTemplates itemTemplates;
    OfferTemplates bannerTemplates;
    offerService->GetAllDialogsAndListItems(dialogTemplates, itemTemplates, bannerTemplates);
    for (auto& [id, handle] : dialogTemplates) dialogs.push_back({id, handle, {}});
    for (auto& [id, handle] : itemTemplates) listItems.push_back({id, handle, {}, {}});
    // These entries carry no die name, so in GetBanner they match offers without a die.
    for (auto& [id, handle] : bannerTemplates) banners.push_back({id, {}, handle, {}});
}

// Loads the template on first use and makes an object from it, throwing when there is none.
// Dialogs and items are asked for inactive, banners active.
plat::Ref<plat::GameObject> OfferPrefabProvider::Make(OfferPrefabHandle& handle, plat::Transform* parent, bool active) {
    if (!handle.Loaded() && resourceManager) resourceManager->LoadPrefab(handle);
    // The object is made in the overlay's scope, or in the provider's own when there is no
    // overlay.
    plat::Scope::Use use(overlay ? overlay->OverlayTransform().OwnerScope() : OwnerScope());
    plat::Ref<plat::GameObject> object = handle.Get(false, parent);
    if (!object) throw std::runtime_error("[OfferPrefabProvider] No template at '" + handle.Path() + "'.");
    if (active) object->SetActive(true);
    return object;
}

// One dialog is made per offer id, on first request, and handed out again afterwards. An unknown
// id throws.
plat::Ref<IOfferDialog> OfferPrefabProvider::GetDialog(const std::string& offerId) {
    auto entry = std::ranges::find(dialogs, offerId, &DialogEntry::id);
    if (entry == dialogs.end())
        throw std::runtime_error("[OfferPrefabProvider] Unable to find dialog for offer '" + offerId + "'.");
    if (!entry->instance) {
        plat::Ref<plat::GameObject> object =
            Make(entry->handle, overlay ? &overlay->OverlayTransform() : nullptr, false);
        plat::Ref<OfferDialog> dialog = object->GetComponent<OfferDialog>();
        if (!dialog)
            throw std::runtime_error("[OfferPrefabProvider] The dialog of offer '" + offerId + "' is no offer dialog.");
        // Injected now, as a proxy injects its dialog: opening reads the stack before the dialog wakes.
        if (injector) injector(*dialog);
        entry->instance = dialog;
    }
    return entry->instance;
}

plat::Ref<BaseOfferListItem> OfferPrefabProvider::GetListItem(const std::string& offerId) {
    auto entry = std::ranges::find(listItems, offerId, &ListItemEntry::id);
    if (entry == listItems.end())
        throw std::runtime_error("[OfferPrefabProvider] Unable to find list item for offer '" + offerId + "'.");
    plat::Ref<BaseOfferListItem> item;
    // References in the pool may have become empty since the item was returned; these are
    // discarded until a live one turns up.
    while (!entry->free.empty() && !item) {
        item = entry->free.back();
        entry->free.pop_back();
    }
    if (!item) {
        plat::Ref<plat::GameObject> object =
            Make(entry->handle, overlay ? &overlay->OverlayTransform() : nullptr, false);
        item = object->GetComponent<BaseOfferListItem>();
        if (!item) throw std::runtime_error("[OfferPrefabProvider] The list item of '" + offerId + "' has no item.");
        if (injector) injector(*item);
    }
    // Lists the item as handed out, which is how ReturnListItem later recognises it.
    entry->instances.push_back(item);
    return item;
}

// Takes back an item that GetListItem gave out. It is switched off and moved under the overlay
// first, so it no longer hangs in the caller's list. Items are found by address; one that is not
// handed out, or is returned twice, throws.
void OfferPrefabProvider::ReturnListItem(BaseOfferListItem& item) {
    item.GameObject().SetActive(false);
    if (overlay) item.GameObject().Transform().SetParent(&overlay->OverlayTransform(), false);
    for (ListItemEntry& entry : listItems) {
        auto found = std::ranges::find_if(entry.instances, [&](const auto& each) { return each.Get() == &item; });
        if (found == entry.instances.end()) continue;
        entry.free.push_back(*found);
        entry.instances.erase(found);
        // Leaving at once is needed, since the erase has made found invalid.
        return;
    }
    throw std::runtime_error("[OfferPrefabProvider] Unable to return list item.");
}

void OfferPrefabProvider::InitBanner(OfferShopBanner& banner, const IOfferInstance& instance, ElementType element) {
    banner.Init(instance.Offer()->contents, OfferTitle(lang.Get(), instance), element);
}

// Looks for a banner of this offer and die, and otherwise makes the die's own. An existing banner
// comes back as it is; parent and contents matter only when one is made. Unlike dialogs and items,
// a missing banner is no error and gives an empty reference.
plat::Ref<OfferShopBanner> OfferPrefabProvider::GetBanner(const IOfferInstance& instance, plat::Transform& parent) {
    const std::string& id = instance.Offer()->id;
    const std::string& dice = instance.Dice();
    auto entry =
        std::ranges::find_if(banners, [&](const BannerEntry& each) { return each.id == id && each.diceId == dice; });
    if (entry != banners.end()) {
        if (!entry->instance) {
            plat::Ref<plat::GameObject> object = Make(entry->handle, &parent, true);
            entry->instance = object->GetComponent<OfferShopBanner>();
            if (!entry->instance) return {};
            InitBanner(*entry->instance, instance, ElementType::NoElement);
        }
        return entry->instance;
    }
    if (dice.empty() || !availableDice) return {};
    // The die's own banner.
    plat::Ref<IDiceView> prototype;
    if (const DiceHandle* handle = availableDice->Find(dice)) {
        auto loaded = resourceManager
                          ? availableDice->LoadDiceHandle(*resourceManager, *handle, false, false, false, false, false)
                          : nullptr;
        // The load is not waited for. Unless its result is there already, no banner is given and
        // nothing is stored, so a later call tries again.
        if (loaded && loaded->IsResolved()) prototype = std::get<0>(loaded->Result());
    }
    if (!prototype || prototype->OfferBannerHandle().Empty()) return {};
    BannerEntry made{id, dice, prototype->OfferBannerHandle(), {}};
    made.instance = Make(made.handle, &parent, true)->GetComponent<OfferShopBanner>();
    if (!made.instance) return {};
    InitBanner(*made.instance, instance, availableDice->Element(dice));
    // Stored only once complete, under offer and die together, so the same offer with another die
    // gets a banner of its own.
    banners.push_back(made);
    return banners.back().instance;
}

}  // namespace Harrowdel::Offers
