#include "framework/backend/identity/external_login.h"

namespace kestrel::network {

plat::Ref<IExternalLoginService> DefaultExternalLoginServiceProvider::GetService(ExternalLoginServiceName name) const {
    for (auto& [key, service] : services_)
        if (key == name) return service;
    return nullptr;
}

std::vector<plat::Ref<IExternalLoginService>> DefaultExternalLoginServiceProvider::GetAllServices(
    std::vector<plat::Ref<IExternalLoginService>>* reuse, ExternalLoginServiceName exclude) const {
    std::vector<plat::Ref<IExternalLoginService>> list;
    if (reuse) {
        reuse->clear();
        list = std::move(*reuse);
    }
    for (auto& [key, service] : services_)
        if (key != exclude) list.push_back(service);
    return list;
}

void DefaultExternalLoginServiceProvider::AddService(plat::Ref<IExternalLoginService> service) {
    ExternalLoginServiceName name = service->GetServiceName();
    AddService(name, std::move(service));
}

void DefaultExternalLoginServiceProvider::AddService(ExternalLoginServiceName name,
                                                     plat::Ref<IExternalLoginService> service) {
    for (auto& [key, existing] : services_) {
        if (key == name) {
            existing = std::move(service);
            return;
        }
    }
    services_.emplace_back(name, std::move(service));
}

}  // namespace kestrel::network
