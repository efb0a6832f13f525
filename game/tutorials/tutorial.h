// The tutorial records: designer data that says what to say, where, with which hand, under which progress and in
// which order. Each record is run by the executor that its scene binds to the record's class.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "framework/engine/level_kinds.h"
#include "framework/io/resource_handle.h"
#include "framework/io/resource_manager.h"
#include "game/data/executable.h"
#include "game/dialogs/tutorial_state.h"
#include "game/highlight/highlighter.h"
#include "platform/core/object.h"

namespace Harrowdel {

class Layer;
class TutorialHand;
class PopDownTextContent;

class IRequireProgress {
  public:
    virtual ~IRequireProgress() = default;
    virtual bool Require() const = 0;
    virtual bool RequireExactly() const = 0;
    virtual std::int32_t RequireAtLevel() const = 0;
    virtual ProgressionMode RequireMode() const = 0;
    // Off always holds; on, the value must equal (exactly) or reach the level.
    virtual bool Holds(std::int32_t value) const = 0;
};

struct RequireProgress : IRequireProgress {
    bool require = false;
    bool requireExactly = false;
    std::int32_t requireAtLevel = 0;
    ProgressionMode requireMode = ProgressionMode::Normal;

    RequireProgress() = default;
    RequireProgress(bool exactly, std::int32_t level, ProgressionMode mode)
        : require(true), requireExactly(exactly), requireAtLevel(level), requireMode(mode) {}

    bool Require() const override { return require; }
    bool RequireExactly() const override { return requireExactly; }
    std::int32_t RequireAtLevel() const override { return requireAtLevel; }
    ProgressionMode RequireMode() const override { return requireMode; }
    bool Holds(std::int32_t value) const override;
    // The in-level sense: the player's current mode must be the required one, and the value is the map number.
    bool HoldsInLevel(ProgressionMode currentMode, std::int32_t mapNumber) const;
};

class ITutorial : public virtual IExecutable {
  public:
    // The tutorial's identity in the player record.
    virtual const std::string& TutorialName() const = 0;
    // The text box template, or none.
    virtual plat::Ref<PopDownTextContent> PopdownPrefab() const = 0;
    virtual const std::vector<std::string>& Texts() const = 0;
    virtual bool ShowAlways() const = 0;
    virtual const IRequireProgress& RequireProgress() const = 0;
    virtual const IRequireProgress& RequirePlayerLevel() const = 0;
    // The hand template, or none.
    virtual plat::Ref<TutorialHand> Hand() const = 0;
    virtual std::int32_t Priority() const = 0;
    virtual glm::vec2 Location() const = 0;
    // Moves the text for the rest of the run.
    virtual void SetLocation(glm::vec2 location) = 0;
    virtual const ::Harrowdel::Dim& Dim() const = 0;
    // The registered real layer named by the record, or null.
    virtual const Layer* HandLayer() const = 0;
};

// The base of every tutorial record. `name` is the record's own name, the one the player record keeps.
class Tutorial : public plat::Object, public virtual ITutorial {
  public:
    std::string name;
    glm::vec2 location{0.0f, 0.0f};
    kestrel::io::PrefabHandle<TutorialHand> hand;
    kestrel::io::PrefabHandle<PopDownTextContent> popdownPrefab;
    std::vector<std::string> texts;
    bool showAlways = false;
    struct RequireProgress requireProgress;
    struct RequireProgress requirePlayerLevel;
    std::int32_t priority = 0;
    ::Harrowdel::Dim dim = DefaultDim();
    std::string handLayer;

    const std::string& TutorialName() const override { return name; }
    plat::Ref<PopDownTextContent> PopdownPrefab() const override;
    const std::vector<std::string>& Texts() const override { return texts; }
    bool ShowAlways() const override { return showAlways; }
    const IRequireProgress& RequireProgress() const override { return requireProgress; }
    const IRequireProgress& RequirePlayerLevel() const override { return requirePlayerLevel; }
    plat::Ref<TutorialHand> Hand() const override;
    std::int32_t Priority() const override { return priority; }
    glm::vec2 Location() const override { return location; }
    void SetLocation(glm::vec2 value) override { location = value; }
    const ::Harrowdel::Dim& Dim() const override { return dim; }
    const Layer* HandLayer() const override;

    // Loads the templates the record names (hands, text box) through the scene's resources, so that their
    // prototypes can be copied; records that name more extend it.
    virtual void LoadResources(kestrel::io::IResourceManager& resources);

    // Black at half strength, fading in over a third of a second.
    static ::Harrowdel::Dim DefaultDim();
};

// Loads a template through the resources unless it is empty or loaded already.
void LoadTemplate(kestrel::io::IResourceManager& resources, kestrel::io::PrefabHandle<>& handle);

// The catalogue of every tutorial, in the designers' order. The in-level list holds InGameTutorial records and the
// meta list MetaTutorial records; both are held by their common base.
class IAvailableTutorials {
  public:
    virtual ~IAvailableTutorials() = default;
    // Empties the list, then appends in catalogue order.
    virtual void GetInGameTutorials(std::vector<plat::Ref<ITutorial>>& result) const = 0;
    virtual void GetMetaTutorials(std::vector<plat::Ref<ITutorial>>& result) const = 0;
    virtual const std::vector<plat::Ref<Tutorial>>& InGameTutorialList() const = 0;

    // The first in-level tutorial that is a T, or none.
    template <class T>
    plat::Ref<T> GetInGameTutorial() const {
        for (const auto& tutorial : InGameTutorialList())
            if (plat::Ref<T> typed = plat::Cast<T>(tutorial); typed.IsReadable()) return typed;
        return {};
    }
};

class AvailableTutorials : public plat::Object, public IAvailableTutorials {
  public:
    std::vector<plat::Ref<Tutorial>> tutorials;
    std::vector<plat::Ref<Tutorial>> metaTutorials;

    void GetInGameTutorials(std::vector<plat::Ref<ITutorial>>& result) const override;
    void GetMetaTutorials(std::vector<plat::Ref<ITutorial>>& result) const override;
    const std::vector<plat::Ref<Tutorial>>& InGameTutorialList() const override { return tutorials; }
};

}  // namespace Harrowdel
