// The enciphered deployment values of the identity backend: the application id, the application secret and the
// service address are kept as documents of enciphered JSON, read with a password that the deployment supplies.
//
// The cipher belongs to the layer above the game data, so this layer owns only the face of the reader
// (IDeploymentReader) and is given the maker of the real one at start-up (GKPR::SetReaderMaker). Until then, and in
// programs without the cipher, documents in the plain form are still read; enciphered ones fail.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/backend/network/token_providers.h"
#include "platform/core/object.h"

namespace Harrowdel {

// What a deployment document holds: one value.
struct KO {
    std::string key;
};

// The password of the deployment documents. It never changes: it reads as dispatched, and everything that would
// observe or change it throws std::logic_error.
class GKPW : public plat::Object, public kestrel::sync::json::ICipherPassword {
  public:
    explicit GKPW(std::string pwd) : pwd(std::move(pwd)) {}

    const kestrel::network::OptionalText& Data() const override { return pwd; }
    bool HasDispatched() const override { return true; }
    void AddCallback(Listener listener) override;
    void RemoveCallback(const plat::CallbackKey& key) override;
    void RemoveAllListeners() override;
    void Dispatch(const kestrel::network::OptionalText& data) override;
    void Reset() override;

  private:
    kestrel::network::OptionalText pwd;
};

// Reads one deployment document, enciphered JSON of a KO record, with the password it was made with.
class IDeploymentReader {
  public:
    virtual ~IDeploymentReader() = default;
    // Throws when the document does not decipher or does not hold a KO record.
    virtual KO Read(const std::string& document) = 0;
};

using DeploymentReaderMaker =
    std::function<std::shared_ptr<IDeploymentReader>(plat::Ref<kestrel::sync::json::ICipherPassword>)>;

class GKPR {
  public:
    // The application id, the application secret and the service address; deciphered on every read.
    static std::string AI();
    static std::string AT();
    static std::string SU();

    // The password: the Base64 text of the deployment's 15 bytes.
    static plat::Ref<GKPW> GP();
    // The value of one stored setting: the Base64 text of a deployment document.
    static std::string DK(const std::string& stored);

    // Gives the maker of the enciphering reader; the reader is made on the next read and kept.
    static void SetReaderMaker(DeploymentReaderMaker maker);
};

}  // namespace Harrowdel
