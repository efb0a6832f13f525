// Persistent key-value preferences: whole numbers, decimals and text, kept in one file of the data folder.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace plat {

class Preferences {
  public:
    // Loads the file; a missing one is empty, a damaged one is logged as a warning and read as empty.
    explicit Preferences(std::filesystem::path file);
    // The file "preferences.json" in the data folder.
    static std::filesystem::path DefaultFile();

    // A getter returns the fallback when the key is missing or holds another type.
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the file atomically when something changed; false (and an error logged) when writing failed.
    bool Save();
    bool HasUnsavedChanges() const { return dirty_; }
    const std::filesystem::path& File() const { return file_; }

  private:
    using Value = std::variant<int, float, std::string>;
    void Put(std::string_view key, Value value);

    std::filesystem::path file_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
};

}  // namespace plat
