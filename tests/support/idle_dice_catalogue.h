// A catalogue of dice for tests of rewards and the inventory, which ask it only for its handles and how many shards
// a die can still use: everything else answers with nothing, and a load never finishes.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/data/available_dice.h"
#include "game/data/dice_record.h"
#include "platform/core/promise.h"
#include "platform/core/resolved_promise.h"

namespace Harrowdel::testing {

// Stands in for the dice catalogue with fixed answers, and a test sets it up by filling its two
// public fields directly. The list and the total follow one field, the four single-handle getters
// share the other, and no method changes either.
struct IdleDiceCatalogue : IAvailableDice {
    std::vector<DiceHandle> handles;
    // Not counted in the total or listed unless a test also adds it to the handles.
    DiceHandle zadozeva;

    // Hands out the vector itself, so later changes show through the reference, but adding a
    // handle can invalidate iterators a caller still holds.
    const std::vector<DiceHandle>& DiceHandles() const override { return handles; }
    const DiceHandle& ZadozevaDiceHandle() const override { return zadozeva; }
    // Zero means that no die has room for more shards, whatever its id and levels.
    int ShardsToMaxAll(const std::string&, int, int, int) const override { return 0; }
    // Already resolved, unlike the promise of a load, so code that waits for the catalogue can go
    // on.
    plat::Ref<plat::Promise<>> Ready() const override { return plat::ResolvedPromise(); }
    int GetMaxEvo(const IDiceView&) const override { return Dice::MaxEvolution; }
    const DiceHandle& CommonDiceHandle() const override { return zadozeva; }
    const DiceHandle& GachaDiceHandle() const override { return zadozeva; }
    const DiceHandle& TutorialDiceHandle() const override { return zadozeva; }
    void RefreshExcludedDice() override {}
    // Null even for a die that is in the handles, so callers must take the not-found path.
    const DiceHandle* Find(const std::string&) const override { return nullptr; }
    plat::Ref<plat::Promise<plat::Ref<IDiceView>>> LoadDiceHandle(kestrel::io::IResourceManager&, const DiceHandle&,
                                                                  bool, bool, bool, bool, bool) override {
        // Each call makes a new promise that nothing here keeps or resolves, so continuations on
        // it do not run.
        return plat::MakePromise<plat::Ref<IDiceView>>();
    }
    std::map<ElementType, std::vector<const DiceHandle*>> DiceByElement() const override { return {}; }
    bool HasLocked(const std::vector<std::shared_ptr<Dice>>&) const override { return false; }
    // Leaves the caller's vector as it was, without clearing it, and never calls the filter.
    void GetDice(std::vector<const DiceHandle*>&, const std::function<bool(const DiceHandle&)>&) const override {}
    int ShardsToMaxEvo(const std::string&, int, int) const override { return 0; }
    int ShardsToMaxLevel(const std::string&, int, int) const override { return 0; }
    int CostOfEvo(const std::string&, int) const override { return 0; }
    int ShardsToNextEvo(const std::string&, int, int) const override { return 0; }
    int ShardsToSummon(const std::string&, int) const override { return 0; }
    const IDiceEvolution* GetDiceEvolution(const std::string&, int) const override { return nullptr; }
    ElementType Element(const std::string&) const override { return ElementType::NoElement; }
    const IDiceProgression* Progression() const override { return nullptr; }
    // Computed on each call: with three handles it gives 3, and after a fourth is added, 4.
    int TotalDiceCount() const override { return static_cast<int>(handles.size()); }
};

}  // namespace Harrowdel::testing
