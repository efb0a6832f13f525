#include "game/cheats/cheat_dialog.h"

#include "game/dialogs/dialog_stack.h"
#include "platform/core/reflect.h"
#include "platform/scene/layout_marks.h"
#include "platform/scene/rect_transform.h"

namespace Harrowdel::Cheat {

PLAT_REGISTER(CheatDialog, Dialog, cheats, textButton, buttonGroup, miniButton, text);
PLAT_REGISTER(CheatDialogMediator, plat::Component);

void CheatDialog::Start() {
    Dialog::Start();
    // The templates wait, switched off, beside the items.
    for (auto* each : {&textButton, &buttonGroup, &miniButton, &text})
        if (*each) (*each)->SetActive(false);
}

plat::Ref<plat::GameObject> CheatDialog::Copy(const plat::Ref<plat::GameObject>& from) {
    if (!from) return {};
    plat::CloneOptions options;
    options.startInactive = true;
    return from->Clone(options);
}

void CheatDialog::Add(const std::shared_ptr<ICheatItem>& item, std::function<void()> close) {
    if (!item || !cheats) return;
    close_ = close;
    item->Init(*this, *cheats, std::move(close));
    auto object = item->CheatObject();
    if (!object) return;
    auto& transform = object->Transform();
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform.SetLocalScale(glm::vec3(1.0f));
    if (auto* rect = dynamic_cast<plat::RectTransform*>(&transform)) rect->SetAnchoredPosition(glm::vec2(0.0f));
}

void CheatDialog::ReplaceItems(std::string title, CheatList list) {
    SetTitle(std::move(title));
    ClearItems();
    SetCheatList(std::move(list));
    // A copy: an item's close may run after this list has been replaced again.
    const CheatList shown = cheatList_;
    for (const auto& item : shown) Add(item, close_);
    if (cheats) plat::MarkLayoutDirty(*cheats);
}

void CheatDialog::ClearItems() {
    if (!cheats) return;
    for (auto* child : cheats->Children()) {
        auto& object = child->GameObject();
        if (&object == textButton.Peek() || &object == buttonGroup.Peek() || &object == miniButton.Peek() ||
            &object == text.Peek())
            continue;
        object.DestroyImmediate();
    }
}

void CheatDialog::RunOnClosed() {
    auto onClosed = std::move(onClosed_);
    onClosed_ = {};
    if (onClosed) onClosed();
}

void CheatDialog::CloseImmediately(std::string closeAction) {
    RunOnClosed();
    Dialog::CloseImmediately(std::move(closeAction));
}

plat::Ref<plat::Promise<>> CheatDialogMediator::OnPreOpen(bool reshow) {
    if (!reshow) {
        view->ClearItems();
        for (const auto& item : view->GetCheatList()) view->Add(item, [this] { Close(); });
    }
    return DialogMediator::OnPreOpen(reshow);
}

void CheatDialogMediator::DoClose() {
    view->RunOnClosed();
    DialogMediator::DoClose();
}

void CheatDialogCommand::OnShow(ICheatDialog& dialog) {
    const auto& [title, items, onClose, standalone] = Payload();
    dialog.SetTitle(title);
    dialog.SetCheatList(items);
    dialog.SetOnClosed(onClose);
    dialog.SetStandalone(standalone);
}

plat::Ref<plat::GameObject> PlaceCopy(plat::Ref<plat::GameObject> copy, plat::Transform& parent,
                                      const std::string& name) {
    if (!copy) return copy;
    copy->SetName(name);
    copy->Transform().SetParent(&parent, false);
    copy->Transform().SetLocalScale(glm::vec3(1.0f));
    copy->SetActive(true);
    return copy;
}

plat::Ref<plat::Text> LabelOf(plat::GameObject& object) {
    return object.GetComponentInChildren<plat::Text>(true);
}

std::string CheatText::Text() const {
    return label_ ? label_->Content() : payload_;
}

void CheatText::SetText(std::string text) {
    if (label_) label_->SetText(std::move(text));
}

plat::Ref<plat::GameObject> CheatText::DoInit(CheatDialog& dialog, plat::Transform& parent) {
    auto object = PlaceCopy(dialog.Text(), parent, payload_);
    if (!object) return object;
    label_ = LabelOf(*object);
    if (label_) {
        label_->SetText(payload_);
        label_->SetFontSize(static_cast<float>(textSize_));
    }
    return object;
}

void CheatButtonGroup::Init(CheatDialog& dialog, plat::Transform& parent, std::function<void()> close) {
    dialog_ = plat::Ref<CheatDialog>(&dialog);
    auto group = dialog.ButtonGroup();
    if (!group) return;
    // The group's label, then its row of buttons.
    if (auto label = LabelOf(*group)) label->SetText(name_);
    plat::Transform* row = &group->Transform();
    if (auto* found = row->Find("Buttons")) row = found;
    for (const auto& button : buttons_) button->Init(dialog, *row, close);
    object_ = PlaceCopy(group, parent, name_);
}

}  // namespace Harrowdel::Cheat
