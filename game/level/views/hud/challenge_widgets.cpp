/*
 * Turns a time span and a rank into label text and keeps the labels' colours and sizes in step.
 * TimeLeft picks caption and colours by whether the content runs, formats the span in a single
 * unit, and asks both texts to resize after a change. RankView holds no values of its own: tier
 * and score live in the texts and are read back from them.
 */
#include "game/level/views/hud/challenge_widgets.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "framework/engine/layout_helpers.h"
#include "game/localization/lang.h"
#include "platform/core/reflect.h"
#include "platform/scene/game_object.h"
#include "platform/scene/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

PLAT_REGISTER(TimeLeft, kestrel::engine::EngineComponent, changesIn, time, activeTimeColor, scheduledTimeColor,
              activeChangesInColor, scheduledChangesInColor);
PLAT_REGISTER(RankView, kestrel::engine::EngineComponent, tierContainer, tier, score, button);

namespace {

// The text's colour and the colours of its shadow and outline; whether those show stays the text's own setting.
glm::vec4 Vec(const plat::Color& c) {
    return {c.r, c.g, c.b, c.a};
}

void ApplyColor(const plat::Ref<plat::Text>& text, const kestrel::engine::TextColor& colors) {
    if (!text) return;
    text->SetColour(Vec(colors.Color()));
    text->SetShadowColour(Vec(colors.Shadow().Color()));
    text->SetOutlineColour(Vec(colors.Outline().Color()));
}

// Texts without an auto-size component on their object are left alone.
void RefreshSize(const plat::Ref<plat::Text>& text) {
    if (!text) return;
    if (plat::Ref<IAutoElementSize> size = text->GameObject().GetComponent<IAutoElementSize>()) size->Refresh();
}

// A span's total in a unit, in single precision and rounded down, as the label counts.
template <class Unit>
int Total(kestrel::util::TimeSpan span) {
    const auto total = std::chrono::duration_cast<std::chrono::duration<double, typename Unit::period>>(span);
    // Flooring differs from a plain cast below zero: -0.5 becomes -1, not 0.
    return static_cast<int>(std::floor(static_cast<float>(total.count())));
}

}  // namespace

// Works while paused too, since only UpdateTime checks the flag.
void TimeLeft::SetTimerActive(ILang& lang, bool active) {
    ApplyColor(time, active ? activeTimeColor : scheduledTimeColor);
    ApplyColor(changesIn, active ? activeChangesInColor : scheduledChangesInColor);
    if (changesIn) changesIn->SetText(active ? lang.EndsIn() : lang.StartsIn());
    Refresh();
}

// The units are tried from the largest down, so the first match wins and the remainder is dropped:
// 49 hours gives Days(2), 90 minutes gives Hours(1).
std::string TimeLeft::FormatTime(ILang& lang, kestrel::util::TimeSpan t) {
    using Days = std::chrono::duration<std::int64_t, std::ratio<86400>>;
    // Only a span of exactly 24 hours takes this text.
    if (t == std::chrono::duration_cast<kestrel::util::TimeSpan>(Days(1))) return lang.OneDay();
    if (t >= Days(1)) return lang.Days(Total<Days>(t));
    if (t >= std::chrono::hours(1)) return lang.Hours(Total<std::chrono::hours>(t));
    // Under an hour the minutes part is the whole minutes.
    if (t >= std::chrono::minutes(1)) return lang.Minutes(Total<std::chrono::minutes>(t));
    // A change already past shows as zero: -0.5 seconds floors to -1 and is raised to 0.
    return lang.Seconds(std::max(Total<std::chrono::seconds>(t), 0));
}

void TimeLeft::UpdateTime(ILang& lang, kestrel::util::TimeSpan timeToChange) {
    if (paused_) return;
    if (time) time->SetText(FormatTime(lang, timeToChange));
    Refresh();
}

void TimeLeft::Refresh() {
    RefreshSize(changesIn);
    RefreshSize(time);
}

// Parses the shown text, so a missing label, an empty or non-numeric text and a number too large
// for int all give 0.
int RankView::Score() const {
    if (!score) return 0;
    const std::string& text = score->Content();
    try {
        // Reads only the leading number: "12 pts" gives 12, so a text with digit grouping would
        // not survive the round trip with SetScore.
        return std::stoi(text);
    } catch (const std::exception&) {
        return 0;
    }
}

void RankView::SetScore(int value) {
    if (score) score->SetText(std::to_string(value));
}

std::string RankView::Tier() const {
    return tier ? tier->Content() : std::string();
}

// An empty tier still clears the text, so Tier() then returns an empty string as well.
void RankView::SetTier(const std::string& value) {
    if (tier) tier->SetText(value);
    if (tierContainer) tierContainer->GameObject().SetActive(!value.empty());
}

}  // namespace Harrowdel
