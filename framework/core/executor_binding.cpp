/*
 * Turns a data object into an executor in steps: the object gives a binding name, the name gives
 * an executor class, and the class may have a pool. Without a pool, the binder supplies the
 * instance. ReleaseExecutor closes the loop by putting pooled executors back for the next Make.
 * The fluent calls depend on order, as For and Pooled act on the latest To.
 */
#include "framework/core/executor_binding.h"

namespace kestrel::context {

ExecutorBinding& ExecutorBinding::For(plat::BindingName name) {
    Current().ToName(name);
    // A binding made by ToValue has no current class, so it adds no entry here.
    if (currentClass_) classes_.insert_or_assign(name, *currentClass_);
    return *this;
}

// The pool belongs to the class, so all names bound to that class share it. A repeated call drops
// the idle executors.
ExecutorBinding& ExecutorBinding::Pooled() {
    if (!currentClass_ || !makeCurrent_) throw std::logic_error("only a binding to an executor class can be pooled");
    Pool& pool = pools_[*currentClass_];
    pool.make = makeCurrent_;
    pool.free.clear();
    return *this;
}

std::optional<plat::BindingName> ExecutorBinding::NameFor(const plat::Object& data) const {
    // Nothing is bound before the executor's function is.
    if (!type_) return std::nullopt;
    plat::BindingName byObject(plat::Ref<plat::Object>(const_cast<plat::Object*>(&data)));
    if (binder_->HasBinding(*type_, byObject)) return byObject;
    plat::BindingName byClass = plat::BindingName::ClassOf(data);
    if (binder_->HasBinding(*type_, byClass)) return byClass;
    return std::nullopt;
}

// Sets found even when the result is null, so the caller can tell a missing binding from one that
// gave nothing.
plat::Ref<plat::Object> ExecutorBinding::Make(const plat::Object& data, bool& found) {
    auto name = NameFor(data);
    found = name.has_value();
    if (!name || !type_) return nullptr;
    auto bound = classes_.find(*name);
    if (bound != classes_.end()) {
        auto pool = pools_.find(bound->second);
        if (pool != pools_.end()) {
            plat::Ref<plat::Object> executor;
            if (!pool->second.free.empty()) {
                executor = pool->second.free.back();
                pool->second.free.pop_back();
            } else {
                executor = pool->second.make();
            }
            auto poolable = plat::Cast<IPoolableExecutor>(executor);
            if (!poolable) throw plat::InjectionError("a pooled executor must be poolable");
            poolable->SetReleaser(this);
            return executor;
        }
    }
    return binder_->GetInstance(*type_, *name);
}

void ExecutorBinding::ReleaseExecutor(IPoolableExecutor& executor) {
    if (executor.IsRetained()) return;
    plat::Object* object = plat::AsObject(&executor);
    // Looks up the executor's exact runtime class, the same key that To recorded.
    auto pool = pools_.find(typeid(*object));
    if (pool != pools_.end()) {
        executor.Restore();
        pool->second.free.push_back(plat::Ref<plat::Object>(object));
    }
    // Pooled or not, the executor is handed empty data, so that its own SetData sees the release.
    executor.ClearData();
}

}  // namespace kestrel::context
