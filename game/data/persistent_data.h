// Files under the app's persistent data path, and the authoring-time writer of JSON resources.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrel::io {

// Every path is relative to the persistent data path.
class PersistentData {
  public:
    static std::filesystem::path FullPath(const std::string& path);
    static bool Exists(const std::string& path);
    // Empty when the file does not exist; other read errors are thrown.
    static std::optional<std::string> ReadString(const std::string& path);
    static std::optional<std::vector<std::uint8_t>> ReadBinary(const std::string& path);
    // Creates the folders first and replaces the file whole; an error is logged and thrown again.
    static void WriteString(const std::string& path, const std::string& text);
    static void WriteBinary(const std::string& path, const std::vector<std::uint8_t>& bytes);
    // Creates the folder that would hold the file.
    static void CreateDirectory(const std::string& path);
    static void Delete(const std::string& path);
};

class FileIO {
  public:
    static const std::string SEP;
    // The packaged data folder's "Resources".
    static std::string PATH_RESOURCES();

    // Writes text to processPath(path, fileName, ".json"), creating its folder first.
    static void WriteJsonResource(const std::string& path, const std::string& fileName, const std::string& text);
    // PATH_RESOURCES, the path with every slash and backslash as SEP, SEP, the file name and the extension.
    static std::string processPath(std::string path, const std::string& fileName, const std::string& extension);
};

}  // namespace kestrel::io
