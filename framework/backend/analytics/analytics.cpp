/*
 * Carries events from typed objects over one signal to the handlers, with the flags promise
 * marking the change of behaviour. Until it resolves, GetEvent builds a new object per request and
 * a handler queues what it hears; afterwards objects are reused by type and events go straight to
 * ProcessEvent. The queue holds references, not copies, so sending the same object again while it
 * waits changes what is processed later.
 */
#include "framework/backend/analytics/analytics.h"

#include <algorithm>
#include <cctype>

#include "platform/core/type_name.h"

namespace kestrel::analytics {

// typeid on the dereferenced object yields the most derived class, so renaming an event class
// changes the id its flags are looked up by.
std::string BaseEvent::Id() const {
    return plat::ShortTypeName(typeid(*this));
}

void BaseEvent::SetParam(const std::string& key, ParamValue value) {
    for (Param& param : data_) {
        if (param.key == key) {
            param.value = std::move(value);
            return;
        }
    }
    data_.emplace_back(key);
    data_.back().value = std::move(value);
}

const ParamValue* BaseEvent::Get(const std::string& key) const {
    for (const Param& param : data_)
        if (param.key == key) return &param.value;
    return nullptr;
}

// Appends the keys with null values and does not check for duplicates. A later SetParam fills the
// slot in place, so a reused event keeps its size and key order.
void BaseEvent::createKeys(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) data_.emplace_back(key);
}

// Held apart from data_, so Get and Data do not show it. A second call replaces the key as well as
// the value.
void BaseEvent::setFloatParam(const std::string& key, float value) {
    floatParam_.emplace(key);
    floatParam_->value = value;
}

void BaseEvent::Dispatch() {
    if (signal_) signal_->Dispatch(plat::Ref<IEvent>(this));
}

void BundleDownloadEvent::Send(int urlIndex, int count) {
    setFloatParam("UrlIndex", static_cast<float>(urlIndex));
    SetParam("DownloadCount", static_cast<std::int32_t>(count));
    Dispatch();
}

void ExperimentEvent::Send(ParamValue name, ParamValue group) {
    // The object may be a reused one; without the clear, each Send would append another name and
    // group pair.
    data_.clear();
    data_.emplace_back("name");
    data_.back().value = std::move(name);
    data_.emplace_back("group");
    data_.back().value = std::move(group);
    Dispatch();
}

Analytics::Analytics(AnalyticsFlagsPromise flags) {
    onEvent_.AddListener(this, &Analytics::OnOwnEvent);
    // Without the flags record every Get keeps making fresh objects.
    if (flags) flags->Then(this, [this](const plat::Ref<IAnalyticsFlags>&) { cache_.emplace(); });
}

plat::Ref<IEvent> Analytics::GetEvent(std::type_index type, const std::function<plat::Ref<IEvent>()>& make) {
    if (cache_) {
        auto found = cache_->find(type);
        if (found != cache_->end()) return found->second;
    }
    plat::Ref<IEvent> event = make();
    event->SetSignal(&onEvent_);
    // Objects made before the cache existed are not in it, so the first request for a type after
    // the flags arrive still builds one.
    if (cache_) cache_->emplace(type, event);
    return event;
}

AnalyticsSettings::AnalyticsSettings()
    : marketingId_(plat::MakePromise<std::string>()),
      experiment_(plat::MakePromise<std::shared_ptr<livefeature::IExperiment>>()),
      gender_(plat::MakePromise<analytics::Gender>()) {}

std::optional<Gender> AnalyticsSettings::ParseGender(const std::string& text) {
    std::string lower = text;
    // Taking unsigned char keeps bytes above 127 from reaching tolower as negative values, which
    // is undefined. Nothing is trimmed: "MALE" matches, " male" gives nullopt.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == "male") return Gender::Male;
    if (lower == "female") return Gender::Female;
    return std::nullopt;
}

AbstractAnalyticsHandler::AbstractAnalyticsHandler(plat::Ref<IAnalytics> analytics, AnalyticsFlagsPromise flags,
                                                   std::string platform)
    : platform_(std::move(platform)), buffer_(std::in_place) {
    analytics->OnEvent().AddListener(this, &AbstractAnalyticsHandler::onEvent);
    flags->Then(this, [this](const plat::Ref<IAnalyticsFlags>& arrived) {
        flags_ = arrived;
        // The order matters: flags_ is set first because isEnabled reads it, and buffer_ is
        // emptied before the loop so that an event raised during the replay is processed at once
        // instead of being queued again.
        auto buffered = std::move(*buffer_);
        buffer_.reset();
        while (!buffered.empty()) {
            ProcessEvent(buffered.front());
            buffered.pop();
        }
    });
}

bool AbstractAnalyticsHandler::isEnabled(const IEvent& event) const {
    return flags_ && flags_->IsEnabled(platform_, event.Id());
}

void AbstractAnalyticsHandler::onEvent(const plat::Ref<IEvent>& event) {
    if (buffer_) {
        buffer_->push(event);
        return;
    }
    ProcessEvent(event);
}

void AbstractAnalyticsHandler::ProcessEvent(const plat::Ref<IEvent>& event) {
    if (!isEnabled(*event)) return;
    switch (event->EventType()) {
        case EventType::Progress:
            // IEvent is a virtual base, so only dynamic_cast can go down to the family. An event
            // whose EventType does not match its interface throws std::bad_cast here.
            sendProgressEvent(dynamic_cast<const IProgressEvent&>(*event));
            break;
        case EventType::Business: {
            auto& business = dynamic_cast<const IBusinessEvent&>(*event);
            // Only real money counts: test and unknown purchases go nowhere.
            if (business.Environment() != payments::PurchaseEnvironment::Production) return;
            sendBusinessEvent(business);
            break;
        }
        case EventType::Resource:
            sendResourceEvent(dynamic_cast<const IResourceEvent&>(*event));
            break;
        case EventType::Error:
            sendErrorEvent(dynamic_cast<const IErrorEvent&>(*event));
            break;
        case EventType::Tech:
            sendTechEvent(dynamic_cast<const ITechEvent&>(*event));
            break;
        default:
            sendDesignEvent(*event);
            break;
    }
}

}  // namespace kestrel::analytics
