// The results a die holds: an ordinary one draws a fair face on every roll, a decided one always gives the face
// somebody chose; and the forcer that hands out decided results so that the next roll plays a script.
#pragma once

#include <vector>

#include "game/data/board_records.h"
#include "game/dice/dice_view.h"
#include "game/level/core/dice_result.h"
#include "game/level/core/game_recorder.h"
#include "platform/core/object.h"

namespace Harrowdel {

class RandomDiceResult : public plat::Object, public IDiceResult {
  public:
    // A result below 1 draws a face at once.
    explicit RandomDiceResult(int result = 0);

    int Result() const override { return result_; }
    void SetResult(int result) override { result_ = result; }
    int Roll() override;
    glm::vec3 Rotation() const override { return rotation_; }
    void SetRotation(glm::vec3 rotation) override { rotation_ = rotation; }
    plat::Ref<IDiceResult> RevertTo() const override { return revertTo_; }
    void SetRevertTo(plat::Ref<IDiceResult> revert) override { revertTo_ = std::move(revert); }

  protected:
    int result_ = 0;

  private:
    glm::vec3 rotation_{0.0f};
    plat::Ref<IDiceResult> revertTo_;
};

// Gives its face on every roll until the die reverts it.
class DecidedDiceResult : public RandomDiceResult {
  public:
    explicit DecidedDiceResult(int result, plat::Ref<IDiceResult> revert = {});
    int Roll() override { return result_; }
};

class ResultForcer : public plat::Object, public IResultForcer {
  public:
    plat::Inject<LevelDiceViews> dice;

    bool Force(const std::vector<FaceType>& faces) override;
    bool Force(const std::vector<ForcedFace>& faces) override;
    bool Force(const std::vector<DesireFaces>& desires) override;
    bool Force(const IForceRoll& forceRoll) override;

  private:
    struct SortableDesireFaces {
        DesireFaces df;
        int faceCount = 0;
    };

    template <class Step>
    bool Forcing(Step step);
    bool ForceExplicit(const std::vector<FaceType>& faces);
    bool ForceDesired(const std::vector<DesireFaces>& desires);
    void RevertAll();
    const std::vector<plat::Ref<IDiceView>>& Dice() const;

    std::vector<SortableDesireFaces> sortedDesires_;
};

// The die shows a face of `type` on its next rolls: its first face of that type, decided.
void GiveDecidedFace(IDiceView& die, FaceType type);

}  // namespace Harrowdel
