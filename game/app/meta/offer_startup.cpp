/*
 * Runs the offer step of the meta start-up. DoMetaStart waits for the offer service, lets
 * ProcessFailOffers choose a failure group and only then reads the current offers. It promotes the
 * failure offer first, then a limited number of others, waiting for each opened dialog to close.
 * Two lists, the offers that could be promoted and those that were, go to SetPromotionCooldowns at
 * the end. The player is saved whenever an offer was promoted or a failure group chosen, as both
 * leave stamps.
 */
#include "game/app/meta/offer_startup.h"

#include <algorithm>

#include "framework/core/log.h"
#include "framework/util/random.h"

namespace Harrowdel {

namespace {

using kestrel::debug::Log;
using kestrel::util::DateOf;
using kestrel::util::DateTime;
using Offers::OfferInstances;

// Compares the instances themselves, so two separate instances of the same offer count as
// different.
bool Contains(const OfferInstances& list, const plat::Ref<IOfferInstance>& instance) {
    return std::ranges::any_of(list, [&](const auto& each) { return each.Identity() == instance.Identity(); });
}

}  // namespace

std::string OfferStartup::ProcessFailOffers() {
    if (!OfferFeature || !OfferService || !ServerTime || !MetaRecorder) return {};
    const Offers::IFailureSettings& settings = OfferFeature->GetFailureSettings();
    Player* player = OfferService->Record();
    if (!settings.Enabled() || !player) return {};
    if (player->progression.GetTotalProgress(ProgressionMode::Normal) < OfferFeature->RequiredProgress()) return {};
    const DateTime now = ServerTime->CurrentTime();
    Player::OfferData& data = player->offers;
    // The cooldown is over once the full span has passed: with 24 hours, a trigger 23 hours ago
    // ends here, while one exactly 24 hours ago goes on.
    if (kestrel::util::Between(data.lastFailTrigger, now) < settings.Cooldown()) return {};
    const std::vector<LevelResult>& results = MetaRecorder->LevelResults();
    // Both of the last two results must be losses: win, loss, loss goes on, while loss, win, loss
    // ends here. The size test has to come first, because with fewer than two results the unsigned
    // indices would wrap around.
    if (results.size() < 2 || results[results.size() - 1].victory || results[results.size() - 2].victory) return {};

    std::string failureGroup;
    OfferInstances current;
    OfferService->GetCurrentOffers(current);
    // An offer that is already current is preferred to triggering a new one. The order of
    // Existing() decides, not that of the current offers, and only the first match has its
    // promotion cleared. With groups A and B configured and only B current, B is chosen.
    for (const std::string& groupId : settings.Existing()) {
        auto found = std::ranges::find_if(current, [&](const auto& each) { return each->Group()->id == groupId; });
        if (found == current.end()) continue;
        OfferService->ClearPromotion(**found);
        failureGroup = groupId;
        break;
    }
    if (failureGroup.empty()) {
        const std::string& onCooldown = settings.OnCooldown();
        if (onCooldown.empty()) return {};
        auto& cooldowns = data.cooldowns;
        auto cooldown =
            std::ranges::find_if(cooldowns, [&](const auto& each) { return each.id && *each.id == onCooldown; });
        // The limit counts from the start of today, not from the present hour. With a MaxCooldown
        // of two days on a Monday afternoon it falls on the start of Wednesday: a last cooldown
        // day of Thursday stops the trigger, while Wednesday itself lets it through.
        const DateTime limit = kestrel::util::Add(DateOf(now), settings.MaxCooldown());
        if (cooldown != cooldowns.end() && cooldown->lastDayOnCooldown.ticks > limit.ticks) return {};
        if (cooldown != cooldowns.end()) cooldowns.erase(cooldown);
        if (!OfferService->ManualOfferTrigger(onCooldown)) return {};
        failureGroup = onCooldown;
    }
    // Stamped only once a group is settled, so the attempts that returned earlier do not start the
    // cooldown.
    data.lastFailTrigger = now;
    return failureGroup;
}

// An offer that cannot be shown, a missing provider and a dialog that cannot be made all give an
// empty promise, which DoMetaStart tests for before it waits. The sound plays only once there is a
// dialog to go with it.
CloseActionPromise OfferStartup::Promote(const plat::Ref<IOfferInstance>& instance, OfferPurchasePath path) {
    if (!instance || !instance->CanBeShown() || !OfferPrefabProvider) return {};
    plat::Ref<IOfferDialog> dialog;
    try {
        dialog = OfferPrefabProvider->GetDialog(instance->Offer()->id);
    } catch (const std::exception& e) {
        // An offer without a dialog is left out; the start-up goes on to the others.
        Log::Error(e.what());
        return {};
    }
    if (!dialog) return {};
    std::shared_ptr<kestrel::audio::SoundClip> sound = OfferFeature ? OfferFeature->NewOfferSound() : nullptr;
    if (sound && !sound->file.empty() && AudioPlayer)
        if (plat::AudioClipPtr clip = sound->Clip()) AudioPlayer->Play(clip, "Sfx", 0.0f);
    return dialog->DirectOpen(OfferDialogArgs{instance, path});
}

// The offer's own order goes before its group's. With neither set the order is 0, which places the
// offer after negative orders and before positive ones when ascending.
int OfferStartup::GetOfferOrder(const IOfferInstance& instance) {
    int order = 0;
    if (instance.Offer()->GetOrder(order)) return order;
    if (instance.Group()->GetOrder(order)) return order;
    return 0;
}

plat::Ref<IOfferInstance> OfferStartup::PickRandomOfferToPromote(const OfferInstances& candidates) const {
    if (candidates.empty()) return {};
    Offers::OfferPromoSelectionMode mode =
        OfferFeature ? OfferFeature->PromotionSelectionMode() : Offers::OfferPromoSelectionMode::Random;
    switch (mode) {
        case Offers::OfferPromoSelectionMode::Random:
            return candidates[kestrel::util::GlobalRandom().Range(0, static_cast<int>(candidates.size()))];
        case Offers::OfferPromoSelectionMode::OrderAscending:
        case Offers::OfferPromoSelectionMode::OrderDescending: {
            const bool ascending = mode == Offers::OfferPromoSelectionMode::OrderAscending;
            plat::Ref<IOfferInstance> best = candidates.front();
            for (const auto& candidate : candidates) {
                int order = GetOfferOrder(*candidate);
                int bestOrder = GetOfferOrder(*best);
                // The strict comparison keeps the earlier candidate on a tie: of the orders 3, 1,
                // 1 ascending picks the second candidate and descending the first.
                if (ascending ? order < bestOrder : order > bestOrder) best = candidate;
            }
            return best;
        }
    }
    // Reached only by a mode value outside the cases above. The empty result makes DoMetaStart
    // stop picking.
    Log::ErrorFormat("[OfferStartup] Unknown PromotionSelectionMode (value: {0})", static_cast<int>(mode));
    return {};
}

// With five promotable offers of which two were promoted, ApplyToAll stamps all five and
// ApplyToPromoted just the two, leaving the other three eligible next time. Any further mode value
// stamps none.
void OfferStartup::SetPromotionCooldowns(const OfferInstances& promotable, const OfferInstances& promoted) {
    Offers::OfferPromoCooldownMode mode =
        OfferFeature ? OfferFeature->PromotionCooldownMode() : Offers::OfferPromoCooldownMode::ApplyToPromoted;
    if (mode == Offers::OfferPromoCooldownMode::ApplyToPromoted)
        for (const auto& instance : promoted) instance->SetAsPromoted();
    else if (mode == Offers::OfferPromoCooldownMode::ApplyToAll)
        for (const auto& instance : promotable) instance->SetAsPromoted();
}

plat::Routine OfferStartup::DoMetaStart() {
    if (!OfferService || !ServerTime) co_return;
    // A service whose readiness failed, or that waits for a player the start never loaded, never becomes ready:
    // the start-up goes on without offers.
    while (!OfferService->IsReady() && OfferService->WaitUntilReady()->IsPending() &&
           !(StartPromise && StartPromise->IsFailed()))
        co_await plat::NextFrame();
    if (!OfferService->IsReady()) co_return;
    std::string failureGroup;
    try {
        // Must run before the current offers are read, since it can clear a promotion or trigger a
        // new offer that the list has to reflect. If it throws, the group stays empty and the
        // ordinary promotions still run.
        failureGroup = ProcessFailOffers();
    } catch (const std::exception& e) {
        Log::ErrorFormat("[OfferStartup] Processing fail offers failed (error: {0})", e.what());
    }
    // The stamps go with the next save: a restart before any other save would otherwise promote the same offers
    // again, the failure offer among them.
    auto saveStamps = [this] {
        if (SyncedPlayer) SyncedPlayer->Save(nullptr);
    };
    OfferInstances current;
    OfferService->GetCurrentOffers(current);
    if (current.empty()) {
        // The failure trigger is already stamped in the player's record at this point, so it is
        // saved although there is no offer to open.
        if (!failureGroup.empty()) saveStamps();
        co_return;
    }

    const DateTime now = ServerTime->CurrentTime();
    const kestrel::util::TimeSpan cooldown =
        OfferFeature ? OfferFeature->PromotionCooldown() : kestrel::util::TimeSpan::zero();
    OfferInstances promotable;
    // An offer is due from the very moment its cooldown ends: last promoted at 10:00 with a
    // cooldown of four hours, it is promotable at 14:00.
    for (const auto& instance : current)
        if (instance->CanBeShown() && kestrel::util::Add(instance->LastPromotedAt(), cooldown).ticks <= now.ticks)
            promotable.push_back(instance);
    OfferInstances promoted;
    plat::Ref<IOfferInstance> failureOffer;
    if (!failureGroup.empty()) {
        auto found = std::ranges::find_if(current, [&](const auto& each) { return each->Group()->id == failureGroup; });
        if (found != current.end()) failureOffer = *found;
    }
    if (failureOffer) {
        // The failure offer is promoted even while its promotion cooldown runs. Adding it here
        // lets ApplyToAll stamp it as well.
        if (!Contains(promotable, failureOffer)) promotable.push_back(failureOffer);
        promoted.push_back(failureOffer);
        if (CloseActionPromise closed = Promote(failureOffer, OfferPurchasePath::PromoFromLevelFail)) co_await closed;
    }
    if (!promotable.empty()) {
        OfferInstances candidates;
        for (const auto& instance : promotable)
            if (instance.Identity() != failureOffer.Identity()) candidates.push_back(instance);
        // The failure offer does not count towards this limit, so a limit of 2 allows up to three
        // promotions in one start. Without the feature the limit is 0 and no further offer is
        // promoted.
        const int most = OfferFeature ? OfferFeature->PromotionMaxCount() : 0;
        for (int i = 0; i < most && !candidates.empty(); ++i) {
            plat::Ref<IOfferInstance> picked = PickRandomOfferToPromote(candidates);
            if (!picked) break;
            // Counted before the dialog is tried: an offer whose dialog does not open still uses
            // one of the turns and is stamped with the others.
            promoted.push_back(picked);
            std::erase_if(candidates, [&](const auto& each) { return each.Identity() == picked.Identity(); });
            if (CloseActionPromise closed = Promote(picked, OfferPurchasePath::Promo)) co_await closed;
        }
    }
    SetPromotionCooldowns(promotable, promoted);
    if (!promoted.empty() || !failureGroup.empty()) saveStamps();
}

}  // namespace Harrowdel
