/*
 * Turns a level's score events into a kill multiplier and converts the whole record to and from
 * one line of text. ToString and FromString must agree on the order of the nine fields and on the
 * event keys, because stored records are read back by position and by letter. Damaged text never
 * throws a parse error: it gives a default evidence, and an unknown event key falls back to a
 * kill.
 */
#include "game/tournaments/score_evidence.h"

#include <charconv>
#include <functional>
#include <optional>

#include <fmt/format.h>

#include "platform/core/codec.h"

namespace Harrowdel {

PLAT_ENUM(ScoreEventType, Kill, Item, Recipe, Combo, Damage, Miss);

// These letters are part of the stored text, so changing one alters how existing records read.
// They must stay distinct, as GetScoreType finds a type by its key.
char ScoreEventTypeExtension::Key(ScoreEventType type) {
    switch (type) {
        case ScoreEventType::Kill:
            return 'K';
        case ScoreEventType::Item:
            return 'I';
        case ScoreEventType::Recipe:
            return 'R';
        case ScoreEventType::Combo:
            return 'C';
        case ScoreEventType::Damage:
            return 'D';
        case ScoreEventType::Miss:
            return 'M';
    }
    return 'K';
}

// Mixes the same two fields that equality compares, so equal events hash alike.
std::size_t ScoreEvent::Hash() const {
    return std::hash<int>{}(static_cast<int>(type_)) * 31 + std::hash<std::string>{}(identifier_);
}

std::string ScoreEvent::ToString() const {
    return ScoreEventTypeExtension::Key(type_) + identifier_;
}

// Empty text has no key character to read, so it is caught before front() and becomes a kill
// without identifier.
ScoreEvent ScoreEvent::FromString(std::string_view text) {
    if (text.empty()) return ScoreEvent(ScoreEventType::Kill, "");
    return ScoreEvent(GetScoreType(text.front()), std::string(text.substr(1)));
}

ScoreEventType ScoreEvent::GetScoreType(char key) {
    // The loop relies on the values running from 0 without gaps and on Miss being the last one.
    for (int value = 0; value <= static_cast<int>(ScoreEventType::Miss); ++value) {
        auto type = static_cast<ScoreEventType>(value);
        if (ScoreEventTypeExtension::Key(type) == key) return type;
    }
    return ScoreEventType::Kill;
}

std::vector<ScoreEvent> ScoreEvidence::GetEvents(ScoreEventType type) const {
    std::vector<ScoreEvent> found;
    for (auto& event : events_)
        if (event.EventType() == type) found.push_back(event);
    return found;
}

// Events count in the order they were added. With a start of 3 and a maximum of 5, Kill, Item,
// Combo, Miss, Kill gives 4, 5, 5, 1, 2. Recipes and combos change nothing. A maximum below 1
// counts as 1, and the start value is capped only when a kill or item follows.
int ScoreEvidence::GetEndMultiplier(int maxMultiplier) const {
    int multiplier = startMultiplier_;
    int cap = maxMultiplier < 1 ? 1 : maxMultiplier;
    for (auto& event : events_) {
        if (ScoreEventTypeExtension::ResetMultiplier(event.EventType())) {
            multiplier = 1;
        } else if (ScoreEventTypeExtension::IsKillScore(event.EventType())) {
            multiplier = multiplier + 1 < cap ? multiplier + 1 : cap;
        }
    }
    return multiplier;
}

// The restart count is left alone too; SetRestarts changes it separately.
void ScoreEvidence::Reset(int maxHealth) {
    events_.clear();
    unscathed_ = false;
    levelCleared_ = false;
    health_ = 0;
    maxHealth_ = maxHealth;
}

// A new evidence for level 7 with one kill of "rat" gives "1/7/0/1/Krat/0/0/f/f". Identifiers are
// written unescaped, so the format relies on their holding neither divider.
std::string ScoreEvidence::ToString() const {
    std::string events;
    for (std::size_t i = 0; i < events_.size(); ++i) {
        if (i > 0) events += EventDivider;
        events += events_[i].ToString();
    }
    return fmt::format("{}/{}/{}/{}/{}/{}/{}/{}/{}", version_, levelNum_, restarts_, startMultiplier_, events, health_,
                       maxHealth_, unscathed_ ? "t" : "f", levelCleared_ ? "t" : "f");
}

namespace {

// Empty parts are kept, so a record without events still splits into nine; empty text gives one
// empty part.
std::vector<std::string_view> Split(std::string_view text, char divider) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t at = text.find(divider, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The whole text must be one number that fits an int: "12x", "+5", an empty part and an
// overflowing value are all refused.
std::optional<int> ParseDecimal(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

ScoreEvidence ScoreEvidence::FromString(std::string_view text) {
    auto parts = Split(text, Divider);
    if (parts.size() != 9) return ScoreEvidence();
    ScoreEvidence evidence;
    int* numbers[] = {&evidence.version_, &evidence.levelNum_, &evidence.restarts_, &evidence.startMultiplier_};
    for (std::size_t i = 0; i < 4; ++i) {
        auto value = ParseDecimal(parts[i]);
        // A stored record must stay readable, so a damaged evidence is replaced rather than failing the record.
        if (!value) return ScoreEvidence();
        *numbers[i] = *value;
    }
    auto health = ParseDecimal(parts[5]);
    auto maxHealth = ParseDecimal(parts[6]);
    if (!health || !maxHealth) return ScoreEvidence();
    evidence.health_ = *health;
    evidence.maxHealth_ = *maxHealth;
    // An empty event field splits into one empty piece, which would otherwise be read as a kill.
    for (auto piece : Split(parts[4], EventDivider))
        if (!piece.empty()) evidence.events_.push_back(ScoreEvent::FromString(piece));
    // Anything other than "t" reads as false.
    evidence.unscathed_ = parts[7] == "t";
    evidence.levelCleared_ = parts[8] == "t";
    return evidence;
}

}  // namespace Harrowdel
