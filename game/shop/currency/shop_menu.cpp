/*
 * Runs the shop entry's rotating showcase: the mediator gathers the banners that apply, and a
 * click runs the action of the one on display. Populate does every rebuild: it drops the old
 * offer's subscriptions, clears the view, adds banners with their actions and starts the rotation
 * last. It runs once the services are ready, when a shop or offer dialog closes as the last one,
 * when a booster dialog finishes, and when the offer changes or runs out. Banners and actions are
 * parallel lists, so one index serves both.
 */
#include "game/shop/currency/shop_menu.h"

#include "framework/core/log.h"
#include "framework/util/random.h"
#include "game/dice/dice_view.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(BoosterShopBanner, kestrel::engine::EngineComponent, title);
PLAT_REGISTER(FreeShardsShopBanner, kestrel::engine::EngineComponent, badge);
PLAT_REGISTER(ShowcaseContainer, kestrel::engine::EngineComponent, bannerParent, changeBannerTween, bannerShowTime,
              pagerHolePrototype, pagerDot);
PLAT_REGISTER(ShopMenuUI, kestrel::engine::EngineComponent, button, showcaseContainer, currencyShopBanner);
PLAT_REGISTER(ShopMenuUIMediator, plat::Component);

// ---- Banners ----

void BoosterShopBanner::Init(const std::string& text) {
    if (title) title->SetText(text);
}

void FreeShardsShopBanner::SetBadge(const std::string& sprite) {
    // An empty name leaves the badge as it is; Populate passes one when it finds no die or no dice
    // view.
    if (!badge || sprite.empty()) return;
    if (plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current())
        badge->SetSprite(sprites->Find(sprite));
}

// ---- Showcase ----

plat::Transform* ShowcaseContainer::Container() {
    return bannerParent ? &bannerParent->GameObject().Transform() : &GameObject().Transform();
}

float ShowcaseContainer::Width() const {
    // Without a bannerParent the width is zero, so banners change in place: the slide starts and
    // ends at x 0.
    return bannerParent ? bannerParent->Rect().width : 0.0f;
}

void ShowcaseContainer::Init() {
    // The pending change is stopped first, or it could fire between this reset and the new start.
    plat::Tweens().Cancel(bannerTweenId_);
    bannerTweenId_ = {};
    currentBannerIndex_ = 0;
    nextBannerIndex_ = 0;
    // The banner on screen stays active through a rebuild, so that the next ShowNextBanner can
    // slide it out even if it is no longer in the list.
    for (plat::Transform* child : Container()->Children())
        if (!currentBanner_ || &child->GameObject() != currentBanner_.Get()) child->GameObject().SetActive(false);
    banners_.clear();
}

void ShowcaseContainer::AddShowcaseBanner(plat::GameObject& banner) {
    banners_.emplace_back(&banner);
}

// Counts active holes rather than the list's size, because holes_ keeps hidden spares from longer
// showcases.
int ShowcaseContainer::ShownHoles() const {
    int shown = 0;
    for (const auto& hole : holes_)
        if (hole && hole->ActiveSelf()) ++shown;
    return shown;
}

void ShowcaseContainer::StartBannerRotation() {
    if (pagerHolePrototype) {
        plat::Transform* holes = pagerHolePrototype->Transform().Parent();
        // The dot leaves the holes, so that the holes' row counts only holes, and goes back into one below.
        if (pagerDot && holes && holes->Parent()) pagerDot->GameObject().Transform().SetParent(holes->Parent(), false);
        // The prototype itself is the first hole, so three banners need two clones. A later
        // rebuild with two banners hides the third hole and keeps it for reuse.
        if (holes_.empty()) holes_.emplace_back(pagerHolePrototype.Get());
        while (holes_.size() < banners_.size())
            holes_.push_back(pagerHolePrototype->Clone(plat::CloneOptions{.parent = holes}));
        for (std::size_t i = 0; i < holes_.size(); ++i) holes_[i]->SetActive(i < banners_.size());
    }
    if (!banners_.empty()) ShowNextBanner();
}

void ShowcaseContainer::ShowNextBanner() {
    if (banners_.empty()) return;
    const int count = static_cast<int>(banners_.size());
    // Both indices wrap: with three banners and a next index of 2, this shows banner 2 and makes
    // (2 + 1) % 3 = 0 the next one.
    currentBannerIndex_ = nextBannerIndex_ % count;
    nextBannerIndex_ = (currentBannerIndex_ + 1) % count;
    plat::Ref<plat::GameObject> previous = currentBanner_;
    plat::Ref<plat::GameObject> next = banners_[static_cast<std::size_t>(currentBannerIndex_)];
    currentBanner_ = next;
    next->SetActive(true);
    // Slides still running on either banner are cancelled before new ones start, so that two
    // tweens never pull the same object to different places.
    plat::Tweens().Cancel(next.Get());
    if (previous) plat::Tweens().Cancel(previous.Get());
    plat::Transform& shown = next->Transform();
    const glm::vec3 at = shown.LocalPosition();
    const float width = Width();
    // With a width of 300 the new banner starts at x 300 and moves to 0 while the old one moves to
    // -300. Height and depth are kept.
    if (previous != next) {
        shown.SetLocalPosition({width, at.y, at.z});
        changeBannerTween.MoveLocalX(*next, 0.0f);
        if (previous && previous->ActiveSelf()) {
            plat::Ref<plat::GameObject> leaving = previous;
            changeBannerTween.MoveLocalX(*previous, -width).OnComplete(this, [this, leaving] {
                // By the time the slide ends, the leaving banner may be current again, as with two
                // banners and a short show time; it must then stay active.
                if (leaving && leaving != currentBanner_) leaving->SetActive(false);
            });
        }
    } else {
        // A lone banner, or one that survived a rebuild as the first entry, is its own
        // predecessor. It is put at rest, since its cancelled slide may have stopped halfway.
        shown.SetLocalPosition({0.0f, at.y, at.z});
    }
    // Without a hole prototype holes_ is empty, and this check keeps the dot from indexing into
    // it.
    if (pagerDot && static_cast<std::size_t>(currentBannerIndex_) < holes_.size()) {
        plat::Transform& dot = pagerDot->GameObject().Transform();
        dot.SetParent(&holes_[static_cast<std::size_t>(currentBannerIndex_)]->Transform(), false);
        dot.SetLocalPosition(glm::vec3(0.0f));
        // The dot starts from nothing at the centre of its new hole and grows to full size there.
        dot.SetLocalScale(glm::vec3(0.0f));
        changeBannerTween.Scale(*pagerDot, glm::vec3(1.0f));
    }
    // Replacing the timer keeps a single one pending, even when a rebuild calls this before the
    // previous delay has run out.
    plat::Tweens().Cancel(bannerTweenId_);
    bannerTweenId_ = plat::Tweens().DelayedCall(bannerShowTime, this, [this] { ShowNextBanner(); }).Id();
}

void ShowcaseContainer::OnDestroy() {
    plat::Tweens().Cancel(bannerTweenId_);
    EngineComponent::OnDestroy();
}

// ---- The entry ----

void ShopMenuUI::Awake() {
    EngineComponent::Awake();
    if (!button) button = GameObject().GetComponent<plat::Button>();
    if (button) button->onClick.AddListener(this, &ShopMenuUI::Click);
}

void ShopMenuUI::Init() {
    if (showcaseContainer) showcaseContainer->Init();
    bannerActions_.clear();
}

// Each call must add to both lists, because Click uses the banner's index to look up its action.
// Init empties them together for the same reason.
void ShopMenuUI::AddShowcaseBanner(plat::GameObject& banner, std::function<void()> action) {
    if (showcaseContainer) showcaseContainer->AddShowcaseBanner(banner);
    bannerActions_.push_back(std::move(action));
}

void ShopMenuUI::StartBannerRotation() {
    if (showcaseContainer) showcaseContainer->StartBannerRotation();
}

void ShopMenuUI::Click() {
    const int index = showcaseContainer ? showcaseContainer->CurrentIndex() : 0;
    // Before the first Populate there are no actions, and a click does nothing.
    if (index < 0 || index >= static_cast<int>(bannerActions_.size())) return;
    // A copy: the action may rebuild the showcase.
    std::function<void()> action = bannerActions_[static_cast<std::size_t>(index)];
    if (action) action();
}

// ---- The mediator ----

void ShopMenuUIMediator::AwakeAndRegistered() {
    std::vector<plat::Ref<plat::Promise<>>> ready;
    if (OfferService) ready.push_back(OfferService->WaitUntilReady());
    if (BoosterService) ready.push_back(BoosterService->Ready());
    if (ShardShopService) ready.push_back(ShardShopService->Ready());
    // One population once all have settled.
    auto pending = std::make_shared<std::size_t>(ready.size());
    if (ready.empty()) Populate();
    // The count holds the full number before any callback is attached, so a promise that is
    // already settled cannot bring it to zero early. Three services give 3, 2, 1, 0, and the last
    // one populates.
    for (const auto& promise : ready)
        promise->Then(this, [this, pending] {
            if (--*pending == 0) Populate();
        });
    if (DialogCount) DialogCount->AddListener(this, &ShopMenuUIMediator::OnDialogCount);
}

void ShopMenuUIMediator::OnDestroy() {
    // Set before the clean-up, so that a late callback reaching Populate returns at once.
    destroyed_ = true;
    CleanUp();
    if (DialogCount) DialogCount->RemoveListener(this, &ShopMenuUIMediator::OnDialogCount);
    ViewMediator::OnDestroy();
}

void ShopMenuUIMediator::OnDialogCount(int count, bool opened, plat::Ref<IDialog> dialog) {
    // Only a closing that leaves no dialog open counts. Closing an offer dialog above a still open
    // shop is skipped, and the shop's own closing rebuilds later.
    if (opened || count != 0 || !dialog) return;
    if (plat::Cast<IHardCurrencyShopDialog>(dialog) || plat::Cast<IOfferDialog>(dialog)) Populate();
}

plat::Ref<plat::GameObject> ShopMenuUIMediator::Make(plat::Ref<plat::GameObject>& made,
                                                     const kestrel::io::PrefabHandle<>& prefab) {
    // Each banner is created once and kept in its member, so rebuilds reuse the instance and only
    // add it to the list again.
    if (made) return made;
    if (!View() || !View()->showcaseContainer || !ResourceManager || prefab.handle.empty()) return {};
    auto& handle = const_cast<kestrel::io::PrefabHandle<>&>(prefab);
    ResourceManager->LoadPrefab(handle);
    made = handle.Get(false, View()->showcaseContainer->Container());
    return made;
}

void ShopMenuUIMediator::OpenShop(ShopTab tab) {
    if (ShopDialog) ShopDialog->DirectOpen(tab);
}

void ShopMenuUIMediator::CleanUp() {
    // Dropped before it is cancelled: this may run inside the counter's own completion.
    plat::Ref<kestrel::util::ICounter> counter = offerCounter_;
    offerCounter_ = {};
    if (counter) counter->Cancel();
    if (currentOffer_) currentOffer_->PossiblyChanged.RemoveListener(this, &ShopMenuUIMediator::Populate);
    currentOffer_ = {};
}

plat::Ref<IOfferInstance> ShopMenuUIMediator::FindOfferInstance() const {
    if (!OfferService || !OfferService->IsReady()) return {};
    Offers::OfferInstances offers;
    OfferService->GetCurrentOffers(offers);
    // Draws at random without replacement: an offer that cannot be shown leaves the local list, so
    // every pass either returns or shortens it, and the loop ends with no offer at worst.
    while (!offers.empty()) {
        int index = kestrel::util::GlobalRandom().Range(0, static_cast<int>(offers.size()));
        if (offers[index] && offers[index]->CanBeShown()) return offers[index];
        offers.erase(offers.begin() + index);
    }
    return {};
}

void ShopMenuUIMediator::AddOfferBanner(ShopMenuUI& menu) {
    currentOffer_ = FindOfferInstance();
    if (!currentOffer_ || !OfferPrefabProvider || !menu.showcaseContainer) return;
    plat::Transform* parent = menu.showcaseContainer->Container();
    plat::Ref<Offers::OfferShopBanner> banner =
        parent ? OfferPrefabProvider->GetBanner(*currentOffer_, *parent) : plat::Ref<Offers::OfferShopBanner>();
    if (!banner) return;
    // Subscribed only once a banner exists; CleanUp removes the listener before another offer
    // takes this one's place.
    currentOffer_->PossiblyChanged.AddListener(this, &ShopMenuUIMediator::Populate);
    if (CountdownService) {
        offerCounter_ = CountdownService->Countdown(currentOffer_->TimeLeft());
        offerCounter_->OnRemainingTimeChanged(banner.Get(), &Offers::OfferShopBanner::SetRemainingTime);
        // The completion rebuilds, which drops this counter without cancelling it while it completes.
        offerCounter_->OnComplete(this, [this] {
            offerCounter_ = {};
            Populate();
        });
    }
    // The action holds its own reference, so the click opens the offer this banner was built for
    // even after CleanUp has cleared currentOffer_.
    plat::Ref<IOfferInstance> instance = currentOffer_;
    menu.AddShowcaseBanner(banner->GameObject(), [this, instance] {
        OpenShop(ShopTab::Special);
        if (!OfferPrefabProvider) return;
        // The shop is already opening by now, so a failed dialog lookup is logged and the player
        // still gets the special section.
        try {
            OfferPrefabProvider->GetDialog(instance->Offer()->id)
                ->DirectOpen(OfferDialogArgs{instance, OfferPurchasePath::Map});
        } catch (const std::exception& e) {
            kestrel::debug::Log::Error(e.what());
        }
    });
}

// The order of the additions is the order of display: offer or timed booster, shards, currency,
// permanent booster. A source that is missing or not ready adds nothing.
void ShopMenuUIMediator::Populate() {
    if (destroyed_ || !View()) return;
    ShopMenuUI& menu = *View();
    CleanUp();
    menu.Init();
    const int before = menu.ActionCount();
    AddOfferBanner(menu);
    // AddOfferBanner can give up at several points, so growth in the action count tells whether a
    // banner was really added. The timed booster fills in only when none was.
    const bool offerBanner = menu.ActionCount() > before;
    const bool offersPermanent = currentOffer_ && currentOffer_->Offer()->contents.permanentBooster;
    const bool boosters = BoosterService && BoosterService->IsReady() && BoosterService->IsPurchasable();
    plat::Ref<IBoosterFeature> booster = boosters ? BoosterService->Feature() : nullptr;

    if (booster && !offerBanner)
        if (plat::Ref<plat::GameObject> banner = Make(boosterBanner_, booster->ShopBannerPrefab())) {
            if (auto view = banner->GetComponent<BoosterShopBanner>(); view && Lang)
                view->Init(Lang->BoosterDialogTitle(booster->DurationInDays()));
            menu.AddShowcaseBanner(*banner, [this] {
                OpenShop(ShopTab::Special);
                if (BoosterDialog)
                    BoosterDialog->DirectOpen(BoosterDialogArgs{true})->Then(this, [this](const std::string&) {
                        // OnDialogCount looks only for shop and offer dialogs, so the booster
                        // dialog's own promise asks for the rebuild.
                        Populate();
                    });
            });
        }

    if (ShardShopService && Player && Player->Data()) {
        Harrowdel::Player& record = *Player->Data();
        // Refreshed before the offers are read, so the search below sees the current ones; the
        // player is saved only if the refresh reports true.
        if (ShardShopService->Refresh(record, false)) Player->SaveNow(nullptr);
        const PlayerShardOffer* free = nullptr;
        // Takes the first unpurchased offer without a cost. With a claimed free one, a paid one
        // and an unclaimed free one, it picks the third.
        for (const PlayerShardOffer& offer : record.shardShop.Offers())
            if (!offer.Purchased && ShardShopService->GetCost(offer).Empty()) {
                free = &offer;
                break;
            }
        plat::Ref<plat::GameObject> banner = free ? Make(freeShardsBanner_, ShardShopService->FreeShardsBannerPrefab())
                                                  : Make(shardShopBanner_, ShardShopService->ShopBannerPrefab());
        if (banner && free) {
            std::string sprite;
            // The die's prefab is loaded just to read the badge name from its prototype; no die is
            // placed in the scene.
            if (const DiceHandle* handle = AvailableDice ? AvailableDice->Find(free->Dice.value_or("")) : nullptr) {
                auto& loadable = const_cast<DiceHandle&>(*handle);
                if (!loadable.Loaded() && ResourceManager) ResourceManager->LoadPrefab(loadable);
                if (plat::Ref<plat::GameObject> die = loadable.Loaded() ? loadable.PrototypeObject() : nullptr)
                    if (plat::Ref<IDiceView> view = die->GetComponent<IDiceView>()) sprite = view->GachaBadge();
            }
            if (auto view = banner->GetComponent<FreeShardsShopBanner>()) view->SetBadge(sprite);
        }
        if (banner) menu.AddShowcaseBanner(*banner, [this] { OpenShop(ShopTab::Shard); });
    }

    if (menu.currencyShopBanner)
        menu.AddShowcaseBanner(*menu.currencyShopBanner, [this] { OpenShop(ShopTab::Diamond); });

    // Left out when the current offer already contains the permanent booster.
    if (booster && !offersPermanent)
        if (plat::Ref<plat::GameObject> banner = Make(permanentBoosterBanner_, booster->PermaShopBannerPrefab())) {
            if (auto view = banner->GetComponent<BoosterShopBanner>(); view && Lang)
                view->Init(Lang->Get("PermanentBoosterTitle"));
            menu.AddShowcaseBanner(*banner, [this] {
                OpenShop(ShopTab::Special);
                if (PermanentBoosterDialog)
                    PermanentBoosterDialog->DirectOpen()->Then(this, [this](const std::string&) { Populate(); });
            });
        }

    // Must come after the last addition, because the pager sizes its holes from the finished list.
    menu.StartBannerRotation();
}

}  // namespace Harrowdel
