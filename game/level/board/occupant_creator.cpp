/*
 * Turns settings and a placement into an occupant on the board, and keeps the sorting orders of
 * all occupants apart. The Create overloads differ in where the settings come from, but all go
 * through CreateOccupant and then pass the result to the sorter. CreateOccupant builds the view
 * first, then the frame, and after that the bars, counter and skill, which are looked up on that
 * frame. The sorter keeps running maxima across calls, so its result depends on what was sorted
 * before. The outliner adds coloured outlines to the grid.
 */
#include "game/level/board/occupant_creator.h"

#include <algorithm>
#include <climits>

#include "framework/core/sorting_setters.h"
#include "game/level/core/monster_view.h"
#include "game/level/core/occupant_frame.h"
#include "game/level/core/outline_view.h"
#include "game/level/core/recipe_display.h"
#include "game/level/core/titan_view.h"
#include "platform/core/reflect.h"
#include "platform/world/renderer.h"

namespace Harrowdel {

using kestrel::geom::Coordinate;

namespace {

// The placement's own settings field wins over Settings(). The occupant gets the object that
// CreateSettings returns, while creation from a handle uses the loaded settings directly.
plat::Ref<ITileOccupantSettings> SettingsOf(const OccupantInformation& placement) {
    plat::Ref<TileOccupantSettings> settings = placement.settings ? placement.settings : placement.Settings();
    if (!settings) return {};
    return plat::Ref<ITileOccupantSettings>(settings->CreateSettings());
}

}  // namespace

// Creation.

std::optional<OccupantOverride> OccupantCreator::GetOverrider(const ITileOccupantSettings& settings,
                                                              const OccupantInformation& placement,
                                                              const std::vector<OccupantOverride>& overrides) {
    std::optional<OccupantOverride> found;
    for (const OccupantOverride& candidate : overrides) {
        // The first entry with the same identity wins, so the order of the list matters.
        if (candidate.occupantHandle.Identity() == settings.Identity()) {
            found = candidate;
            break;
        }
    }
    // The prefab named by the placement beats the entry from the list, unless that entry is marked
    // alwaysOverride. Without a placement prefab the entry is used, or nothing if none matched.
    if (!placement.OverridePrefab() || (found && found->alwaysOverride)) return found;
    return OccupantOverride(std::make_shared<OccupantHandle>(placement.OverridingPrefab()));
}

std::optional<OccupantReplaceGroup> OccupantCreator::ChooseReplaceGroup(
    const ITileOccupantSettings& settings, const OccupantInformation& placement,
    const std::vector<OccupantReplaceGroup>& groups) {
    // An explicit group that has transformations is taken even when the settings are not
    // replaceable. An empty one falls through to the shared groups.
    if (const OccupantReplaceGroup* own = settings.ExplicitReplace(); own && !own->ItemTransformations().empty())
        return *own;
    if (!settings.Replaceable() || groups.empty()) return std::nullopt;
    // A placement without a group name gets the first group. A name that matches no group gives no
    // group at all rather than the first.
    if (placement.replaceGroup.empty()) return groups.front();
    for (const OccupantReplaceGroup& group : groups)
        if (group.name == placement.replaceGroup) return group;
    return std::nullopt;
}

plat::Ref<ITileOccupantView> OccupantCreator::CreateView(const plat::Ref<ITileOccupantSettings>& settings,
                                                         const OccupantInformation& placement) {
    settings->LoadResources(*resourceManager);
    std::optional<OccupantOverride> overrider = GetOverrider(*settings, placement, *occupantOverrides.Get());
    OccupantHandle handle = settings->Prefab();
    if (overrider) {
        // An override carries its prefab either as a shared handle or as a plain one; the shared
        // handle is preferred when set.
        if (overrider->prefab) {
            handle = *overrider->prefab;
        } else {
            handle = overrider->prefabHandle;
        }
    }
    if (!handle.Loaded()) resourceManager->LoadPrefab(handle);
    plat::Ref<plat::GameObject> object = handle.Get(false, nullptr);
    // A prefab that yields no object, or an object without an occupant view, ends in null, and
    // CreateOccupant passes that on to its caller.
    if (!object) return {};
    plat::Ref<ITileOccupantView> view = object->GetComponent<ITileOccupantView>();
    if (!view) return {};
    view->LoadResources(*resourceManager);
    // The template's own name names the occupant's texts; a nameless template goes by its file.
    if (object->Name().empty() || object->Name() == "GameObject") object->SetName(handle.Name());
    view->SetSettings(settings);
    object->SetActive(true);
    plat::Transform& transform = object->Transform();
    glm::vec3 position = transform.LocalPosition();
    position.z += 0.01f;
    transform.SetLocalPosition(position);
    return view;
}

plat::Ref<ITileOccupantView> OccupantCreator::CreateOccupant(const plat::Ref<ITileOccupantSettings>& settings,
                                                             Coordinate coord, const OccupantInformation& placement) {
    // Null settings are let through to here so that the Create overloads need no check of their
    // own.
    if (!settings) return {};
    plat::Ref<ITileOccupantView> occupant = CreateView(settings, placement);
    if (!occupant) return {};

    if (placement.loot) occupant->SetLoot(placement.Loots());

    OccupantFrameHandle frameHandle = settings->FrameHandle();
    // An occupant without a frame is still valid: it merely gets no bars and no counter, and its
    // scale is left alone.
    if (!frameHandle.Empty()) {
        if (!frameHandle.Loaded()) resourceManager->LoadPrefab(frameHandle);
        if (plat::Ref<plat::GameObject> frameObject = frameHandle.Get(true, nullptr); frameObject) {
            if (plat::Ref<IOccupantFrame> frame = frameObject->GetComponent<IOccupantFrame>(); frame) {
                frame->LoadResources(*resourceManager);
                frame->SetColor(settings->FrameColor());
                // Pieces are prepared only for a visible frame that has a chunk to copy, and only
                // when a fracture creator is present.
                if (fractureCreator && frame->Visible() && frame->Chunk()) {
                    const Voronoi::Bounds bounds = frame->GetBounds();
                    // The frame names the picture its pieces are cut from; without one they keep the shared
                    // material's own.
                    fractureCreator->CreateObjects(glm::vec2(bounds.size.x, bounds.size.y), frame->Chunks(),
                                                   frame->Chunk()->GameObject(), frameObject->Transform(),
                                                   ShatterTexture(frame->ChunkTexture()), frame->SharedMaterial(), true,
                                                   false);
                }
                // The frame is reparented without keeping its world placement, and the zero
                // position, identity rotation and unit scale below then seat it exactly on the
                // effectee.
                frameObject->Transform().SetParent(&occupant->Effectee()->Transform(), false);
                occupant->Transform()->SetLocalScale(glm::vec3(Scale));
                frameObject->Transform().SetLocalPosition(glm::vec3(0.0f));
                frameObject->Transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                frameObject->Transform().SetLocalScale(glm::vec3(1.0f));
            }
        }
    }

    // Has to follow the frame block, because both bars are fetched from the occupant's frame.
    if (plat::Ref<IMonsterView> monster = plat::Cast<IMonsterView>(occupant); monster) AddHealthBar(monster);

    occupant->SetTransformTo(ChooseReplaceGroup(*settings, placement, *replaceGroups.Get()));
    if (const auto& group = occupant->TransformTo(); group) {
        // The settings of every possible result are loaded now with their resources, so that they
        // are at hand when the occupant transforms. An empty handle has nothing to load and is
        // skipped.
        for (const IItemTransformation* transformation : group->ItemTransformations()) {
            TileOccupantSettingsHandle target = transformation->Handle();
            if (target.Empty()) continue;
            if (plat::Ref<TileOccupantSettings> loaded = resourceManager->Load(target); loaded)
                loaded->LoadResources(*resourceManager);
        }
    }

    // Must come before EnableSkill, which switches off the counter initialized here, and before
    // the info container's layout, which has to include that counter.
    AddCounter(occupant);

    // Ingredients given by the placement replace the defaults completely; the two lists are not
    // merged.
    const std::vector<FaceType>& ingredients =
        placement.ingredients.empty() ? settings->DefaultIngredients() : placement.ingredients;
    if (recipeCreator) recipeCreator->Create(occupant, plat::Ref<IRecipe>(settings->GetRecipe()), ingredients);

    gridController->AddOccupant(coord, occupant);
    occupant->SetTurnStartDistance(INT_MAX);
    EnableSkill(occupant);
    if (plat::Ref<IOccupantInfoContainer> info = occupant->InfoContainer(); info) info->Layout();
    occupant->SetInitialLocation(coord);
    occupant->InitPosition(gridController->Grid()->TileSize());
    return occupant;
}

void OccupantCreator::AddHealthBar(const plat::Ref<IMonsterView>& monster) {
    plat::Ref<IOccupantFrame> frame = monster->OccupantFrame();
    if (!frame) return;
    plat::Ref<IMonsterHealthBar> health = frame->HealthBar();
    plat::Ref<IMonsterHealthBar> armor = frame->ShieldBar();
    if (!health || !armor) return;
    if (plat::Cast<ITitanView>(monster)) {
        // A titan's hit points are the guild's titan's, counted one by one; it has no armour.
        health->SetStepsPerItem(1);
        armor->SetStepsPerItem(1);
        // The larger value is used so that the current points never exceed the bar: a maximum of
        // 500 with 520 points gives a bar of 520.
        health->SetMax(std::max(battleRules->TitanHitPointsMax(), battleRules->TitanHitPoints()));
        armor->SetMax(0);
        health->Initialize(battleRules->TitanHitPoints());
        armor->Initialize(0);
        return;
    }
    const int steps = battleRules->BarStepsToDamage(1.0f);
    health->SetStepsPerItem(steps);
    armor->SetStepsPerItem(steps);
    // Health is scaled by the attack value: an initial health of 3 with an attack of 10 makes a
    // bar of 30. The maximum has to be set before Initialize, which starts the bar full from it.
    health->SetMax(monster->InitialHealth() * battleRules->Attack());
    armor->SetMax(monster->InitialArmor() * battleRules->Attack());
    health->Initialize(health->Max());
    armor->Initialize(armor->Max());
}

void OccupantCreator::AddCounter(const plat::Ref<ITileOccupantView>& occupant) {
    plat::Ref<IOccupantFrame> frame = occupant->OccupantFrame();
    if (!frame) return;
    plat::Ref<IOccupantCounter> counter = frame->InitializeCounter();
    plat::Ref<MonsterSkill> skill = occupant->Skill();
    // A skill that activates on destruction is shown like no skill at all. Other skills put their
    // counter into the info container, provided the counter is an info item.
    if (!skill || skill->ActivateOnDestroy()) {
        frame->DisableSkill();
    } else if (plat::Ref<IOccupantInfoContainer> info = frame->InfoContainer(); info) {
        if (plat::Ref<IInfoItem> item = plat::Cast<IInfoItem>(counter); item) info->Add(item);
    }
}

void OccupantCreator::EnableSkill(const plat::Ref<ITileOccupantView>& occupant) {
    plat::Ref<MonsterSkill> skill = occupant->Skill();
    if (!skill) return;
    plat::Ref<IMonsterSkillExecutor> executor = monsterSkillProvider->Executor(plat::Ref<IMonsterSkill>(skill));
    if (!executor) return;
    // The executor learns its occupant even when there is no frame to show a counter on.
    executor->SetOccupant(occupant);
    plat::Ref<IOccupantFrame> frame = occupant->OccupantFrame();
    if (!frame) return;
    if (plat::Ref<IOccupantCounter> counter = frame->Counter(); counter) {
        // The counter starts switched off; the executor decides only whether it can be switched
        // on.
        counter->SetEnabled(false);
        counter->SetEnableable(executor->Enableable());
    }
}

plat::Ref<ITileOccupantView> OccupantCreator::Create(const TileOccupantSettingsHandle& handle, Coordinate coord) {
    TileOccupantSettingsHandle loaded = handle;
    plat::Ref<TileOccupantSettings> settings = resourceManager->Load(loaded);
    if (!settings) return {};
    plat::Ref<ITileOccupantView> occupant =
        CreateOccupant(plat::Ref<ITileOccupantSettings>(settings), coord, OccupantInformation::Empty());
    // False lets this sort lift the markers kept on top above the new occupant as well.
    if (occupant) sorter->Sort(occupant, false);
    return occupant;
}

plat::Ref<ITileOccupantView> OccupantCreator::Create(const OccupantInformation& placement) {
    plat::Ref<ITileOccupantView> occupant = CreateOccupant(SettingsOf(placement), placement.Coordinate(), placement);
    if (occupant) sorter->Sort(occupant, false);
    return occupant;
}

plat::Ref<ITileOccupantView> OccupantCreator::Create(const plat::Ref<ITileOccupantSettings>& settings,
                                                     Coordinate coord) {
    plat::Ref<ITileOccupantView> occupant = CreateOccupant(settings, coord, OccupantInformation::Empty());
    // True leaves the markers kept on top where they are; the next sort that passes false moves
    // them.
    if (occupant) sorter->Sort(occupant, true);
    return occupant;
}

// Sorting.

void OccupantSorter::SortObject(const ITileOccupantSettings* settings, plat::GameObject* object, int start,
                                bool reorder, bool ignoreTops) {
    if (!object) return;
    auto renderers = object->GetComponentsInChildren<plat::Renderer>(true);
    auto setters = object->GetComponentsInChildren<kestrel::util::SortingLayerSetter>(true);
    auto orders = object->GetComponentsInChildren<IOccupantOrder>(true);

    for (const auto& renderer : renderers) {
        // The start is added to the existing order, so the parts of one occupant keep their order
        // among themselves: 3 and 5 with a start of 100 become 103 and 105.
        renderer->sortingOrder += start;
        plat::Ref<IOccupantOrder> marker = renderer->GameObject().GetComponent<IOccupantOrder>();
        // A plain reorder must not raise the maximum, and renderers marked to use their original
        // order do not count towards it.
        if (!reorder && !(marker && marker->UseOriginal())) maxOrder_ = std::max(maxOrder_, renderer->sortingOrder);
    }
    for (const auto& setter : setters) {
        setter->SetSortingOrder(setter->SortingOrder() + start);
        plat::Ref<IOccupantOrder> marker = setter->GameObject().GetComponent<IOccupantOrder>();
        if (!reorder && !(marker && marker->UseOriginal())) maxOrder_ = std::max(maxOrder_, setter->SortingOrder());
    }
    if (settings) {
        const std::string kind = settings->Prefab().Name();
        if (!occupantOrder_.contains(kind)) {
            // Records where later occupants of this kind start. With the maximum at 100 and parts
            // from 0 to 5, the first one takes 100 to 105, 105 is recorded and the maximum moves
            // to 125. A second of the kind then starts at 105, while a new kind starts at 125.
            occupantOrder_[kind] = maxOrder_;
            if (!reorder) maxOrder_ += 20;
        }
    }
    // BringToFront and Return end here: they shift orders and leave the markers and the list of
    // tops untouched.
    if (reorder) return;
    for (const auto& order : orders) {
        if (order->UseOriginal()) continue;
        // Bottom markers take their offset as an absolute order, beneath the growing maximum. The
        // others join the list of tops once, even if their occupant is sorted again.
        if (order->Order() == PredefinedOrder::Bottom) {
            order->SetSortingOrder(order->Offset());
        } else if (std::find(onTop_.begin(), onTop_.end(), order) == onTop_.end()) {
            onTop_.push_back(order);
        }
    }
    // The list outlives single occupants, so entries whose reference has become null are dropped
    // before the loop below uses them.
    std::erase_if(onTop_, [](const plat::Ref<IOccupantOrder>& order) { return !order; });
    if (ignoreTops) return;
    // All tops are moved, not only the new ones, because the maximum may have grown: with a
    // maximum of 125 an offset of 2 gives 127.
    for (const auto& order : onTop_) {
        order->SetSortingOrder(maxOrder_ + order->Offset());
        maxOrderMargin_ = std::max(maxOrderMargin_, order->Offset());
    }
}

// Only measures. A frame keeps its own orders when its occupant is sorted, and the highest of them
// is remembered.
void OccupantSorter::Sniff(plat::GameObject* object) {
    if (!object) return;
    for (const auto& renderer : object->GetComponentsInChildren<plat::Renderer>(true))
        maxOrderRenderer_ = std::max(maxOrderRenderer_, renderer->sortingOrder);
}

namespace {

// Gives null for an occupant without a body, which SortObject accepts and ignores.
plat::GameObject* BodyOf(const plat::Ref<ITileOccupantView>& occupant) {
    plat::Ref<plat::GameObject> body = occupant->BodyParts();
    return body ? body.Get() : nullptr;
}

plat::GameObject* FrameOf(const plat::Ref<ITileOccupantView>& occupant) {
    plat::Ref<IOccupantFrame> frame = occupant->OccupantFrame();
    return frame ? &frame->GameObject() : nullptr;
}

}  // namespace

void OccupantSorter::Sort(const plat::Ref<ITileOccupantView>& occupant, bool ignoreTops) {
    if (!occupant) return;
    plat::Ref<ITileOccupantSettings> settings = occupant->Settings();
    const std::string kind = settings ? settings->Prefab().Name() : std::string();
    auto known = occupantOrder_.find(kind);
    // A known kind starts at its recorded order, and a new one at the current maximum. The kind is
    // the name of the settings' prefab, even if an override supplied the actual object.
    const int start = known != occupantOrder_.end() ? known->second : maxOrder_;
    SortObject(settings ? settings.Get() : nullptr, BodyOf(occupant), start, false, ignoreTops);
    Sniff(FrameOf(occupant));
}

void OccupantSorter::BringToFront(const plat::Ref<ITileOccupantView>& occupant) {
    if (!occupant) return;
    // Body and frame are shifted by the same amount, so they keep their order relative to each
    // other.
    const int start = OnTopOfTheWorld();
    SortObject(nullptr, BodyOf(occupant), start, true, false);
    SortObject(nullptr, FrameOf(occupant), start, true, false);
}

void OccupantSorter::Return(const plat::Ref<ITileOccupantView>& occupant) {
    if (!occupant) return;
    // Subtracts what BringToFront added: an order of 12 raised by 300 to 312 comes back to 12.
    // This holds as long as OnTopOfTheWorld gives the same value in both calls, and each raise
    // needs exactly one return.
    const int start = -OnTopOfTheWorld();
    SortObject(nullptr, BodyOf(occupant), start, true, false);
    SortObject(nullptr, FrameOf(occupant), start, true, false);
}

// Outlines.

plat::Ref<IOutlineView> Outliner::Outline(plat::Color color, bool highlighted) {
    plat::Ref<plat::GameObject> object = plat::GameObject::Create("Outline");
    object->Transform().SetParent(gridView->Grid().Get(), false);
    // The outline view belongs to the HUD; it is made by its registered name so that the board needs only its face.
    const plat::TypeInfo* type = plat::TypeRegistry::Find(std::string_view("OutlineView"));
    // Null is returned when the type is unknown or cannot be created, and also further down when
    // the object made is not a component or not an outline view, so callers have to check.
    if (!type || !type->CanCreate()) return {};
    plat::Ref<plat::Component> component = plat::Cast<plat::Component>(type->Create());
    if (!component) return {};
    object->AddComponent(component);
    plat::Ref<IOutlineView> view = plat::Cast<IOutlineView>(component);
    if (!view) return {};
    view->SetColor(glm::vec4(color.r, color.g, color.b, color.a));
    view->SetHighlightLayer(highlighted);
    // The grid view is told last, once colour and layer are set.
    gridView->AddOutline(view);
    return view;
}

}  // namespace Harrowdel
