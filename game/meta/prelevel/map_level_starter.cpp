/*
 * Takes a pressed map level to the pre-level dialog, asking the challenge question first when
 * OfferFor calls for it. StartFromMap chooses between a plain start, a challenge start and the
 * question; OpenPrelevel then works out the dice positioner and the title and opens the dialog.
 * Both steps share busy_, which makes StartFromMap drop further presses until the prompt or the
 * dialog has settled.
 */
#include "game/meta/prelevel/map_level_starter_impl.h"

#include "framework/core/log.h"
#include "game/data/level_meta.h"
#include "game/level/dialogs/dice_positioners.h"
#include "platform/core/reflect.h"

namespace Harrowdel {

PLAT_REGISTER(MapLevelStarter, plat::Object);

void MapLevelStarter::StartFromMap(plat::Ref<LevelMeta> level, LevelType type, bool hardMode) {
    if (!level || busy_) return;
    Harrowdel::Player* player = Player->Data().get();
    if (!player) return;
    const int progress = player->progression.GetTotalProgress(ProgressionMode::Normal);
    const int startLevel = ChallengeMode ? ChallengeMode->ChallengeStartLevel() : 0;
    ChallengeOffer offer = ChallengeMode ? OfferFor(player->challengeModeState, type, hardMode, progress,
                                                    level->SagaMapNumber(), startLevel)
                                         : ChallengeOffer::Plain;
    // An Ask offer without a bound prompt opens as a plain level, since the last argument is true
    // for Challenge alone.
    if (offer != ChallengeOffer::Ask || !ChallengePrompt) {
        OpenPrelevel(level, type, hardMode, offer == ChallengeOffer::Challenge);
        return;
    }
    busy_ = true;
    ChallengePrompt->DirectOpen()->Finally(this, [this, level, type, hardMode] {
        // The flag is cleared before the answer is read, so a prompt closed without an answer
        // leaves the map usable; OpenPrelevel sets it again for the dialog.
        busy_ = false;
        const Harrowdel::Player* answered = Player->Data().get();
        if (!answered) return;
        // The record says what was answered; a prompt closed without an answer opens nothing.
        if (answered->challengeModeState == ChallengeModeState::Enabled)
            OpenPrelevel(level, type, hardMode, true);
        else if (answered->challengeModeState == ChallengeModeState::Disabled)
            OpenPrelevel(level, type, hardMode, false);
    });
}

void MapLevelStarter::OpenPrelevel(const plat::Ref<LevelMeta>& level, LevelType type, bool hardMode, bool challenge) {
    plat::Ref<IDicePositioner> positioner;
    if (hardMode && HardModeService && level->SagaMapNumber() >= 1)
        positioner = HardModeService->GetPositioner(level->SagaMapNumber());
    else
        positioner = plat::New<DefaultDicePositioner>();
    std::string title;
    if (Lang) {
        // A level whose name has no text, as the tutorial's, is called by its number.
        const bool named = LevelMeta::IsTrueText(Lang->UseLevelGeneric()) || Lang->HasKey(level->LocalizedNameKey());
        title = named ? LevelMeta::GetLocalizedName(*Lang, *level) : Lang->Level(level->SagaMapNumber());
    }
    busy_ = true;
    PrelevelDialog->DirectOpenFromMap(title, level, positioner, type, ResourceSink::PLAY, hardMode, challenge)
        ->Finally(this, [this] { busy_ = false; });
}

}  // namespace Harrowdel
