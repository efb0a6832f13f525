// Typed analytics events and the one signal they flow on. Each event object comes from IAnalytics, is filled by its
// own Send and dispatches itself; back ends listen, keep what their platform's flags enable, and hand each event to
// the operation of its family. This edition has no back end, so no event leaves the device.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include "framework/backend/payments/purchase_records.h"
#include "platform/core/callback.h"
#include "platform/core/promise.h"

namespace kestrel::livefeature {
class IExperiment;
}

namespace kestrel::analytics {

enum class EventType { Progress = 0, Business = 1, Resource = 2, Error = 3, Design = 4, Tech = 5 };
enum class ProgressionStatus { FirstTimeComplete = 0, Complete = 1, Start = 2, Fail = 3, Abandon = 4 };
enum class ResourceFlowType { Source = 0, Sink = 1 };
enum class ErrorSeverity { Error = 0, Crash = 1 };
enum class Gender { Male = 0, Female = 1 };

// An enumeration value held by a parameter: its name and its number.
struct EnumValue {
    std::string name;
    std::int64_t value = 0;
    bool operator==(const EnumValue&) const = default;
};

// A parameter's value: null, a text, a 32-bit integer, a boolean, a 32-bit float or an enumeration value.
using ParamValue = std::variant<std::monostate, std::string, std::int32_t, bool, float, EnumValue>;

struct Param {
    explicit Param(std::string key) : key(std::move(key)) {}
    std::string key;
    ParamValue value;
};

class IEvent;
// Events are handed to listeners as the shared object they are.
using AnalyticsSignal = plat::Event<const plat::Ref<IEvent>&>;

class IEvent {
  public:
    virtual ~IEvent() = default;
    virtual void SetSignal(AnalyticsSignal* signal) = 0;
    virtual analytics::EventType EventType() const = 0;
    // The event's simple class name, by which platforms enable it.
    virtual std::string Id() const = 0;
    virtual const std::vector<Param>& Data() const = 0;
    virtual const Param* FloatParam() const = 0;
};

class BaseEvent : public plat::Object, public virtual IEvent {
  public:
    void SetSignal(AnalyticsSignal* signal) override { signal_ = signal; }
    analytics::EventType EventType() const override { return analytics::EventType::Design; }
    std::string Id() const override;
    const std::vector<Param>& Data() const override { return data_; }
    const Param* FloatParam() const override { return floatParam_ ? &*floatParam_ : nullptr; }

    // Replaces the value of the parameter with that key, or appends a new one.
    void SetParam(const std::string& key, ParamValue value);
    template <class E>
        requires std::is_enum_v<E>
    void SetEnumParam(const std::string& key, E value, std::string name) {
        SetParam(key, EnumValue{std::move(name), static_cast<std::int64_t>(value)});
    }
    // The value of a parameter, or null.
    const ParamValue* Get(const std::string& key) const;

  protected:
    void createKeys(const std::vector<std::string>& keys);
    void setFloatParam(const std::string& key, float value);
    // Every Send ends here: the event dispatches itself.
    void Dispatch();
    std::vector<Param> data_;

  private:
    AnalyticsSignal* signal_ = nullptr;
    std::optional<Param> floatParam_;
};

class IProgressEvent : public virtual IEvent {
  public:
    virtual ProgressionStatus Progression() const = 0;
    virtual const std::string& World() const = 0;
    virtual const std::string& Level() const = 0;
    virtual const std::string& Step() const = 0;
    virtual std::int32_t Score() const = 0;
};
class IBusinessEvent : public virtual IEvent {
  public:
    virtual const std::string& Currency() const = 0;
    virtual std::int32_t Amount() const = 0;
    virtual const std::string& ItemType() const = 0;
    virtual const std::string& ItemId() const = 0;
    virtual const std::string& CartType() const = 0;
    virtual const std::optional<payments::Receipt>& Receipt() const = 0;
    virtual payments::PurchaseEnvironment Environment() const = 0;
};
class IResourceEvent : public virtual IEvent {
  public:
    virtual const std::string& Currency() const = 0;
    virtual float Amount() const = 0;
    virtual const std::string& ItemType() const = 0;
    virtual const std::string& ItemId() const = 0;
    virtual const std::string& Source() const = 0;
    virtual ResourceFlowType FlowType() const = 0;
};
class IErrorEvent : public virtual IEvent {
  public:
    virtual ErrorSeverity Severity() const = 0;
    virtual const std::string& Message() const = 0;
};
class ITechEvent : public virtual IEvent {};

// The family bases; a concrete event sets the typed fields in its Send.
class BaseProgressEvent : public BaseEvent, public IProgressEvent {
  public:
    analytics::EventType EventType() const override { return analytics::EventType::Progress; }
    ProgressionStatus Progression() const override { return progression; }
    const std::string& World() const override { return world; }
    const std::string& Level() const override { return level; }
    const std::string& Step() const override { return step; }
    std::int32_t Score() const override { return score; }

    ProgressionStatus progression = ProgressionStatus::Start;
    std::string world;
    std::string level;
    std::string step;
    std::int32_t score = 0;
};

class BaseBusinessEvent : public BaseEvent, public IBusinessEvent {
  public:
    analytics::EventType EventType() const override { return analytics::EventType::Business; }
    const std::string& Currency() const override { return currency; }
    std::int32_t Amount() const override { return amount; }
    const std::string& ItemType() const override { return itemType; }
    const std::string& ItemId() const override { return itemId; }
    const std::string& CartType() const override { return cartType; }
    const std::optional<payments::Receipt>& Receipt() const override { return receipt; }
    payments::PurchaseEnvironment Environment() const override { return environment; }

    std::string currency;
    std::int32_t amount = 0;  // minor currency units
    std::string itemType;
    std::string itemId;
    std::string cartType;
    std::optional<payments::Receipt> receipt;
    payments::PurchaseEnvironment environment = payments::PurchaseEnvironment::Undefined;
};

class BaseResourceEvent : public BaseEvent, public IResourceEvent {
  public:
    analytics::EventType EventType() const override { return analytics::EventType::Resource; }
    const std::string& Currency() const override { return currency; }
    float Amount() const override { return amount; }
    const std::string& ItemType() const override { return itemType; }
    const std::string& ItemId() const override { return itemId; }
    const std::string& Source() const override { return source; }
    ResourceFlowType FlowType() const override { return flowType; }

    std::string currency;
    float amount = 0.0f;
    std::string itemType;
    std::string itemId;
    std::string source;
    ResourceFlowType flowType = ResourceFlowType::Source;
};

class BaseErrorEvent : public BaseEvent, public IErrorEvent {
  public:
    analytics::EventType EventType() const override { return analytics::EventType::Error; }
    ErrorSeverity Severity() const override { return severity; }
    const std::string& Message() const override { return message; }

    ErrorSeverity severity = ErrorSeverity::Error;
    std::string message;
};

class BaseTechEvent : public BaseEvent, public ITechEvent {
  public:
    explicit BaseTechEvent(const std::vector<std::string>& keys) { createKeys(keys); }
    analytics::EventType EventType() const override { return analytics::EventType::Tech; }
};

// How many bundles were loaded from one download source.
class BundleDownloadEvent : public BaseTechEvent {
  public:
    BundleDownloadEvent() : BaseTechEvent({"DownloadCount"}) {}
    void Send(int urlIndex, int count);
};

// The live-feature configuration's experiment; its name and group are null without one.
class ExperimentEvent : public BaseEvent {
  public:
    template <class Experiment>
    void Send(const Experiment* experiment) {
        if (experiment)
            Send(ParamValue(experiment->Name()), ParamValue(experiment->Group()));
        else
            Send(ParamValue(), ParamValue());
    }

  private:
    void Send(ParamValue name, ParamValue group);
};

// Which event ids each platform receives.
class IAnalyticsFlags {
  public:
    virtual ~IAnalyticsFlags() = default;
    virtual bool IsEnabled(const std::string& platform, const std::string& eventId) const = 0;
};
using AnalyticsFlagsPromise = plat::Ref<plat::Promise<plat::Ref<IAnalyticsFlags>>>;

class IAnalytics {
  public:
    virtual ~IAnalytics() = default;
    virtual AnalyticsSignal& OnEvent() = 0;
    // The event object of type T, already wired to OnEvent: fresh each time until the flags arrive, then one
    // reused object per type.
    template <class T>
    plat::Ref<T> Get() {
        plat::Ref<IEvent> event = GetEvent(typeid(T), [] { return plat::Ref<IEvent>(plat::New<T>()); });
        return plat::Ref<T>(dynamic_cast<T*>(event.Get()));
    }

  protected:
    virtual plat::Ref<IEvent> GetEvent(std::type_index type, const std::function<plat::Ref<IEvent>()>& make) = 0;
};

class Analytics : public plat::Object, public IAnalytics {
  public:
    explicit Analytics(AnalyticsFlagsPromise flags);
    AnalyticsSignal& OnEvent() override { return onEvent_; }
    bool Caching() const { return cache_.has_value(); }

  protected:
    plat::Ref<IEvent> GetEvent(std::type_index type, const std::function<plat::Ref<IEvent>()>& make) override;

  private:
    void OnOwnEvent(const plat::Ref<IEvent>&) {}
    AnalyticsSignal onEvent_;
    std::optional<std::map<std::type_index, plat::Ref<IEvent>>> cache_;
};

// The inputs a back end would attach to its events.
class IAnalyticsSettings {
  public:
    virtual ~IAnalyticsSettings() = default;
    virtual plat::Ref<plat::Promise<std::string>> MarketingId() = 0;
    virtual plat::Ref<plat::Promise<std::shared_ptr<livefeature::IExperiment>>> Experiment() = 0;
    virtual plat::Ref<plat::Promise<analytics::Gender>> Gender() = 0;
    virtual void SetMarketingCampaignId(const std::string& id) = 0;
    virtual void SetExperiment(std::shared_ptr<livefeature::IExperiment> experiment) = 0;
    virtual void SetGender(analytics::Gender gender) = 0;
};

class AnalyticsSettings : public plat::Object, public IAnalyticsSettings {
  public:
    AnalyticsSettings();
    plat::Ref<plat::Promise<std::string>> MarketingId() override { return marketingId_; }
    plat::Ref<plat::Promise<std::shared_ptr<livefeature::IExperiment>>> Experiment() override { return experiment_; }
    plat::Ref<plat::Promise<analytics::Gender>> Gender() override { return gender_; }
    void SetMarketingCampaignId(const std::string& id) override { marketingId_->Resolve(id); }
    void SetExperiment(std::shared_ptr<livefeature::IExperiment> experiment) override {
        experiment_->Resolve(std::move(experiment));
    }
    void SetGender(analytics::Gender gender) override { gender_->Resolve(gender); }
    // A deep link's "gender" value, matched to the member names without regard to case.
    static std::optional<analytics::Gender> ParseGender(const std::string& text);

  private:
    plat::Ref<plat::Promise<std::string>> marketingId_;
    plat::Ref<plat::Promise<std::shared_ptr<livefeature::IExperiment>>> experiment_;
    plat::Ref<plat::Promise<analytics::Gender>> gender_;
};

// The base of an analytics back end: buffers events until the flags arrive, then routes each accepted event to the
// operation of its family.
class AbstractAnalyticsHandler : public plat::Object {
  public:
    AbstractAnalyticsHandler(plat::Ref<IAnalytics> analytics, AnalyticsFlagsPromise flags, std::string platform);
    const std::string& Platform() const { return platform_; }

  protected:
    virtual bool isEnabled(const IEvent& event) const;
    virtual void sendTechEvent(const ITechEvent&) {}
    virtual void sendProgressEvent(const IProgressEvent&) {}
    virtual void sendBusinessEvent(const IBusinessEvent&) {}
    virtual void sendResourceEvent(const IResourceEvent&) {}
    virtual void sendErrorEvent(const IErrorEvent&) {}
    virtual void sendDesignEvent(const IEvent&) {}

  private:
    void onEvent(const plat::Ref<IEvent>& event);
    void ProcessEvent(const plat::Ref<IEvent>& event);

    std::string platform_;
    std::optional<std::queue<plat::Ref<IEvent>>> buffer_;
    plat::Ref<IAnalyticsFlags> flags_;
};

// Accepts every event and sends nothing.
class EditorAnalyticsHandler : public AbstractAnalyticsHandler {
  public:
    EditorAnalyticsHandler(plat::Ref<IAnalytics> analytics, AnalyticsFlagsPromise flags)
        : AbstractAnalyticsHandler(std::move(analytics), std::move(flags), "Editor") {}

  protected:
    bool isEnabled(const IEvent&) const override { return true; }
    void log(const IEvent&) {}
};

}  // namespace kestrel::analytics
