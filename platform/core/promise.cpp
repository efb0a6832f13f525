/*
 * Settles promises and runs the listeners whose types do not depend on the promised values. Both
 * ways of settling change the state and empty the member lists before a listener runs, so a
 * listener that attaches another from inside its call sees the settled state.
 */
#include "platform/core/promise.h"

namespace plat {

std::string Error::What() const {
    if (!exception_) return "";
    try {
        std::rethrow_exception(exception_);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown exception";
    }
}

void Error::Rethrow() const {
    // std::rethrow_exception must not be given a null pointer, so an empty error throws its own
    // logic_error.
    if (!exception_) throw std::logic_error("no exception to rethrow");
    std::rethrow_exception(exception_);
}

void PromiseBase::ReportFail(Error error) {
    // A listener may release the last outside reference; this one keeps error_ alive until the
    // loops end.
    Ref<PromiseBase> keep(this);
    error_ = std::move(error);
    state_ = PromiseState::Failed;
    auto fails = std::move(fails_);
    auto finallies = std::move(finallies_);
    ClearListeners();
    for (auto& callback : fails) callback.Invoke(error_);
    RunFinallies(finallies);
}

void PromiseBase::ReportProgress(float progress) {
    Ref<PromiseBase> keep(this);
    // Copied rather than moved, since the listeners stay for the next report and may attach more
    // while the loop runs.
    auto progresses = progresses_;
    for (auto& callback : progresses) callback.Invoke(progress);
}

void PromiseBase::AttachFail(Callback<const Error&> callback) {
    if (state_ == PromiseState::Failed) {
        callback.Invoke(error_);
    } else {
        // A resolved promise keeps the callback too, because a later ReportFail can still fail it.
        Attach(fails_, std::move(callback));
    }
}

void PromiseBase::AttachFinally(Callback<> callback) {
    if (state_ == PromiseState::Pending) {
        Attach(finallies_, std::move(callback));
    } else {
        callback.Invoke();
    }
}

void PromiseBase::AttachProgress(Callback<float> callback) {
    Attach(progresses_, std::move(callback));
}

std::vector<Callback<>> PromiseBase::SettleResolved() {
    state_ = PromiseState::Resolved;
    // Taken out first, as ClearListeners would drop them.
    auto finallies = std::move(finallies_);
    ClearListeners();
    return finallies;
}

void PromiseBase::RunFinallies(const std::vector<Callback<>>& finallies) {
    for (auto& callback : finallies) callback.Invoke();
}

void PromiseBase::ResetState() {
    ClearListeners();
    error_ = Error();
    state_ = PromiseState::Pending;
}

void PromiseBase::ClearListeners() {
    ClearThens();
    fails_.clear();
    finallies_.clear();
    progresses_.clear();
}

}  // namespace plat
