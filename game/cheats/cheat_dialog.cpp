/*
 * Fills a dialog with cheat items cloned from templates that stay in the same container, and ties
 * each clone to its item's action. An opening runs from the command, which stores title, items and
 * close action on the dialog, to the mediator, which clears the old items and adds the new ones
 * with a function that closes the dialog. Each item then asks the dialog for a copy of its
 * template and places it. Two ways of closing lead to the close action, so it is taken out of the
 * dialog before it runs.
 */
#include "game/cheats/cheat_dialog.h"

#include "game/dialogs/dialog_stack.h"
#include "platform/core/reflect.h"
#include "platform/scene/layout_marks.h"
#include "platform/scene/rect_transform.h"

namespace Harrowdel::Cheat {

PLAT_REGISTER(CheatDialog, Dialog, cheats, textButton, buttonGroup, miniButton, text, toggleGroup, toggleItem,
              toggleText, miniImageButton);
PLAT_REGISTER(CheatDialogMediator, plat::Component);

void CheatDialog::Start() {
    Dialog::Start();
    // The templates wait, switched off, beside the items.
    for (auto* each :
         {&textButton, &buttonGroup, &miniButton, &text, &toggleGroup, &toggleItem, &toggleText, &miniImageButton})
        if (*each) (*each)->SetActive(false);
}

// An empty template gives an empty copy. PlaceCopy and the items pass that on and Add stops after
// Init, so a dialog that lacks one template still shows its other items.
plat::Ref<plat::GameObject> CheatDialog::Copy(const plat::Ref<plat::GameObject>& from) {
    if (!from) return {};
    plat::CloneOptions options;
    options.startInactive = true;
    return from->Clone(options);
}

void CheatDialog::Add(const std::shared_ptr<ICheatItem>& item, std::function<void()> close) {
    if (!item || !cheats) return;
    // Kept before the move below empties the parameter; ReplaceItems hands the same function to
    // later items.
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
    // The old objects go before the old list does, because their listeners hold bare pointers to
    // the items. It also has to come before the loop, since it would remove freshly added items
    // too.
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
        // The templates are children of the same container and later copies are cloned from them,
        // so they must survive.
        if (!IsTemplate(object)) object.DestroyImmediate();
    }
}

// Compares addresses, not names: PlaceCopy renames the copies, and an item may carry the name of a
// template.
bool CheatDialog::IsTemplate(const plat::GameObject& object) const {
    for (const auto* each :
         {&textButton, &buttonGroup, &miniButton, &text, &toggleGroup, &toggleItem, &toggleText, &miniImageButton})
        if (&object == each->Peek()) return true;
    return false;
}

void CheatDialog::RunOnClosed() {
    // Taken out of the field first, so that a close begun inside the action, or CloseImmediately
    // after DoClose, finds nothing left to run. A moved-from std::function has no certain content,
    // hence the explicit reset.
    auto onClosed = std::move(onClosed_);
    onClosed_ = {};
    if (onClosed) onClosed();
}

void CheatDialog::CloseImmediately(std::string closeAction) {
    RunOnClosed();
    Dialog::CloseImmediately(std::move(closeAction));
}

plat::Ref<plat::Promise<>> CheatDialogMediator::OnPreOpen(bool reshow) {
    // A reshown dialog keeps the items it has, along with the state of their switches.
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
    // The four parts come in the order in which the signal dispatches them. The list has to be on
    // the dialog before OnPreOpen reads it.
    const auto& [title, items, onClose, standalone] = Payload();
    dialog.SetTitle(title);
    dialog.SetCheatList(items);
    dialog.SetOnClosed(onClose);
    dialog.SetStandalone(standalone);
}

// Copies arrive switched off. Name, parent and scale are set first, so the object is in place by
// the time it becomes active.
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

plat::Ref<plat::Image> ImageOf(plat::GameObject& object, const std::string& child) {
    plat::GameObject* holder = &object;
    if (!child.empty()) {
        auto* found = object.Transform().Find(child);
        if (!found) return {};
        holder = &found->GameObject();
    }
    return holder->GetComponent<plat::Image>();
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

// Fills the group while it is still switched off and places it last, so that the row appears as a
// whole. A template without a "Buttons" child takes the buttons directly.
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

// Without a toggle the item still shows but hears nothing. Changed runs after the action, so a
// subclass draws the state that the action left.
void CheatToggleBase::Attach(plat::Ref<plat::Toggle> toggle) {
    toggle_ = toggle;
    if (!toggle_) return;
    // The state first, so that filling the dialog runs no action.
    toggle_->SetIsOnWithoutNotify(payload_);
    toggle_->onValueChanged.AddListener(toggle_.Get(), [this](bool) {
        if (onClick_ && dialog_) onClick_(!payload_, *dialog_);
        Changed();
    });
}

plat::Ref<plat::GameObject> CheatToggleItem::DoInit(CheatDialog& dialog, plat::Transform& parent) {
    auto object = PlaceCopy(dialog.ToggleItem(), parent, std::to_string(index_));
    if (!object) return object;
    if (auto image = ImageOf(*object, "Image")) {
        image->SetSprite(image_);
        // No picture: the switch still takes taps, over a clear image.
        if (!image_) image->SetTweenAlpha(0.0f);
    }
    if (selectedImage_)
        if (auto selected = ImageOf(*object, "SelectedImage")) selected->SetSprite(selectedImage_);
    auto toggle = object->GetComponent<plat::Toggle>();
    if (toggle) toggle->SetGroup(parent.GameObject().GetComponent<plat::ToggleGroup>().Get());
    Attach(toggle);
    return object;
}

plat::Ref<plat::GameObject> CheatToggleTextItem::DoInit(CheatDialog& dialog, plat::Transform& parent) {
    auto object = PlaceCopy(dialog.ToggleText(), parent, text_);
    if (!object) return object;
    if (auto* label = object->Transform().Find("Text"))
        if (auto text = label->GameObject().GetComponent<plat::Text>()) text->SetText(text_);
    auto toggle = object->GetComponentInChildren<plat::Toggle>(true);
    if (toggle) {
        // The toggle group is looked up on the item's own object, unlike that of the picture
        // switches, which comes from their row.
        toggle->SetGroup(object->GetComponent<plat::ToggleGroup>().Get());
        picture_ = toggle->GameObject().GetComponent<plat::Image>();
        if (picture_) {
            picture_->SetSprite(image_);
            picture_->SetPreserveAspect(true);
        }
    }
    Attach(toggle);
    // Attach sets the state without notifying, so the first alpha has to be set by hand: 1.0 when
    // on, 0.25 when off. picture_ must be filled by then.
    Changed();
    return object;
}

void CheatToggleTextItem::Changed() {
    if (picture_ && toggle_) picture_->SetTweenAlpha(toggle_->IsOn() ? 1.0f : 0.25f);
}

void CheatToggleGroup::Init(CheatDialog& dialog, plat::Transform& parent, std::function<void()> close) {
    dialog_ = plat::Ref<CheatDialog>(&dialog);
    auto group = dialog.ToggleGroup();
    if (!group) return;
    group->SetName(name_);
    group->Transform().SetParent(&parent, false);
    group->Transform().SetLocalScale(glm::vec3(1.0f));
    if (auto label = LabelOf(*group)) label->SetText(name_);
    // The switches go into the row that holds the toggle group.
    plat::Transform* row = &group->Transform();
    if (auto* found = row->Find("Toggles")) row = found;
    // Empty entries use up no index: of three entries with the second one empty, the others get 0
    // and 1. The index is set before Init because the switch names its object by it.
    int index = 0;
    for (const auto& toggle : toggles_) {
        if (!toggle) continue;
        toggle->SetIndex(index++);
        toggle->Init(dialog, *row, close);
    }
    group->SetActive(true);
    object_ = group;
}

}  // namespace Harrowdel::Cheat
