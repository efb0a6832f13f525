// Aggregate promises: All<> resolves once every input has, All<T> also gathers the values in input order. The first
// failure of an input fails the aggregate at once.
//
// An aggregate is held only by the listeners it attaches to its inputs, so it lives while an input can still settle.
// Made in two steps (Of), because attaching listeners needs a counted handle to the aggregate.
#pragma once

#include <cstddef>
#include <span>
#include <stdexcept>
#include <vector>

#include "platform/core/promise.h"

namespace kestrel::promise {

namespace detail {

// The bookkeeping that both aggregates share: what is left and the progress of each input.
class AllProgress {
  public:
    // Throws when an input is missing.
    template <class Input>
    void Start(std::span<const Input> inputs) {
        for (auto& input : inputs)
            if (input.IsEmpty()) throw std::invalid_argument("All: an input promise is missing");
        remaining_ = static_cast<int>(inputs.size());
        progress_.assign(inputs.size(), 0.0f);
    }
    // Marks input i resolved; true when it was the last one.
    bool Resolved(std::size_t i) {
        if (i < progress_.size()) progress_[i] = 1.0f;
        return --remaining_ == 0;
    }
    void Set(std::size_t i, float value) {
        if (i < progress_.size()) progress_[i] = value;
    }
    // The mean progress of the inputs; 1 once the aggregate has resolved.
    float Mean() const {
        if (progress_.empty()) return 1.0f;
        float sum = 0.0f;
        for (float value : progress_) sum += value;
        return sum / static_cast<float>(progress_.size());
    }
    void Release() { progress_ = {}; }
    int Remaining() const { return remaining_; }

  private:
    int remaining_ = 0;
    std::vector<float> progress_;
};

// The ways both aggregates are made of their inputs.
template <class A, class Input>
class AllOf {
  public:
    static plat::Ref<A> Of(std::span<const Input> inputs) {
        auto all = plat::New<A>();
        all->Populate(inputs);
        return all;
    }
    static plat::Ref<A> Of(const std::vector<Input>& inputs) { return Of(std::span<const Input>(inputs)); }
    static plat::Ref<A> Of(std::initializer_list<Input> inputs) {
        return Of(std::span<const Input>(inputs.begin(), inputs.size()));
    }
};

}  // namespace detail

template <class T = void>
class All;

// Resolves when every input has resolved; fails with the first failure.
template <>
class All<void> : public plat::Promise<>, public detail::AllOf<All<void>, plat::Ref<plat::Promise<>>> {
  public:
    using Input = plat::Ref<plat::Promise<>>;

    int Remaining() const { return state_.Remaining(); }

  private:
    friend class detail::AllOf<All, Input>;

    void Populate(std::span<const Input> inputs) {
        state_.Start(inputs);
        if (inputs.empty()) {
            Resolve();
            return;
        }
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            inputs[i]->Then(this, [this, i] { OnResolved(i); });
            inputs[i]->Progress(this, [this, i](float value) {
                state_.Set(i, value);
                ReportProgress(state_.Mean());
            });
            inputs[i]->Fail(this, &All::ReportFail);
        }
    }
    void OnResolved(std::size_t i) {
        if (!state_.Resolved(i)) {
            ReportProgress(state_.Mean());
            return;
        }
        Resolve();
        state_.Release();
    }

    detail::AllProgress state_;
};

// Resolves with the values of every input, in input order; fails with the first failure.
template <class T>
class All : public plat::Promise<std::vector<T>>, public detail::AllOf<All<T>, plat::Ref<plat::Promise<T>>> {
  public:
    using Input = plat::Ref<plat::Promise<T>>;

    // Also forgets the gathered values.
    void Reset() {
        plat::Promise<std::vector<T>>::Reset();
        results_.clear();
    }
    int Remaining() const { return state_.Remaining(); }

  private:
    friend class detail::AllOf<All, Input>;

    void Populate(std::span<const Input> inputs) {
        state_.Start(inputs);
        if (inputs.empty()) {
            this->Resolve({});
            return;
        }
        results_.assign(inputs.size(), T{});
        for (std::size_t i = 0; i < inputs.size(); ++i) {
            inputs[i]->Then(this, [this, i](const T& value) { OnResolved(i, value); });
            inputs[i]->Progress(this, [this, i](float value) {
                state_.Set(i, value);
                this->ReportProgress(state_.Mean());
            });
            inputs[i]->Fail(this, &All::ReportFail);
        }
    }
    void OnResolved(std::size_t i, const T& value) {
        if (i < results_.size()) results_[i] = value;
        if (!state_.Resolved(i)) {
            this->ReportProgress(state_.Mean());
            return;
        }
        this->Resolve(results_);
        state_.Release();
    }

    detail::AllProgress state_;
    std::vector<T> results_;
};

}  // namespace kestrel::promise
