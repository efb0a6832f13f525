// Builds die views from dice records and catalogue handles, one cached view per unique die in a scene, and the
// team of six dice of a level.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/callback.h"
#include "platform/core/object.h"

namespace plat {
class Transform;
class Image;
}  // namespace plat

namespace Harrowdel {

class Dice;
class IDiceHandle;
class IDicePositioner;
class IDiceView;

// The skill of this die has just been executed.
class SkillExecutedSignal : public plat::Signal<plat::Ref<IDiceView>> {};

// While alive, new and reused dice are parented under the given transform; disposing it clears the parent.
class TemporaryDiceParent {
  public:
    explicit TemporaryDiceParent(std::function<void()> disposeCallback)
        : disposeCallback_(std::move(disposeCallback)) {}
    TemporaryDiceParent(TemporaryDiceParent&& other) noexcept : disposeCallback_(std::move(other.disposeCallback_)) {
        other.disposeCallback_ = nullptr;
    }
    TemporaryDiceParent(const TemporaryDiceParent&) = delete;
    TemporaryDiceParent& operator=(const TemporaryDiceParent&) = delete;
    ~TemporaryDiceParent() { Dispose(); }
    void Dispose() {
        if (auto callback = std::exchange(disposeCallback_, nullptr)) callback();
    }

  private:
    std::function<void()> disposeCallback_;
};

class IDiceBuilder {
  public:
    virtual ~IDiceBuilder() = default;
    // The cached unique dice.
    virtual std::vector<plat::Ref<IDiceView>> Dice() const = 0;
    [[nodiscard]] virtual TemporaryDiceParent SetTemporaryDiceParent(plat::Transform* parent) = 0;
    // Each gives none for a die the catalogue does not know.
    virtual plat::Ref<IDiceView> Create(const std::string& dice, int level, int evolution, bool useCache) = 0;
    virtual plat::Ref<IDiceView> Create(const Harrowdel::Dice& dice, bool useCache) = 0;
    virtual plat::Ref<IDiceView> Create(const IDiceHandle& diceHandle, int level, int evolution, bool useCache) = 0;
    // Fills `result` with exactly six dice, slot 0 first, empty slots with common dice; a normalized level of 1 or
    // more sets every die to it.
    virtual void CreateDiceInUse(std::vector<plat::Ref<IDiceView>>& result, const IDicePositioner& positioner,
                                 int normalizedDiceLevel) = 0;
    virtual void CreateDiceInUse(std::vector<plat::Ref<IDiceView>>& result, const IDicePositioner& positioner,
                                 const std::vector<Harrowdel::Dice>& dice, int normalizedDiceLevel) = 0;
    // Fills one frame per face, in ascending face-type order; a locked die shows none.
    virtual void SetupFaces(const plat::Ref<IDiceView>& die, const std::vector<plat::Ref<plat::Image>>& faceImages,
                            bool locked) = 0;
};

}  // namespace Harrowdel
