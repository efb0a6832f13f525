// The generated credentials of this installation (a user id and a password, both random GUID texts) and the file
// "auth.json" that keeps them under the data folder.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/date_time.h"
#include "platform/core/object.h"

namespace kestrel::network {

enum class ExternalLoginServiceName { none = 0, facebook = 1, apple = 2, wechat = 3, onesdk = 4 };

class ICredentials {
  public:
    virtual ~ICredentials() = default;
    virtual const std::string& UserId() const = 0;
    virtual const std::string& Password() const = 0;
    virtual plat::DateTime Created() const = 0;
};

struct UserDataV1 : ICredentials {
    int version = 3;
    std::string deviceId;
    std::string userId;
    std::string password;
    plat::DateTime created;
    ExternalLoginServiceName externalAuth = ExternalLoginServiceName::none;

    const std::string& UserId() const override { return userId; }
    const std::string& Password() const override { return password; }
    plat::DateTime Created() const override { return created; }

    // Fresh random user id, password and device id; the device id also goes to the preference "LocalDeviceId".
    static std::shared_ptr<UserDataV1> NewUser();
    // A record of the given values; a missing device id is made afresh.
    static std::shared_ptr<UserDataV1> NewUser(std::string userId, std::string password, plat::DateTime created,
                                               std::optional<std::string> deviceId);
};

// The preference that mirrors the device id of the credentials in use.
void SetLocalDeviceId(const std::string& deviceId);
std::string LocalDeviceId();

// The text file "auth.json" under the data folder.
class IUserDataPersistor {
  public:
    virtual ~IUserDataPersistor() = default;
    virtual std::optional<std::string> Get() const = 0;
    // Replaces the whole file atomically, readable by the owner only; throws plat::FileError.
    virtual void Set(const std::string& text) = 0;
    virtual bool Exists() const = 0;
    virtual void Delete() = 0;
};

class UserDataPersistor : public plat::Object, public IUserDataPersistor {
  public:
    // The file name below the data folder ("auth.json"; recovery keeps the previous one as "auth_old.json").
    explicit UserDataPersistor(std::string fileName = "auth.json");
    std::optional<std::string> Get() const override;
    void Set(const std::string& text) override;
    bool Exists() const override;
    void Delete() override;
    std::filesystem::path Path() const;

  private:
    std::string fileName_;
};

// The credentials record over that file. A file whose user id and password still read keeps them, whatever else in
// it is damaged. A file that cannot be read at all is moved aside under a name of its own, never written over, so
// that it is kept for a look (and for support) but no longer stands in the way of a login.
class IAuthDataPersistor {
  public:
    virtual ~IAuthDataPersistor() = default;
    virtual std::shared_ptr<UserDataV1> Get() = 0;
    // True once this run found the file unreadable and moved it aside: the login that follows is a new player's,
    // which the player must be told of.
    virtual bool FoundUnreadable() const = 0;
    // Throws when the record cannot be stored, so that nobody goes on with credentials that the next start loses.
    virtual void Set(const UserDataV1& record) = 0;
    virtual bool Exists() const = 0;
    virtual void Delete() = 0;
};

class AuthDataPersistor : public plat::Object, public IAuthDataPersistor {
  public:
    explicit AuthDataPersistor(plat::Ref<IUserDataPersistor> file);
    std::shared_ptr<UserDataV1> Get() override;
    bool FoundUnreadable() const override { return foundUnreadable_; }
    void Set(const UserDataV1& record) override;
    bool Exists() const override { return file_->Exists(); }
    void Delete() override { file_->Delete(); }

    // The longest user id, password or device id taken from the file; the generated ones are far shorter.
    static constexpr std::size_t kMaxFieldLength = 128;

  private:
    void SetAside(const std::string& text);

    plat::Ref<IUserDataPersistor> file_;
    bool foundUnreadable_ = false;
};

}  // namespace kestrel::network
