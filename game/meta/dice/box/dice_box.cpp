#include "game/meta/dice/box/dice_box_view.h"

#include <algorithm>

#include "framework/core/log.h"
#include "framework/engine/layers.h"
#include "game/dice/dice_view.h"
#include "game/dice/face_settings.h"
#include "game/level/dialogs/dice_positioners.h"
#include "platform/core/reflect.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(DiceBox, Dialog, scrollRect, box, viewport, diceItemPrefab, closeBox, openTweenDuration, lidClosedHeight,
              mobileHeightMod, organizer);

// The arguments.

DiceBoxArgs DiceBoxArgs::Create(DiceBoxMode mode, plat::Ref<IDicePositioner> positioner) {
    DiceBoxArgs args;
    args.Mode = mode;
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

DiceBoxArgs& DiceBoxArgs::SetRestrictions(std::shared_ptr<const IFortunesFavor> restriction, bool invert,
                                          Excluded excluded) {
    Restriction = std::move(restriction);
    InvertRestriction = invert;
    IsExcluded = std::move(excluded);
    return *this;
}

DiceBoxArgs& DiceBoxArgs::SetSortingPreset(DiceSortingPreset preset) {
    SortingPreset = preset;
    Sorting.reset();
    return *this;
}

DiceBoxArgs& DiceBoxArgs::AddSorting(DiceSortingMode mode, bool ascending) {
    return AddSorting(DiceSortingKeys{{mode, ascending}});
}

DiceBoxArgs& DiceBoxArgs::AddSorting(const DiceSortingKeys& keys) {
    auto list = Sorting ? std::make_shared<DiceSortingKeys>(*Sorting) : std::make_shared<DiceSortingKeys>();
    list->insert(list->end(), keys.begin(), keys.end());
    Sorting = std::move(list);
    return *this;
}

// The view.

void DiceBox::GetItems(DiceBoxItems& result, bool unlocked) {
    result.clear();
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

plat::Routine DiceBox::CreateRoutine() {
    plat::Ref<DiceBox> self(this);
    if (!AvailableDice || diceItemPrefab.Empty()) {
        created_->Resolve();
        co_return;
    }
    co_await AvailableDice->Ready();
    std::vector<DiceHandle> handles = AvailableDice->DiceHandles();
    for (DiceHandle& handle : handles) {
        if (!self.IsReadable() || IsDestroyed()) co_return;
        if (handle.Empty()) continue;
        std::string name = handle.DiceName();
        const Player* data = SyncedPlayer && SyncedPlayer->Data() ? SyncedPlayer->Data().get() : nullptr;
        std::shared_ptr<Dice> record = data ? data->FindDice(name, true) : nullptr;
        // The card's own die, made without the builder's cache and kept switched off: the card shows its
        // portrait, and the dice info dialog borrows the die.
        plat::Ref<IDiceView> dice;
        if (DiceBuilder) {
            TemporaryDiceParent scope = DiceBuilder->SetTemporaryDiceParent(box.Get());
            dice = record ? DiceBuilder->Create(*record, false) : DiceBuilder->Create(handle, 1, 1, false);
        } else {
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

std::function<bool(plat::GameObject&)> DiceBox::SetLayerPredicate() {
    return [](plat::GameObject& object) { return !object.GetComponent<DiceView>(); };
}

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

void DiceBox::InitItem(DiceBoxItem& item, bool interactable, bool diceInUse) {
    item.ResetAllowState();
    item.GameObject().SetActive(true);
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
    if (fullHeight_ < 0) fullHeight_ = area->SizeDelta().y + mobileHeightMod;
    float p = std::clamp(fraction, 0.0f, 1.0f);
    area->SetSizeDelta({area->SizeDelta().x, lidClosedHeight + p * (fullHeight_ - lidClosedHeight)});
}

plat::Ref<plat::Promise<>> DiceBox::OpenLid(bool instant) {
    StartRoutine(ActivateRoutine());
    lid_ = plat::MakePromise<>();
    auto lid = lid_;
    auto finish = [this, lid] {
        if (closeBox) closeBox->GameObject().SetActive(true);
        SetDialogHeight(1);
        Refresh(false);
        if (lid->IsPending()) lid->Resolve();
    };
    if (instant || openTweenDuration <= 0) {
        finish();
        return lid;
    }
    plat::tween::Value(plat::Tweens(), this, 0.0f, 1.0f, openTweenDuration,
                       [this](float p) {
                           SetDialogHeight(p);
                           Refresh(false);
                           if (scrollRect) scrollRect->SetNormalizedPosition({0, 1});
                       })
        .SetEase(plat::Ease::OutQuad)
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
        if (++shown % 2 == 0) co_await plat::NextFrame();
    }
}

void DiceBox::Refresh(bool forceSort) {
    if (organizer) organizer->Refresh(forceSort);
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
    float target = std::clamp(h - rect->AnchoredPosition().y - v, 0.0f, b - v);
    if (instant)
        box->SetAnchoredPosition({0, target});
    else
        plat::tween::MoveRect(plat::Tweens(), *box, {0, target}, 0.5f).SetEase(plat::Ease::InOutQuad);
}

// The mediator.

const Player* DiceBoxMediator::Data() const {
    return SyncedPlayer && SyncedPlayer->Data() ? SyncedPlayer->Data().get() : nullptr;
}

void DiceBoxMediator::OnRegister() {
    DialogMediator::OnRegister();
    if (EvolutionChanged) EvolutionChanged->AddListener(this, &DiceBoxMediator::OnEvolutionChanged);
}

void DiceBoxMediator::OnRemove() {
    if (EvolutionChanged.Get().IsReadable())
        EvolutionChanged->RemoveListener(this, &DiceBoxMediator::OnEvolutionChanged);
    if (DiceShardsChanged.Get().IsReadable()) DiceShardsChanged->RemoveListener(this, &DiceBoxMediator::UpdateAllItems);
    DialogMediator::OnRemove();
}

void DiceBoxMediator::OnEvolutionChanged(std::string diceName) {
    if (auto item = view->FindByName(diceName)) UpdateItem(*item);
}

plat::Ref<plat::Promise<>> DiceBoxMediator::OnPreOpen(bool reshow) {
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
            select->onClick.RemoveAllListeners();
            select->onClick.AddListener(this, [this, card] { Select(card); });
        }
        if (auto info = item->InfoButton()) {
            info->onClick.RemoveAllListeners();
            info->onClick.AddListener(this, [this, card] {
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
    bool evolvable = record && dice && item.Shards() >= item.MaxShards() && AvailableDice &&
                     record->Evolution() < AvailableDice->GetMaxEvo(*dice);
    item.SetEvolvable(evolvable);
    item.RefreshLevel();
    view->ClearSortingCache(plat::Ref<IDiceBoxItem>(plat::Ref<DiceBoxItem>(&item)));
}

void DiceBoxMediator::UpdateAllItems() {
    for (const auto& item : view->Items())
        if (!item->Locked()) UpdateItem(*item);
    for (const auto& item : view->Items())
        if (item->Locked()) UpdateItem(*item);
}

void DiceBoxMediator::OnOpen() {
    isFullyOpen_ = false;
    if (auto group = view->CanvasGroup()) group->SetInteractable(false);
    UpdateAllItems();
    view->OpenLid(stacked_)->Then(this, [this] {
        view->RaiseFullyOpen();
        isFullyOpen_ = true;
        if (!view->Args().SelectedDiceName.empty())
            if (auto item = view->FindByName(view->Args().SelectedDiceName)) view->CenterContentOn(*item, false);
        if (DiceShardsChanged) {
            DiceShardsChanged->RemoveListener(this, &DiceBoxMediator::UpdateAllItems);
            DiceShardsChanged->AddListener(this, &DiceBoxMediator::UpdateAllItems);
        }
        if (auto group = view->CanvasGroup()) group->SetInteractable(true);
        DialogMediator::OnOpen();
    });
}

void DiceBoxMediator::Select(plat::Ref<DiceBoxItem> item) {
    if (!item || IsClosing()) return;
    view->RaiseSelect(item->Dice());
    Close(item->DiceNameKey());
}

void DiceBoxMediator::AnnounceExamine(DiceBoxItem& item, bool examining) {
    view->RaiseExamine(item.Dice());
    if (view->closeBox) view->closeBox->GameObject().SetActive(!examining);
    const Player* data = Data();
    if (data && data->FindDice(item.DiceNameKey(), false)) UpdateItem(item);
}

void DiceBoxMediator::Examine(DiceBoxItem& item, bool craft, bool hunt, bool select) {
    if (view->DisableExamine() || !isFullyOpen_) return;
    if (auto info = item.InfoButton()) info->SetInteractable(false);
    AnnounceExamine(item, true);
    plat::Ref<DiceBoxItem> card(&item);
    plat::Ref<IDiceView> dice = item.Dice();
    CloseActionPromise answer;
    if (DiceInfoDialog && dice) {
        // The dialog borrows the card's die and gives it back to the card's die position.
        dice->GameObject().SetActive(true);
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
            Close(std::string(DefaultCloseAction));
            if (GachaDialog && closed) {
                plat::Ref<IGachaDialog> gacha = GachaDialog.Get();
                closed->Then(this, [gacha](const std::string&) { gacha->DirectOpen(); });
            }
        } else if (select && data && !action.empty() && data->HasDice(action)) {
            Close(action);
        }
    });
    answer->Fail(this, [this, card, craft, hunt](const plat::Error&) { AfterExamine(card, craft, hunt); });
}

void DiceBoxMediator::AfterExamine(plat::Ref<DiceBoxItem> item, bool craft, bool hunt) {
    if (!item.IsReadable() || !view) return;
    if (auto info = item->InfoButton()) info->SetInteractable(true);
    AnnounceExamine(*item, false);
    // The card shows the die's portrait; its die rests switched off again.
    if (auto dice = item->Dice()) dice->GameObject().SetActive(false);
    UpdateAllItems();
    const Player* data = Data();
    if (craft && data && data->HasDice(item->DiceNameKey())) {
        // The box opens again on the summoned die, with the same arguments, once this opening has closed.
        DiceBoxArgs args = view->Args();
        args.SetSelectedDice(item->DiceNameKey());
        auto reopened = plat::MakePromise<std::string>();
        view->SetReopened(reopened);
        CloseActionPromise closed = view->DialogPromise();
        plat::Ref<DiceBox> box = view;
        Close(std::string(DiceBoxResult::DICE_SUMMONED));
        view->Refresh(true);
        if (closed) closed->Then(this, [box, args, reopened](const std::string&) { box->Reopen(args, reopened); });
        return;
    }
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

void DiceBoxProxy::Follow(CloseActionPromise from, CloseActionPromise to, DiceBoxMode mode) {
    from->Then(this, [this, to, mode](const std::string& action) {
        plat::Ref<DiceBox> box = Instance();
        if (mode == DiceBoxMode::Select && action == DiceBoxResult::DICE_SUMMONED && box && box->Reopened()) {
            CloseActionPromise reopened = box->Reopened();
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
    DiceBoxMode mode = args.Mode;
    Follow(DialogProxyOf::DirectOpen(std::move(args)), result, mode);
    return result;
}

}  // namespace Harrowdel
