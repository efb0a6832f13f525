// The fixture's level: the end, pause and revive dialogs as the level scene registers them, with the services they
// read, and monsters standing on the board for the occupant info.
#include "dialog_fixture.h"

#include "../level/phases/phase_fakes.h"
#include "framework/engine/level_loader.h"
#include "game/data/meta_recorder.h"
#include "game/level/board/battle_rules.h"
#include "game/level/board/grid_controller.h"
#include "game/level/core/level_restart.h"
#include "game/level/dialogs/level_dialog_bindings.h"
#include "game/level/dialogs/level_end_dialogs.h"
#include "game/level/dialogs/occupant_info_dialog.h"
#include "game/level/dialogs/pause_menu_mediator.h"
#include "game/level/dialogs/revive_dialog.h"
#include "game/level/views/grid_view.h"
#include "game/level/views/monster_health_bar.h"
#include "game/level/views/occupant_frame.h"
#include "game/level/views/simple_health_bar.h"
#include "platform/world/sprite_renderer.h"
#include "tests/support/fake_meta_recorder.h"

namespace Harrowdel::testing {

namespace {

// A scene loader that never leaves: the layouts only open the end dialogs, they never press through them.
struct StayingLoader : plat::Object, kestrel::engine::IEngineLevelLoader {
    // The accessors below hand out references, so the events, the scene name and the parameters
    // have to be members that live as long as the loader. Nothing in this type raises the events
    // or fills the other two.
    plat::Event<std::string> loaded, exited;
    std::string last;
    std::vector<plat::Ref<kestrel::engine::ISceneParameter>> parameters;
    plat::Event<std::string>& SceneLoaded() override { return loaded; }
    plat::Event<std::string>& ExitScene() override { return exited; }
    std::vector<std::string> AllLoadedScenes() const override { return {}; }
    const std::string& LastLoadedScene() const override { return last; }
    void Load(const std::string&, bool, std::vector<plat::Ref<kestrel::engine::ISceneParameter>>) override {}
    const std::vector<plat::Ref<kestrel::engine::ISceneParameter>>& SceneParameters() const override {
        return parameters;
    }
    kestrel::engine::AsyncSceneLoadHandle LoadAsync(const std::string&, bool, bool,
                                                    std::vector<plat::Ref<kestrel::engine::ISceneParameter>>) override {
        // An empty handle: no load was started, so there is no progress or scene behind it to wait
        // for.
        return {};
    }
    kestrel::engine::AsyncSceneLoadHandle LoadAsyncWithParams(
        const std::string&, bool, bool, std::vector<plat::Ref<kestrel::engine::ISceneParameter>>) override {
        return {};
    }
    void Merge(const std::string&, const std::string&) override {}
    // Both overloads clear the caller's list, so a list that is used again doesn't keep objects
    // from an earlier query.
    void GetRootGameObjects(std::vector<plat::Ref<plat::GameObject>>& result, bool) override { result.clear(); }
    void GetRootGameObjects(std::vector<plat::Ref<plat::GameObject>>& result, const std::string&) override {
        result.clear();
    }
};

// The player's health at nought, as the revive offer finds it; the offer only reads it once a revive is paid.
struct SpentHealthBar : kestrel::engine::EngineComponent, IHealthBar {
    // The bar sits on the LevelServices object, which BindReviveServices creates without a parent,
    // so it is told to do without a context.
    SpentHealthBar() { SetRequiresContext(false); }
    void GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) override { result.clear(); }
    int PendingDamage() const override { return 0; }
    int Max() const override { return 30; }
    void SetMax(int) override {}
    int NumShields() const override { return 0; }
    void AddShields(int, bool, std::shared_ptr<HealthBarDecorator>) override {}
    void AddShields(int, bool) override {}
    int Health() const override { return 0; }
    void ResetShields(bool) override {}
    void UpdateHealth() override {}
    void TargetFromDice(kestrel::engine::IComponent&) override {}
    void TargetShieldFromDice(kestrel::engine::IComponent&) override {}
    void TargetFromGrid(plat::GameObject&) override {}
    plat::Ref<IParticleAttractor> ParticleAttractor() override { return {}; }
    // Reports that nothing changed and leaves the bar as it was: Health stays 0 of 30 even after a
    // heal, and HealthModified isn't raised.
    int Modify(int) override { return 0; }
    HealthModifiedEvent& HealthModified() override { return modified; }
    bool Block() const override { return false; }
    HealthModifiedEvent modified;
};

}  // namespace

void DialogsContext::BindLevelEndDialogs() {
    Injection().Bind<kestrel::engine::IEngineLevelLoader>().ToValue(
        plat::Ref<kestrel::engine::IEngineLevelLoader>(plat::New<StayingLoader>()));
    Injection().Bind<IMetaRecorder>().ToValue(plat::Ref<IMetaRecorder>(plat::New<FakeMetaRecorder>()));
    Injection().Bind<IGameRecorder>().ToValue(plat::Ref<IGameRecorder>(plat::New<TargetRecorder>()));
    // A singleton, so the code that dispatches the signal and the code that listens to it get the
    // same instance. The restart signal below needs the same.
    Injection().Bind<StartSignal>().ToSingleton();
    Injection().Bind<RestartSignal>().ToSingleton();
    BindLevelDialogs(dialogs);
}

void DialogsContext::BindReviveServices() {
    // Kept in a context member because the grid view and the health bar made below are components
    // of this object and the bindings go on using them.
    levelServices = plat::GameObject::Create("LevelServices");
    auto grid = levelServices->AddComponent<GridView>();
    auto board = plat::New<GridController>();
    // The board is made by hand and not by the injector, so its view and its damage signal are set
    // here, before anything can ask for it.
    board->grid.Set(plat::Ref<IGridView>(grid));
    board->occupantDamagedSignal.Set(plat::New<OccupantDamagedSignal>());
    // The provider captures the board, so each request gets this same one with its grid already
    // set. The rules' provider on the next line differs: it builds new rules each time it runs, so
    // no state should be kept in them between requests.
    Injection().Bind<IGridController>().ToProvider([board] { return plat::Ref<IGridController>(board); });
    Injection().Bind<IBattleRules>().ToProvider([] { return plat::Ref<IBattleRules>(plat::New<BattleRules>()); });
    Injection().Bind<IHealthBar>().ToValue(plat::Ref<IHealthBar>(levelServices->AddComponent<SpentHealthBar>()));
    Injection().Bind<DamageSignal>().ToSingleton();
}

// The settings must not be null, as the starting health and armor are read from them. Those two
// count icons, while the health and armor arguments count points, with heart points to an icon.
// The returned view sits on the monster's own object; its row is that object's parent.
plat::Ref<MonsterView> DialogFixture::MakeMonster(const std::string& name, plat::Ref<MonsterSettings> settings,
                                                  int health, int armor, int heart) {
    auto row = plat::GameObject::Create("Row");
    auto object = plat::GameObject::Create(name);
    object->Transform().SetParent(&row->Transform(), false);
    // The board shows its occupants at half their drawn size.
    object->Transform().SetLocalScale(glm::vec3(0.5f));
    // The monster stays inactive while its body, frame, bars and settings are put together, and is
    // switched on only when they are all there, so the view doesn't start on a half-built object.
    object->SetActive(false);
    auto body = plat::GameObject::Create("Body");
    body->Transform().SetParent(&object->Transform(), false);
    auto sprite = body->AddComponent<plat::SpriteRenderer>();
    sprite->sprite = "monsters/goblin_raider";
    object->AddComponent<MonsterViewRenderers>()->renderers = {sprite};
    auto view = object->AddComponent<MonsterView>();
    auto frameObject = plat::GameObject::Create("Frame");
    frameObject->Transform().SetParent(&object->Transform(), false);
    auto frame = frameObject->AddComponent<OccupantFrame>();
    // Each bar gets its own object under the frame, carrying both the simple bar and the monster
    // bar that is returned. Health and shield therefore keep separate values.
    auto bar = [&](const char* what) {
        auto barObject = plat::GameObject::Create(what);
        barObject->Transform().SetParent(&frameObject->Transform(), false);
        barObject->AddComponent<SimpleHealthbar>();
        return plat::Ref<MonsterHealthBarBase>(barObject->AddComponent<MonsterHealthBar>());
    };
    frame->healthBar = bar("Health");
    frame->shieldBar = bar("Shield");
    // The settings go in while the object is still inactive, so they are already there when it is
    // switched on.
    view->SetSettings(settings);
    object->SetActive(true);
    // The status indicator's template is the level's; these dialogs show the statuses themselves.
    view->ResourceManager.Set(nullptr);
    // Pairs each bar with its starting icons and its present points, so the loop can treat health
    // and armor alike.
    const std::pair<plat::Ref<MonsterHealthBarBase>, std::pair<int, int>> bars[] = {
        {frame->healthBar, {settings->initialHealth, health}}, {frame->shieldBar, {settings->initialArmor, armor}}};
    for (const auto& [target, values] : bars) {
        target->SetStepsPerItem(heart);
        // Converts icons to points: 4 icons at 3 points each make a maximum of 12.
        target->SetMax(values.first * heart);
        // The bar starts full and is then lowered, so it shows a hurt monster and not one that
        // began weak. With a maximum of 12 and a health of 7, it goes from 12 to 7, which is two
        // full icons and one point of the third. The second value is already in points and must
        // not be multiplied by heart.
        target->Initialize(values.first * heart);
        target->SetValueInstant(values.second);
    }
    return view;
}

}  // namespace Harrowdel::testing
