#include "platform/inject/view.h"

#include "platform/core/log.h"
#include "platform/core/reflect.h"

namespace plat {

// Registered so that the views the content names are known as components.
PLAT_REGISTER(View, Component);

namespace {

Ref<Context>& LatestSlot() {
    static auto* latest = new Ref<Context>();  // outside every scope, like the first context
    return *latest;
}

}  // namespace

void ContextView::SetContext(Ref<plat::Context> context) {
    context_ = std::move(context);
    if (context_) LatestSlot() = context_;
}

Ref<Context> ContextView::LatestContext() {
    Ref<plat::Context>& latest = LatestSlot();
    return latest ? latest : Ref<plat::Context>();
}

void ContextView::OnDestroy() {
    if (context_.IsEmpty()) return;
    if (LatestSlot() == context_) LatestSlot().Reset();
    context_->Detach();
    context_->Destroy();
    // The context refers to its view; letting go here ends that cycle, so both are freed once unreferenced.
    context_.Reset();
}

void View::Awake() {
    RegisterWithContext();
}

void View::Start() {
    if (registered_) return;
    RegisterWithContext();
    if (!registered_ && RequiresContext()) Log(LogLevel::Error, "{} found no context to join", Describe());
}

void View::RegisterWithContext() {
    if (registered_) return;
    Ref<plat::Context> context;
    if (Ref<ContextView> owner = GameObject().GetComponentInParent<ContextView>(true); owner && owner->Context())
        context = owner->Context();
    if (!context) context = ContextView::LatestContext();
    if (!context) return;
    registered_ = true;
    context_ = context;
    context->Mediation().Register(*this);
}

void View::OnDestroy() {
    auto mediators = std::move(mediators_);
    mediators_.clear();
    for (auto& mediator : mediators) {
        if (!mediator.IsReadable()) continue;
        mediator->OnRemove();
        // A view removed from a living object takes its mediators with it; otherwise they go with the object.
        if (mediator && !GameObject().IsTornDown()) mediator->Destroy();
    }
}

void MediationBinder::Register(View& view) {
    Ref<View> keep(&view);
    if (!ready_) {
        waiting_.push_back(keep);
        return;
    }
    injection_->Inject(view);
    const detail::MediatorList* found = Find(view);
    if (!found) return;
    auto makers = found->makers;  // a mediator's OnRegister may remap the view class
    Ref<Object> viewObject(&view);
    for (auto& make : makers) {
        Ref<MediatorBase> mediator = make(view.GameObject());
        view.mediators_.push_back(mediator);
        if (!mediator->AcceptView(viewObject)) {
            const MediatorBase& made = *mediator;
            throw InjectionError(fmt::format("{} cannot mediate {}", TypeName(typeid(made)), view.Describe()));
        }
        injection_->Inject(*mediator);
        mediator->OnRegister();
    }
}

void MediationBinder::RegisterWaiting() {
    ready_ = true;
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& view : waiting)
        if (view) Register(*view);
}

const detail::MediatorList* MediationBinder::Find(const View& view) const {
    if (auto found = bindings_.find(typeid(view)); found != bindings_.end()) return found->second.get();
    const TypeInfo* type = TypeRegistry::Of(view);
    for (const TypeInfo* base = type ? type->Base() : nullptr; base; base = base->Base())
        if (auto found = bindings_.find(base->Type()); found != bindings_.end()) return found->second.get();
    return nullptr;
}

void MediationBinder::Clear() {
    bindings_.clear();
    waiting_.clear();
    injection_.Reset();
    ready_ = false;
}

}  // namespace plat
