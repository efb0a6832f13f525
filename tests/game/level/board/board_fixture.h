// A board built in code on a running engine: a grid view of 5 x 9 tiles of one unit, its grid model, and occupants
// (obstacles, or monsters with health and armour bars) placed on it.
#pragma once

#include <gtest/gtest.h>

#include "game/level/board/grid_controller.h"
#include "game/level/views/grid_view.h"
#include "game/level/views/monster_view.h"
#include "platform/inject/context.h"
#include "platform/inject/view.h"
#include "tests/game/level/views/views_fixture.h"

namespace Harrowdel::testing {

class BoardFixture : public ViewsFixture {
  protected:
    using Coordinate = kestrel::geom::Coordinate;

    void SetUp() override {
        ViewsFixture::SetUp();
        auto tileTemplate = plat::GameObject::Create("Tile");
        tileTemplate->SetActive(false);
        tileTemplate->AddComponent<TileView>();
        auto gridObject = plat::GameObject::Create("Grid");
        // The tiles are views: they join the context above them.
        auto contextView = gridObject->AddComponent<plat::ContextView>();
        contextView->SetContext(plat::MakeContext<plat::Context>(plat::Ref<plat::Object>(contextView)));
        grid = gridObject->AddComponent<Free<GridView>>();
        grid->tile = tileTemplate->GetComponent<TileView>();
        grid->tileSize = {1.0f, 1.0f};
        for (int row = 0; row < rows; ++row) grid->AddRow(row, columns, row >= rows - 4);
        grid->Refresh();
        damaged = plat::New<OccupantDamagedSignal>();
        controller = plat::New<GridController>();
        controller->grid.Set(plat::Ref<IGridView>(grid));
        controller->occupantDamagedSignal.Set(damaged);
        model = controller;
        damaged->AddListener(recorder.Get(), [this](const DamagePayloadPtr& payload) { payloads.push_back(payload); });
    }

    // An obstacle of w x h tiles anchored at the cell.
    plat::Ref<ITileOccupantView> Place(Coordinate at, int w = 1, int h = 1) {
        plat::Ref<ITileOccupantView> occupant(MakeOccupant<ObstacleView>(w, h));
        controller->AddOccupant(at, occupant);
        occupant->InitPosition(grid->TileSize());
        return occupant;
    }

    // A monster with health and armour bars of one point a step, anchored at the cell.
    plat::Ref<MonsterView> PlaceMonster(Coordinate at, int health, int armor, int w = 1, int h = 1) {
        auto settings = plat::New<MonsterSettings>();
        settings->initialHealth = health;
        settings->initialArmor = armor;
        settings->attackStrength = 1;
        settings->cascadeRules = plat::New<CascadeRule>();
        plat::Ref<MonsterView> monster = MakeOccupant<MonsterView>(w, h, settings);
        auto frame = plat::Cast<OccupantFrame>(monster->OccupantFrame());
        frame->healthBar = MakeBar(1, health, health, &frame->GameObject().Transform());
        frame->shieldBar = MakeBar(1, armor, armor, &frame->GameObject().Transform());
        controller->AddOccupant(at, plat::Ref<ITileOccupantView>(monster));
        monster->InitPosition(grid->TileSize());
        return monster;
    }

    static constexpr int columns = 5;
    static constexpr int rows = 9;
    plat::Ref<GridView> grid;
    plat::Ref<GridController> controller;
    // The same, through its interface, which gives the hits their default arguments.
    plat::Ref<IGridController> model;
    plat::Ref<OccupantDamagedSignal> damaged;
    std::vector<DamagePayloadPtr> payloads;
};

}  // namespace Harrowdel::testing
