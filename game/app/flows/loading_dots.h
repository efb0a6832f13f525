// An animated loading text: the base text followed by a growing row of dots, in a box as wide as its longest form.
#pragma once

#include <functional>
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

class LoadingDots : public plat::Component {
  public:
    plat::Ref<plat::CanvasGroup> canvasGroup;
    plat::Ref<plat::Text> loadingText;
    int minDots = 0;
    int maxDots = 2;
    float delayBetweenDots = 0.5f;

    // Fades in, then animates.
    void Show(std::string baseText);
    void StartDotAnimation(std::string baseText);
    // Fades out and calls back once faded; the dots stop at once.
    void Hide(std::function<void()> completed);
    void StopDotAnimation();

  private:
    plat::Routine Animate(std::string baseText);
    plat::RoutineHandle routine_;
};

}  // namespace Harrowdel
