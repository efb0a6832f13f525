// A scene with the packaged content, where dice are made from their templates and given six faces.
#pragma once

#include <gtest/gtest.h>

#include "framework/io/resource_manager.h"
#include "game/data/feature_records.h"
#include "game/dice/available_dice.h"
#include "game/dice/dice_view.h"
#include "game/dice/face_settings.h"
#include "platform/doc/asset_database.h"
#include "platform/inject/view.h"
#include "platform/render/graphics_device.h"
#include "platform/scene/engine.h"
#include "platform/tween/tween_driver.h"
#include "platform/world/sprite_library.h"

namespace Harrowdel::testing {

// A result that shows a fixed face; its revert link is all the die needs of it.
class FixedResult : public plat::Object, public IDiceResult {
  public:
    // The initial face is the result until SetResult changes it. No range check is made, so tests
    // can pass 0 or 7 to stand for a die that shows no face.
    explicit FixedResult(int face) : face(face) {}
    int Result() const override { return face; }
    void SetResult(int value) override { face = value; }
    // Rolling draws nothing and changes nothing, so a test knows the outcome beforehand.
    int Roll() override { return face; }
    glm::vec3 Rotation() const override { return rotation; }
    void SetRotation(glm::vec3 value) override { rotation = value; }
    plat::Ref<IDiceResult> RevertTo() const override { return revertTo; }
    void SetRevertTo(plat::Ref<IDiceResult> result) override { revertTo = std::move(result); }

    int face;
    glm::vec3 rotation{0.0f};
    plat::Ref<IDiceResult> revertTo;
};

// GoogleTest builds a new fixture for each test, so engine, content and settings start afresh,
// while the graphics device is a static that stays for the whole run.
class DiceFixture : public ::testing::Test {
  protected:
    DiceFixture() {
        plat::TweenDriver::Install(engine);
        engine.Scenes().Register("test", [](plat::Scene&) {});
        engine.Scenes().LoadScene("test");
        engine.Frame();
        // Dice views take their context like any view, and the dice's art becomes textures.
        Device();
        // The context must stand in the scene before a test makes its first die.
        auto root = plat::GameObject::Create("Context");
        root->AddComponent<plat::ContextView>()->SetContext(plat::MakeContext<plat::Context>());
        plat::SpriteLibrary::SetSharedRoot(std::filesystem::path(HARROWDEL_DATA_DIR) / "art");
        // The packaged database has to be in place before the face settings load their resources
        // through the manager three lines below.
        resources->SetPackagedAssets(&packaged);
        feature = packaged.LoadObject<DiceFeature>("LiveFeatures/dice/dice");
        faces = packaged.LoadObject<FaceSettings>("dice/face_settings");
        faces->LoadResources(*resources);
    }
    // The sprite library is shared beyond this fixture, so it is emptied here to keep one test's
    // art out of the next. This body runs before the members are destroyed, so the engine still
    // exists.
    ~DiceFixture() override { plat::SpriteLibrary::Shared().Clear(); }

    static plat::render::GraphicsDevice& Device() {
        static std::unique_ptr<plat::render::GraphicsDevice> device =
            plat::render::GraphicsDevice::Create({.offscreen = true, .pixelSize = {64, 64}, .vsync = false});
        return *device;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Frame();
    }

    // A die of the catalogue, loaded with its properties, with faces 1 to 6 placed as the level places them.
    plat::Ref<DiceView> MakeDie(const std::string& name) {
        kestrel::io::PrefabHandle<> handle("dice/" + name);
        resources->LoadPrefab(handle);
        plat::Ref<DiceView> die = handle.IPrefabHandle::Get<DiceView>(true, nullptr);
        die->Load(*resources, false, false, true, false);
        // Entry i is the side of face i + 1, and opposite faces add up to seven: 1 is up and 6
        // down, 2 and 5 lie along z, 3 and 4 along x.
        const glm::vec3 directions[6] = {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, 0, -1}, {0, -1, 0}};
        for (int i = 0; i < 6; ++i) {
            plat::Ref<IFaceView> face = faces->Face(&die->GameObject().Transform());
            face->GameObject().SetName(std::to_string(i + 1));
            // The body reaches 1 from its centre, so a face at 1.01 sits just outside its surface.
            face->GameObject().Transform().SetLocalPosition(directions[i] * 1.01f);
            // The die needs six predefined faces, each with an entry in the settings, because the
            // result is used without a null check.
            const IFace* entry = faces->Find(die->PredefinedFaces()[static_cast<std::size_t>(i)]);
            face->SetFace(&entry->Find(die->GameObject().Name()));
        }
        return die;
    }

    // Members are destroyed in reverse order, so the engine goes last, and the database outlives
    // the manager reference that was given its address.
    plat::Engine engine;
    plat::AssetDatabase packaged{HARROWDEL_CONTENT_DIR};
    plat::Ref<kestrel::io::ResourceManager> resources = plat::New<kestrel::io::ResourceManager>();
    plat::Ref<DiceFeature> feature;
    plat::Ref<FaceSettings> faces;
};

}  // namespace Harrowdel::testing
