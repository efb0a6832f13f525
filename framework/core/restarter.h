// Restarts the whole application: destroys the named objects (the root among them) and loads a scene afresh, whose
// scene view then builds a new root and new root services.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace kestrel::wiring {

class Restarter : public plat::Component {
  public:
    std::string targetScene;
    std::vector<std::string> destroys;

  protected:
    // Set targetScene and destroys right after adding the component; it acts at its first frame.
    void Start() override;

  private:
    static plat::Routine Restart(plat::Ref<Restarter> self);
};

}  // namespace kestrel::wiring
