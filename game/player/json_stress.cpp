/*
 * Runs JSON round trips on several threads that share one adapter. Update starts a job when enough
 * frame time has gathered, and each job loops in DoJson on its own thread until its flag is
 * cleared or an exception ends it. OnDestroy clears the flags and joins the threads before the
 * component goes away.
 */
#include "game/player/json_stress.h"

#include <chrono>

#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/scene/engine.h"

namespace Harrowdel {

PLAT_RECORD(JsonData, Name, Description, Value, Children);
PLAT_REGISTER(JsonSerializationTest, plat::Component, threadStartInterval, maxThreads);

bool JsonData::Match(const JsonData& other) const {
    // Equal sizes must be settled first, since the loop indexes both lists by this one's length.
    if (Children.size() != other.Children.size()) return false;
    for (std::size_t i = 0; i < Children.size(); ++i)
        if (!Children[i].Match(other.Children[i])) return false;
    return Name == other.Name && Description == other.Description && Value == other.Value;
}

std::string JsonData::ToString() const {
    return Name + " " + Description + " " + Value;
}

void JsonJob::DoJson() {
    int k = 0;
    while (running) {
        try {
            JsonData data{.Name = "Lantern",
                          .Description = "A record sent through the adapter and back",
                          .Value = std::to_string(threadNumber) + "-" + std::to_string(k)};
            plat::Log(plat::LogLevel::Debug, "Serializing '{}': data number {} to json in thread {}", data.Name, k + 1,
                      threadNumber);
            // The counter moves on after the record is built: thread 1 first sends the value "1-0"
            // and logs it as number 1.
            ++k;
            const std::string text = json->Serialize(data);
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const JsonData back = json->Deserialize<JsonData>(text);
            if (!back.Match(data))
                plat::Log(plat::LogLevel::Error, "{} does not match {}", back.ToString(), data.ToString());
        } catch (const std::exception& error) {
            // Caught here because an exception leaving a thread's function would terminate the
            // whole program.
            plat::Log(plat::LogLevel::Error, "[JsonSerializationTest] thread {}: {}", threadNumber, error.what());
            return;
        }
    }
}

void JsonSerializationTest::Update() {
    // The cast keeps the comparison signed, so a negative maxThreads starts nothing.
    if (time > threadStartInterval && static_cast<int>(jobs.size()) < maxThreads) {
        auto job = std::make_shared<JsonJob>(json, static_cast<int>(jobs.size()) + 1);
        jobs.push_back(job);
        plat::Log(plat::LogLevel::Info, "Started thread. Thread count {}", jobs.size());
        // The lambda holds its own shared pointer, which keeps the job alive as long as the thread
        // runs.
        threads.emplace_back([job] { job->DoJson(); });
        time = 0.0f;
    }
    time += plat::Engine::Current().Time().DeltaTime();
}

void JsonSerializationTest::OnDestroy() {
    // All jobs are told to stop before the first join, so their last rounds run out side by side.
    for (const auto& job : jobs) job->Stop();
    // Each thread ends within its round of about a tenth of a second.
    for (std::thread& thread : threads)
        if (thread.joinable()) thread.join();
    threads.clear();
    plat::Component::OnDestroy();
}

}  // namespace Harrowdel
