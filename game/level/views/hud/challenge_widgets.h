// Small labels a level challenge's own HUD piece is built from: the time left until timed content starts or ends,
// and a rank of tier and score.
#pragma once

#include <string>

#include "framework/engine/component.h"
#include "framework/engine/text_helpers.h"
#include "framework/util/time_values.h"

namespace plat {
class Button;
class RectTransform;
class Text;
}  // namespace plat

namespace Harrowdel {

class ILang;

class ITimeLeft : public virtual kestrel::engine::IComponent {};

// A caption ("Starts in" or "Ends in") over the remaining time, coloured by whether the content already runs.
class TimeLeft : public kestrel::engine::EngineComponent, public ITimeLeft {
  public:
    plat::Ref<plat::Text> changesIn;
    plat::Ref<plat::Text> time;
    kestrel::engine::TextColor activeTimeColor;
    kestrel::engine::TextColor scheduledTimeColor;
    kestrel::engine::TextColor activeChangesInColor;
    kestrel::engine::TextColor scheduledChangesInColor;

    plat::Text* ChangesIn() const { return changesIn.Peek(); }
    plat::Text* Time() const { return time.Peek(); }
    // While paused, time updates are ignored.
    bool Paused() const { return paused_; }
    void SetPaused(bool paused) { paused_ = paused; }

    // Colours both texts for running (active) or scheduled content and writes the caption; the time keeps its text.
    void SetTimerActive(ILang& lang, bool active);
    // Writes the time until the change in its largest whole unit: one day, days, hours, minutes or seconds.
    void UpdateTime(ILang& lang, kestrel::util::TimeSpan timeToChange);
    // Both texts resize their layout elements to their text.
    void Refresh();

    // The text UpdateTime writes.
    static std::string FormatTime(ILang& lang, kestrel::util::TimeSpan timeToChange);

  private:
    bool paused_ = false;
};

class IRankView : public virtual kestrel::engine::IComponent {
  public:
    virtual int Score() const = 0;
    virtual void SetScore(int score) = 0;
    virtual std::string Tier() const = 0;
    // The tier's container shows only while the tier has a text.
    virtual void SetTier(const std::string& tier) = 0;
    virtual plat::Button* Button() const = 0;
};

class RankView : public kestrel::engine::EngineComponent, public IRankView {
  public:
    plat::Ref<plat::RectTransform> tierContainer;
    plat::Ref<plat::Text> tier;
    plat::Ref<plat::Text> score;
    plat::Ref<plat::Button> button;

    int Score() const override;
    void SetScore(int value) override;
    std::string Tier() const override;
    void SetTier(const std::string& value) override;
    plat::Button* Button() const override { return button.Peek(); }
};

}  // namespace Harrowdel
