/*
 * Runs two dialogs through their mediators. The rating one notes the player's progress when its
 * view registers and saves the record on closing, so whatever Rate sets must be set before Close.
 * The message one keeps its MetaMessage from DoDirectOpen, puts the words on screen in OnEnable
 * and the amounts in OnPreOpen, and Claim later reads those amounts back from the labels. The
 * resource bar is switched off in OnPreOpen and on again in DoClose, so those two must stay
 * paired.
 */
#include "game/dialogs/rate_dialog.h"

#include <charconv>
#include <vector>

#include "framework/core/promise_util.h"
#include "platform/core/reflect.h"
#include "platform/core/resolved_promise.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(RateDialog, Dialog, rateButton);
PLAT_REGISTER(MessageEventDialog, Dialog, eventTitle, eventDescription, gold, diamonds, goldAmount, diamondsAmount,
              goldIcon, diamondsIcon);

void RateDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    if (Player) {
        auto& record = *Player->Data();
        // Nothing filters repeats: two views registered at the same progress leave two equal
        // entries. The entry is only in memory until DoClose saves the record.
        record.rateReminderLevels.push_back(record.progression.GetTotalProgress(ProgressionMode::Normal));
    }
    if (view->rateButton) view->rateButton->onClick.AddListener(this, [this] { Rate(); });
    if (auto bottom = view->BottomButton()) bottom->onClick.AddListener(this, [this] { Close(); });
}

// The flag is set by the press itself, even when there is no store page to open, and it comes
// before Close because DoClose is what saves it.
void RateDialogMediator::Rate() {
    if (Player) Player->Data()->hasRated = true;
    if (Integration)
        if (std::string url = Integration->RateURL(); !url.empty()) urls_.Open(url);
    Close();
}

void RateDialogMediator::DoClose() {
    if (Player) Player->Save(nullptr);
}

namespace {

int ParseAmount(const plat::Ref<plat::Text>& text) {
    if (!text) return 0;
    const std::string& shown = text->Content();
    int value = 0;
    // from_chars leaves value at 0 when the text has no leading number or one too big for int, and
    // it stops at the first other character. "250" gives 250, but "1,200" would give 1, so
    // SetAmount must keep writing plain digits.
    std::from_chars(shown.data(), shown.data() + shown.size(), value);
    return value;
}

void Paint(const plat::Ref<plat::Text>& text, const MessageTextColor& colors) {
    if (!text) return;
    text->SetColour(glm::vec4(colors.color.r, colors.color.g, colors.color.b, colors.color.a));
    text->SetShadowColour(glm::vec4(colors.shadow.r, colors.shadow.g, colors.shadow.b, colors.shadow.a));
    text->SetOutlineColour(glm::vec4(colors.outline.r, colors.outline.g, colors.outline.b, colors.outline.a));
}

}  // namespace

int MessageEventDialog::Gold() const {
    return ParseAmount(goldAmount);
}
int MessageEventDialog::Diamonds() const {
    return ParseAmount(diamondsAmount);
}

void MessageEventDialog::SetAmount(int amount, const plat::Ref<plat::Text>& text,
                                   const plat::Ref<plat::GameObject>& row) {
    // Written even for 0, when the row is hidden, because Gold() and Diamonds() parse this text
    // and would otherwise pick up whatever it held before.
    if (text) text->SetText(std::to_string(amount));
    if (row) row->SetActive(amount > 0);
}

void MessageEventDialog::DoDirectOpen(MetaMessage message) {
    message_ = std::move(message);
    SetColors(message_.dialogColor);
}

void MessageEventDialog::OnEnable() {
    DirectOpenDialog::OnEnable();
    if (eventTitle) eventTitle->SetText(Lang ? Lang->Get(message_.title) : message_.title);
    Paint(eventTitle, message_.titleColor);
    if (eventDescription) eventDescription->SetText(Lang ? Lang->Get(message_.description) : message_.description);
    Paint(eventDescription, message_.descriptionColor);
}

// One click claims at most once per dialog view.
void MessageEventDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    if (auto claim = view->ClaimButton()) claim->onClick.AddListener(this, [this] { Claim(); });
}

plat::Ref<plat::Promise<>> MessageEventDialogMediator::OnPreOpen(bool reshow) {
    const auto& reward = view->Message().reward;
    if (Resources) Resources->SetInteractable(false);
    view->SetGold(reward.Gold());
    view->SetDiamonds(reward.Diamonds());
    view->UpdateColors();
    // Claim leaves the button off, so a view opened again needs it switched back on here.
    if (auto claim = view->ClaimButton()) claim->SetInteractable(true);
    return DialogMediator::OnPreOpen(reshow);
}

void MessageEventDialogMediator::Claim() {
    // The dialog stays open while the reward flies, so the button goes off first; a second tap in
    // that time would add the reward again.
    if (auto claim = view->ClaimButton()) claim->SetInteractable(false);
    ++claims_;
    // The inventory is paid from the message before any flight starts, so the reward does not hang
    // on the animation.
    if (Inventory) Inventory->Add(view->Message().reward.AsResources(), ResourceSource::LIVEEVENTMESSAGE);
    plat::Ref<IResourceContainer> bar = Resources ? Resources.Get() : plat::Ref<IResourceContainer>();
    // With 50 gold and no diamonds, the diamond entry is already resolved and only the gold flight
    // is waited for. Without a bar both are resolved.
    std::vector<plat::Ref<plat::Promise<>>> flights{
        ClaimSingle(bar ? bar->Gold() : nullptr, view->Gold(), view->goldIcon),
        ClaimSingle(bar ? bar->Diamonds() : nullptr, view->Diamonds(), view->diamondsIcon)};
    plat::Ref<plat::Promise<>> landed(kestrel::promise::All<>::Of(flights));
    landed->Then(this, [this] { Close(std::string(CloseAction)); });
}

// Every way out gives the bar its taps back, a claim's close as well as any other.
void MessageEventDialogMediator::DoClose() {
    if (Resources) Resources->SetInteractable(true);
}

plat::Ref<plat::Promise<>> MessageEventDialogMediator::ClaimSingle(const plat::Ref<ISingleResource>& counter,
                                                                   int amount, const plat::Ref<plat::Image>& source) {
    if (amount < 1 || !counter) return plat::ResolvedPromise();
    glm::vec3 origin = source ? source->Transform().Position() : glm::vec3(0.0f);
    return counter->AddFrom(amount, origin);
}

}  // namespace Harrowdel
