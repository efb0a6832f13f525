#include "game/dialogs/version_notice_dialog.h"

#include <algorithm>
#include <charconv>

#include "game/player/version_notice_mark.h"
#include "platform/core/reflect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(VersionNoticeDialog, Dialog, noticeTitle, message, diamonds, diamondsAmount);

namespace {

constexpr std::string_view kReference = "en";

// The suffixes of this edition's sets, its own first.
std::vector<std::string> EditionSuffixes(bool defaultSet) {
    if constexpr (GameSettings::IsChina) {
        if (defaultSet) return {"_China", ""};
        if constexpr (GameSettings::IsAndroid) return {"_China_Android", "_China", ""};
        return {"_China", ""};
    }
    return {""};
}

bool ParseWhole(const std::string& text, int& value) {
    if (text.empty()) return false;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

}  // namespace

VersionNotice VersionNotice::For(kestrel::ILangBase& lang, const AppVersion& version) {
    std::string dotted = std::to_string(version.major) + "_" + std::to_string(version.minor) + "_" +
                         std::to_string(version.build < 0 ? 0 : version.build);
    for (const auto& [part, defaultSet] : {std::pair<std::string, bool>{dotted, false}, {"Default", true}}) {
        for (const std::string& suffix : EditionSuffixes(defaultSet)) {
            std::string set = part + suffix;
            int amount = 0;
            if (!ParseWhole(lang.GetFromLanguage(kReference, "NewVersionDiamonds_" + set), amount)) continue;
            VersionNotice notice;
            notice.version = version.ToString();
            notice.diamonds = amount;
            notice.title = lang.Get("NewVersionTitle_" + set);
            for (int page = 1; page <= 3; ++page) {
                std::string messageKey = "NewVersionMessage" + std::to_string(page) + "_" + set;
                if (lang.GetFromLanguage(kReference, messageKey).starts_with("###")) break;
                notice.pages.push_back(
                    {lang.Get(messageKey), lang.Get("NewVersionButton" + std::to_string(page) + "_" + set)});
            }
            if (!notice.pages.empty()) return notice;
        }
    }
    return {};
}

bool VersionNotice::IsDue(const Player& player, const AppVersion& version) {
    return VersionNoticeMark::IsDue(player, version.ToString());
}

void VersionNoticeDialog::DoDirectOpen(VersionNotice notice) {
    notice_ = std::move(notice);
    page_ = 0;
}

void VersionNoticeDialog::OnEnable() {
    DirectOpenDialog::OnEnable();
    // The notice's title goes on the frame's ribbon; the heading inside the page shows it only for a frame without.
    DialogBase* frame = FrameBase();
    bool onRibbon = frame && frame->titleText;
    if (onRibbon) frame->titleText->SetText(notice_.title);
    if (noticeTitle) {
        noticeTitle->SetText(notice_.title);
        noticeTitle->GameObject().SetActive(!onRibbon);
    }
    ShowPage(page_);
}

void VersionNoticeDialog::ShowPage(int page) {
    if (notice_.pages.empty()) return;
    page_ = std::clamp(page, 0, static_cast<int>(notice_.pages.size()) - 1);
    if (message) message->SetText(notice_.pages[page_].message);
    SetBottomButtonText(notice_.pages[page_].button);
    if (diamondsAmount) diamondsAmount->SetText(std::to_string(notice_.diamonds));
    if (diamonds) diamonds->SetActive(OnLastPage() && notice_.diamonds > 0);
}

void VersionNoticeDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    if (auto bottom = view->BottomButton()) bottom->onClick.AddListener(this, [this] { Next(); });
}

// Each opening takes taps again, after a last page that switched its button off.
plat::Ref<plat::Promise<>> VersionNoticeDialogMediator::OnPreOpen(bool reshow) {
    if (auto bottom = view->BottomButton()) bottom->SetInteractable(true);
    return DialogMediator::OnPreOpen(reshow);
}

// The last page's button gives the gift and marks the version seen in one save, written before the dialog closes: a
// restart before it shows the notice again with its gift still to come, a restart after it shows neither.
void VersionNoticeDialogMediator::Next() {
    if (!view->OnLastPage()) {
        view->ShowPage(view->Page() + 1);
        return;
    }
    if (auto bottom = view->BottomButton()) bottom->SetInteractable(false);
    if (Player && Player->Data() && VersionNoticeMark::IsDue(*Player->Data(), view->Notice().version)) {
        int gift = view->Notice().diamonds;
        if (gift > 0) {
            if (Inventory)
                Inventory->Add(RewardType::Diamond, gift, ResourceSource::GIFT);
            else
                Player->Data()->resources.Add(GameResources(0, gift));
        }
        VersionNoticeMark::MarkSeen(*Player->Data(), view->Notice().version);
        ++grants_;
        // The bar counts the gift in as it flies from the page, after the save that holds it.
        plat::Ref<ISingleResource> counter = Resources && Inventory ? Resources->Diamonds() : nullptr;
        glm::vec3 origin = view->diamonds ? view->diamonds->Transform().Position() : glm::vec3(0.0f);
        Player->SaveNow(kestrel::network::RetryPolicy::Always())->Finally(this, [this, counter, gift, origin] {
            if (!counter || gift < 1) {
                Close(std::string(CloseAction));
                return;
            }
            counter->AddFrom(gift, origin)->Finally(this, [this] { Close(std::string(CloseAction)); });
        });
        return;
    }
    Close(std::string(CloseAction));
}

}  // namespace Harrowdel
