// The button on a level node of a map page: the level's number, the colours of its state, the animations of its
// state changes and the story-page badge; and the one pool of these buttons that all pages share.
#pragma once

#include <functional>
#include <memory>

#include "framework/engine/component.h"
#include "framework/io/resource_handle.h"
#include "framework/io/resource_manager.h"
#include "framework/util/pools.h"
#include "game/data/map_settings.h"
#include "game/meta/core/map_types.h"
#include "platform/core/callback.h"
#include "platform/inject/inject.h"
#include "platform/render/sprite_library.h"

namespace plat {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace plat

namespace Harrowdel {

class BaseNode;

class LevelButton : public kestrel::engine::EngineComponent {
  public:
    plat::InjectOptional<kestrel::io::IResourceManager> Resources;

    plat::Ref<plat::Button> button;
    plat::Ref<plat::Image> buttonImage;
    plat::Ref<plat::Text> lockedLevelNumber;
    plat::Ref<plat::RectTransform> contentRoot;
    plat::Ref<plat::Image> background;
    plat::Ref<plat::Text> contentLevelNumber;
    kestrel::io::PrefabHandle<> storyIndicatorPrefab{};
    // The button's plate in hard mode; empty keeps the plate it was made with.
    std::string nightmareSprite;

    // Raised with the level on a press of a playable button.
    plat::Event<plat::Ref<LevelMeta>>& OnClick() { return onClick_; }
    const plat::Ref<LevelMeta>& Level() const { return levelMeta_; }
    LevelNodeState State() const { return state_; }
    bool ForceLocked() const { return forceLock_; }
    bool IsPlayable() const { return isPlayable_; }

    void Init(BaseNode* node, int siblingIndex, plat::Ref<LevelMeta> meta, bool isPlayable, const PathColors& colors,
              ProgressionMode mode, bool forceLock);
    void SetState(LevelNodeState state, bool instant);
    // Shows the story-page badge (made from its template on first need, beside the button and above it) or hides it.
    void SetStoryIndicator(bool show);
    // Hands the badge to its flight to the target and forgets it; without a badge, nothing happens.
    void CollectStory(plat::Transform& target, std::function<void()> onComplete);
    const plat::Ref<plat::GameObject>& StoryIndicator() const { return storyIndicator_; }
    void Hide();
    // The level number a button shows: Roman numerals in the tutorial, none for a level that cannot be played.
    static std::string NumberText(const LevelMeta* level, bool playable, ProgressionMode mode);

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    void StartingState();
    void MakeUnplayable();
    void SetBackground(LevelNodeState state);
    void SetNumberColor(const plat::Color& color);
    void OnPress();

    plat::Ref<BaseNode> node_;
    plat::Ref<LevelMeta> levelMeta_;
    LevelNodeState state_ = LevelNodeState::Locked;
    PathColors colors_{};
    bool isPlayable_ = true;
    bool forceLock_ = false;
    plat::Ref<plat::GameObject> storyIndicator_;
    plat::render::SpriteRef defaultSprite_{};
    plat::Event<plat::Ref<LevelMeta>> onClick_;
};

// Free buttons wait hidden under the container; a page takes them when it is shown and gives them back when it is
// turned away from.
class LevelButtonPool : public plat::Object {
  public:
    using ClickCallback = plat::Callback<plat::Ref<LevelMeta>>;

    LevelButtonPool(kestrel::io::PrefabHandle<> buttonTemplate, plat::Transform* container, ClickCallback onClick);
    ~LevelButtonPool() override;

    void CreateInstances(int count) { pool_.CreateInstances(count); }
    plat::Ref<LevelButton> Acquire() { return pool_.Acquire(); }
    void Return(const plat::Ref<LevelButton>& button);
    int Size() const { return pool_.Size(); }
    int FreeInstances() const { return pool_.FreeInstances(); }

  private:
    plat::Ref<LevelButton> Create();
    void OnButtonClicked(plat::Ref<LevelMeta> level);

    kestrel::io::PrefabHandle<> template_;
    plat::Ref<plat::Transform> container_;
    ClickCallback onClick_;
    kestrel::util::Pool<plat::Ref<LevelButton>> pool_{20};
};

}  // namespace Harrowdel
