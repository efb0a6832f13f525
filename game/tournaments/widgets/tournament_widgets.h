// The small views that the tournament screens share for scores: the score text format, a line of a score
// breakdown, a day's result slot, the base of a leaderboard row and a reward amount. They have no mediator: the
// screens that hold them drive them.
#pragma once

#include <map>
#include <string>

#include "framework/engine/component.h"
#include "game/tournaments/service/leaderboard_records.h"
#include "platform/ui/graphic.h"
#include "platform/ui/ui_text.h"

namespace Harrowdel {

struct TournamentUtil {
    static constexpr int THOUSAND = 1000;
    static constexpr int MILLION = 1000000;
    static constexpr int BILLION = 1000000000;

    // Groups of three digits from the right, split by a space; "0" below 1.
    static std::string FormatScore(int score);
    // Spaces removed, then a decimal int; 0 for what is not a number.
    static int ParseScoreString(const std::string& text);
};

class IScorePart : public virtual kestrel::engine::IComponent {
  public:
    // 0 without an amount text.
    virtual int ScoreAmount() const = 0;
    virtual void SetScoreAmount(int amount) = 0;
    // Hiding makes each graphic clear and remembers its colour; showing gives it back.
    virtual void SetVisible(bool visible) = 0;
};

// One line of a score breakdown: its name and its amount over a background.
class ScorePart : public kestrel::engine::EngineComponent, public IScorePart {
  public:
    plat::Ref<plat::Image> background;
    plat::Ref<plat::Text> scoreType;
    plat::Ref<plat::Text> scoreAmount;

    int ScoreAmount() const override;
    void SetScoreAmount(int amount) override;
    void SetVisible(bool visible) override;

  private:
    void SetVisible(plat::Graphic* graphic, bool visible);
    // Keyed by graphic identity only.
    std::map<const plat::Graphic*, glm::vec4> originalColors_;
};

class ITournamentResultContainer {
  public:
    virtual ~ITournamentResultContainer() = default;
    virtual void Init() = 0;
    // The score, or "-" without a position; the ranking only for a position of 0 or more.
    virtual void SetScore(const ILeaderboardPosition* position) = 0;
    virtual void SetCompleted() = 0;
};

// A day's slot of the weekly strip: its score, its ranking and a chest once done.
class TournamentResultContainer : public kestrel::engine::EngineComponent, public ITournamentResultContainer {
  public:
    plat::Ref<plat::Text> scoreText;
    plat::Ref<plat::Text> rankingText;
    plat::Ref<plat::Image> chest;

    void Init() override;
    void SetScore(const ILeaderboardPosition* position) override;
    void SetCompleted() override;
};

// The base of a leaderboard's rows; the table lays them out by height.
class LeaderboardRow : public kestrel::engine::EngineComponent {
  public:
    float height = 0.0f;
    virtual float Height() const { return height; }
};

class LeaderboardReward : public kestrel::engine::EngineComponent {
  public:
    plat::Ref<plat::Image> icon;
    plat::Ref<plat::Text> amount;
    plat::Ref<plat::Text> description;

    // Below 1 hides the reward; a later amount sets the text but does not show it again.
    void SetAmount(int value);
};

}  // namespace Harrowdel
