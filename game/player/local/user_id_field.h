// The player's id on screen, broken over two lines after one of its hyphens, with a way to copy it whole.
#pragma once

#include <string>

#include "framework/engine/component.h"
#include "framework/engine/platform_region.h"
#include "game/localization/lang.h"
#include "game/player/player.h"
#include "game/player/syncable_interfaces.h"
#include "platform/core/promise.h"
#include "platform/inject/injection_binder.h"

namespace plat {
class CanvasGroup;
class Text;
}  // namespace plat

namespace Harrowdel {

class UserIdField : public kestrel::engine::EngineComponent, public plat::IPostConstruct {
  public:
    plat::InjectOptional<plat::Promise<plat::Ref<kestrel::sync::ISyncable<Player>>>> PlayerPromise;
    plat::InjectOptional<ILang> Lang;
    // The editions on which the field shows.
    PlatformRegionVar target{PlatformRegionVar::Any};
    // The text on the same object when not set.
    plat::Ref<plat::Text> label;
    // The line breaks after this hyphen of the id; below 1, never.
    int lineBreak = 0;
    plat::Ref<plat::CanvasGroup> cg;
    // Activates the object once the id shows.
    bool autoEnable = false;

    const std::string& UserId() const { return id; }
    // Copies the whole id, and says so in a toast when there is a text table.
    void CopyToClipboard();

    // The label for an id: up to and including its lineBreak-th hyphen, a line feed, the rest. An id with fewer
    // hyphens has an empty first line.
    static std::string BrokenId(const std::string& id, int lineBreak);

    void PostConstruct() override { Initialize(); }

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    void Initialize();
    void ShowId(const Player& player);

    bool initialized = false;
    std::string id;
};

}  // namespace Harrowdel
