#include "game/level/views/hud/hud_root.h"

#include "game/data/episode.h"
#include "game/data/level_meta.h"
#include "game/data/level_parameters.h"
#include "game/dice/dice_view.h"
#include "platform/core/reflect.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace Harrowdel {

PLAT_REGISTER(Hud, kestrel::engine::EngineComponent, gridBackground, diceBackground, skillSymbolObjects);
PLAT_REGISTER(PauseButton, kestrel::engine::EngineComponent, button);

plat::render::SpriteRef Hud::GridBackground() const {
    return gridBackground ? gridBackground->SpriteSource() : plat::render::SpriteRef();
}

void Hud::SetGridBackground(plat::render::SpriteRef sprite) {
    if (gridBackground) gridBackground->SetSprite(std::move(sprite));
}

plat::render::SpriteRef Hud::DiceBackground() const {
    return diceBackground ? diceBackground->SpriteSource() : plat::render::SpriteRef();
}

void Hud::SetDiceBackground(plat::render::SpriteRef sprite) {
    if (diceBackground) diceBackground->SetSprite(std::move(sprite));
}

void Hud::SetSkillSymbolVisibility(bool visible) {
    for (const auto& symbol : skillSymbolObjects)
        if (symbol) symbol->SetActive(visible);
}

void Hud::Update() {
    if (HudTargeter) HudTargeter->Update();
}

plat::render::SpriteRef HudMediator::ChooseSprite(const std::vector<const kestrel::io::SpriteHandle*>& handles) {
    for (const kestrel::io::SpriteHandle* handle : handles) {
        if (!handle || handle->Empty()) continue;
        // A sprite handle names the baked image by its content path, "art/<folder>/<name>".
        std::string name = handle->Path();
        if (name.rfind("art/", 0) == 0) name = name.substr(4);
        plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current();
        return sprites ? sprites->Find(name) : plat::render::SpriteRef();
    }
    return {};
}

void HudMediator::OnRegister() {
    ViewMediator<Hud>::OnRegister();
    View()->SetSkillSymbolVisibility(false);
    LevelInit->AddListener(this, &HudMediator::OnLevelLoaded);
}

void HudMediator::OnLevelLoaded(plat::Ref<IEpisode> episode, plat::Ref<LevelMeta> level, std::shared_ptr<Player>) {
    plat::Ref<ILevelParameters> parameters = MetaRecorder ? MetaRecorder->LevelParameters() : nullptr;
    View()->SetGridBackground(
        ChooseSprite({parameters ? parameters->Background() : nullptr, level ? &level->Background() : nullptr,
                      episode ? &episode->Background() : nullptr}));
    View()->SetDiceBackground(
        ChooseSprite({parameters ? parameters->DiceBackground() : nullptr, level ? &level->DiceBackground() : nullptr,
                      episode ? &episode->DiceBackground() : nullptr}));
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

void PauseButtonMediator::OnResume(kestrel::context::ResumeType type) {
    if (type == kestrel::context::ResumeType::Default) ShowMenu();
}

void PauseButtonMediator::ShowMenu() {
    if (GameRecorder->Level() && !DialogStack->IsAnyDialogOpen()) PauseMenu->DirectOpen();
}

void PauseButtonMediator::Update() {
    if (!initialized_ || !Input || !Input->BackButtonUp()) return;
    const auto& button = View()->Button();
    if (!button || DialogStack->IsAnyDialogOpen() || !button->IsInteractable() ||
        !button->GameObject().ActiveInHierarchy())
        return;
    PauseMenu->DirectOpen();
}

void PauseButtonMediator::OnDestroy() {
    if (AppState) AppState->Resume().RemoveListener(this, &PauseButtonMediator::OnResume);
    ViewMediator<PauseButton>::OnDestroy();
}

}  // namespace Harrowdel
