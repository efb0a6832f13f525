/*
 * Shows floating texts from pools and fills those pools ahead of play. AnimatedTextCommand builds
 * a player for each dispatch; the player takes an idle copy or builds one, sets its value and
 * place, plays its show effect and then returns the copy. FloatingTextStock fills the same pools,
 * found by template path, so both sides must agree on path and element type. The living number and
 * string are separate: they read and write a text component directly.
 */
#include "game/level/views/hud/animated_text_command.h"

#include <stdexcept>

#include "framework/util/object_ext.h"
#include "game/effects/effector.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"
#include "platform/scene/rect_transform.h"

namespace Harrowdel {

PLAT_REGISTER(LivingTextBase, HasEffect, text, changeDelay);
PLAT_REGISTER(LivingNumber, LivingTextBase);
PLAT_REGISTER(LivingString, LivingTextBase);
PLAT_REGISTER(FloatingTextStock, plat::Component, texts, targeters, copies, skillTargeters);

void AnimatedTextPlayer::Show(AnimatedTextPayloadPtr payload, plat::Ref<plat::IPromise<>> done) {
    if (!payload || payload->Text().Empty()) {
        if (done) done->Resolve();
        return;
    }
    AnimatedTextTemplate original = payload->Text();
    std::shared_ptr<kestrel::util::Pool<plat::Ref<AnimatedText>>> pool =
        resources_ ? resources_->GetPool<plat::Ref<AnimatedText>>(original.Path()) : nullptr;
    plat::Ref<AnimatedText> text;
    if (pool && pool->FreeInstances() >= 1) {
        text = pool->Acquire();
        if (text) text->GameObject().SetActive(true);
    }
    // Reached with no idle copy waiting, or when Acquire gave an empty reference; a new copy is
    // built either way.
    if (!text) {
        if (resources_) resources_->LoadPrefab(original);
        text = original.GetTyped(false, pool_ ? &pool_->Transform() : nullptr);
        if (!text) {
            if (done) done->Resolve();
            return;
        }
        text->GameObject().SetActive(true);
        // Unlike the idle copies that Fill adds, this one is about to show, hence the second
        // argument; finish hands it back with Return.
        if (pool) pool->Add(text, true);
    }
    // Parent and position have to be set before KeepOnScreen, which corrects the place chosen
    // here.
    PositionNumber(*text, *payload);
    // Placed near an edge (a counter at the screen's side), a text would show partly off screen.
    text->KeepOnScreen();
    text->SetAnimating(true);

    auto finish = [this, text, pool, done]() {
        // The text may have been destroyed with its parent while it showed; then it is not pooled again.
        if (text) {
            // Moved off the overlay or the payload's parent, so that the idle copy is not
            // destroyed along with it. PositionNumber resets the transform on the next use.
            if (pool_) text->GameObject().Transform().SetParent(&pool_->Transform(), true);
            text->GameObject().SetActive(false);
            if (pool) pool->Return(text);
        }
        // Resolved even if the text is gone, since the dispatcher may be waiting on it.
        if (done) done->Resolve();
        if (text) text->SetAnimating(false);
    };
    plat::Ref<IEffect> effect = text->ShowEffect();
    if (!effect) {
        finish();
        return;
    }
    plat::Ref<IEffector> effector = effect->Play(GameObjectRef(&text->GameObject()));
    if (!effector) {
        finish();
        return;
    }
    // A show effect that fails still ends the text's turn: the dispatcher must not wait for ever.
    effector->Promise()->Finally(this, [finish]() { finish(); });
}

int FloatingTextStock::Fill(kestrel::io::IResourceManager& resources, plat::GameObject* textHolder) {
    int made = 0;
    for (AnimatedTextTemplate& original : texts) {
        if (original.Path().empty()) continue;
        auto pool = resources.GetPool<plat::Ref<AnimatedText>>(original.Path());
        if (!pool) continue;
        resources.LoadPrefab(original);
        // Tops up instead of adding a full set: with copies at 3, a pool of 1 gets 2 more, and a
        // second template with the same path gets none.
        for (int i = pool->Size(); i < copies; ++i) {
            plat::Ref<AnimatedText> text = original.GetTyped(false, textHolder ? &textHolder->Transform() : nullptr);
            if (!text) break;
            text->GameObject().SetActive(false);
            pool->Add(text);
            ++made;
        }
    }
    auto stockTargeters = [&](std::vector<kestrel::io::PrefabHandle<>>& prefabs, int wanted) {
        for (kestrel::io::PrefabHandle<>& prefab : prefabs) {
            if (prefab.Path().empty()) continue;
            auto pool = resources.GetPool<GameObjectRef>(prefab.Path());
            if (!pool) continue;
            resources.LoadPrefab(prefab);
            for (int i = pool->Size(); i < wanted; ++i) {
                // Made in the level's own scene (the holder's), then set at its root, where a used copy goes back.
                GameObjectRef copy = prefab.Get(false, textHolder ? &textHolder->Transform() : nullptr);
                if (!copy) break;
                copy->Transform().SetParent(nullptr, false);
                pool->Add(copy);
                ++made;
            }
        }
    };
    stockTargeters(targeters, copies);
    // Runs after the targeters, so a prefab on both lists already has its copies and gets no extra
    // one.
    stockTargeters(skillTargeters, 1);
    return made;
}

void AnimatedTextPlayer::PositionNumber(AnimatedText& text, const AnimatedTextSignalPayload& payload) {
    text.SetValue(payload.NumberValue());
    if (payload.HasColor()) {
        plat::Color c = payload.Color();
        text.SetColor(glm::vec4(c.r, c.g, c.b, c.a));
    }
    if (!payload.Background().empty())
        if (plat::render::SpriteLibrary* sprites = plat::render::SpriteLibrary::Current())
            text.SetBackground(sprites->Find(payload.Background()));
    plat::Transform& transform = text.GameObject().Transform();
    // A given parent wins: the text sits at that parent's origin and the payload's position is
    // ignored.
    if (payload.Parent()) {
        plat::Ref<plat::GameObject> parent = payload.Parent()->GameObject();
        if (parent) transform.SetParent(&parent->Transform(), true);
        kestrel::util::ResetToIdentity(transform);
        return;
    }
    plat::Ref<IEffectOverlay> overlay = targeting_ ? targeting_->EffectOverlay() : plat::Ref<IEffectOverlay>();
    if (overlay) transform.SetParent(&overlay->GameObject().Transform(), false);
    // Has to come after SetParent, because identity is relative to the parent, and before the
    // position is set, which it would wipe out.
    kestrel::util::ResetToIdentity(transform);
    if (payload.AnchoredPos()) {
        // An anchored position needs a RectTransform; a plain transform stays at its parent's
        // origin.
        if (auto* rect = dynamic_cast<plat::RectTransform*>(&transform))
            rect->SetAnchoredPosition(glm::vec2(payload.Position()));
    } else {
        transform.SetPosition(payload.Position());
    }
}

void AnimatedTextCommand::Execute(const AnimatedTextPayloadPtr& payload,
                                  const plat::Ref<plat::IPromise<>>& textPromise) {
    // The player outlives this command until the text has finished: its completion holds it.
    plat::Ref<AnimatedTextPlayer> player =
        plat::New<AnimatedTextPlayer>(Targeting.Get(), ResourceManager.Get(), Pool.Get());
    player->Show(payload, textPromise);
}

int LivingNumber::Value() const {
    // std::stoi reads the leading number and ignores what follows, so "12 pts" gives 12. A missing
    // text component reads as an empty string and throws; a number beyond the range of int throws
    // std::out_of_range.
    return std::stoi(text ? text->Content() : std::string());
}

void LivingNumber::SetValue(int value) {
    if (text) text->SetText(std::to_string(value));
}

std::string LivingString::Value() const {
    return text ? text->Content() : std::string();
}

void LivingString::SetValue(std::string value) {
    if (text) text->SetText(std::move(value));
}

}  // namespace Harrowdel
