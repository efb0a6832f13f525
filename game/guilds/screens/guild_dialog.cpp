#include "game/guilds/screens/guild_dialog.h"

#include "framework/engine/scroll_widgets.h"
#include "framework/util/text.h"
#include "game/localization/lang.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout.h"
#include "platform/ui/plain_label.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_ENUM(GuildTab, Chat, Titan, Ranking);
PLAT_REGISTER(GuildDialog, Dialog, tabButtons, contentRect, contentGroup, scrollTween, guildName, guildType, guildPower,
              guildMembers, chatList, chatScroll, chatScrollListener, chatInput, chatItemModal, sendMessageButton,
              guildProfileButton, titanBattleButton);

void GuildDialog::Awake() {
    DirectOpenDialog::Awake();
    if (sendMessageButton) sendMessageButton->onClick.AddListener(this, &GuildDialog::OpenChatKeyboard);
    if (guildProfileButton) guildProfileButton->onClick.AddListener(this, [this] { OnGuildProfileClicked.Dispatch(); });
    if (chatScrollListener) chatScrollListener->OnDragStarted().AddListener(this, &GuildDialog::CloseModal);
    if (tabButtons) tabButtons->TabClicked().AddListener(this, [this](int) { CloseModal(); });
    OnClose().AddListener(this, [this] {
        keyboard_.Close();
        CloseModal();
    });
    OnOpen().AddListener(this, &GuildDialog::CloseModal);
    if (chatInput) chatInput->GameObject().SetActive(false);
    if (chatList) {
        if (chatItemModal) chatList->itemModal = chatItemModal;
        chatList->HideTemplates();
    }
}

void GuildDialog::DoDirectOpen(GuildTab tab) {
    LastOpenedSection = tab;
    DirectOpenSection = tab;
}

void GuildDialog::UpdateGuildInfo() {
    if (updateGuildInfo) updateGuildInfo();
}

void GuildDialog::UpdateEditableInfo(bool closed, const std::string& pattern, const std::string& primaryColor,
                                     const std::string& secondaryColor, const std::string& icon,
                                     const std::string& iconColor) {
    SetType(closed);
    if (updateEditableInfo) updateEditableInfo(closed, pattern, primaryColor, secondaryColor, icon, iconColor);
}

void GuildDialog::SetHeader(const std::string& name, bool closed, int power, int members, int maxMembers) {
    if (guildName) plat::SetPlainText(*guildName, name);
    if (guildPower) guildPower->SetText(std::to_string(power));
    if (guildMembers) guildMembers->SetText(std::to_string(members) + "/" + std::to_string(maxMembers));
    SetType(closed);
}

void GuildDialog::SetType(bool closed) {
    if (guildType && Lang) guildType->SetText(closed ? Lang->GuildTypeClosed() : Lang->GuildTypeOpen());
}

void GuildDialog::OnToggleClicked(int index, bool instant) {
    if (markChatRead) markChatRead();
    LastOpenedSection = static_cast<GuildTab>(index);
    if (tabButtons) tabButtons->Select(index, instant);
    if (!contentRect) return;
    plat::Tweens().Cancel(&contentRect->GameObject());
    float width = 0.0f;
    if (contentRect->GameObject().Transform().ChildCount() > 0)
        if (auto first =
                contentRect->GameObject().Transform().Child(0).GameObject().GetComponent<plat::RectTransform>())
            width = first->Rect().width;
    const float spacing = contentGroup ? contentGroup->Spacing() : 0.0f;
    const glm::vec2 to{-(width * float(index) + spacing * float(index)), 0.0f};
    if (instant || scrollTween.duration <= 0.0f)
        contentRect->SetAnchoredPosition(to);
    else
        scrollTween.Move(*contentRect, to, scrollTween.duration);
}

void GuildDialog::OpenChatKeyboard() {
    if (!chatInput) return;
    PolledTextEntry::Options options;
    options.multiLine = true;
    options.placeholder = Lang ? Lang->ChatKeyboardPrompt() : std::string();
    keyboard_.Open(chatInput, options);
}

void GuildDialog::Update() {
    DirectOpenDialog::Update();
    if (std::optional<std::string> typed = keyboard_.Poll()) {
        std::string text = censor ? censor(*typed) : *typed;
        text = kestrel::util::Strings::RemoveAllSurrogates(text);
        OnSendMessage.Dispatch(text);
    }
}

void GuildDialog::LateUpdate() {
    DirectOpenDialog::LateUpdate();
    // The chat opens at its newest end.
    if (State() == DialogState::Opening && chatScroll) chatScroll->SetVerticalNormalizedPosition(0.0f);
}

void GuildDialog::CloseModal() {
    if (chatList && chatList->itemModal) chatList->itemModal->CloseModal();
}

void GuildDialog::ClearChat() {
    if (chatList) chatList->ClearChat();
}

}  // namespace Harrowdel
