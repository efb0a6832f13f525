// The marker of designer data that an executor runs. Data records of the lowest areas carry it, so it lives here;
// the executors and their providers (executor.h) build on it.
#pragma once

namespace Harrowdel {

// A data object that an executor runs.
class IExecutable {
  public:
    virtual ~IExecutable() = default;
};

}  // namespace Harrowdel
