// The development cheat menus: the dialog that lists cheat items, the signal that asks for it with a title and its
// items, and the items themselves (texts, buttons, small buttons in named rows, and switches). A cheat mediator builds
// its items on a gesture and dispatches the signal; the dialog places the items when it opens and runs the mediator's
// close action when it closes.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/engine/ui_toggler.h"
#include "game/dialogs/dialog_command.h"
#include "game/dialogs/dialog_mediator.h"
#include "platform/render/sprite_library.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel::Cheat {

class CheatDialog;

class ICheatItem {
  public:
    virtual ~ICheatItem() = default;
    virtual plat::Ref<CheatDialog> Dialog() const = 0;
    virtual bool CloseOnAction() const = 0;
    // Places the item under the parent; the close action closes the dialog.
    virtual void Init(CheatDialog& dialog, plat::Transform& parent, std::function<void()> close) = 0;
    virtual plat::Ref<plat::GameObject> CheatObject() const = 0;
};

using CheatList = std::vector<std::shared_ptr<ICheatItem>>;

class ICheatDialog : public virtual IDialog {
  public:
    virtual const std::function<void()>& OnClosed() const = 0;
    virtual void SetOnClosed(std::function<void()> onClosed) = 0;
    virtual const CheatList& GetCheatList() const = 0;
    virtual void SetCheatList(CheatList list) = 0;
    virtual bool Standalone() const = 0;
    virtual void SetStandalone(bool standalone) = 0;
};

class CheatDialog : public Dialog, public ICheatDialog {
  public:
    // The container the items go under, and one template per kind of item.
    plat::Ref<plat::RectTransform> cheats;
    plat::Ref<plat::GameObject> textButton;
    plat::Ref<plat::GameObject> buttonGroup;
    plat::Ref<plat::GameObject> miniButton;
    plat::Ref<plat::GameObject> text;
    plat::Ref<plat::GameObject> toggleGroup;
    plat::Ref<plat::GameObject> toggleItem;
    plat::Ref<plat::GameObject> toggleText;
    plat::Ref<plat::GameObject> miniImageButton;

    // Fresh copies of the templates, inactive until an item places them.
    plat::Ref<plat::GameObject> TextButton() { return Copy(textButton); }
    plat::Ref<plat::GameObject> ButtonGroup() { return Copy(buttonGroup); }
    plat::Ref<plat::GameObject> MiniButton() { return Copy(miniButton); }
    plat::Ref<plat::GameObject> Text() { return Copy(text); }
    plat::Ref<plat::GameObject> ToggleGroup() { return Copy(toggleGroup); }
    plat::Ref<plat::GameObject> ToggleItem() { return Copy(toggleItem); }
    plat::Ref<plat::GameObject> ToggleText() { return Copy(toggleText); }
    plat::Ref<plat::GameObject> MiniImageButton() { return Copy(miniImageButton); }

    const std::function<void()>& OnClosed() const override { return onClosed_; }
    void SetOnClosed(std::function<void()> onClosed) override { onClosed_ = std::move(onClosed); }
    const CheatList& GetCheatList() const override { return cheatList_; }
    void SetCheatList(CheatList list) override { cheatList_ = std::move(list); }
    bool Standalone() const override { return standalone_; }
    void SetStandalone(bool standalone) override { standalone_ = standalone; }

    // Places the item under the container with an identity transform.
    void Add(const std::shared_ptr<ICheatItem>& item, std::function<void()> close);
    // Removes the items of an earlier opening.
    void ClearItems();
    // Shows other items under another title in the open dialog, which closes as before.
    void ReplaceItems(std::string title, CheatList list);
    bool ShowStackedDialogs() const override { return !standalone_ && Dialog::ShowStackedDialogs(); }
    void CloseImmediately(std::string closeAction) override;
    // Runs the close action once; the mediator calls it when a close begins.
    void RunOnClosed();

  protected:
    void Start() override;

  private:
    plat::Ref<plat::GameObject> Copy(const plat::Ref<plat::GameObject>& from);
    bool IsTemplate(const plat::GameObject& object) const;

    std::function<void()> onClosed_;
    // How the items close the dialog, kept for the items that replace them.
    std::function<void()> close_;
    CheatList cheatList_;
    bool standalone_ = false;
};

class CheatDialogMediator : public DialogMediator<CheatDialog> {
  public:
    plat::Ref<plat::Promise<>> OnPreOpen(bool reshow) override;

  protected:
    void DoClose() override;
    void OnBackButtonPressed() override { Close(); }
};

// Asks for the cheat dialog: title, items, the action run when it closes, and whether it hides the dialogs below.
class CheatDialogSignal : public DialogSignal<std::string, CheatList, std::function<void()>, bool> {
  public:
    using DialogSignal::Dispatch;
    // False, and no dialog, while cheats are switched off.
    bool Dispatch(std::string title, CheatList items, std::function<void()> onClose) {
        if (!UIToggler::CheatsOn) return false;
        Dispatch(DialogOptions(), std::move(title), std::move(items), std::move(onClose), false);
        return true;
    }
};

class CheatDialogCommand : public DialogCommand<ICheatDialog, std::string, CheatList, std::function<void()>, bool> {
  protected:
    void OnShow(ICheatDialog& dialog) override;
};

// The shared part of the items: payload, action and the close after it.
template <class P>
class AbstractCheatItem : public ICheatItem {
  public:
    using Action = std::function<void(P, CheatDialog&)>;

    AbstractCheatItem(Action onClick, P payload, bool closeOnAction)
        : closeOnAction_(closeOnAction), onClick_(std::move(onClick)), payload_(std::move(payload)) {}

    plat::Ref<CheatDialog> Dialog() const override { return dialog_; }
    bool CloseOnAction() const override { return closeOnAction_; }
    plat::Ref<plat::GameObject> CheatObject() const override { return cheatObject_; }
    void Init(CheatDialog& dialog, plat::Transform& parent, std::function<void()> close) override {
        dialog_ = plat::Ref<CheatDialog>(&dialog);
        closeDialog_ = std::move(close);
        cheatObject_ = DoInit(dialog, parent);
    }
    const P& Payload() const { return payload_; }

  protected:
    virtual plat::Ref<plat::GameObject> DoInit(CheatDialog& dialog, plat::Transform& parent) = 0;

    // Only an enabled button gets the click, which runs the action and then, when it should, the close.
    void EnableButton(plat::Button& button, bool enabled) {
        button.SetInteractable(enabled);
        if (!enabled) return;
        button.onClick.AddListener(&button, [this] { Run(); });
    }
    void Run() {
        if (onClick_ && dialog_) onClick_(payload_, *dialog_);
        if (closeOnAction_ && closeDialog_) closeDialog_();
    }

    bool closeOnAction_;
    Action onClick_;
    P payload_;
    plat::Ref<CheatDialog> dialog_;
    std::function<void()> closeDialog_;
    plat::Ref<plat::GameObject> cheatObject_;
};

// A line of text at a font size; no action.
class CheatText : public AbstractCheatItem<std::string> {
  public:
    explicit CheatText(std::string text, int textSize = 48)
        : AbstractCheatItem({}, std::move(text), false), textSize_(textSize) {}
    std::string Text() const;
    void SetText(std::string text);

  protected:
    plat::Ref<plat::GameObject> DoInit(CheatDialog& dialog, plat::Transform& parent) override;

  private:
    int textSize_;
    plat::Ref<plat::Text> label_;
};

// A wide button with its name as label; disabled, it shows and does nothing.
template <class P>
class CheatTextButton : public AbstractCheatItem<P> {
  public:
    CheatTextButton(std::string actionName, typename AbstractCheatItem<P>::Action action, P payload,
                    bool enabled = true, bool closeOnAction = true)
        : AbstractCheatItem<P>(std::move(action), std::move(payload), closeOnAction),
          actionName_(std::move(actionName)),
          enabled_(enabled) {}

  protected:
    plat::Ref<plat::GameObject> DoInit(CheatDialog& dialog, plat::Transform& parent) override;

  private:
    std::string actionName_;
    bool enabled_;
};

// The text button without a payload.
class CheatButton : public CheatTextButton<int> {
  public:
    CheatButton(std::string actionName, std::function<void(CheatDialog&)> action, bool enabled = true,
                bool closeOnAction = true)
        : CheatTextButton<int>(
              std::move(actionName), [action = std::move(action)](int, CheatDialog& dialog) { action(dialog); }, 0,
              enabled, closeOnAction) {}
};

// A small button with a text label, for the rows of a button group. It always works, whatever its enabled flag.
template <class P>
class CheatMiniTextButton : public AbstractCheatItem<P> {
  public:
    CheatMiniTextButton(std::string text, typename AbstractCheatItem<P>::Action action, P payload, bool /*enabled*/,
                        bool closeOnAction)
        : AbstractCheatItem<P>(std::move(action), std::move(payload), closeOnAction), text_(std::move(text)) {}

  protected:
    plat::Ref<plat::GameObject> DoInit(CheatDialog& dialog, plat::Transform& parent) override;

  private:
    std::string text_;
};

// A small button showing a picture, for the rows of a button group; always interactive.
template <class P>
class CheatMiniImageButton : public AbstractCheatItem<P> {
  public:
    CheatMiniImageButton(plat::render::SpriteRef image, typename AbstractCheatItem<P>::Action action, P payload,
                         bool closeOnAction)
        : AbstractCheatItem<P>(std::move(action), std::move(payload), closeOnAction), image_(std::move(image)) {}

  protected:
    plat::Ref<plat::GameObject> DoInit(CheatDialog& dialog, plat::Transform& parent) override;

  private:
    plat::render::SpriteRef image_;
};

// The shared part of the switches: the payload is the state they start in, and every change of the switch runs
// the action with the other state. Filling the dialog runs no action, and a switch never closes the dialog.
class CheatToggleBase : public AbstractCheatItem<bool> {
  public:
    using AbstractCheatItem::AbstractCheatItem;
    plat::Ref<plat::Toggle> Toggle() const { return toggle_; }

  protected:
    // Sets the toggle's state, then hears its changes.
    void Attach(plat::Ref<plat::Toggle> toggle);
    virtual void Changed() {}

    plat::Ref<plat::Toggle> toggle_;
};

// A picture switch in a toggle group: its picture, and another while it is on when one is given.
class CheatToggleItem : public CheatToggleBase {
  public:
    CheatToggleItem(plat::render::SpriteRef image, plat::render::SpriteRef selectedImage, Action action,
                    bool initialState)
        : CheatToggleBase(std::move(action), initialState, false),
          image_(std::move(image)),
          selectedImage_(std::move(selectedImage)) {}
    // Its place in its group, given by the group.
    int Index() const { return index_; }
    void SetIndex(int index) { index_ = index; }

  protected:
    // The parent is the group's row; the toggle joins the toggle group on it.
    plat::Ref<plat::GameObject> DoInit(CheatDialog& dialog, plat::Transform& parent) override;

  private:
    plat::render::SpriteRef image_;
    plat::render::SpriteRef selectedImage_;
    int index_ = 0;
};

// A switch with a picture and a line of text beside it; the picture is bright while on and faint while off.
class CheatToggleTextItem : public CheatToggleBase {
  public:
    CheatToggleTextItem(plat::render::SpriteRef image, std::string text, bool initialState, Action action,
                        int index = 0, bool closeOnAction = false)
        : CheatToggleBase(std::move(action), initialState, closeOnAction),
          image_(std::move(image)),
          text_(std::move(text)),
          index_(index) {}
    int Index() const { return index_; }

  protected:
    plat::Ref<plat::GameObject> DoInit(CheatDialog& dialog, plat::Transform& parent) override;
    void Changed() override;

  private:
    plat::render::SpriteRef image_;
    std::string text_;
    int index_;
    plat::Ref<plat::Image> picture_;
};

// A named row of picture switches sharing one toggle group.
class CheatToggleGroup : public ICheatItem {
  public:
    CheatToggleGroup(std::string name, std::vector<std::shared_ptr<CheatToggleItem>> toggles)
        : name_(std::move(name)), toggles_(std::move(toggles)) {}
    plat::Ref<CheatDialog> Dialog() const override { return dialog_; }
    bool CloseOnAction() const override { return false; }
    void Init(CheatDialog& dialog, plat::Transform& parent, std::function<void()> close) override;
    plat::Ref<plat::GameObject> CheatObject() const override { return object_; }
    const std::vector<std::shared_ptr<CheatToggleItem>>& Toggles() const { return toggles_; }

  private:
    std::string name_;
    std::vector<std::shared_ptr<CheatToggleItem>> toggles_;
    plat::Ref<CheatDialog> dialog_;
    plat::Ref<plat::GameObject> object_;
};

// A named row of small buttons.
class CheatButtonGroup : public ICheatItem {
  public:
    CheatButtonGroup(std::string name, CheatList buttons) : name_(std::move(name)), buttons_(std::move(buttons)) {}
    plat::Ref<CheatDialog> Dialog() const override { return dialog_; }
    bool CloseOnAction() const override { return false; }
    void Init(CheatDialog& dialog, plat::Transform& parent, std::function<void()> close) override;
    plat::Ref<plat::GameObject> CheatObject() const override { return object_; }

  private:
    std::string name_;
    CheatList buttons_;
    plat::Ref<CheatDialog> dialog_;
    plat::Ref<plat::GameObject> object_;
};

// A row of small buttons, one per number, each running the action with its number.
template <class N>
std::shared_ptr<CheatButtonGroup> NumberButtons(const std::string& name, const std::vector<N>& numbers,
                                                std::function<void(N, CheatDialog&)> action, bool closeOnAction,
                                                std::function<std::string(N)> label = {}) {
    CheatList buttons;
    for (N number : numbers) {
        std::string text = label ? label(number) : std::to_string(number);
        buttons.push_back(std::make_shared<CheatMiniTextButton<N>>(text, action, number, true, closeOnAction));
    }
    return std::make_shared<CheatButtonGroup>(name, std::move(buttons));
}

// Places a copy of a template under a parent: named, active, at scale 1.
plat::Ref<plat::GameObject> PlaceCopy(plat::Ref<plat::GameObject> copy, plat::Transform& parent,
                                      const std::string& name);
// The label of an item's copy.
plat::Ref<plat::Text> LabelOf(plat::GameObject& object);
// The image of the copy's child of that name, or of the copy itself for an empty name.
plat::Ref<plat::Image> ImageOf(plat::GameObject& object, const std::string& child = {});

template <class P>
plat::Ref<plat::GameObject> CheatTextButton<P>::DoInit(CheatDialog& dialog, plat::Transform& parent) {
    auto object = PlaceCopy(dialog.TextButton(), parent, actionName_);
    if (!object) return object;
    if (auto label = LabelOf(*object)) {
        label->SetText(actionName_);
        // A disabled button shows, faded.
        if (!enabled_) label->SetTweenAlpha(0.4f);
    }
    if (auto button = object->template GetComponent<plat::Button>()) this->EnableButton(*button, enabled_);
    return object;
}

template <class P>
plat::Ref<plat::GameObject> CheatMiniTextButton<P>::DoInit(CheatDialog& dialog, plat::Transform& parent) {
    auto object = PlaceCopy(dialog.MiniButton(), parent, text_);
    if (!object) return object;
    if (auto label = LabelOf(*object)) label->SetText(text_);
    if (auto button = object->template GetComponent<plat::Button>()) this->EnableButton(*button, true);
    return object;
}

template <class P>
plat::Ref<plat::GameObject> CheatMiniImageButton<P>::DoInit(CheatDialog& dialog, plat::Transform& parent) {
    std::string name = image_.Name();
    if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
    auto object = PlaceCopy(dialog.MiniImageButton(), parent, name.empty() ? "Image" : name);
    if (!object) return object;
    if (auto image = ImageOf(*object, "Image")) image->SetSprite(image_);
    if (auto button = object->template GetComponent<plat::Button>()) this->EnableButton(*button, true);
    return object;
}

}  // namespace Harrowdel::Cheat
