#include "game/data/deployment_keys.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/core/reflect.h"
#include "platform/device/crypto.h"
#include "platform/doc/json.h"

namespace Harrowdel {

PLAT_RECORD(KO, key);

namespace {

// A deployment setting: the environment's when set, else the local stand-in's.
std::string Setting(const char* variable, std::string fallback) {
    const char* value = std::getenv(variable);
    return value && *value ? std::string(value) : fallback;
}

// The local stand-in's documents are in the plain form, which the enciphering reader reads too; a real deployment
// supplies enciphered ones made with its own password.
std::string LocalDocument(const std::string& value) {
    KO record{value};
    return plat::crypto::Base64Encode(plat::crypto::ToBytes(plat::ToJson(record)));
}

// Reads the plain form only: what a program without the cipher can read.
class PlainDeploymentReader : public IDeploymentReader {
  public:
    KO Read(const std::string& document) override {
        if (!document.starts_with("{"))
            throw std::runtime_error("an enciphered deployment document needs the cipher, which is not installed");
        KO record;
        plat::FromJson(document, record);
        return record;
    }
};

struct ReaderState {
    DeploymentReaderMaker maker;
    std::shared_ptr<IDeploymentReader> reader;
};

ReaderState& State() {
    static ReaderState state;
    return state;
}

IDeploymentReader& Reader() {
    auto& state = State();
    if (!state.reader) {
        if (state.maker) {
            state.reader = state.maker(plat::Ref<kestrel::sync::json::ICipherPassword>(GKPR::GP()));
        } else {
            state.reader = std::make_shared<PlainDeploymentReader>();
        }
    }
    return *state.reader;
}

[[noreturn]] void NeverChanges() {
    throw std::logic_error("not implemented: the deployment password never changes");
}

}  // namespace

void GKPW::AddCallback(Listener) {
    NeverChanges();
}
void GKPW::RemoveCallback(const plat::CallbackKey&) {
    NeverChanges();
}
void GKPW::RemoveAllListeners() {
    NeverChanges();
}
void GKPW::Dispatch(const kestrel::network::OptionalText&) {
    NeverChanges();
}
void GKPW::Reset() {
    NeverChanges();
}

plat::Ref<GKPW> GKPR::GP() {
    // The stand-in's 15 bytes; a deployment gives its own as Base64 text.
    static const std::string local = plat::crypto::Base64Encode(plat::crypto::ToBytes("harrowdel-local"));
    std::string password = Setting("HARROWDEL_DEPLOYMENT_KEY", local);
    if (plat::crypto::Base64Decode(password).size() != 15)
        throw std::invalid_argument("the deployment key must be the Base64 text of 15 bytes");
    return plat::New<GKPW>(password);
}

std::string GKPR::DK(const std::string& stored) {
    auto bytes = plat::crypto::Base64Decode(stored);
    return Reader().Read(std::string(bytes.begin(), bytes.end())).key;
}

std::string GKPR::AI() {
    return DK(Setting("HARROWDEL_APP_ID", LocalDocument("harrowdel-cn-android")));
}
std::string GKPR::AT() {
    return DK(Setting("HARROWDEL_APP_SECRET", LocalDocument("harrowdel-local-secret")));
}
std::string GKPR::SU() {
    return DK(Setting("HARROWDEL_IDENTITY_URL", LocalDocument("http://127.0.0.1")));
}

void GKPR::SetReaderMaker(DeploymentReaderMaker maker) {
    State().maker = std::move(maker);
    State().reader.reset();
}

}  // namespace Harrowdel
