/*
 * Fills and lays out two text dialogs, a prompt with up to two buttons and a list of rules. For a
 * prompt, DoDirectOpen stores the arguments, counts the buttons and sizes the content, and
 * OnEnable places the buttons by that count, so the arguments must be set before the dialog is
 * enabled. A button click passes its result string through the listener to the mediator, which
 * closes the dialog with it. The rules dialog rebuilds its sections at each opening by cloning a
 * prototype.
 */
#include "game/dialogs/prompt_dialog.h"

#include <algorithm>
#include <cmath>

#include "platform/core/reflect.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(PromptDialog, Dialog, contentLabel, primaryButton, primaryText, secondaryButton, secondaryText);
PLAT_REGISTER(RulesDialog, Dialog, header, bigTitle, bigTitleDefaultKey, rules, sectionPrototype);

// Replaces the earlier action. The old click listeners are removed first, or a second call would
// make one click report twice.
void PromptDialog::SetListener(std::function<void(std::string)> action) {
    listener_ = std::move(action);
    if (primaryButton) {
        primaryButton->onClick.RemoveListenersOf(this);
        primaryButton->onClick.AddListener(this, [this] {
            if (listener_) listener_(PromptResult::PRIMARY);
        });
    }
    if (secondaryButton) {
        secondaryButton->onClick.RemoveListenersOf(this);
        secondaryButton->onClick.AddListener(this, [this] {
            if (listener_) listener_(PromptResult::SECONDARY);
        });
    }
}

// Every opening starts from the designed size, font size and alignment, so that one never leaks into the next.
void PromptDialog::DoDirectOpen(PromptDialogArgs args) {
    auto content = Content();
    // The designed values can be read only before the first prompt changes them, so they are saved
    // once, ahead of the edits below.
    if (!isInitialized_) {
        if (contentLabel) {
            defaultResizeTextMinSize_ = contentLabel->MinFontSize();
            defaultHorizontal_ = contentLabel->Horizontal();
            defaultVertical_ = contentLabel->Vertical();
        }
        if (content) defaultContentHeight_ = content->SizeDelta().y;
        isInitialized_ = true;
    }
    args_ = std::move(args);
    SetShowResources(!args_.doNotShowResources);
    SetTitle(args_.title);
    if (contentLabel) {
        contentLabel->SetRichText(!args_.disableRichText);
        contentLabel->SetText(args_.body);
    }
    buttonCount_ = 0;
    if (primaryButton) primaryButton->GameObject().SetActive(args_.primary.has_value());
    if (args_.primary) {
        if (primaryText) primaryText->SetText(*args_.primary);
        ++buttonCount_;
    }
    if (secondaryButton) secondaryButton->GameObject().SetActive(args_.secondary.has_value());
    if (args_.secondary) {
        if (secondaryText) secondaryText->SetText(*args_.secondary);
        ++buttonCount_;
    }
    if (contentLabel) {
        contentLabel->SetMinFontSize(args_.minSize != 0 ? float(args_.minSize) : defaultResizeTextMinSize_);
        if (args_.leftAlign) {
            contentLabel->SetHorizontal(plat::HorizontalAlign::Left);
            contentLabel->SetVertical(plat::VerticalAlign::Middle);
        } else {
            contentLabel->SetHorizontal(defaultHorizontal_);
            contentLabel->SetVertical(defaultVertical_);
        }
    }
    if (!content) return;
    float height = defaultContentHeight_;
    // The text, rich-text mode and smallest font size are set by now, as the preferred height
    // depends on them. The label's own size delta is taken off, then the margin added: preferred
    // 500 with a delta of -100 gives 600 + 60 = 660. The cap applies before the margin, so the
    // content is at most 1700 high.
    if (args_.autoResize && contentLabel) {
        auto& labelRect = contentLabel->GameObject().Transform();
        float offset = 0;
        if (auto* rect = dynamic_cast<plat::RectTransform*>(&labelRect)) offset = rect->SizeDelta().y;
        height = std::min(kMaxAutoHeight, contentLabel->PreferredHeight() - offset) + kAutoHeightMargin;
    }
    content->SetSizeDelta({content->SizeDelta().x, height});
}

// Two buttons stand either side of the centre; a single one is centred.
void PromptDialog::OnEnable() {
    DirectOpenDialog::OnEnable();
    auto primaryRect = primaryButton ? primaryButton->GameObject().GetComponent<plat::RectTransform>() : nullptr;
    auto secondaryRect = secondaryButton ? secondaryButton->GameObject().GetComponent<plat::RectTransform>() : nullptr;
    if (!primaryRect) return;
    // The distance is kept from the first enabling, because a one-button prompt moves the buttons
    // to 0 and the designed place would be lost. With 150 stored, two buttons stand at 150
    // (primary) and -150 (secondary).
    if (!buttonXKnown_) {
        buttonX_ = std::fabs(primaryRect->AnchoredPosition().x);
        buttonXKnown_ = true;
    }
    float y = primaryRect->AnchoredPosition().y;
    float x = buttonCount_ == 2 ? buttonX_ : 0.0f;
    primaryRect->SetAnchoredPosition({x, y});
    if (secondaryRect) secondaryRect->SetAnchoredPosition({-x, y});
}

void PromptDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    view->SetListener([this](std::string action) { Close(std::move(action)); });
}

void PromptDialogMediator::OnBackButtonPressed() {
    const auto& args = view->Args();
    // Tests whether the label is present, not whether it has text. If the default button is hidden
    // there is no fallback to the other one, and the dialog stays open.
    if (args.defaultOption == PromptOption::Secondary && args.secondary)
        Close(std::string(PromptResult::SECONDARY));
    else if (args.defaultOption == PromptOption::Primary && args.primary)
        Close(std::string(PromptResult::PRIMARY));
}

void RulesDialog::Start() {
    DirectOpenDialog::Start();
    // The prototype serves only as a pattern for AddSection and must not show as a section itself.
    if (sectionPrototype) sectionPrototype->SetActive(false);
}

std::string RulesDialog::Localized(const std::string& key) {
    // Without a language service the key itself is shown.
    return Lang ? Lang->Get(key) : key;
}

std::vector<plat::Ref<plat::GameObject>> RulesDialog::Sections() const {
    std::vector<plat::Ref<plat::GameObject>> sections;
    if (!rules) return sections;
    for (auto* child : rules->Children()) {
        auto& object = child->GameObject();
        // The prototype may sit among the children; skipping it keeps DoDirectOpen from destroying
        // the pattern it clones next.
        if (object.IsDestroyed() || &object == sectionPrototype.Peek()) continue;
        sections.emplace_back(&object);
    }
    return sections;
}

void RulesDialog::DoDirectOpen(RulesDialogArgs args) {
    if (header) header->SetText(Localized(args.title));
    if (bigTitle) bigTitle->SetText(Localized(args.bigTitle ? *args.bigTitle : bigTitleDefaultKey));
    // Sections returns a list of its own, so destroying the objects does not disturb the loop over
    // it.
    if (rules)
        for (auto& section : Sections()) section->DestroyImmediate();
    // Joined rules make one section with a blank line between texts and none after the last: three
    // rules give two separators. An empty list still adds one blank section here, but none in the
    // other branch. The builder is a member, so it is cleared for the next opening.
    if (args.concatenateRules) {
        for (std::size_t i = 0; i < args.rules.size(); ++i) {
            builder_ += Localized(args.rules[i]);
            if (i + 1 < args.rules.size()) builder_ += "\n\n";
        }
        AddSection(builder_);
        builder_.clear();
    } else {
        for (const auto& rule : args.rules) AddSection(Localized(rule));
    }
}

// The clone is created inactive under the rules parent, then switched on, since Start has turned
// the prototype off. Scale, label and image are set explicitly, so they do not depend on the state
// the prototype was left in.
void RulesDialog::AddSection(const std::string& text) {
    if (!sectionPrototype || !rules) return;
    plat::CloneOptions options;
    options.parent = rules.Peek();
    options.startInactive = true;
    auto section = sectionPrototype->Clone(options);
    section->SetActive(true);
    section->Transform().SetLocalScale(glm::vec3(1.0f));
    if (auto label = section->GetComponentInChildren<plat::Text>(true)) {
        label->SetText(text);
        label->SetEnabled(true);
    }
    if (auto image = section->GetComponentInChildren<plat::Image>(true)) image->SetEnabled(true);
}

void RulesDialogMediator::OnRegister() {
    DialogMediator::OnRegister();
    // The bottom button closes without a result, just as the back button does.
    if (auto bottom = view->BottomButton()) bottom->onClick.AddListener(this, [this] { Close(); });
}

}  // namespace Harrowdel
