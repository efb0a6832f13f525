// The level's dice info overlay: held, the info button raises a card over each die of the tray (its six faces, its
// skill's name and charge) and a stats panel; at a level's start the panel shows by itself for a few seconds.
#pragma once

#include <array>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "framework/engine/component.h"
#include "framework/engine/highlightable.h"
#include "framework/io/resource_handle.h"
#include "game/highlight/highlighter.h"
#include "platform/core/promise.h"
#include "platform/inject/inject.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"

namespace kestrel {
class ILangBase;
}

namespace plat::render {
class Camera;
}

namespace Harrowdel {

class IDiceView;
class ISkillChargeIndicator;

// Fills a card's face images with the faces of a die; the level's dice builder answers it.
class IDiceFaceImages {
  public:
    virtual ~IDiceFaceImages() = default;
    // Each image shows the flat picture of one face, ordered by face type; Empty faces are hidden.
    virtual void SetFaceImages(const plat::Ref<IDiceView>& dice, const std::vector<plat::Ref<plat::Image>>& images) = 0;
};

// The charge a card shows, current and full.
class IChargeSource {
  public:
    virtual ~IChargeSource() = default;
    virtual int Value() const = 0;
    virtual int Max() const = 0;
};

// How a card or the panel appears and goes: a fade and a scale, their lengths and easings.
struct InfoTween {
    float duration = 0.25f;
    float delay = 0.0f;
    plat::Ease ease = plat::Ease::OutQuad;

    float TotalDuration() const { return duration + delay; }
};

class IDiceInfoLayer {
  public:
    virtual ~IDiceInfoLayer() = default;
    virtual void Init(IDiceFaceImages& builder, const plat::Ref<IDiceView>& dice,
                      const plat::Ref<IChargeSource>& skillIndicator, const std::string& skillName,
                      glm::vec3 worldPosition) = 0;
    virtual void Show(const InfoTween& infoTween, const InfoTween& characterTween) = 0;
    virtual void Hide(const InfoTween& infoTween, const InfoTween& characterTween) = 0;
};

// One card: the die's six faces, its skill name and charge.
class DiceInfoLayer : public kestrel::engine::EngineComponent, public IDiceInfoLayer {
  public:
    void Init(IDiceFaceImages& builder, const plat::Ref<IDiceView>& dice,
              const plat::Ref<IChargeSource>& skillIndicator, const std::string& skillName,
              glm::vec3 worldPosition) override;
    void Show(const InfoTween& infoTween, const InfoTween& characterTween) override;
    void Hide(const InfoTween& infoTween, const InfoTween& characterTween) override;

    std::vector<plat::Ref<plat::Image>> faces;
    plat::Ref<plat::CanvasGroup> infoGroup;
    plat::Ref<plat::Image> character;
    plat::Ref<plat::Image> characterGlow;
    plat::Ref<plat::Text> skillCharge;
    plat::Ref<plat::Text> skillLabel;

  private:
    void CancelTweens();

    plat::Ref<IChargeSource> skillIndicator;
    plat::TweenId infoTweenId;
    plat::TweenId glowTweenId;
    plat::TweenId characterTweenId;
};

// The template of a die's info card, by path.
using DiceInfoLayerHandle = kestrel::io::PrefabHandle<DiceInfoLayer>;

class IDiceInfoContainer {
  public:
    virtual ~IDiceInfoContainer() = default;
    virtual void Show(const plat::Ref<IHighlightable>& sourceButton) = 0;
    // Waits for a running show to finish first.
    virtual void Hide() = 0;
    virtual void ShowLevelStartInfoLayer() = 0;
    // Adds a card above the die at the screen point; a die without card template adds nothing.
    virtual void AddInfoLayer(IDiceFaceImages& builder, kestrel::ILangBase& lang, const plat::Ref<IDiceView>& dice,
                              const plat::Ref<IChargeSource>& skillIndicator, glm::vec3 screenPosition) = 0;
};

class DiceInfoContainer : public kestrel::engine::EngineComponent, public IDiceInfoContainer {
  public:
    plat::InjectOptional<IHighlighter> highlighter;
    Dim dim;
    InfoTween showInfoTween;
    InfoTween showCharacterTween;
    InfoTween hideInfoTween;
    InfoTween hideCharacterTween;
    plat::Ref<plat::CanvasGroup> statInfoLayer;
    float visibleAfterInitialRoll = 3.0f;

    void Show(const plat::Ref<IHighlightable>& sourceButton) override;
    void Hide() override;
    void ShowLevelStartInfoLayer() override;
    void AddInfoLayer(IDiceFaceImages& builder, kestrel::ILangBase& lang, const plat::Ref<IDiceView>& dice,
                      const plat::Ref<IChargeSource>& skillIndicator, glm::vec3 screenPosition) override;

    const std::vector<plat::Ref<DiceInfoLayer>>& InfoLayers() const { return infoLayers; }
    bool ActivatedByPlayer() const { return activatedByPlayer; }

  protected:
    void Awake() override;

  private:
    // The card's place for a screen point, through the canvas camera or the canvas itself.
    glm::vec3 WorldPoint(glm::vec3 screenPosition);

    std::vector<plat::Ref<DiceInfoLayer>> infoLayers;
    // Where each card stands on the screen: the canvas may be fitted to the screen only after the tray placed the
    // dice, so a card takes its place again at each show.
    std::vector<glm::vec3> screenPositions;
    float showDuration = 0.0f;
    plat::Ref<plat::Promise<>> shown;
    bool activatedByPlayer = false;
};

}  // namespace Harrowdel
