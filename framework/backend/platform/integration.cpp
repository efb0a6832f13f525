/*
 * Backs the integration asset and the small device bridges with the platform's own services. Links
 * go through one replaceable opener: the overload for a list feeds its entries one by one to the
 * overload for a single link and stops at the first success. The opener, the link queue and the
 * toast queue are function-local statics, created on first use and shared by all callers.
 */
#include "framework/backend/platform/integration.h"

#include <fmt/format.h>

#include <deque>

#include "framework/core/log.h"
#include "platform/core/reflect.h"
#include "platform/device/clipboard.h"
#include "platform/device/url_opener.h"

namespace kestrel::integration {

PLAT_RECORD(FyberIds, appId, clientSecurityToken);
PLAT_RECORD(AppsFlyerKeys, signaturePublicKey);
PLAT_REGISTER(Integration, plat::Object, bundleIdentifier, iTunesId, engineGameIdIos, engineGameIdAndroid, fyberIos,
              fyberAndroid, fbUrls, appsFlyerKey, appsFlyerIos, appsFlyerAndroid, fullGuildServices, guildServerUrl);

std::string Integration::RateURL() const {
    return fmt::format("market://details?id={0}", bundleIdentifier);
}

}  // namespace kestrel::integration

namespace kestrel {

namespace {
// Returned by reference so that SetOpener can replace what is stored; the system opener behind the
// default is created only when the first link reaches it.
UrlOpener::Opener& CurrentOpener() {
    static UrlOpener::Opener opener = [](const std::string& link) {
        static plat::UrlOpener system;
        return system.Open(link);
    };
    return opener;
}
// The links still to try; one queue, reused.
std::deque<std::string>& Queue() {
    static std::deque<std::string> queue;
    return queue;
}
}  // namespace

// The opener must not be empty: Open calls it unchecked, and an empty std::function throws.
void UrlOpener::SetOpener(Opener opener) {
    CurrentOpener() = std::move(opener);
}

void UrlOpener::Open(const std::string& link, const Callback& callback) {
    debug::Log::InfoFormat("[UrlOpener] Trying to open {0}.", link);
    bool opened = CurrentOpener()(link);
    if (callback) callback(opened);
}

void UrlOpener::Open(const std::vector<std::string>& links, const Callback& callback) {
    auto& queue = Queue();
    queue.assign(links.begin(), links.end());
    while (!queue.empty()) {
        // Copied, because pop_front destroys the element.
        std::string link = queue.front();
        queue.pop_front();
        bool opened = false;
        // The overload for one link calls back before it returns, so the local can be captured by
        // reference and read right after.
        Open(link, [&](bool result) { opened = result; });
        if (opened) {
            // Emptied before the callback, which may itself open another list through the same
            // queue.
            queue.clear();
            if (callback) callback(true);
            return;
        }
    }
    // Reached when every link has failed, and at once for an empty list.
    if (callback) callback(false);
}

}  // namespace kestrel

namespace ToastPlugin {

plat::ToastQueue& ToastHelper::Queue() {
    static plat::ToastQueue queue;
    return queue;
}

void ToastHelper::ShowToast(const std::string& message, bool isLong) {
    Queue().Show(message, isLong ? plat::kToastLong : plat::kToastShort);
}

}  // namespace ToastPlugin

namespace Harrowdel {

PLAT_REGISTER(HelpshiftCallbackListener, plat::Component);

void QVNativeTools::CopyTextToClipboard(const std::string& text) {
    plat::SetClipboardText(text);
}

std::string QVNativeTools::GetTextFromClipboard() {
    return plat::ClipboardText();
}

void QVNativeTools::ShareText(const std::string& subject, const std::string&, const std::string&) {
    kestrel::debug::Log::InfoFormat("[QVNativeTools] Sharing \"{0}\" needs the phone's share sheet.", subject);
}

}  // namespace Harrowdel
