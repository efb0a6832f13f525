/*
 * Loads a JSON object into a typed map in memory, serves reads and writes from that map, and
 * writes it back on request. Setters and deletes touch memory alone and record a real change in
 * dirty_. Nothing reaches the disk until Save() is called, and Save() does no work while dirty_ is
 * false.
 */
#include "platform/device/preferences.h"

#include <limits>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/device/atomic_file.h"
#include "platform/device/data_directory.h"

namespace plat {

Preferences::Preferences(std::filesystem::path file) : file_(std::move(file)) {
    std::optional<std::string> text = ReadWholeFile(file_);
    if (!text || text->empty()) return;
    // With exceptions turned off, bad JSON yields a discarded value, which is not an object and so
    // takes the warning path, as a valid array or number does.
    nlohmann::json document = nlohmann::json::parse(*text, nullptr, false);
    if (!document.is_object()) {
        Log(LogLevel::Warning, "{}: damaged preferences are ignored", file_.string());
        return;
    }
    for (const auto& [key, value] : document.items()) {
        if (value.is_number_integer()) {
            auto number = value.get<std::int64_t>();
            // 3000000000 does not fit an int, so it falls through to the warning below and its key
            // is left out.
            if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) {
                values_.emplace(key, static_cast<int>(number));
                continue;
            }
        } else if (value.is_number_float()) {
            values_.emplace(key, static_cast<float>(value.get<double>()));
            continue;
        } else if (value.is_string()) {
            values_.emplace(key, value.get<std::string>());
            continue;
        }
        // Loading leaves dirty_ false, so an ignored entry stays in the file until a later change
        // makes Save() rewrite it from values_.
        Log(LogLevel::Warning, "{}: preference '{}' has an unusable value and is ignored", file_.string(), key);
    }
}

std::filesystem::path Preferences::DefaultFile() {
    return DataDirectory() / "preferences.json";
}

int Preferences::GetInt(std::string_view key, int fallback) const {
    auto at = values_.find(key);
    if (at == values_.end()) return fallback;
    // There is no conversion between types: after SetFloat("speed", 2.0f), GetInt("speed", 5)
    // returns 5.
    const int* value = std::get_if<int>(&at->second);
    return value ? *value : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    auto at = values_.find(key);
    if (at == values_.end()) return fallback;
    const float* value = std::get_if<float>(&at->second);
    return value ? *value : fallback;
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const {
    auto at = values_.find(key);
    if (at == values_.end()) return std::string(fallback);
    const std::string* value = std::get_if<std::string>(&at->second);
    return value ? *value : std::string(fallback);
}

void Preferences::SetInt(std::string_view key, int value) {
    Put(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
    Put(key, value);
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    Put(key, std::string(value));
}

bool Preferences::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Preferences::DeleteKey(std::string_view key) {
    auto at = values_.find(key);
    if (at == values_.end()) return;
    values_.erase(at);
    dirty_ = true;
}

void Preferences::DeleteAll() {
    if (!values_.empty()) dirty_ = true;
    values_.clear();
}

void Preferences::Put(std::string_view key, Value value) {
    // The comparison covers the type as well as the value, so setting int 1 over float 1.0 is a
    // change, while setting an equal int again leaves dirty_ alone and spares a write.
    auto at = values_.find(key);
    if (at == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else if (at->second != value) {
        at->second = std::move(value);
    } else {
        return;
    }
    dirty_ = true;
}

bool Preferences::Save() {
    if (!dirty_) return true;
    nlohmann::ordered_json document = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values_) {
        // A float is written through double so that it reads back to the same float, and always as a decimal.
        std::visit([&](const auto& v) { document[key] = v; }, value);
        if (const float* number = std::get_if<float>(&value)) document[key] = static_cast<double>(*number);
    }
    try {
        WriteFileAtomically(file_, document.dump(2));
    } catch (const FileError& error) {
        Log(LogLevel::Error, "Preferences not saved: {}", error.what());
        return false;
    }
    // Cleared only after the write succeeded, so calling Save() again after a failure tries the
    // write again.
    dirty_ = false;
    return true;
}

}  // namespace plat
