// Whole-file storage that survives a crash at any moment, and reads that never throw.
#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace plat {

// A file could not be written; the message names the file and the reason.
class FileError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Replaces the whole file with `bytes`: writes a temporary file in the same folder, flushes it to the disk and
// renames it over the old one, so that a crash leaves either the old or the new content. Creates missing folders.
// With ownerOnly, the file is readable and writable by its owner alone from the moment it exists. Throws FileError.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes, bool ownerOnly = false);

// The whole content, or nothing when the file is missing or cannot be read (a warning is logged for the latter).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Whether the name is that of a temporary file left behind by an interrupted write.
bool IsTemporaryFile(const std::filesystem::path& path);

// Deletes the temporary files of interrupted writes in a folder; returns how many there were.
int RemoveTemporaryFiles(const std::filesystem::path& folder);

}  // namespace plat
