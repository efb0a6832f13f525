#include "framework/backend/platform/one_sdk_plugin.h"

#include <map>

#include "framework/core/log.h"
#include "platform/net/http_client.h"

namespace Harrowdel::OneSDK {

namespace {
struct PluginSlot {
    OneSDKPlugin::Factory factory;
    std::shared_ptr<IOneSDKPlugin> instance;
    ChannelStandInOptions standInOptions;
};
PluginSlot& Slot() {
    static PluginSlot slot;
    return slot;
}
}  // namespace

std::shared_ptr<IOneSDKPlugin> OneSDKPlugin::instance() {
    PluginSlot& slot = Slot();
    if (!slot.instance) {
        slot.instance = slot.factory ? slot.factory() : std::make_shared<ChannelStandInPlugin>(slot.standInOptions);
    }
    return slot.instance;
}

void OneSDKPlugin::SetFactory(Factory factory) {
    Slot().factory = std::move(factory);
    Slot().instance.reset();
}

void UseChannelStandIn(ChannelStandInOptions options) {
    Slot().standInOptions = std::move(options);
    Slot().factory = nullptr;
    Slot().instance.reset();
}

struct ChannelStandInPlugin::Impl {
    // The stand-in has no exit screen of its own to ask the player with, so the game's own prompt asks.
    explicit Impl(ChannelStandInOptions options)
        : options(std::move(options)),
          standIn(plat::ChannelSettings{this->options.channelId, this->options.channelUserId, "", false, true},
                  [this](const plat::PaidOrderNotice& notice, std::function<void(bool)> done) {
                      Report(notice, std::move(done));
                  }) {}

    // Sends the report without waiting; its answer is read by Pump.
    void Report(const plat::PaidOrderNotice& notice, std::function<void(bool)> done) {
        if (options.gameServerUrl.empty()) {
            kestrel::debug::Log::Error("[ChannelStandIn] No game server to report the order to.");
            done(false);
            return;
        }
        plat::HttpRequest request;
        request.method = plat::HttpMethod::Post;
        request.url = options.gameServerUrl + plat::PaidOrderNotice::kPath;
        request.body = notice.Body();
        request.headers.Set("Content-Type", "application/json");
        request.headers.Set(plat::PaidOrderNotice::kSignatureHeader, notice.Signature(options.channelSecret));
        request.timeoutSeconds = options.reportTimeout;
        request.verifyCertificates = options.verifyCertificates;
        reports[http.Send(std::move(request))] = std::move(done);
    }

    void Pump() {
        for (plat::HttpResponse& response : http.Poll()) {
            auto found = reports.find(response.id);
            if (found == reports.end()) continue;
            auto done = std::move(found->second);
            reports.erase(found);
            // A 200 whose body was cut off is no answer: the connection dropped, perhaps before the server had
            // stored the order, and a payment heard as taken would then be verified against an order it never knew.
            bool taken = response.status == 200 && response.error.empty();
            if (!taken)
                kestrel::debug::Log::WarningFormat(
                    "[ChannelStandIn] The server did not take the order (status: {0}{1}).", response.status,
                    response.error.empty() ? "" : ", " + response.error);
            done(taken);
        }
    }

    ChannelStandInOptions options;
    plat::HttpClient http;
    std::map<plat::RequestId, std::function<void(bool)>> reports;
    plat::ChannelSdkStandIn standIn;
};

ChannelStandInPlugin::ChannelStandInPlugin(ChannelStandInOptions options)
    : impl_(std::make_unique<Impl>(std::move(options))) {}

ChannelStandInPlugin::~ChannelStandInPlugin() = default;

bool ChannelStandInPlugin::isInitialized() {
    return impl_->standIn.IsInitialized();
}
bool ChannelStandInPlugin::IsInitSuccess() {
    return impl_->standIn.IsInitSuccess();
}
void ChannelStandInPlugin::logIn() {
    impl_->standIn.LogIn();
}
std::string ChannelStandInPlugin::getUid() {
    return impl_->standIn.GetUid();
}
std::string ChannelStandInPlugin::GetDeviceId() {
    return impl_->standIn.GetDeviceId();
}
void ChannelStandInPlugin::exit() {
    impl_->standIn.Exit();
}
bool ChannelStandInPlugin::isExitSupported() {
    return impl_->standIn.IsExitSupported();
}
void ChannelStandInPlugin::pay(const std::string& orderNo, const std::string& playerId, const std::string& storeId,
                               std::int32_t price, const std::string& name, const std::string& description) {
    impl_->standIn.Pay(orderNo, playerId, storeId, price, name, description);
}
void ChannelStandInPlugin::setPlayerId(const std::string& playerId) {
    impl_->standIn.SetPlayerId(playerId);
}
std::string ChannelStandInPlugin::getChannelId() {
    return impl_->standIn.GetChannelId();
}
void ChannelStandInPlugin::reportLevelUp() {
    impl_->standIn.ReportLevelUp();
}

std::vector<std::string> ChannelStandInPlugin::TakeMessages() {
    impl_->Pump();
    return impl_->standIn.TakeMessages();
}

plat::ChannelSdkStandIn& ChannelStandInPlugin::StandIn() {
    return impl_->standIn;
}

std::size_t ChannelStandInPlugin::ReportsInFlight() const {
    return impl_->reports.size();
}

}  // namespace Harrowdel::OneSDK
