/*
 * Dresses the HUD when a level loads and decides when the pause menu may open. The loaded signal
 * leads HudMediator to pick a picture for each background, turn its handle into a sprite name and
 * hand that to Hud, which writes it to the renderers. PauseButtonMediator does nothing until the
 * level start signal arrives; from then on a click, a default resume or the back key can open the
 * menu, each refused while a dialog is open.
 */
#include "game/level/views/hud/hud_root.h"

#include "framework/core/log.h"
#include "game/data/episode.h"
#include "game/data/level_meta.h"
#include "game/data/level_parameters.h"
#include "game/data/media_assets.h"
#include "game/dice/dice_view.h"
#include "platform/core/reflect.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/world/sprite_renderer.h"

namespace Harrowdel {

PLAT_REGISTER(Hud, kestrel::engine::EngineComponent, gridBackground, gridSides, diceBackground, skillSymbolObjects);
PLAT_REGISTER(PauseButton, kestrel::engine::EngineComponent, button);

std::string Hud::GridBackground() const {
    return gridBackground ? gridBackground->sprite : std::string();
}

// The sides are set first because the move below gives the string away. "board/stage_forest_ruin"
// puts "board/stage_forest_ruin_blurred" on the sides; an empty name stays empty instead of
// becoming "_blurred".
void Hud::SetGridBackground(std::string picture) {
    if (gridSides) gridSides->sprite = picture.empty() ? std::string() : picture + "_blurred";
    if (gridBackground) gridBackground->sprite = std::move(picture);
}

std::string Hud::DiceBackground() const {
    return diceBackground ? diceBackground->sprite : std::string();
}

void Hud::SetDiceBackground(std::string picture) {
    if (diceBackground) diceBackground->sprite = std::move(picture);
}

void Hud::SetSkillSymbolVisibility(bool visible) {
    for (const auto& symbol : skillSymbolObjects)
        if (symbol) symbol->SetActive(visible);
}

void Hud::Update() {
    if (HudTargeter) HudTargeter->Update();
}

const kestrel::io::SpriteHandle* HudMediator::ChooseHandle(
    std::initializer_list<const kestrel::io::SpriteHandle*> handles) {
    // Null entries are allowed, so callers can list a source that may be absent without checking
    // it first.
    for (const kestrel::io::SpriteHandle* handle : handles)
        if (handle && !handle->Empty()) return handle;
    return nullptr;
}

std::string HudMediator::ChoosePicture(std::initializer_list<const kestrel::io::SpriteHandle*> handles) {
    const kestrel::io::SpriteHandle* chosen = ChooseHandle(handles);
    if (!chosen || !ResourceManager.Get()) return {};
    // Load is given a copy, so the level data's own handle is not the object passed to it.
    kestrel::io::SpriteHandle handle = *chosen;
    std::shared_ptr<kestrel::io::SpriteAsset> asset;
    // A failed load is logged and ends as an empty name, so the level still loads, without that
    // picture. The next handle in the list is not tried: the choice was made before loading.
    try {
        asset = ResourceManager.Get()->Load(handle);
    } catch (const std::exception& e) {
        kestrel::debug::Log::ErrorFormat("[HudMediator] no background {}: {}", handle.Path(), e.what());
    }
    if (!asset) return {};
    // The asset names its image by its content path, "art/<folder>/<name>"; the sprite is "<folder>/<name>".
    std::string picture = asset->image;
    // Drops the four characters of "art/": "art/board/stage_forest_ruin" becomes
    // "board/stage_forest_ruin". A path without that prefix is returned unchanged.
    if (picture.starts_with("art/")) picture = picture.substr(4);
    return picture;
}

void HudMediator::OnRegister() {
    ViewMediator<Hud>::OnRegister();
    // The symbols start hidden and are shown once a loaded level turns out to have a die with a
    // skill.
    View()->SetSkillSymbolVisibility(false);
    LevelInit->AddListener(this, &HudMediator::OnLevelLoaded);
}

void HudMediator::OnLevelLoaded(plat::Ref<IEpisode> episode, plat::Ref<LevelMeta> level, std::shared_ptr<Player>) {
    plat::Ref<ILevelParameters> parameters = MetaRecorder ? MetaRecorder->LevelParameters() : nullptr;
    // Preference runs from the level parameters to the level and then the episode. The two
    // backgrounds are chosen separately, so the grid's may come from the parameters while the
    // tray's comes from the episode.
    View()->SetGridBackground(
        ChoosePicture({parameters ? parameters->Background() : nullptr, level ? &level->Background() : nullptr,
                       episode ? &episode->Background() : nullptr}));
    View()->SetDiceBackground(
        ChoosePicture({parameters ? parameters->DiceBackground() : nullptr, level ? &level->DiceBackground() : nullptr,
                       episode ? &episode->DiceBackground() : nullptr}));
    // A single die with a skill is enough to show all the symbols, so the search stops at the
    // first.
    if (const LevelDiceViews& dice = Dice.Get())
        for (const auto& die : *dice)
            if (die && die->Skill()) {
                View()->SetSkillSymbolVisibility(true);
                break;
            }
}

void PauseButton::GetHighlightGameObjects(std::vector<plat::Ref<plat::GameObject>>& result) {
    result.clear();
    result.emplace_back(&GameObject());
}

void PauseButtonMediator::OnRegister() {
    ViewMediator<PauseButton>::OnRegister();
    LevelStart->AddListener(this, &PauseButtonMediator::OnLevelStart);
}

// A level made of several parts starts again in the same scene: the listeners are added once only, so a resume
// never reaches a mediator twice or after its end.
void PauseButtonMediator::OnLevelStart() {
    if (initialized_) return;
    if (const auto& button = View()->Button()) button->onClick.AddListener(this, &PauseButtonMediator::ShowMenu);
    if (AppState) AppState->Resume().AddListener(this, &PauseButtonMediator::OnResume);
    initialized_ = true;
}

// Other kinds of resume leave the game as it is, without a menu.
void PauseButtonMediator::OnResume(kestrel::context::ResumeType type) {
    if (type == kestrel::context::ResumeType::Default) ShowMenu();
}

void PauseButtonMediator::ShowMenu() {
    // A resume can arrive when no level is recorded, or while a dialog is already up; in both
    // cases nothing opens.
    if (GameRecorder->Level() && !DialogStack->IsAnyDialogOpen()) PauseMenu->DirectOpen();
}

void PauseButtonMediator::Update() {
    if (!initialized_ || !Input || !Input->BackButtonUp()) return;
    const auto& button = View()->Button();
    // The back key stands in for a tap on the button, so it works only when the button itself
    // could be pressed: interactable and active in the scene.
    if (!button || DialogStack->IsAnyDialogOpen() || !button->IsInteractable() ||
        !button->GameObject().ActiveInHierarchy())
        return;
    PauseMenu->DirectOpen();
    // This press is answered: the menu, open again at once once it has been made, must not read the same release
    // as its own back key and close in the frame it opened.
    kestrel::engine::BackKey::Claim();
    kestrel::engine::BackKey::Release();
}

void PauseButtonMediator::OnDestroy() {
    // The app state is injected, not owned, so its listener is taken off before the mediator goes;
    // a later resume would otherwise call into a destroyed object.
    if (AppState) AppState->Resume().RemoveListener(this, &PauseButtonMediator::OnResume);
    ViewMediator<PauseButton>::OnDestroy();
}

}  // namespace Harrowdel
