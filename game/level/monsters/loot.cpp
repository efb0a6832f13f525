/*
 * Draws at most one drop from an occupant's entries and turns it into credited, visible gold or
 * diamonds. Looter picks the entry from a random stream keyed to the cell and packs it into a
 * callback with its collector and multiplier. ResourceLootCollector then scales the amount,
 * credits it, and either animates it or just moves a counter. The credit comes before the
 * animation, so the record never waits for the screen. The collector holds a single current drop,
 * and its done flag refers to that one alone.
 */
#include "game/level/monsters/loot.h"

#include <cmath>

#include "framework/engine/transform.h"
#include "framework/util/keyed_random.h"
#include "framework/util/random.h"
#include "game/level/core/play_draw_keys.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/ui/canvas.h"

namespace Harrowdel {

PLAT_REGISTER(ResourceLoot, Loot, lootNumber, numberColor, resource, random);

namespace {

// Multiplied in single precision, then rounded up.
int CeilProduct(float product) {
    return static_cast<int>(std::ceil(product));
}

// Whatever is not gold counts as diamonds, here as in AsResources and HudCounter; a third resource
// type would need its own case in each.
float ModifierFor(const RewardModifiers& modifiers, ResourceType resource) {
    return resource == ResourceType::Gold ? modifiers.gold : modifiers.diamonds;
}

}  // namespace

plat::Ref<ILoot> ResourceLoot::Instance(kestrel::util::RandomSource& draws) {
    if (random.empty()) return plat::Ref<ILoot>(this);
    // Three variants ask for Range(0, 3), so the index relies on the upper bound being left out.
    // The chosen variant is returned as it is, without drawing from its own variants; an empty
    // slot falls back to this record.
    const plat::Ref<ResourceLoot>& chosen =
        random[static_cast<std::size_t>(draws.Range(0, static_cast<int>(random.size())))];
    return chosen ? plat::Ref<ILoot>(chosen) : plat::Ref<ILoot>(this);
}

GameResources ResourceLoot::AsResources(int amount) const {
    return resource == ResourceType::Gold ? GameResources(amount, 0) : GameResources(0, amount);
}

// ---- Looter

Looter::Looter(plat::Ref<LootCollectorProvider> collectors,
               plat::Ref<plat::Promise<plat::Ref<IRewardSettings>>> settings)
    : lootCollectorProvider(std::move(collectors)) {
    // The settings arrive through a promise, and until they do Loot returns no drops.
    if (settings) settings->Then(this, [this](const plat::Ref<IRewardSettings>& value) { rewardSettings = value; });
}

std::vector<plat::Ref<LootCallback>> Looter::Loot(const plat::Ref<ITileOccupantView>& occupant, bool grid) {
    glm::vec2 position = occupant ? occupant->LocalPosition() : glm::vec2(0.0f);
    return Loot(occupant, glm::vec3(position, 0.0f), grid);
}

// With chances 0.2 and 0.3, a v of 0.1 picks the first entry, 0.45 the second, and 0.7 none, or
// the second when loot is forced. The result points into the given vector, so it must not outlive
// it.
const HasLoot* Looter::Draw(const std::vector<HasLoot>& loots, float v, bool forceLoot) {
    float sum = 0.0f;
    for (const auto& entry : loots) {
        if (entry.MaxAmount() < 1) continue;
        sum += entry.Probability();
        if (v < sum) return &entry;
    }
    if (!forceLoot || loots.empty()) return nullptr;
    for (auto entry = loots.rbegin(); entry != loots.rend(); ++entry)
        if (entry->MaxAmount() > 0) return &*entry;
    plat::Log(plat::LogLevel::Error, "No valid loot found!");
    return &loots.back();
}

std::vector<plat::Ref<LootCallback>> Looter::Loot(const plat::Ref<ITileOccupantView>& occupant, glm::vec3 startLocation,
                                                  bool grid) {
    std::vector<plat::Ref<LootCallback>> drops;
    if (!occupant) return drops;
    std::vector<HasLoot> loots = occupant->Loots();
    // Leaving before DropDraws matters: a call that cannot draw does not use up one of the cell's
    // numbered drops.
    if (loots.empty() || !rewardSettings) return drops;
    float multiplier = grid ? rewardSettings->LootMultiplier() : rewardSettings->TreasureMultiplier();
    kestrel::util::RandomSource draws = DropDraws(*occupant);
    // The stream's first value picks the entry; the same stream then goes into the callback, so
    // further draws for this drop stay tied to its key. A draw that picks nothing still counts for
    // the cell.
    const HasLoot* drawn = Draw(loots, draws.Value(), occupant->ForceLoot());
    if (!drawn || !drawn->GetLoot()) return drops;
    drops.push_back(plat::New<LootCallback>(startLocation, *drawn, GetCollector(*drawn), grid, multiplier, draws));
    return drops;
}

kestrel::util::RandomSource Looter::DropDraws(const ITileOccupantView& occupant) {
    // Counts from an earlier play start are dropped, so each play numbers its drops from 0 again.
    // The first drop at cell (2, 5) is keyed with 2, 5, 0 and the next one there with 2, 5, 1.
    if (dropsPlayStart_ != kestrel::util::PlayStarts()) {
        dropsPlayStart_ = kestrel::util::PlayStarts();
        dropsAt_.clear();
    }
    const kestrel::geom::Coordinate at = occupant.Location();
    return kestrel::util::KeyedPlayRandom({PlayDrawKeys::kLoot, at.x, at.y, dropsAt_[at]++});
}

plat::Ref<ILootCollector> Looter::GetCollector(const IHasLoot& hasLoot) {
    if (!lootCollectorProvider) return {};
    return lootCollectorProvider->Executor(hasLoot.GetLoot());
}

// ---- ResourceLootCollector

int ResourceLootCollector::MultiplyAmount(int amount, const IResourceLoot& kind) {
    ResourceType resource = kind.Resource();
    // A factor that is not found stays 1 and changes nothing. Rounding waits for the end: 5
    // diamonds with a drop multiplier of 1.5 and an episode factor of 1.25 make 9.375, so 10. As
    // gold with a level type factor of 2 they make 18.75, so 19, where rounding at every step
    // would give 20.
    float episode = 1.0f;
    float level = 1.0f;
    const ILevelParameters* parameters = levelParameters ? levelParameters.Get().Get() : nullptr;
    if (parameters && parameters->UseSelectedLevelMultiplier()) {
        std::optional<SelectedLevel> selected =
            selectedLevelProvider ? (*selectedLevelProvider)() : std::optional<SelectedLevel>();
        if (selected && selected->episode) episode = ModifierFor(selected->episode->RewardModifiers(), resource);
        if (selected && selected->levelMeta) level = ModifierFor(selected->levelMeta->RewardModifiers(), resource);
    } else if (parameters) {
        if (const auto& modifier = parameters->EpisodeRewardModifier()) episode = ModifierFor(*modifier, resource);
        if (const auto& modifier = parameters->LevelRewardModifier()) level = ModifierFor(*modifier, resource);
    }
    // Read from the held drop, not from the argument, so PrepareLoot must have accepted a drop
    // before this runs.
    const float multiplier = loot->Multiplier();
    float product = multiplier * static_cast<float>(amount);
    product *= episode;
    product *= level;
    if (resource == ResourceType::Gold && parameters) product *= parameters->LevelTypeRewardMultiplier();
    return CeilProduct(product);
}

plat::Ref<IHideableSingleResource> ResourceLootCollector::HudCounter(const IResourceLoot& loot) const {
    return HideableResources::Find(loot.Resource() == ResourceType::Gold ? ResourceType::Gold : ResourceType::Diamond);
}

// The level's own counter comes first, then the bound panel; the result can be empty, and callers
// check for that.
plat::Ref<ISingleResource> ResourceLootCollector::Counter(const IResourceLoot& loot) const {
    if (plat::Ref<IHideableSingleResource> hud = HudCounter(loot)) return plat::Ref<ISingleResource>(hud);
    if (!resourceContainer) return {};
    return loot.Resource() == ResourceType::Gold ? resourceContainer->Gold() : resourceContainer->Diamonds();
}

void ResourceLootCollector::DoCollect(const IResourceLoot& typed, bool visualize) {
    int amount = MultiplyAmount(Amount(), typed);
    GameResources resources = typed.AsResources(amount);
    // Loot found in the level goes to the recorder's running total; any other source goes straight
    // to the inventory.
    if (loot->Source() == ResourceSource::LOOT) {
        if (gameRecorder) gameRecorder->Loot() = gameRecorder->Loot() + resources;
    } else if (inventoryController) {
        inventoryController->Add(resources, loot->Source());
    }
    // Animate moves the counter itself, so only one of the two branches may run, or the amount
    // would show twice.
    if (visualize) {
        Animate(amount, typed);
    } else if (auto counter = Counter(typed)) {
        counter->Change(amount);
    }
}

// Shows the scaled amount, counter included, but credits neither the recorder nor the inventory.
void ResourceLootCollector::DoVisualize(const IResourceLoot& typed) {
    Animate(MultiplyAmount(Amount(), typed), typed);
}

void ResourceLootCollector::Animate(int amount, const IResourceLoot& typed) {
    glm::vec3 position = loot->Grid() && targeting ? targeting->GridToOverlay(StartLoc()) : StartLoc();
    plat::Ref<LootCallback> shown = loot;
    // The collector may have taken a new drop while this one was still flying; comparing the two
    // keeps a late animation from marking the newer drop as done.
    auto finish = [this, shown] {
        if (loot == shown) done = true;
    };
    // The number is drawn on the effect overlay's canvas, whose world is in canvas units from its lower left
    // corner, not in the overlay camera's world units: carry the drop's screen point into that canvas.
    glm::vec3 numberAt = position;
    if (loot->Grid() && targeting)
        if (plat::Ref<IEffectOverlay> overlay = targeting->EffectOverlay())
            if (const plat::Canvas* canvas = plat::Canvas::Of(overlay->GameObject()))
                numberAt = glm::vec3(canvas->ScreenToCanvas(targeting->GridToScreen(StartLoc())), 0.0f);
    // Template and colour are copied because flyNumber may run after this method has returned,
    // once the counter has slid in.
    const AnimatedTextTemplate number = typed.CreateLootNumber(typed);
    const plat::Color color = typed.NumberColor();
    // The number flies out of the drop; nothing to wait for without a template.
    auto flyNumber = [this, number, color, position = numberAt, amount]() -> plat::Ref<plat::IPromise<>> {
        if (!animatedTextSignal || number.Empty()) return {};
        plat::Ref<kestrel::engine::ITransform> parent;
        if (const auto& holder = loot->NumberParent())
            parent = plat::New<kestrel::engine::EngineTransform>(&holder->Transform());
        auto payload =
            std::make_shared<AnimatedTextSignalPayload>(number, position, std::to_string(amount), parent, color);
        return animatedTextSignal->Dispatch(payload);
    };
    plat::Ref<IHideableSingleResource> hud = HudCounter(typed);
    if (!hud) {
        // No counter to fly to: the panel, if any, takes the amount and the number shows where the drop was.
        if (auto counter = Counter(typed)) counter->Change(amount);
        plat::Ref<plat::IPromise<>> text = flyNumber();
        if (text)
            text->Then(this, finish);
        else
            finish();
        return;
    }
    // The counter's particles fly in its own canvas, which is in canvas units too: they start at the drop's
    // screen point carried into that canvas, as the number does.
    glm::vec3 flyFrom = position;
    // If the targeting, the component or its canvas is missing, the particles start from the
    // overlay position instead.
    if (loot->Grid() && targeting)
        if (auto* counter = dynamic_cast<plat::Component*>(hud.Get()))
            if (const plat::Canvas* canvas = plat::Canvas::Of(counter->GameObject()))
                flyFrom = glm::vec3(canvas->ScreenToCanvas(targeting->GridToScreen(StartLoc())), 0.0f);
    // The counter slides in, the number flies out of the drop, the counter counts it up and slides out again.
    hud->SetVisible(true)->Then(this, [this, hud, flyNumber, amount, flyFrom, finish](bool) {
        // The number's promise is not waited for: on this path the drop is done when the counter
        // has finished counting and slid out.
        flyNumber();
        hud->Add(amount, flyFrom)->Then(this, [this, hud, finish] {
            hud->SetVisible(false)->Then(this, [finish](bool) { finish(); });
        });
    });
}

}  // namespace Harrowdel
