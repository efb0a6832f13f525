/*
 * Reads and writes files below the data directory, and writes JSON resources into the packaged
 * folder. PersistentData sends each path through FullPath(), and its two writers share
 * LoggedWrite(), which logs a failure before passing it on.
 */
#include "game/data/persistent_data.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include <fmt/format.h>

#include "game/data/game_settings.h"
#include "platform/core/log.h"
#include "platform/device/atomic_file.h"
#include "platform/device/data_directory.h"

namespace kestrel::io {

namespace {

template <class F>
void LoggedWrite(const std::string& path, F write) {
    try {
        write();
    } catch (const std::exception& error) {
        plat::WriteLog(plat::LogLevel::Error, fmt::format("[PersistentData] Cannot write {}: {}", path, error.what()));
        // A bare throw keeps the exception's original type for the caller.
        throw;
    }
}

}  // namespace

std::filesystem::path PersistentData::FullPath(const std::string& path) {
    // The path must be relative: operator/ drops the left side when the right one is absolute.
    return plat::DataDirectory() / path;
}

bool PersistentData::Exists(const std::string& path) {
    std::error_code error;
    // The error_code overload makes a failed query count as false instead of throwing. A folder
    // gives false too.
    return std::filesystem::is_regular_file(FullPath(path), error);
}

std::optional<std::string> PersistentData::ReadString(const std::string& path) {
    return plat::ReadWholeFile(FullPath(path));
}

std::optional<std::vector<std::uint8_t>> PersistentData::ReadBinary(const std::string& path) {
    auto text = plat::ReadWholeFile(FullPath(path));
    if (!text) return std::nullopt;
    // Each char converts modulo 256, so a char of -1 becomes the byte 255.
    return std::vector<std::uint8_t>(text->begin(), text->end());
}

void PersistentData::CreateDirectory(const std::string& path) {
    // Takes the file's path, not the folder's: "a/b.json" creates "a".
    std::filesystem::create_directories(FullPath(path).parent_path());
}

void PersistentData::WriteString(const std::string& path, const std::string& text) {
    LoggedWrite(path, [&] {
        CreateDirectory(path);
        plat::WriteFileAtomically(FullPath(path), text);
    });
}

void PersistentData::WriteBinary(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    LoggedWrite(path, [&] {
        CreateDirectory(path);
        plat::WriteFileAtomically(FullPath(path),
                                  std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    });
}

void PersistentData::Delete(const std::string& path) {
    std::error_code error;
    // A missing file is no error here, and other failures are dropped into error.
    std::filesystem::remove(FullPath(path), error);
}

const std::string FileIO::SEP(1, std::filesystem::path::preferred_separator);

std::string FileIO::PATH_RESOURCES() {
    return Harrowdel::GameSettings::PackagedFolder() + SEP + "Resources";
}

std::string FileIO::processPath(std::string path, const std::string& fileName, const std::string& extension) {
    if (!path.starts_with(SEP)) path = SEP + path;
    path = PATH_RESOURCES() + path;
    for (char& c : path)
        if (c == '/' || c == '\\') c = SEP.front();
    // Comes after the loop, so that a trailing slash has already become SEP and is not doubled.
    // "maps" with "x" and ".json" ends in Resources, maps, x.json; an empty path puts the file
    // directly in Resources.
    if (!path.ends_with(SEP)) path += SEP;
    return path + fileName + extension;
}

void FileIO::WriteJsonResource(const std::string& path, const std::string& fileName, const std::string& text) {
    std::filesystem::path target = processPath(path, fileName, ".json");
    std::filesystem::create_directories(target.parent_path());
    plat::WriteFileAtomically(target, text);
}

}  // namespace kestrel::io
