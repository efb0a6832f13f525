// Precompiled for every area: the standard library and the two libraries allowed everywhere.
#pragma once
#include <algorithm>
#include <any>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <coroutine>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <iomanip>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <ranges>
#include <set>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

// The engine's core headers: stable, and included by nearly every file.
#include "platform/core/callback.h"
#include "platform/core/codec.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/promise.h"
#include "platform/core/reflect.h"

// The scene and injection headers that most areas include: stable, and costly to parse in every file.
#include "platform/inject/inject.h"
#include "platform/inject/injection_binder.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "platform/scene/routine.h"
#include "platform/scene/transform.h"
