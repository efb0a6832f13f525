#include "platform/device/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/log.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kTemporaryMark = ".partial-";

[[noreturn]] void Fail(const fs::path& path, std::string_view what, int error) {
    throw FileError(fmt::format("{}: {} ({})", path.string(), what, std::strerror(error)));
}

// A name that no other write, in this process or another, uses at the same time.
fs::path TemporaryNameFor(const fs::path& path) {
    static std::atomic<unsigned> counter = 0;
    return path.parent_path() /
           fmt::format(".{}{}{}-{}", path.filename().string(), kTemporaryMark, ::getpid(), counter.fetch_add(1));
}

void WriteAll(int descriptor, std::string_view bytes, const fs::path& path) {
    while (!bytes.empty()) {
        ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            Fail(path, "cannot write", errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

// Makes the rename itself durable; some file systems do not support it, which is harmless.
void SyncFolder(const fs::path& folder) {
    int descriptor = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    ::fsync(descriptor);
    ::close(descriptor);
}

}  // namespace

void WriteFileAtomically(const fs::path& path, std::string_view bytes, bool ownerOnly) {
    fs::path folder = path.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        fs::create_directories(folder, error);
        if (error) Fail(folder, "cannot create the folder", error.value());
    }
    fs::path temporary = TemporaryNameFor(path);
    int descriptor = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, ownerOnly ? 0600 : 0644);
    if (descriptor < 0) Fail(path, "cannot create a temporary file", errno);
    try {
        WriteAll(descriptor, bytes, path);
        if (::fsync(descriptor) != 0) Fail(path, "cannot flush", errno);
        if (::close(descriptor) != 0) {
            descriptor = -1;
            Fail(path, "cannot close", errno);
        }
        descriptor = -1;
        if (::rename(temporary.c_str(), path.c_str()) != 0) Fail(path, "cannot replace", errno);
    } catch (...) {
        if (descriptor >= 0) ::close(descriptor);
        ::unlink(temporary.c_str());
        throw;
    }
    SyncFolder(folder);
}

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log(LogLevel::Warning, "{}: cannot be read", path.string());
        return std::nullopt;
    }
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad()) {
        Log(LogLevel::Warning, "{}: read failed", path.string());
        return std::nullopt;
    }
    return std::move(content).str();
}

bool IsTemporaryFile(const fs::path& path) {
    std::string name = path.filename().string();
    return name.starts_with(".") && name.find(kTemporaryMark) != std::string::npos;
}

int RemoveTemporaryFiles(const fs::path& folder) {
    int removed = 0;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_regular_file(error) && IsTemporaryFile(entry.path()) && fs::remove(entry.path(), error)) {
            ++removed;
        }
    }
    return removed;
}

}  // namespace plat
