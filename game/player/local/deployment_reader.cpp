/*
 * Connects the settings' reader maker to a CipherJson built on the given password and the fixed
 * salts. InstallDeploymentReader has to run before a reader is asked for, and each call of the
 * maker builds a separate reader with its own cipher.
 */
#include "game/player/local/deployment_reader.h"

#include "game/data/deployment_keys.h"

namespace Harrowdel {

namespace {

class CipherDeploymentReader : public IDeploymentReader {
  public:
    explicit CipherDeploymentReader(plat::Ref<kestrel::sync::json::ICipherPassword> password)
        : cipher_(plat::New<kestrel::sync::json::CipherJson>(std::move(password), Salts::salts())) {}

    KO Read(const std::string& document) override {
        KO record;
        // Errors from deciphering or parsing are not caught here, so they leave Read and no
        // half-filled record is returned.
        cipher_->Deserialize(document, record);
        return record;
    }

  private:
    plat::Ref<kestrel::sync::json::CipherJson> cipher_;
};

}  // namespace

void InstallDeploymentReader() {
    GKPR::SetReaderMaker([](plat::Ref<kestrel::sync::json::ICipherPassword> password) {
        return std::make_shared<CipherDeploymentReader>(std::move(password));
    });
}

}  // namespace Harrowdel
