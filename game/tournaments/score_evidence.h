// The record of one tournament level: the events that score and those that break the kill multiplier, the start
// multiplier, the health left and the outcome. It is stored as compact text in the player's tournament progress.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Harrowdel {

enum class ScoreEventType { Kill = 0, Item = 1, Recipe = 2, Combo = 3, Damage = 4, Miss = 5 };

struct ScoreEventTypeExtension {
    // The first letter of the type's name.
    static char Key(ScoreEventType type);
    static bool IsKillScore(ScoreEventType type) {
        return type == ScoreEventType::Kill || type == ScoreEventType::Item;
    }
    static bool ResetMultiplier(ScoreEventType type) {
        return type == ScoreEventType::Damage || type == ScoreEventType::Miss;
    }
};

class ScoreEvent {
  public:
    ScoreEvent() = default;
    ScoreEvent(ScoreEventType type, std::string identifier) : type_(type), identifier_(std::move(identifier)) {}

    ScoreEventType EventType() const { return type_; }
    void SetEventType(ScoreEventType type) { type_ = type; }
    const std::string& Identifier() const { return identifier_; }
    void SetIdentifier(std::string identifier) { identifier_ = std::move(identifier); }

    bool operator==(const ScoreEvent&) const = default;
    std::size_t Hash() const;
    // The key character followed by the identifier.
    std::string ToString() const;
    static ScoreEvent FromString(std::string_view text);
    // The first type whose key is the character; an unknown one is a kill.
    static ScoreEventType GetScoreType(char key);

  private:
    ScoreEventType type_ = ScoreEventType::Kill;
    std::string identifier_;
};

class ScoreEvidence {
  public:
    static constexpr char Divider = '/';
    static constexpr char EventDivider = ';';

    ScoreEvidence() = default;
    explicit ScoreEvidence(int levelNum) : levelNum_(levelNum) {}

    int Version() const { return version_; }
    int LevelNum() const { return levelNum_; }
    int Restarts() const { return restarts_; }
    void SetRestarts(int restarts) { restarts_ = restarts; }
    int StartMultiplier() const { return startMultiplier_; }
    void SetStartMultiplier(int multiplier) { startMultiplier_ = multiplier; }
    const std::vector<ScoreEvent>& ScoreEvents() const { return events_; }
    int Health() const { return health_; }
    void SetHealth(int health) { health_ = health; }
    int MaxHealth() const { return maxHealth_; }
    void SetMaxHealth(int health) { maxHealth_ = health; }
    bool Unscathed() const { return unscathed_; }
    void SetUnscathed(bool unscathed) { unscathed_ = unscathed; }
    bool LevelCleared() const { return levelCleared_; }
    void SetLevelCleared(bool cleared) { levelCleared_ = cleared; }

    void Add(ScoreEventType type, std::string identifier) { events_.emplace_back(type, std::move(identifier)); }
    std::vector<ScoreEvent> GetEvents(ScoreEventType type) const;
    // The kill multiplier after all events: a kill raises it up to the maximum, damage or a miss resets it to 1.
    int GetEndMultiplier(int maxMultiplier) const;
    // Ready for a restart of the level: no events, health or outcome; the level number and multiplier stay.
    void Reset(int maxHealth);

    bool operator==(const ScoreEvidence&) const = default;
    std::string ToString() const;
    // Text of other than nine parts, or with a number part that is not a number, reads as a new evidence.
    static ScoreEvidence FromString(std::string_view text);

  private:
    int version_ = 1;
    int levelNum_ = 0;
    int restarts_ = 0;
    int startMultiplier_ = 1;
    std::vector<ScoreEvent> events_;
    int health_ = 0;
    int maxHealth_ = 0;
    bool unscathed_ = false;
    bool levelCleared_ = false;
};

}  // namespace Harrowdel
