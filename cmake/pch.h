// Precompiled for every area: the standard library and the two libraries allowed everywhere.
#pragma once
#include <algorithm>
#include <any>
#include <array>
#include <cmath>
#include <coroutine>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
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
