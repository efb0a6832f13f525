// The general prompts: a message with a title and up to two buttons whose result tells which one was pressed, and the
// rules dialog that lists a feature's rule texts.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/engine/loading_overlay.h"
#include "framework/engine/toucher.h"
#include "game/dialogs/dialog_mediator.h"
#include "game/dialogs/dialog_proxy.h"
#include "platform/text/text_layout.h"

namespace plat {
class Button;
class Text;
}  // namespace plat

namespace Harrowdel {

enum class PromptOption { Primary = 0, Secondary = 1, None = 2 };

// The prompt's close actions.
struct PromptResult {
    static constexpr const char* PRIMARY = "0";
    static constexpr const char* SECONDARY = "1";
};

// What one prompt shows; texts come already localised. An absent label hides its button, an empty one still shows it.
struct PromptDialogArgs {
    std::string title;
    std::string body;
    std::optional<std::string> primary;
    std::optional<std::string> secondary;
    PromptOption defaultOption = PromptOption::None;
    bool doNotShowResources = false;
    bool disableRichText = false;
    bool autoResize = false;
    int minSize = 0;
    bool leftAlign = false;
};

class IPromptDialog : public virtual IDirectOpenDialog<PromptDialogArgs> {};

class PromptDialog : public DirectOpenDialog<PromptDialogArgs>, public IPromptDialog {
  public:
    static constexpr float kMaxAutoHeight = 1640.0f;
    static constexpr float kAutoHeightMargin = 60.0f;

    plat::Ref<plat::Text> contentLabel;
    plat::Ref<plat::Button> primaryButton;
    plat::Ref<plat::Text> primaryText;
    plat::Ref<plat::Button> secondaryButton;
    plat::Ref<plat::Text> secondaryText;

    // A click on the primary button calls the action with "0", on the secondary with "1".
    void SetListener(std::function<void(std::string)> action);
    const PromptDialogArgs& Args() const { return args_; }
    int ButtonCount() const { return buttonCount_; }

  protected:
    void DoDirectOpen(PromptDialogArgs args) override;
    void OnEnable() override;

  private:
    int buttonCount_ = 0;
    float buttonX_ = 0;
    bool buttonXKnown_ = false;
    bool isInitialized_ = false;
    float defaultContentHeight_ = 0;
    plat::HorizontalAlign defaultHorizontal_ = plat::HorizontalAlign::Centre;
    plat::VerticalAlign defaultVertical_ = plat::VerticalAlign::Middle;
    float defaultResizeTextMinSize_ = 0;
    PromptDialogArgs args_;
    std::function<void(std::string)> listener_;
};

class PromptDialogMediator : public DialogMediator<PromptDialog> {
  public:
    void OnRegister() override;

  protected:
    // Back gives the default answer when its button is shown; otherwise it does nothing.
    void OnBackButtonPressed() override;
};

class PromptDialogProxy : public DialogProxyOf<PromptDialog, PromptDialogArgs>, public IPromptDialog {};

// A rules dialog's texts, as keys.
struct RulesDialogArgs {
    std::string title;
    std::vector<std::string> rules;
    bool concatenateRules = false;
    std::optional<std::string> bigTitle;
};

class IRulesDialog : public virtual IDirectOpenDialog<RulesDialogArgs> {};

class RulesDialog : public DirectOpenDialog<RulesDialogArgs>, public IRulesDialog {
  public:
    plat::Ref<plat::Text> header;
    plat::Ref<plat::Text> bigTitle;
    std::string bigTitleDefaultKey;
    plat::Ref<plat::RectTransform> rules;
    plat::Ref<plat::GameObject> sectionPrototype;

    // The sections shown now, in order.
    std::vector<plat::Ref<plat::GameObject>> Sections() const;

  protected:
    void Start() override;
    void DoDirectOpen(RulesDialogArgs args) override;

  private:
    void AddSection(const std::string& text);
    std::string Localized(const std::string& key);
    std::string builder_;
};

class RulesDialogMediator : public DialogMediator<RulesDialog> {
  public:
    void OnRegister() override;

  protected:
    void OnBackButtonPressed() override { Close(); }
};

class RulesDialogProxy : public DialogProxyOf<RulesDialog, RulesDialogArgs>, public IRulesDialog {};

}  // namespace Harrowdel
