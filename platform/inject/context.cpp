#include "platform/inject/context.h"

namespace plat {
namespace {

// The first context. Held outside every scope; a freed context reads as none.
Ref<Context>& FirstSlot() {
    static auto* first = new Ref<Context>();  // never freed: contexts are made and detached until the process ends
    return *first;
}

bool ViewDied(const Context& context) {
    return !context.View().IsEmpty() && !context.View();
}

}  // namespace

Context::Context(Ref<Object> view, ContextStartup startup) : view_(std::move(view)), startup_(startup) {
    Ref<Context>& first = FirstSlot();
    if (!first.IsReadable() || first->IsDestroyed() || ViewDied(*first)) first = Ref<Context>(this);
    injection_ = New<InjectionBinder>();
    injection_->SetCrossContextSource([]() -> InjectionBinder* {
        Ref<Context>& current = FirstSlot();
        if (!current.IsReadable() || !current->injection_.IsReadable()) return nullptr;
        return current->injection_.Get();
    });
    commands_ = New<CommandBinder>(injection_);
    mediation_ = New<MediationBinder>(injection_);
    injection_->Bind<Context>().ToValue(this);
    injection_->Bind<InjectionBinder>().ToValue(injection_);
    injection_->Bind<CommandBinder>().ToValue(commands_);
    injection_->Bind<MediationBinder>().ToValue(mediation_);
    injection_->Bind<ContextStartSignal>().ToValue(New<ContextStartSignal>());
}

Context::~Context() {
    Detach();
}

void Context::Start() {
    if (started_) return;
    started_ = true;
    AddCoreComponents();
    MapBindings();
    PostBindings();
    mediation_->RegisterWaiting();
    if (!HasStartup(ContextStartup::ManualLaunch)) Launch();
}

void Context::Launch() {
    if (launched_) return;
    launched_ = true;
    injection_->GetInstance<ContextStartSignal>()->Dispatch();
}

Ref<Context> Context::First() {
    Ref<Context>& first = FirstSlot();
    return first.IsReadable() ? first : Ref<Context>();
}

bool Context::IsFirst() const {
    return FirstSlot().Peek() == this;
}

void Context::Detach() {
    // Compared by address: a Ref to this context is not made here, since the destructor calls this.
    if (FirstSlot().Peek() == this || FirstSlot().IsFreed()) FirstSlot().Reset();
}

void Context::OnDestroyed() {
    Detach();
    if (commands_.IsReadable()) commands_->Clear();
    if (mediation_.IsReadable()) mediation_->Clear();
    if (injection_.IsReadable()) injection_->Clear();
}

}  // namespace plat
