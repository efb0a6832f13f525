// Builds die views from dice records and catalogue handles: the die's template, six face views around its body
// with the die's own face art, and a random starting face. Unique dice are built once per scene and reused.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/io/resource_manager.h"
#include "game/data/available_dice.h"
#include "game/data/dice_record.h"
#include "game/dice/dice_info.h"
#include "game/dice/dice_view.h"
#include "game/dice/face_settings.h"
#include "game/level/core/dice_builder.h"
#include "platform/inject/inject.h"

namespace Harrowdel {

class DiceBuilder : public plat::Object, public IDiceBuilder, public IDiceFaceImages {
  public:
    // Faces stand this far off the die's unit cube.
    static constexpr float FaceLift = 0.01f;
    // The local direction of each face number, 1 to 6 at indices 0 to 5; opposite faces add up to seven.
    static const std::array<glm::vec3, 6>& FacePositions();

    plat::Inject<IAvailableDice> availableDice;
    plat::Inject<IFaceSettings> faceSettings;
    plat::Inject<kestrel::io::IResourceManager> resourceManager;
    // The scene's dice in use; none on screens that read the team elsewhere.
    plat::InjectOptional<std::shared_ptr<std::vector<Harrowdel::Dice>>> selectedDice;

    std::vector<plat::Ref<IDiceView>> Dice() const override;
    TemporaryDiceParent SetTemporaryDiceParent(plat::Transform* parent) override;
    plat::Ref<IDiceView> Create(const std::string& dice, int level, int evolution, bool useCache) override;
    plat::Ref<IDiceView> Create(const Harrowdel::Dice& dice, bool useCache) override;
    plat::Ref<IDiceView> Create(const IDiceHandle& diceHandle, int level, int evolution, bool useCache) override;
    void CreateDiceInUse(std::vector<plat::Ref<IDiceView>>& result, const IDicePositioner& positioner,
                         int normalizedDiceLevel) override;
    void CreateDiceInUse(std::vector<plat::Ref<IDiceView>>& result, const IDicePositioner& positioner,
                         const std::vector<Harrowdel::Dice>& dice, int normalizedDiceLevel) override;
    void SetupFaces(const plat::Ref<IDiceView>& die, const std::vector<plat::Ref<plat::Image>>& faceImages,
                    bool locked) override;
    void SetFaceImages(const plat::Ref<IDiceView>& dice, const std::vector<plat::Ref<plat::Image>>& images) override {
        SetupFaces(dice, images, false);
    }

  protected:
    virtual void GetSelectedDice(const IDicePositioner& positioner, std::vector<Harrowdel::Dice>& result);

  private:
    void LoadFaceTemplates();
    void PlaceFaces(IDiceView& view, const std::string& variantName, const std::vector<const IFace*>& faces);

    // Keyed by the resource name of the handle each was built from, in the order they were built.
    std::vector<std::pair<std::string, plat::Ref<IDiceView>>> createdDice_;
    std::vector<plat::Ref<IDiceView>> commonDice_;
    plat::Ref<plat::Transform> temporaryParent_;
    bool faceTemplatesLoaded_ = false;
};

}  // namespace Harrowdel
