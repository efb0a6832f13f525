// Progress bars: a fraction handed once a frame, late, to the renderer on the same object; integer and float bars
// that derive the fraction from a value and a maximum; a looping demonstration; and the head of a filled image.
#pragma once

#include <glm/vec2.hpp>

#include "framework/engine/progress_bar_renderer.h"
#include "platform/scene/component.h"

namespace plat {
class Image;
}

class ProgressBar : public plat::Component {
  public:
    // Not clamped: the renderers treat more than 1 as full.
    float progress = 0.0f;

    float Progress() const { return progress; }
    void SetProgress(float value);

  protected:
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    plat::Ref<ProgressBarRenderer> progressRenderer;
    float appliedProgress = 0.0f;
    bool isDirty = true;
};

class IntProgressBar : public ProgressBar {
  public:
    int maxValue = 1;
    int currentValue = 0;

    int Max() const { return maxValue; }
    void SetMax(int value);
    int Value() const { return currentValue; }
    void SetValue(int value);

  protected:
    // Follows a value written straight into the field, as an animation does.
    void Update() override;

  private:
    int applied = 0;
};

class FloatProgressBar : public ProgressBar {
  public:
    float maxValue = 1.0f;
    float currentValue = 0.0f;

    float Max() const { return maxValue; }
    void SetMax(float value);
    float Value() const { return currentValue; }
    void SetValue(float value);

  protected:
    void Update() override;

  private:
    float applied = 0.0f;
};

// Animates the bar on its object for ever: 0.3, 0.6, 1 and back to 0, eased in and out.
class dev_progressAnimation : public plat::Component {
  public:
    static float smoothstep(float value);

  protected:
    void Start() override;

  private:
    plat::Routine Loop();
    plat::Routine AnimateTo(plat::Ref<ProgressBar> bar, float target, float duration);
};

namespace kestrel::engine {

// Keeps its own image at the moving end of a horizontally filled image.
class FillImageHead : public plat::Component {
  public:
    plat::Ref<plat::Image> fillImage;
    glm::vec2 offset{0.0f};

  protected:
    void Update() override;
};

}  // namespace kestrel::engine
