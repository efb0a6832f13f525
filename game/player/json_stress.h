// A developer's stress of the record JSON adapter from many threads. Placed in a scene, the component starts up to
// ten threads, one every fifth of a second; each writes a small record to text and reads it back through one
// shared adapter, round after round, and logs any record that does not come back equal. No scene places it.
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "game/player/json_adapter.h"
#include "platform/scene/component.h"

namespace Harrowdel {

// The record sent through the adapter.
struct JsonData {
    std::string Name;
    std::string Description;
    std::string Value;
    std::vector<JsonData> Children;

    // The same texts and, pairwise in order, the same children.
    bool Match(const JsonData& other) const;
    std::string ToString() const;
};

// One thread's rounds.
class JsonJob {
  public:
    JsonJob(std::shared_ptr<IJson> json, int threadNumber) : json(std::move(json)), threadNumber(threadNumber) {}

    // The thread ends after its current round.
    void Stop() { running = false; }
    bool Running() const { return running; }
    // The thread's body: write, wait a tenth of a second, read back and compare, until stopped or a round fails.
    void DoJson();

    std::shared_ptr<IJson> json;
    int threadNumber;

  private:
    std::atomic<bool> running{true};
};

class JsonSerializationTest : public plat::Component {
  public:
    float threadStartInterval = 0.2f;
    int maxThreads = 10;

    std::size_t JobCount() const { return jobs.size(); }

  protected:
    void Update() override;
    void OnDestroy() override;

  private:
    std::shared_ptr<IJson> json = std::make_shared<JsonLibJson>();
    std::vector<std::shared_ptr<JsonJob>> jobs;
    std::vector<std::thread> threads;
    float time = 0.0f;
};

}  // namespace Harrowdel
