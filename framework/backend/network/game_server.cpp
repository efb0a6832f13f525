/*
 * Builds request paths from an endpoint and its items, and keeps one HTTP client in step with the
 * server's address and the current access token. The endpoint forms of Get and Post take their
 * path from CreateResource, and the base service then calls Prepare before the request runs.
 * Prepare picks the monitor and, except for uploads, hooks in CheckAccessToken, which turns a
 * refused token into a restart.
 */
#include "framework/backend/network/game_server.h"

namespace Harrowdel {

std::string IGameServer::PercentEncode(const std::string& value) {
    std::string out;
    // Unsigned, so that a byte above 0x7F formats as two digits and not as a negative number: the
    // UTF-8 bytes C3 A9 become "%C3%A9".
    for (unsigned char c : value) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += fmt::format("%{:02X}", c);
        }
    }
    return out;
}

std::string IGameServer::CreateResource(const IEndpoint& endpoint, const std::vector<PathItem>& items) {
    std::string resource = "/" + endpoint.Version() + "/" + endpoint.Resource() + "/";
    // Points into items, which stays unchanged during the call. Parameters wait here until the
    // path is complete: version "v1", resource "tournament", items "list" and page = 2 give
    // "/v1/tournament/list?page=2".
    std::vector<const NamedParameter*> named;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (auto* parameter = std::get_if<NamedParameter>(&items[i])) {
            named.push_back(parameter);
            continue;
        }
        // The slash goes by the item's place in the whole list, named ones included.
        if (i != 0) resource += "/";
        resource += std::get<std::string>(items[i]);
    }
    for (std::size_t i = 0; i < named.size(); ++i) {
        resource += i == 0 ? "?" : "&";
        resource += named[i]->Name() + "=" + PercentEncode(named[i]->ParameterValue());
    }
    return resource;
}

GameServer::GameServer(plat::Ref<IGameServerSettings> settings, plat::Ref<network::IClient> client,
                       plat::Ref<network::IAccessTokenProvider> tokenProvider,
                       plat::Ref<IAppResumeController> appResumer,
                       plat::Ref<network::RequestMonitor> requestErrorHandler,
                       plat::Ref<network::SilentErrorHandler> silentErrorHandler)
    : requestErrorHandler_(std::move(requestErrorHandler)),
      silentErrorHandler_(std::move(silentErrorHandler)),
      appResumer_(std::move(appResumer)),
      client_(std::move(client)) {
    client_->SetBaseUrl(settings->GameServerUrl());
    // SetAccessToken works on client_, so the listener is added only once the client is in place.
    tokenProvider->AddListener(this, &GameServer::SetAccessToken);
}

void GameServer::SetAccessToken(const network::OptionalText& token) {
    accessToken_ = token;
    client_->RemoveDefaultHeader("Authorization");
    client_->AddDefaultHeader("Authorization", "Bearer " + token.value_or(""));
    // Raised last, so that listeners already find IsConnected true and the new header set. A null
    // token raises nothing.
    if (token) connected_.Dispatch();
}

bool GameServer::CheckAccessToken(const network::Response& response) {
    int status = response.StatusCode();
    if (status != 401 && status != 403) return false;
    // The restart destroys this server; it is asked for here and happens between frames.
    if (appResumer_) appResumer_->Resume(true);
    // True marks the response as taken, even when there is no resumer to ask.
    return true;
}

void GameServer::Prepare(network::IDeferredRequestBase& request, const network::RetryPolicyPtr& retryPolicy,
                         bool upload) {
    // Uploads report their errors even under a silent policy.
    bool silent = retryPolicy && retryPolicy->FailSilently() && !upload;
    if (silent) {
        request.SetRequestMonitor(silentErrorHandler_);
    } else {
        request.SetRequestMonitor(requestErrorHandler_);
    }
    if (!upload) {
        plat::Ref<GameServer> self(this);
        request.SetResponseHandler(
            [self](const network::Response& response) { return self && self->CheckAccessToken(response); });
    }
}

}  // namespace Harrowdel
