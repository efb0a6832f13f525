#include "framework/backend/platform/one_sdk_api.h"

#include "framework/backend/analytics/error_analytics.h"
#include "framework/core/log.h"
#include "platform/core/reflect.h"
#include "platform/device/guid.h"
#include "platform/device/preferences.h"
#include "platform/doc/json.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"

namespace Harrowdel::OneSDK {

using kestrel::debug::Log;

PLAT_REGISTER(OneSDKApiCallbacks, plat::Component);
PLAT_RECORD(NativePurchasePayload, gameTradeNo, channelTradeNo, oneSDKTradeNo, extendInfo);

namespace {

constexpr std::array<const char*, 3> kMarkers = {"[METHOD]", "[ERROR]", "[DATA]"};

// The value after marker `index`, up to the next marker or the end.
std::string ReadVariable(const std::string& message, std::size_t index) {
    const std::string marker = kMarkers[index];
    std::size_t found = message.find(marker);
    if (found == std::string::npos) return "";
    std::size_t start = found + marker.size();
    std::size_t next = index + 1 < kMarkers.size() ? message.find(kMarkers[index + 1]) : std::string::npos;
    if (next == std::string::npos || next == 0) {
        Log::DebugFormat("[OneSDKApiCallbacks] Reading variable {0} from {1} to end.", marker, start);
        return start < message.size() ? message.substr(start) : "";
    }
    if (next < start) {
        // The next marker comes first: there is nothing between the two to cut.
        Log::ErrorFormat("[OneSDKApiCallbacks] Reading variable failed (error: {0}).", "markers out of order");
        return "";
    }
    if (next == start || start >= message.size()) {
        Log::DebugFormat("[OneSDKApiCallbacks] No value for variable {0}.", marker);
        return "";
    }
    // A single character is a value too: a one-letter error must not read as success.
    Log::DebugFormat("[OneSDKApiCallbacks] Reading variable {0} from {1} to {2}.", marker, start, next - 1);
    return message.substr(start, next - start);
}

bool Matches(const std::string& method, const char* expected) {
    return method == expected || method == "ANY";
}

OneSDKError ErrorOf(const std::string& error) {
    if (error.empty()) return nullptr;
    return std::make_shared<OneSDKException>(error);
}

std::string Unescape(std::string data) {
    std::string out;
    out.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (data[i] == '\\' && i + 1 < data.size() && data[i + 1] == '"') {
            out += '"';
            ++i;
        } else {
            out += data[i];
        }
    }
    return out;
}

std::unique_ptr<OneSDKApi>& Instance() {
    static std::unique_ptr<OneSDKApi> instance;
    return instance;
}

}  // namespace

OneSDKMessage OneSDKMessage::Split(const std::string& message) {
    OneSDKMessage split;
    std::string* values[] = {&split.method, &split.error, &split.data};
    for (std::size_t i = 0; i < kMarkers.size(); ++i) {
        try {
            *values[i] = ReadVariable(message, i);
        } catch (const std::exception& error) {
            Log::ErrorFormat("[OneSDKApiCallbacks] Reading variable failed (error: {0}).", error.what());
        }
    }
    return split;
}

void OneSDKApiCallbacks::Update() {
    if (!plugin_) return;
    for (const std::string& message : plugin_->TakeMessages()) OnMessage(message);
}

void OneSDKApiCallbacks::OnMessage(const std::string& message) {
    Log::DebugFormat("[OneSDKApiCallbacks] msg = {0}", message);
    OneSDKMessage split = OneSDKMessage::Split(message);
    Log::Debug("[OneSDKApiCallbacks] method = " + split.method);
    Log::Debug("[OneSDKApiCallbacks] error = " + split.error);
    Log::Debug("[OneSDKApiCallbacks] data = " + split.data);

    // Each listener runs from a copy, since it may replace or clear its own slot.
    if (loginListener && Matches(split.method, "LOGIN")) {
        auto listener = std::move(loginListener);
        loginListener = nullptr;
        listener(ErrorOf(split.error));
    } else if (payListener && Matches(split.method, "PAY")) {
        auto listener = std::move(payListener);
        payListener = nullptr;
        if (!split.error.empty()) {
            listener({ErrorOf(split.error), std::nullopt});
            return;
        }
        NativePurchasePayload payload;
        try {
            plat::FromJson(Unescape(split.data), payload);
        } catch (const std::exception& error) {
            // An answer that cannot be read still ends the payment, as a failure, so no purchase hangs.
            Log::ErrorFormat("[OneSDKApiCallbacks] Unreadable purchase data (error: {0}).", error.what());
            listener({std::make_shared<OneSDKException>("PAY_DATA_UNREADABLE"), std::nullopt});
            return;
        }
        listener({nullptr, payload.oneSDKTradeNo});
    } else if (reimburseListener && Matches(split.method, "REIMBURSE")) {
        auto listener = reimburseListener;
        listener(split.data);
    } else if (exitListener && (Matches(split.method, "EXIT") || Matches(split.method, "LOGOUT"))) {
        auto listener = exitListener;
        listener();
    } else {
        Log::Error("[OnesSDKApiCallbacks] Unknown method: " + split.method);
    }
}

OneSDKApi& OneSDKApi::GetInstance() {
    auto& instance = Instance();
    if (!instance) instance.reset(new OneSDKApi());
    return *instance;
}

bool OneSDKApi::Exists() {
    return Instance() != nullptr;
}

void OneSDKApi::DestroyInstance() {
    Instance().reset();
}

OneSDKApi::OneSDKApi() {
    plat::Ref<plat::GameObject> object = plat::GameObject::Create("OneSDKApiCallbacks");
    object->KeepAcrossLoads();
    callbacks_ = object->AddComponent<OneSDKApiCallbacks>();
    callbacks_->SetExitListener([this] { OnDefaultExit(); });
    callbacks_->SetReimburseListener([this](std::string productId) { Reimburse(std::move(productId)); });
    plugin_ = OneSDKPlugin::instance();
    if (!plugin_) {
        object->DestroyImmediate();
        throw OneSDKException("OneSDKListener.instance returned NULL.");
    }
    callbacks_->SetPlugin(plugin_);
}

OneSDKApi::~OneSDKApi() {
    if (callbacks_) {
        callbacks_->SetPlugin(nullptr);
        plat::Ref<plat::GameObject> object(&callbacks_->GameObject());
        if (object) object->DestroyImmediate();
    }
}

IOneSDKApiCallbacks& OneSDKApi::Callbacks() {
    return *callbacks_;
}

void OneSDKApi::OnDefaultExit() {
    Log::Info("[OneSDKApi] Exit confirmed; quitting.");
    if (plat::Engine::Exists()) plat::Engine::Current().RequestQuit();
}

void OneSDKApi::InstallOneShotExit(std::function<void()> callback) {
    callbacks_->SetExitListener([this, callback] {
        callbacks_->SetExitListener([this] { OnDefaultExit(); });
        if (callback) callback();
    });
}

void OneSDKApi::Reimburse(std::string productId) {
    if (reimbursementRequested_.ListenerCount() == 0) {
        heldReimbursements_.push_back(std::move(productId));
        return;
    }
    reimbursementRequested_.Dispatch(std::move(productId));
}

void OneSDKApi::DeliverHeldReimbursements() {
    auto held = std::move(heldReimbursements_);
    heldReimbursements_.clear();
    for (std::string& productId : held) Reimburse(std::move(productId));
}

bool OneSDKApi::Initialized() {
    if (!initialized_) initialized_ = plugin_->isInitialized();
    return initialized_;
}

bool OneSDKApi::GetIsInitFinished() {
    if (!Initialized()) return false;
    try {
        return plugin_->IsInitSuccess();
    } catch (const std::exception& error) {
        ErrorAnalytics::Send("IsInitSuccess failed (error: {0})", error.what());
        return false;
    }
}

void OneSDKApi::LogIn(std::function<void(OneSDKError)> callback) {
    callbacks_->SetLogInListener([this, callback](OneSDKError error) {
        loggedIn_ = error == nullptr;
        if (callback) callback(error);
    });
    plugin_->logIn();
}

void OneSDKApi::Logout(std::function<void()> callback) {
    // The channel has no logout of its own: leaving goes through its exit.
    InstallOneShotExit(std::move(callback));
    plugin_->exit();
}

void OneSDKApi::Exit(std::function<void()> callback) {
    InstallOneShotExit(std::move(callback));
    plugin_->exit();
}

bool OneSDKApi::IsExitSupported() {
    return plugin_->isExitSupported();
}

void OneSDKApi::Pay(const std::string& orderNo, const std::string& playerId, const std::string& storeId,
                    std::int32_t price, const std::string& name, const std::string& description,
                    std::function<void(OneSDKPurchaseResult)> callback) {
    callbacks_->SetPayListener(std::move(callback));
    plugin_->pay(orderNo, playerId, storeId, price, name, description);
}

std::optional<std::string> OneSDKApi::GetUid() {
    if (!Initialized()) return std::nullopt;
    try {
        std::string uid = plugin_->getUid();
        if (uid.empty()) uid = plugin_->GetDeviceId();
        if (uid.empty()) {
            plat::Preferences preferences(plat::Preferences::DefaultFile());
            uid = preferences.GetString("LocalDeviceId");
            if (uid.empty()) {
                uid = plat::NewGuid();
                preferences.SetString("LocalDeviceId", uid);
                preferences.Save();
            }
        }
        return uid;
    } catch (const std::exception& error) {
        ErrorAnalytics::Send("GetUid failed (error: {0})", error.what());
        return std::nullopt;
    }
}

std::optional<std::string> OneSDKApi::GetChannelId() {
    if (!Initialized()) return std::nullopt;
    try {
        return plugin_->getChannelId();
    } catch (const std::exception& error) {
        ErrorAnalytics::Send("GetChannelId failed (error: {0})", error.what());
        return std::nullopt;
    }
}

void OneSDKApi::SetPlayerId(const std::string& id) {
    plugin_->setPlayerId(id);
}

void OneSDKApi::ReportLevelUp() {
    if (!Initialized()) return;
    try {
        plugin_->reportLevelUp();
    } catch (const std::exception& error) {
        ErrorAnalytics::Send("ReportLevelUp failed (error: {0})", error.what());
    }
}

}  // namespace Harrowdel::OneSDK
