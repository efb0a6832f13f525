/*
 * Formats and parses scores, and shows them through text and image components that the screens
 * hold. The text components are also the storage: ScorePart reads its amount back from the text it
 * wrote. A result slot starts hidden through Init and is revealed piece by piece as a score and a
 * completion arrive.
 */
#include "game/tournaments/widgets/tournament_widgets.h"

#include <fmt/format.h>

#include <charconv>

#include "platform/core/reflect.h"

namespace Harrowdel {

// The names after the base class are the component's own fields, so renaming a field means
// changing its entry here too.
PLAT_REGISTER(ScorePart, kestrel::engine::EngineComponent, background, scoreType, scoreAmount);
PLAT_REGISTER(TournamentResultContainer, kestrel::engine::EngineComponent, scoreText, rankingText, chest);
PLAT_REGISTER(LeaderboardRow, kestrel::engine::EngineComponent, height);
PLAT_REGISTER(LeaderboardReward, kestrel::engine::EngineComponent, icon, amount, description);

namespace {
// The value may already be changed when this returns false: "12x" stores 12 and fails. Callers
// therefore use it only on success.
bool ReadInt(const std::string& text, int& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}
}  // namespace

std::string TournamentUtil::FormatScore(int score) {
    if (score < 1) return "0";
    std::string text;
    text.reserve(32);
    // Only the leading group goes unpadded; the others keep their zeros, so 1234005 becomes "1 234
    // 005".
    if (score >= BILLION)
        text += fmt::format("{} {:03} {:03} {:03}", score / BILLION, score / MILLION % THOUSAND,
                            score / THOUSAND % THOUSAND, score % THOUSAND);
    else if (score >= MILLION)
        text += fmt::format("{} {:03} {:03}", score / MILLION, score / THOUSAND % THOUSAND, score % THOUSAND);
    else if (score >= THOUSAND)
        text += fmt::format("{} {:03}", score / THOUSAND, score % THOUSAND);
    else
        text += fmt::format("{}", score);
    return text;
}

// Reads back what FormatScore wrote: "1 234 005" gives 1234005. A number too large for an int
// gives 0.
int TournamentUtil::ParseScoreString(const std::string& text) {
    std::string digits;
    for (char c : text)
        if (c != ' ') digits.push_back(c);
    int value = 0;
    return ReadInt(digits, value) ? value : 0;
}

int ScorePart::ScoreAmount() const {
    if (!scoreAmount) return 0;
    int value = 0;
    // An amount text that is no number reads as nothing scored.
    return ReadInt(scoreAmount->Content(), value) ? value : 0;
}

void ScorePart::SetScoreAmount(int value) {
    // Written without grouping, because ScoreAmount does not strip spaces and would read "1 234"
    // as 0.
    if (scoreAmount) scoreAmount->SetText(std::to_string(value));
}

void ScorePart::SetVisible(plat::Graphic* graphic, bool visible) {
    if (!graphic) return;
    if (!visible) {
        originalColors_[graphic] = graphic->Colour();
        graphic->SetColour(glm::vec4(0.0f));
        return;
    }
    auto found = originalColors_.find(graphic);
    // Opaque white stands in for a graphic whose colour was never remembered.
    graphic->SetColour(found == originalColors_.end() ? glm::vec4(1.0f) : found->second);
}

void ScorePart::SetVisible(bool visible) {
    SetVisible(background.Peek(), visible);
    SetVisible(scoreType.Peek(), visible);
    SetVisible(scoreAmount.Peek(), visible);
}

// Has to run before the other calls, as it would hide again what they have shown.
void TournamentResultContainer::Init() {
    if (scoreText) scoreText->GameObject().SetActive(false);
    if (rankingText) rankingText->GameObject().SetActive(false);
    if (chest) chest->GameObject().SetActive(false);
}

void TournamentResultContainer::SetScore(const ILeaderboardPosition* position) {
    if (IsDestroyed()) return;
    if (scoreText) {
        scoreText->GameObject().SetActive(true);
        scoreText->SetText(position ? std::to_string(position->Score()) : "-");
    }
    if (rankingText) {
        // Position 0 counts as ranked and is printed as it stands; a negative one hides the
        // ranking.
        const bool ranked = position && position->Position() >= 0;
        rankingText->GameObject().SetActive(ranked);
        if (ranked) rankingText->SetText(std::to_string(position->Position()));
    }
}

void TournamentResultContainer::SetCompleted() {
    if (chest) chest->GameObject().SetActive(true);
}

void LeaderboardReward::SetAmount(int value) {
    if (value < 1) {
        GameObject().SetActive(false);
        return;
    }
    if (amount) amount->SetText(std::to_string(value));
}

}  // namespace Harrowdel
