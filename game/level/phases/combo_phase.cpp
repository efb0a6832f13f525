/*
 * Turns four or more matching dice into a heal for the player. DoStart asks FindCombo for a combo,
 * fetches the executor bound under its face, and lets Execute show the text before DoExecute
 * applies the result. BindComboExecutors supplies both the executors and the list of faces that
 * have one, and lookups go through that list first.
 */
#include "game/level/phases/combo_phase.h"

#include <algorithm>
#include <cmath>

#include "game/dice/dice_view.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_RECORD(ComboMod, four, five, six);
PLAT_REGISTER(ComboPhase, Phase, text, swordComboAttacks, attacks, reHighlightDelay, reHighlightEndDelay, sword, shield,
              star, lightning, spiral, fourSound, fiveSound, sixSound);

// Swords have two tables, and swordComboAttacks picks between them. A null result means the face
// cannot form a combo.
const ComboMod* ComboPhase::ModOfType(FaceType type) const {
    switch (type) {
        case FaceType::Sword:
            return swordComboAttacks ? &attacks : &sword;
        case FaceType::Shield:
            return &shield;
        case FaceType::Star:
            return &star;
        case FaceType::Lightning:
            return &lightning;
        case FaceType::Spiral:
            return &spiral;
        default:
            return nullptr;
    }
}

plat::Routine ComboExecutor::Execute(plat::Ref<IComboPhase> comboPhase, plat::Ref<ICombo> combo,
                                     AnimatedTextTemplate text) {
    // Must be set before the payload is built, because Message() reads the size from combo_.
    combo_ = combo;
    comboPhase_ = comboPhase;
    // Shared between the callback and the wait, so the flag remains valid whichever of them lasts
    // longer.
    auto textDone = std::make_shared<bool>(false);
    auto payload = std::make_shared<AnimatedTextSignalPayload>(text, glm::vec3(0.0f), Message(), std::string(), true);
    // Finally also covers a failed announcement, so the combo is still applied.
    animatedTextSignal->Dispatch(payload)->Finally(this, [textDone] { *textDone = true; });
    if (SoundClipPtr sound = comboPhase->GetSound(combo->Size()); sound && audioPlayer)
        if (plat::AudioClipPtr clip = sound->Clip()) audioPlayer->Play(clip, "Sfx", 0.0f);
    co_await plat::WaitUntil(this, [textDone] { return *textDone; });
    co_await DoExecute(comboPhase);
}

plat::Routine HealComboExecutor::DoExecute(plat::Ref<IComboPhase>) {
    const float share = combo_->Mod() * static_cast<float>(healthBar->Max());
    // Rounded up, so any positive share heals at least one point: a Mod of 0.25 with a Max of 50
    // gives 12.5, hence 13. It is dispatched as damage of -13.
    const int heal = static_cast<int>(std::ceil(share));
    damaged->Dispatch(-heal, {}, false);
    co_return;
}

std::string HealComboExecutor::Message() {
    // Four dice give the key OfAKind4, so each combo size needs its own entry.
    return lang->Get("OfAKind" + std::to_string(combo_->Size()));
}

void ComboPhaseExecutor::PostConstruct() {
    // The feature arrives through a promise; until it does, diceFeature_ is null and DoStart
    // leaves input alone.
    if (diceFeaturePromise)
        diceFeaturePromise->Then(this, [this](const plat::Ref<IDiceFeature>& feature) { diceFeature_ = feature; });
}

bool ComboPhaseExecutor::HasExecutor(FaceType type) const {
    const ComboFaces& faces = comboFaces.Get();
    return faces && std::find(faces->begin(), faces->end(), type) != faces->end();
}

plat::Ref<IComboExecutor> ComboPhaseExecutor::ExecutorOf(FaceType type) {
    if (!HasExecutor(type)) return {};
    return executorProvider->Executor(typeid(ComboExecutor), plat::BindingName(type));
}

plat::Ref<ICombo> ComboPhaseExecutor::FindCombo(const IComboPhase& phase) {
    const std::vector<plat::Ref<IDiceView>> list = dice.Get() ? *dice.Get() : std::vector<plat::Ref<IDiceView>>{};
    for (int value = static_cast<int>(FaceType::Sword); value <= static_cast<int>(FaceType::Spiral); ++value) {
        const auto type = static_cast<FaceType>(value);
        std::vector<plat::Ref<IDiceView>> comboDice;
        for (const auto& die : list)
            if (die && die->Is(std::vector<FaceType>{type}) && die->State() != DiceState::Cursed)
                comboDice.push_back(die);
        if (static_cast<int>(comboDice.size()) < Combo::MinComboSize) continue;
        // Faces without a table or an executor (empty, random, loot, spiral) make no combo.
        const ComboMod* mod = phase.ModOfType(type);
        // This ends the search instead of moving on: a face that reaches four dice but has no
        // table or executor hides any later face. Four spirals, for instance, have a table but no
        // bound executor.
        if (!mod || !HasExecutor(type)) return {};
        return plat::New<Combo>(type, std::move(comboDice), *mod);
    }
    return {};
}

plat::Routine ComboPhaseExecutor::DoStart(plat::Ref<IComboPhase> phase) {
    // Done before the search, so input is blocked even on turns without a combo. RollPhaseExecutor
    // lifts the block with the same toucher object when it starts.
    if (diceFeature_ && diceFeature_->BlockInputBetweenRolls() && toucher) toucher->SetBlock(toucher.Get().Get());
    plat::Ref<ICombo> combo = FindCombo(*phase);
    if (!combo) co_return;
    plat::Ref<IComboExecutor> executor = ExecutorOf(combo->ComboType());
    if (!executor || !executor->CanCombo()) co_return;
    co_await executor->Execute(phase, combo, phase->Text());
}

void BindComboExecutors(plat::InjectionBinder& binder) {
    // One list feeds both the bindings and the injected ComboFaces, which keeps HasExecutor in
    // step with what the provider can resolve.
    auto faces = std::make_shared<const std::vector<FaceType>>(
        std::vector<FaceType>{FaceType::Sword, FaceType::Shield, FaceType::Lightning, FaceType::Star});
    for (FaceType type : *faces) binder.Bind(typeid(ComboExecutor), plat::BindingName(type)).To<HealComboExecutor>();
    binder.Bind<ComboFaces>().ToValue(ComboFaces(faces));
    binder.Bind<ComboExecutorProvider>().ToValue(plat::Ref<ComboExecutorProvider>(
        plat::New<ExecutorProvider<IComboExecutor, ICombo>>(plat::Ref<plat::InjectionBinder>(&binder))));
}

}  // namespace Harrowdel
