// The observable values that carry the identity through the running game: the access token of the last login, the
// player's database id, and the device id of the shared-credentials configuration. Null until first dispatched.
#pragma once

#include <optional>
#include <string>

#include "framework/core/data_provider.h"

namespace kestrel::network {

using OptionalText = std::optional<std::string>;

class IAccessTokenProvider : public virtual util::IDataProvider<OptionalText> {};
class AccessTokenProvider : public util::DataProvider<OptionalText>, public IAccessTokenProvider {};

}  // namespace kestrel::network

namespace kestrel::sync::json {
// The password of the enciphered local files: one of the id holders below is bound as it.
class ICipherPassword : public virtual util::IDataProvider<network::OptionalText> {};
}  // namespace kestrel::sync::json

namespace kestrel::network {

class IDatabaseIdProvider : public virtual util::IDataProvider<OptionalText> {};
class DatabaseIdProvider : public util::DataProvider<OptionalText>,
                           public IDatabaseIdProvider,
                           public sync::json::ICipherPassword {};

class IDeviceIdProvider : public virtual util::IDataProvider<OptionalText> {};
class DeviceIdProvider : public util::DataProvider<OptionalText>,
                         public IDeviceIdProvider,
                         public sync::json::ICipherPassword {};

}  // namespace kestrel::network
