// The quest toasts: after a level, or once the last dialog of the map closes, each quest that moved noticeably
// since a snapshot of the quest progress slides in as a banner whose bar fills from the old to the new value.
// The snapshot and its delta are a root service; the container, its views and the mediator that picks the
// toasts live with the map.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "framework/engine/component.h"
#include "framework/engine/level_loader.h"
#include "framework/engine/view_mediator.h"
#include "framework/io/resource_manager.h"
#include "framework/util/tween_settings.h"
#include "game/dialogs/dialog_stack.h"
#include "game/effects/effect.h"
#include "game/quests/quest_model.h"
#include "game/quests/quest_service.h"
#include "platform/core/callback.h"
#include "platform/core/ordered_map.h"
#include "platform/core/promise.h"
#include "platform/tween/tween_engine.h"

namespace plat {
class Image;
class RectTransform;
class Text;
}  // namespace plat

namespace kestrel::sync {
template <class T>
class ISyncable;
}

namespace Harrowdel {

class Player;

using QuestProgressMap = plat::OrderedMap<std::string, int>;

// One banner to show: its template, texts, and the bar's value before, after and when full.
struct Toast {
    ToasterViewHandle handle;
    std::string title;
    std::string description;
    int start = 0;
    int end = 0;
    int max = 0;
};

class IToasterView {
  public:
    virtual ~IToasterView() = default;
};

// One banner. It slides from the hide to the show position, fills its bar, rings when the target is reached,
// waits and slides back.
class ToasterView : public kestrel::engine::EngineComponent, public IToasterView {
  public:
    plat::Ref<plat::Text> title;
    plat::Ref<plat::Text> description;
    plat::Ref<plat::Image> progressBar;
    plat::Ref<plat::Text> progressText;
    // The slides in and out: their duration and easing.
    kestrel::util::Tween show;
    kestrel::util::Tween hide;
    // The bar's fill; its delay is how long the filled banner stays.
    kestrel::util::Tween fillTween;
    // Played on the banner when the bar reaches the target.
    EffectHandle dingEffect;

    void Show();
    void Hide();
    void SetPositions(plat::RectTransform* hidePosition, plat::RectTransform* showPosition);
    // Settles when the banner is out of sight again; failing it (a cancel) hides the banner at once.
    plat::Ref<plat::Promise<>> ShowProgress(const std::string& title, const std::string& description, int start,
                                            int end, int max);

    // The text of a bar value: the value rounded, halves to the even neighbour, "/" and the target.
    static std::string ProgressText(float value, int max);

  private:
    void Slide(const plat::Ref<plat::RectTransform>& to, const kestrel::util::Tween& settings,
               const plat::Ref<plat::Promise<>>& done);
    void SetBar(float value, int max);
    void Stop();

    plat::Ref<plat::RectTransform> hidePosition_;
    plat::Ref<plat::RectTransform> showPosition_;
};

class IToasterContainer {
  public:
    virtual ~IToasterContainer() = default;
    // While set, requests show nothing (a lesson runs on the map).
    virtual bool Skip() const = 0;
    virtual void SetSkip(bool skip) = 0;
    virtual void RequestUpdate(const QuestProgressMap& delta) = 0;
};

// The map's toast layer: where banners wait and show, and one banner view per template.
class ToasterContainer : public kestrel::engine::EngineComponent, public IToasterContainer {
  public:
    plat::Ref<plat::RectTransform> hidePosition;
    plat::Ref<plat::RectTransform> showPosition;

    bool Skip() const override { return skip_; }
    void SetSkip(bool skip) override { skip_ = skip; }
    void RequestUpdate(const QuestProgressMap& delta) override;
    plat::Event<const QuestProgressMap&>& RequestUpdated() { return requestUpdated_; }

    // Plays the toasts one after another. Dispatching cancel stops the running one and drops the rest; last settles
    // with the last toast.
    void Toast(const std::vector<Harrowdel::Toast>& toasts, plat::Ref<plat::Promise<>>& cancel,
               plat::Ref<plat::Promise<>>& last);

  protected:
    void OnDestroy() override;

  private:
    plat::Ref<ToasterView> ViewFor(const ToasterViewHandle& handle);

    std::unordered_map<ToasterViewHandle, plat::Ref<ToasterView>> instances_;
    plat::Event<const QuestProgressMap&> requestUpdated_;
    bool skip_ = false;
};

// Picks the toasts of a request: each quest with a bar that moved since the snapshot and was neither claimed nor
// claimable before, when it has become claimable, is a daily quest, or is a step quest whose step crossed a quarter
// mark. A dialog opened while they play stops them.
// The step marks whose crossing a step quest's toast needs, highest first.
inline constexpr float MILESTONES[] = {0.75f, 0.5f, 0.25f};

// The toasts of a delta over the player's quest progress, in the delta's order; the record is left as it was found.
std::vector<Toast> ChooseQuestToasts(IQuestService& quests, Player& player, const QuestProgressMap& delta);

class ToasterContainerMediator : public ViewMediator<ToasterContainer> {
  public:
    // Optional so that the map runs before quests are bound; the screens then stay empty.
    plat::InjectOptional<IQuestService> QuestService;
    plat::InjectOptional<kestrel::io::IResourceManager> ResourceManager;
    plat::InjectOptional<IDialogStack> DialogStack;
    plat::InjectOptional<kestrel::sync::ISyncable<Player>> Player;

    void OnRegister() override;

  protected:
    void OnDestroy() override;

  private:
    void OnRequest(const QuestProgressMap& delta);
    void Show(std::vector<Harrowdel::Toast> toasts);
    void OnDialogsChange();
    void StopListening();

    plat::Ref<plat::Promise<>> cancel_;
    bool listening_ = false;
};

}  // namespace Harrowdel
