// The record of a scene's open dialogs in the order they came to the front (last = top), the signal sent on every
// change, and the clearing operations that close dialogs at once.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "game/dialogs/dialog.h"
#include "platform/core/callback.h"

namespace plat {
class Camera;
}

namespace Harrowdel {

// The count after the change, whether a dialog opened (true) or closed, and that dialog.
class DialogCountSignal : public plat::Signal<int, bool, plat::Ref<IDialog>> {};

inline constexpr const char* kClearStackAction = "ClearStack";

class IDialogStack {
  public:
    virtual ~IDialogStack() = default;
    virtual void DialogOpened(plat::Ref<IDialog> dialog) = 0;
    virtual void DialogClosed(plat::Ref<IDialog> dialog) = 0;
    virtual plat::Ref<IDialog> Top() const = 0;
    virtual int DialogCount() const = 0;
    virtual int DialogCountExcludingThis(const IDialog* dialog) const = 0;
    virtual bool IsAnyDialogOpen() const = 0;
    virtual bool IsOpen(const IDialog* dialog) const = 0;
    virtual bool IsOnlyOne(const IDialog* dialog) const = 0;
    virtual plat::Ref<IDialog> GetPreviousOf(const IDialog* dialog) const = 0;
    virtual void Clear() = 0;
    virtual void ClearAfter(const IDialog* afterThis) = 0;
    virtual plat::Event<>& DialogsChange() = 0;
    // The entries bottom first.
    virtual std::vector<plat::Ref<IDialog>> Dialogs() const = 0;

    // Whether any entry is a T (a dialog class or interface); a proxy counts by its interface and its instance.
    template <class T>
    bool IsOpen() const {
        for (auto& dialog : Dialogs())
            if (IsA<T>(dialog)) return true;
        return false;
    }
    template <class T>
    void ClearAllOfType() {
        ClearWhere([](const plat::Ref<IDialog>& dialog) { return IsA<T>(dialog); });
    }
    template <class T>
    void ClearAllOfNotType() {
        ClearWhere([](const plat::Ref<IDialog>& dialog) { return !IsA<T>(dialog); });
    }

  protected:
    // Closes, bottom first, each entry of a copy that is still open and matches.
    void ClearWhere(const std::function<bool(const plat::Ref<IDialog>&)>& matches);

  private:
    template <class T>
    static bool IsA(const plat::Ref<IDialog>& dialog) {
        if (dynamic_cast<const T*>(dialog.Peek())) return true;
        return dynamic_cast<const T*>(dialog->Identity()) != nullptr;
    }
};

class DialogStack : public plat::Object, public IDialogStack {
  public:
    plat::Inject<DialogCountSignal> dialogCountSignal;

    void DialogOpened(plat::Ref<IDialog> dialog) override;
    void DialogClosed(plat::Ref<IDialog> dialog) override;
    plat::Ref<IDialog> Top() const override;
    int DialogCount() const override { return static_cast<int>(openDialogs_.size()); }
    int DialogCountExcludingThis(const IDialog* dialog) const override;
    bool IsAnyDialogOpen() const override { return !openDialogs_.empty(); }
    bool IsOpen(const IDialog* dialog) const override;
    bool IsOnlyOne(const IDialog* dialog) const override;
    plat::Ref<IDialog> GetPreviousOf(const IDialog* dialog) const override;
    void Clear() override;
    void ClearAfter(const IDialog* afterThis) override;
    plat::Event<>& DialogsChange() override { return dialogsChange_; }
    std::vector<plat::Ref<IDialog>> Dialogs() const override { return openDialogs_; }
    using IDialogStack::IsOpen;

  private:
    void Changed(int count, bool opened, const plat::Ref<IDialog>& dialog);

    std::vector<plat::Ref<IDialog>> openDialogs_;
    plat::Event<> dialogsChange_;
};

class IOverlayCamera;

// On a dialog that draws through a camera of its own: the camera sits level with the top overlay camera while its
// dialog is on top, and one step below it otherwise.
class DialogCamera : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<Dialog> dialog;
    plat::Inject<DialogCountSignal> DialogSignal;
    plat::InjectOptional<IOverlayCamera> OverlayCamera;
    plat::Inject<IDialogStack> DialogStack;

    // The camera on this object.
    plat::Ref<plat::Camera> Camera() const;

  protected:
    void Start() override;

  private:
    void OnDialog(int count, bool opened, plat::Ref<IDialog> changed);
};

}  // namespace Harrowdel
