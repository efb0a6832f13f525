// The decorations of a map page: page elements (drawings and texts that appear when a level node reaches a state
// and change when another does), the markers that tie them to level nodes, and the page's ambient loops.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/engine/audio_player.h"
#include "framework/engine/sound_clip.h"
#include "framework/io/resource_handle.h"
#include "framework/io/resource_manager.h"
#include "game/meta/core/map_types.h"
#include "game/meta/map/map_nodes.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace plat {
class Animator;
class Image;
class Text;
}  // namespace plat

namespace Harrowdel {

class ILang;

// What a page offers its elements.
class IPageContentUtil {
  public:
    virtual ~IPageContentUtil() = default;
    virtual ILang* Lang() const = 0;
    virtual ProgressionMode Mode() const = 0;
    virtual void PlaySound(const plat::AudioClipPtr& clip) = 0;
};

class IAnimatedPageElement {
  public:
    virtual ~IAnimatedPageElement() = default;
    virtual bool CanPlayRandom() const = 0;
    // The animation's length in seconds.
    virtual float PlayRandom() = 0;
    virtual void ReturnAfterRandom() = 0;
};

class BasePageElement : public plat::Component {
  public:
    void Init(IPageContentUtil* util) { util_ = util; }
    virtual void PostInit() {}
    void Hide();
    void TriggerAppear(bool instant);
    void TriggerSpecial(bool instant) { OnSpecial(instant); }
    IPageContentUtil* Util() const { return util_; }

  protected:
    virtual void OnAppear(bool instant) { ScaleUpAppear(instant, {}); }
    virtual void OnSpecial(bool) {}
    virtual void OnHide() {}
    void ScaleUpAppear(bool instant, std::function<void()> onComplete);
    void PlayRandomSound(const std::vector<std::shared_ptr<kestrel::audio::SoundClip>>& sounds);

  private:
    IPageContentUtil* util_ = nullptr;
    glm::vec3 originalScale_{0.0f};
};

// Scales up when it appears.
class NewPageElement : public BasePageElement {};
// The same as the plain element; older pages name it.
class TempPageElement : public BasePageElement {};

// A drawing that may swap to its special picture, or shrink away, when its special moment comes.
class SimplePageElement : public BasePageElement {
  public:
    plat::Ref<plat::Image> image;
    std::string specialSprite;
    bool scaleDownOnSpecial = false;
    std::vector<std::shared_ptr<kestrel::audio::SoundClip>> appearSounds;
    std::vector<std::shared_ptr<kestrel::audio::SoundClip>> specialSounds;

  protected:
    void Awake() override;
    void OnAppear(bool instant) override;
    void OnSpecial(bool instant) override;

  private:
    std::string originalSprite_;
};

// A drawing that fills in over its fill time when it appears.
class EnvironmentPageElement : public BasePageElement {
  public:
    plat::Ref<plat::Image> image;
    float fillDuration = 0.5f;

  protected:
    void Awake() override;
    void OnAppear(bool instant) override;
};

// A localized text on the page; it turns itself back when what it stands in is mirrored, as on a hard-mode page.
class TextPageElement : public BasePageElement {
  public:
    plat::Ref<plat::Text> label;
    std::string specialLocId;

    void PostInit() override;

  protected:
    void Awake() override;
    void OnAppear(bool instant) override;
    void OnSpecial(bool instant) override;

  private:
    plat::Routine SpecialRoutine();
    glm::vec3 NormalScale() const { return {flipX_ ? -1.0f : 1.0f, 1.0f, 1.0f}; }

    glm::vec4 originalColor_{1.0f};
    std::string originalText_;
    std::string specialText_;
    bool localized_ = false;
    bool flipX_ = false;
    plat::RoutineHandle special_;
};

// A figure played by its animator: an appear or idle state while it stands, a special state once its special moment
// comes, and now and then a random state while the page waits.
class AnimatedPageElement : public BasePageElement, public IAnimatedPageElement {
  public:
    struct RandomSettings {
        std::string state;
        bool flipX = false;
        int loopCount = 1;
    };
    plat::Ref<plat::Animator> animator;
    std::string appearState;
    std::string idleState;
    std::string specialState;
    // The largest random start of the appear and special states, in plays of the state.
    float appearMaxOffset = 0.0f;
    float specialMaxOffset = 0.0f;
    bool canPlayAppearForIdle = true;
    bool specialFlipX = false;
    // An instant jump to the end of a state lands just before it while a looping state plays, so that the state's
    // own transitions still run.
    bool skipToTransitions = false;
    RandomSettings randoms;
    std::vector<std::shared_ptr<kestrel::audio::SoundClip>> appearSounds;
    std::vector<std::shared_ptr<kestrel::audio::SoundClip>> specialSounds;
    std::vector<std::shared_ptr<kestrel::audio::SoundClip>> randomSounds;

    bool CanPlayRandom() const override;
    float PlayRandom() override;
    void ReturnAfterRandom() override;
    bool Flipped() const { return flipped_; }
    bool SpecialPlayed() const { return specialPlayed_; }

  protected:
    void Awake() override;
    void OnAppear(bool instant) override;
    void OnSpecial(bool instant) override;
    void OnHide() override;

  private:
    void PlayState(const std::string& state, float offset, float speed);
    void Flip(bool required);
    void PlayIdle();

    bool visible_ = false;
    bool appearPlayed_ = false;
    bool specialPlayed_ = false;
    bool flipped_ = false;
};

class PageMarker : public plat::Component {
  public:
    struct EventDescr {
        plat::Ref<LevelNode> node;
        LevelNodeState evt = LevelNodeState::Appear;
        float delay = 0.0f;
    };
    EventDescr appear{};
    EventDescr special{};
    kestrel::io::PrefabHandle<> elementPrefab{};
    // On a mirrored page the marker takes the place the normal page gives it and turns itself back, so that what it
    // holds (a page's name on its ribbon) stands and reads as on the normal page.
    bool unmirrored = false;

    void Init(kestrel::io::IResourceManager& resources, IPageContentUtil* util);
    void Hide();
    void DestroyElement();
    BasePageElement* Element() const { return element_.Get(); }

  protected:
    void OnDestroy() override;

  private:
    void OnTrigger(const LevelNodeTriggerArgs& args);
    void Subscribe(LevelNode* node);
    void TurnBack();

    plat::Ref<BasePageElement> element_;
    bool elementIsFromPrefab_ = false;
    std::vector<plat::Ref<LevelNode>> subscribed_;
};

class PageContent : public plat::Component, public IPageContentUtil {
  public:
    struct Ambients {
        plat::Ref<LevelNode> node;
        std::vector<std::shared_ptr<kestrel::audio::SoundClip>> clips;
        float volume = 1.0f;
    };
    std::vector<Ambients> ambients;
    float minRandomDelay = 4.0f;
    float maxRandomDelay = 9.0f;
    std::vector<plat::Ref<PageMarker>> markers;

    void Init(IMapView* mapView, kestrel::io::IResourceManager& resources, plat::Ref<IMapSoundPlayer> sounds,
              ILang* lang, ProgressionMode mode);
    void CleanUp(bool destroyContent);

    ILang* Lang() const override { return lang_; }
    ProgressionMode Mode() const override { return mode_; }
    void PlaySound(const plat::AudioClipPtr& clip) override;

  protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void OnNodeTrigger(const LevelNodeTriggerArgs& args);
    plat::Routine RandomAnimations();

    plat::Ref<IMapView> mapView_;
    plat::Ref<IMapSoundPlayer> sounds_;
    ILang* lang_ = nullptr;
    ProgressionMode mode_ = ProgressionMode::Normal;
    std::vector<plat::Ref<IAnimatedPageElement>> animatedElements_;
    kestrel::audio::SoundHandle ambientHandle_ = kestrel::audio::SoundHandle::Invalid();
    kestrel::audio::SoundHandle soundHandle_ = kestrel::audio::SoundHandle::Invalid();
    plat::RoutineHandle randomAnims_;
};

}  // namespace Harrowdel
