#include "game/shop/boosters/booster_dialogs.h"

#include "game/data/game_settings.h"
#include "platform/core/reflect.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(BoosterDialog, Dialog, decorations, subtitleLabel, subtitleRoot, adsDescriptionRoot, valueStickerRoot,
              bottomButtonRoot, normalHeight, noPurchaseHeight, chinaHeight);
PLAT_REGISTER(BoosterDialogMediator, plat::Component);
PLAT_REGISTER(PermanentBoosterDialog, Dialog, decorations, adsDescriptionRoot, normalHeight, chinaHeight);
PLAT_REGISTER(PermanentBoosterDialogMediator, plat::Component);

namespace {

// The channel edition on Android shows no ads and no value sticker.
constexpr bool kChinaAndroid = GameSettings::IsChina && GameSettings::IsAndroid;

void SetShown(const plat::Ref<plat::GameObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void SetContentHeight(Dialog& dialog, float height) {
    if (plat::Ref<plat::RectTransform> content = dialog.Content())
        content->SetSizeDelta({content->SizeDelta().x, height});
}

}  // namespace

void TapDecoration(const std::vector<plat::Ref<plat::RectTransform>>& decorations, int index) {
    if (index < 0 || index >= static_cast<int>(decorations.size()) || !decorations[index]) return;
    plat::RectTransform& decoration = *decorations[index];
    if (decoration.LocalScale().x <= 0.85f) return;
    plat::Transform* target = &decoration;
    plat::tween::Scale(plat::Tweens(), decoration, glm::vec3(0.85f), 0.15f)
        .SetEase(plat::Ease::OutCubic)
        .OnComplete(&decoration, [target] {
            plat::tween::Scale(plat::Tweens(), *target, glm::vec3(1.0f), 0.3f).SetEase(plat::Ease::OutBack);
        });
}

void ListenToDecorations(const std::vector<plat::Ref<plat::RectTransform>>& decorations, plat::Object* owner) {
    for (std::size_t i = 0; i < decorations.size(); ++i) {
        if (!decorations[i]) continue;
        plat::Ref<plat::Button> button = decorations[i]->GameObject().GetComponent<plat::Button>();
        if (button)
            button->onClick.AddListener(owner, [&decorations, i] { TapDecoration(decorations, static_cast<int>(i)); });
    }
}

bool BoosterDialog::ShowStackedDialogs() const {
    return args_.allowPurchase && DirectOpenDialog::ShowStackedDialogs();
}

void BoosterDialog::DoDirectOpen(BoosterDialogArgs args) {
    args_ = args;
    if (auto bottom = BottomButton()) bottom->GameObject().SetActive(args_.allowPurchase);
    SetShown(subtitleRoot, args_.allowPurchase);
    SetShown(bottomButtonRoot, args_.allowPurchase);
    SetShown(adsDescriptionRoot, !kChinaAndroid);
    SetShown(valueStickerRoot, args_.allowPurchase && !kChinaAndroid);
    SetContentHeight(*this, kChinaAndroid ? chinaHeight : !args_.allowPurchase ? noPurchaseHeight : normalHeight);
}

void PermanentBoosterDialog::DoDirectOpen() {
    SetShown(adsDescriptionRoot, !kChinaAndroid);
    SetContentHeight(*this, kChinaAndroid ? chinaHeight : normalHeight);
}

template <class D>
void BoosterSaleMediator<D>::OnRegister() {
    ShopDialogMediator<D>::OnRegister();
    ListenToDecorations(this->view->decorations, this);
    if (auto bottom = this->view->BottomButton()) bottom->onClick.AddListener(this, [this] { Buy(); });
}

template <class D>
void BoosterSaleMediator<D>::SetButtons(bool close, bool bottom) {
    if (auto button = this->view->CloseDialogButton()) button->SetInteractable(close);
    if (auto button = this->view->BottomButton()) button->SetInteractable(bottom);
}

template <class D>
plat::Ref<plat::Promise<>> BoosterSaleMediator<D>::OnPreOpen(bool reshow) {
    SetButtons(true, false);
    // A placeholder until the store names the price. Registering may open the dialog at once, so this is set here
    // rather than on registering, where it would cover a price already shown.
    this->view->SetBottomButtonText("-");
    BoosterService->Ready()->Then(this, [this] { OnServiceReady(); });
    return ShopDialogMediator<D>::OnPreOpen(reshow);
}

template <class D>
void BoosterSaleMediator<D>::OnServiceReady() {
    ShowTitles();
    if (Owned()) {
        this->view->SetBottomButtonText(Text("BoosterDialogOwned"));
        SetButtons(true, false);
        return;
    }
    if (!Sells()) return;
    this->Store->WaitUntilReady()->Then(this, [this] { OnStoreReady(); });
}

template <class D>
void BoosterSaleMediator<D>::OnStoreReady() {
    std::shared_ptr<IAPInfo> info = ProductInfo();
    product_ = info ? this->Store->GetProductById(info->IngameId()) : nullptr;
    if (!product_) return;
    this->view->SetBottomButtonText(product_->price);
    SetButtons(true, true);
}

template <class D>
void BoosterSaleMediator<D>::Buy() {
    if (!product_ || !this->Store->IsReady() || !Sells()) return;
    SetButtons(false, false);
    auto purchase = this->PurchaseHandler->Purchase(product_, Type(), Source(), PurchaseTransaction(Grant()));
    purchase->Then(this, [this] {
        this->view->SetBottomButtonText(Text("BoosterDialogOwned"));
        this->Close(std::string(DialogMediatorCore::DefaultCloseAction));
    });
    purchase->Fail(this, [this](const plat::Error&) { SetButtons(true, true); });
}

void BoosterDialogMediator::ShowTitles() {
    const int duration = BoosterService->Feature()->DurationInDays();
    view->SetTitle(view->Args().allowPurchase ? Text("BoosterDialogTitle", {duration})
                                              : Text("AnniversaryGiftBenefit"));
    if (view->subtitleLabel) view->subtitleLabel->SetText(Text("BoosterDialogSubtitle", {duration}));
}

template class BoosterSaleMediator<BoosterDialog>;
template class BoosterSaleMediator<PermanentBoosterDialog>;

}  // namespace Harrowdel
