// The main menu's entry to the Wyrdlot: it opens the gacha dialog and, while a free roll waits and there is
// something to win, shows its badge and makes its icon pulse.
#pragma once

#include <string>
#include <vector>

#include <glm/vec4.hpp>

#include "framework/backend/identity/server_time.h"
#include "framework/engine/component.h"
#include "framework/engine/view_mediator.h"
#include "game/data/meta_settings.h"
#include "game/dialogs/dialog_stack.h"
#include "game/gacha/gacha_service.h"
#include "game/meta/gacha/gacha_dialogs.h"
#include "game/player/sync/syncable.h"
#include "game/quests/screens/quests_menu_ui.h"
#include "game/timed/daily/daily_level_service.h"
#include "platform/inject/inject.h"
#include "platform/tween/tween_engine.h"

namespace plat {
class Image;
}

namespace Harrowdel {

// The menu button's look on one day: its plate, its highlight, and the element's icon with its tint.
struct GachaButtonColors {
    glm::vec4 buttonColor{1.0f};
    glm::vec4 buttonHighlight{1.0f};
    glm::vec4 elementIconColor{1.0f};
    std::string elementSprite;
};

class GachaButton : public kestrel::engine::EngineComponent, public IGachaButton {
  public:
    plat::Ref<plat::Button> button;
    plat::Ref<plat::RectTransform> icon;
    // Carries the menu's pulsing badge.
    plat::Ref<plat::GameObject> hudNotification;
    // The free-roll effect before the element of the day is unlocked, and the one of each day of the week (Sunday
    // first) after; each an inactive model that is copied under the icon.
    plat::Ref<plat::GameObject> freeGachaParticles;
    std::vector<plat::Ref<plat::GameObject>> freeGachaParticlesElements;
    float freeGachaIconScale = 1.15f;
    float freeGachaIconPulse = 0.6f;
    // The parts that take the day's colours, and the look of each day (Sunday first).
    plat::Ref<plat::Image> buttonImage;
    plat::Ref<plat::Image> buttonHighlight;
    plat::Ref<plat::Image> elementIcon;
    std::vector<GachaButtonColors> buttonColorsElements;
    plat::Inject<IGachaDialog> GachaDialog;

    plat::Ref<plat::Button> Button() override { return button; }
    plat::Ref<plat::Promise<plat::Ref<IGachaDialog>>> GetGacha() override;
    // Badge, effect and pulse for whether a free roll can be used now; the effect is the day's once the element
    // of the day is unlocked.
    void SetFreeGachaIndicator(bool available, bool elementsActive = false, int dayOfWeek = 0);
    // Colours the plate and shows the day's element icon.
    void ApplyDayLook(int dayOfWeek);
    bool IndicatorOn() const { return indicatorOn_; }
    plat::GameObject* FreeRollEffect() const { return gachaParticles_ ? gachaParticles_.Get() : nullptr; }

  private:
    bool indicatorOn_ = false;
    plat::Tween pulse_;
    plat::Ref<plat::GameObject> gachaParticles_;
    int setDay_ = -1;
    bool elementsActive_ = false;
};

class GachaButtonMediator : public ViewMediator<GachaButton> {
  public:
    plat::Inject<IDialogStack> DialogStack;
    plat::Inject<IGachaService> GachaService;
    plat::Inject<kestrel::sync::ISyncable<Player>> Player;
    plat::InjectOptional<plat::Promise<plat::Ref<IMetaSettings>>> MetaSettingsPromise;
    plat::InjectOptional<kestrel::network::IServerTime> ServerTime;
    // The day change comes with the countdown of the daily level to play next.
    plat::InjectOptional<IDailyLevelService> DailyLevels;
    // A claim there may bring free rolls; absent on a screen without the quest widget.
    plat::InjectOptional<IQuestsMenuUI> QuestsMenu;

    void OnRegister() override;
    void UpdateIndicator();
    // The indicator, and the day's look once the element of the day is unlocked; again a second after midnight.
    void RefreshVisuals();
    void Open();

  private:
    bool ElementsActive() const;
    int Today() const;
    void ScheduleDayChange();

    plat::Ref<IMetaSettings> metaSettings;
    bool gachaReady = false;
    plat::Tween dayChange_;
    plat::Ref<kestrel::util::ICounter> dayCounter_;
};

}  // namespace Harrowdel
