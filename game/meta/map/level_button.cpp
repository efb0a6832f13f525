/*
 * Shows a level as a button over its map node, and pools such buttons for reuse. Init binds a
 * button to a node and level and resets it to the locked look; SetState then moves it on, at once
 * or animated, using the colours and flags that Init stored, so Init has to come first. A press
 * passes from the button's own event to the pool, which hands the level to the callback it was
 * built with. The story badge is made on demand and lives beside the button, so it is cleaned up
 * separately.
 */
#include "game/meta/map/level_button.h"

#include "framework/engine/text_helpers.h"
#include "game/meta/map/level_story_indicator.h"
#include "game/meta/map/map_nodes.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/tween/tween_driver.h"
#include "platform/tween/tween_kinds.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(LevelButton, kestrel::engine::EngineComponent, button, buttonImage, lockedLevelNumber, contentRoot,
              background, contentLevelNumber, storyIndicatorPrefab, nightmareSprite);

namespace {

void NativeSize(const plat::Ref<plat::Image>& image) {
    if (!image || !image->Sprite()) return;
    image->Rect().SetSizeDelta(image->Sprite()->PixelSize());
}

void SetActive(const plat::Ref<plat::Component>& component, bool active) {
    if (component) component->GameObject().SetActive(active);
}

}  // namespace

// An unplayable level gets an empty text. Level 4 reads as the Roman numeral for four in the
// tutorial and as 4 in the other modes.
std::string LevelButton::NumberText(const LevelMeta* level, bool playable, ProgressionMode mode) {
    if (!level || !playable) return {};
    if (mode == ProgressionMode::Tutorial) return RomanNumeral::GetRomanNumeralOneToTen(level->SagaMapNumber());
    return std::to_string(level->SagaMapNumber());
}

void LevelButton::Awake() {
    EngineComponent::Awake();
    // Keeps the template's picture, so that a button last used in hard mode can go back to it.
    if (buttonImage) defaultSprite_ = buttonImage->SpriteSource();
    if (button) button->onClick.AddListener(this, &LevelButton::OnPress);
}

void LevelButton::OnEnable() {
    EngineComponent::OnEnable();
    // Flattens the depth each time the button is enabled and leaves x and y as they are.
    glm::vec3 position = GameObject().Transform().LocalPosition();
    GameObject().Transform().SetLocalPosition({position.x, position.y, 0.0f});
}

void LevelButton::OnPress() {
    if (isPlayable_ && levelMeta_) onClick_.Dispatch(levelMeta_);
}

void LevelButton::Init(BaseNode* node, int siblingIndex, plat::Ref<LevelMeta> meta, bool isPlayable,
                       const PathColors& colors, ProgressionMode mode, bool forceLock) {
    // The badge stands beside the button, not under it: a button taken up by another page leaves it behind.
    if (storyIndicator_) storyIndicator_->Destroy();
    storyIndicator_ = nullptr;
    node_ = node;
    levelMeta_ = std::move(meta);
    colors_ = colors;
    isPlayable_ = isPlayable;
    forceLock_ = forceLock;
    state_ = LevelNodeState::Locked;
    // Needs the new node, which it makes visible, so it runs after the fields above are set.
    StartingState();
    plat::Transform& self = GameObject().Transform();
    if (node_) {
        plat::Transform& at = node_->Transform();
        self.SetParent(at.Parent(), false);
        self.SetSiblingIndex(siblingIndex);
        // Clears what the previous page left on a reused button, including the mirrored scale set
        // further down.
        self.ResetToIdentity();
        // The node's anchors rather than its position of the moment: the page picture is fitted to the screen in
        // the layout, after this, and a copied position would leave the button where the unfitted page had it.
        auto* mine = dynamic_cast<plat::RectTransform*>(&self);
        auto* nodeRect = dynamic_cast<plat::RectTransform*>(&at);
        if (mine && nodeRect) {
            mine->SetAnchorMin(nodeRect->AnchorMin());
            mine->SetAnchorMax(nodeRect->AnchorMax());
            mine->SetAnchoredPosition(nodeRect->AnchoredPosition());
        } else {
            self.SetLocalPosition(at.LocalPosition());
        }
        self.SetLocalRotation(at.LocalRotation());
        // On a mirrored page the button turns itself back, so that its number reads.
        if (self.Parent() && self.Parent()->LossyScale().x < 0.0f) self.SetLocalScale({-1.0f, 1.0f, 1.0f});
    }
    std::string number = NumberText(levelMeta_.Get(), isPlayable_, mode);
    if (lockedLevelNumber) {
        // Both labels carry the same number: this one shows on the bare node, the other on the
        // plate that later covers it.
        lockedLevelNumber->SetText(number);
        lockedLevelNumber->SetColour(ToVec(colors_.lockedNumber));
    }
    if (contentLevelNumber) contentLevelNumber->SetText(number);
    if (buttonImage) {
        plat::render::SpriteRef sprite = defaultSprite_;
        if (mode == ProgressionMode::Hard && !nightmareSprite.empty())
            if (auto* library = plat::render::SpriteLibrary::Current()) sprite = library->Find(nightmareSprite);
        // Size follows the picture only when the picture changes; otherwise the button keeps the
        // size it has.
        if (!(sprite == buttonImage->SpriteSource())) {
            buttonImage->SetSprite(sprite);
            NativeSize(buttonImage);
        }
    }
    // Comes last because StartingState has switched the labels on, and an unplayable level shows
    // none.
    if (!isPlayable_) MakeUnplayable();
}

void LevelButton::StartingState() {
    state_ = LevelNodeState::Locked;
    if (button) button->SetInteractable(false);
    if (node_) node_->SetVisible(true, true);
    GameObject().SetActive(true);
    SetActive(lockedLevelNumber, true);
    if (contentRoot) {
        // A tween still running would go on writing the scale after it is set to zero here.
        plat::Tweens().Cancel(&contentRoot->GameObject());
        contentRoot->GameObject().SetActive(false);
        contentRoot->SetLocalScale(glm::vec3(0.0f));
    }
    SetActive(contentLevelNumber, true);
}

// Leaves the node alone, so after Init an unplayable level shows as the bare node without a
// number.
void LevelButton::MakeUnplayable() {
    SetActive(lockedLevelNumber, false);
    if (contentRoot) contentRoot->GameObject().SetActive(false);
    SetActive(contentLevelNumber, false);
    if (button) button->SetInteractable(false);
}

void LevelButton::SetBackground(LevelNodeState state) {
    if (!background) return;
    switch (state) {
        case LevelNodeState::Appear:
            background->SetColour(ToVec(colors_.revealedButton));
            break;
        case LevelNodeState::Opened:
            background->SetColour(ToVec(colors_.openedButton));
            break;
        case LevelNodeState::Completed:
            background->SetColour(ToVec(colors_.completedButton));
            break;
        case LevelNodeState::Locked:
            // The plate is hidden while locked, so its colour does not matter.
            break;
    }
}

void LevelButton::SetNumberColor(const plat::Color& color) {
    if (contentLevelNumber) contentLevelNumber->SetColour(ToVec(color));
}

void LevelButton::SetState(LevelNodeState state, bool instant) {
    GameObject().SetActive(true);
    // A forced lock wins over whatever state is asked for.
    if (forceLock_ || state == LevelNodeState::Locked) {
        StartingState();
        return;
    }
    if (!isPlayable_) {
        // The state is still recorded, though nothing of it shows.
        state_ = state;
        MakeUnplayable();
        return;
    }
    LevelNodeState from = state_;
    // Takes effect at once, before any animation ends. A level that has only appeared cannot be
    // pressed yet.
    if (button) button->SetInteractable(state == LevelNodeState::Opened || state == LevelNodeState::Completed);
    if (contentRoot) contentRoot->GameObject().SetActive(true);
    const plat::Color& numberColor = state == LevelNodeState::Appear ? colors_.revealedNumber : colors_.openedNumber;
    // Without a content root there is nothing to animate, so the change is made at once.
    if (instant || !contentRoot) {
        SetActive(lockedLevelNumber, false);
        SetNumberColor(numberColor);
        if (contentRoot) {
            plat::Tweens().Cancel(&contentRoot->GameObject());
            contentRoot->SetLocalScale(glm::vec3(1.0f));
        }
        if (node_) node_->SetVisible(false, true);
        SetBackground(state);
    } else if (from == LevelNodeState::Locked) {
        // The first reveal: the bare node gives way to the coloured plate, which grows in.
        if (node_) node_->SetVisible(false, false);
        SetBackground(state);
        contentRoot->SetLocalScale(glm::vec3(0.0f));
        SetNumberColor(numberColor);
        // The locked number is switched off only when the plate has grown over it, so the number
        // does not blink out during the reveal.
        plat::tween::Scale(plat::Tweens(), *contentRoot, glm::vec3(1.0f), 0.2f)
            .SetEase(plat::Ease::OutBack)
            .OnComplete(this, [this] { SetActive(lockedLevelNumber, false); });
    } else {
        // Starts from full size, so that a change arriving during another animation does not build
        // on a half-way scale.
        plat::Tweens().Cancel(&contentRoot->GameObject());
        contentRoot->SetLocalScale(glm::vec3(1.0f));
        if (state == LevelNodeState::Completed) {
            // The completion flash: the plate swells and its colour fades from white to the completed colour.
            plat::tween::Scale(plat::Tweens(), *contentRoot, glm::vec3(1.18f), 0.25f)
                .SetDelay(0.55f)
                .SetPingPong(2)
                .OnComplete(this, [this] {
                    // Ends at exactly full size, whatever value the last tween step left.
                    if (contentRoot) contentRoot->SetLocalScale(glm::vec3(1.0f));
                });
            if (background) {
                glm::vec4 done = ToVec(colors_.completedButton);
                // The value runs from 1, plain white, down to 0, the completed colour. For a
                // channel whose final value is 0.2, the half-way step gives 0.6. The old colour
                // stays until the delay has passed.
                plat::tween::Value(plat::Tweens(), this, 1.0f, 0.0f, 0.25f, [this, done](float v) {
                    float t = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
                    if (background) background->SetColour(done + (glm::vec4(1.0f) - done) * t);
                }).SetDelay(0.55f);
            }
        } else {
            LevelNodeState target = state;
            plat::tween::Scale(plat::Tweens(), *contentRoot, glm::vec3(0.9f), 0.1f)
                .OnComplete(this, [this, target, numberColor] {
                    // The colours change at the smallest point of the dip: 0.1 seconds down to
                    // 0.9, then 0.1 seconds back to full size.
                    SetNumberColor(numberColor);
                    SetBackground(target);
                    if (contentRoot) plat::tween::Scale(plat::Tweens(), *contentRoot, glm::vec3(1.0f), 0.1f);
                });
        }
    }
    // Recorded without waiting for the animation, so a call made during the first reveal no longer
    // counts as coming from locked.
    state_ = state;
}

void LevelButton::SetStoryIndicator(bool show) {
    if (!show) {
        // The badge is only switched off and kept, so the next show reuses it.
        if (storyIndicator_) storyIndicator_->SetActive(false);
        return;
    }
    if (!storyIndicator_ && !storyIndicatorPrefab.Empty()) {
        if (!storyIndicatorPrefab.Loaded() && Resources) Resources->LoadPrefab(storyIndicatorPrefab);
        storyIndicator_ = storyIndicatorPrefab.Get(false, &GameObject().Transform());
        if (storyIndicator_) {
            plat::Transform& transform = storyIndicator_->Transform();
            auto* rect = dynamic_cast<plat::RectTransform*>(&transform);
            // Read before the transform is reset and put back afterwards, so the badge keeps the
            // place its template gives it relative to the button.
            const glm::vec2 anchored = rect ? rect->AnchoredPosition() : glm::vec2(0.0f);
            transform.SetLocalPosition(glm::vec3(0.0f));
            transform.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            transform.SetLocalScale(glm::vec3(1.0f));
            if (rect) rect->SetAnchoredPosition(anchored);
            // Beside the button rather than under it, so that the button's own animations leave it alone.
            transform.SetParent(GameObject().Transform().Parent(), true);
            transform.SetAsLastSibling();
        }
    }
    if (storyIndicator_) storyIndicator_->SetActive(true);
}

// Hands the badge over to its flight towards the target. Without a badge, or without the indicator
// component on it, onComplete is not called.
void LevelButton::CollectStory(plat::Transform& target, std::function<void()> onComplete) {
    if (!storyIndicator_) return;
    plat::Ref<LevelStoryIndicator> indicator = storyIndicator_->GetComponent<LevelStoryIndicator>();
    // The button lets go of the badge first, so that a later Init does not destroy it in
    // mid-flight.
    storyIndicator_ = nullptr;
    if (indicator) indicator->AnimateTo(target, std::move(onComplete));
}

void LevelButton::Hide() {
    GameObject().SetActive(false);
}

LevelButtonPool::LevelButtonPool(kestrel::io::PrefabHandle<> buttonTemplate, plat::Transform* container,
                                 ClickCallback onClick)
    : template_(std::move(buttonTemplate)), container_(container), onClick_(std::move(onClick)) {
    // The creator and the disabler hold a pointer to this object, so it must stay at the same
    // address while the pool is in use.
    pool_.SetCreator([this] { return Create(); });
    pool_.SetDisabler([this](plat::Ref<LevelButton>& button) {
        if (!button) return;
        button->Hide();
        // Moves the button out from under the page it served, so that it no longer depends on that
        // page.
        button->GameObject().Transform().SetParent(container_.Peek(), false);
    });
    pool_.SetDestroyer([](plat::Ref<LevelButton>& button) {
        if (button) button->GameObject().Destroy();
    });
}

LevelButtonPool::~LevelButtonPool() = default;

plat::Ref<LevelButton> LevelButtonPool::Create() {
    plat::Ref<plat::GameObject> made = template_.Get(false, container_.Peek());
    plat::Ref<LevelButton> button = made ? made->GetComponent<LevelButton>() : plat::Ref<LevelButton>();
    if (!button) return button;
    button->GameObject().SetActive(false);
    // Added once, when the button is made. Buttons taken again from the pool keep it, so one press
    // gives one call.
    button->OnClick().AddListener(this, &LevelButtonPool::OnButtonClicked);
    return button;
}

void LevelButtonPool::Return(const plat::Ref<LevelButton>& button) {
    if (button) pool_.Return(button);
}

void LevelButtonPool::OnButtonClicked(plat::Ref<LevelMeta> level) {
    if (!onClick_.IsEmpty()) onClick_.Invoke(level);
}

}  // namespace Harrowdel
