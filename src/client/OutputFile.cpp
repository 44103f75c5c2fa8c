#include "OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <system_error>

namespace kelmar {
namespace {

struct FileIdentity {
    dev_t device;
    ino_t inode;
    bool operator==(const FileIdentity&) const = default;
};

std::optional<FileIdentity> identity(const std::filesystem::path& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity{status.st_dev, status.st_ino};
}

}  // namespace

FilePtr createOutputFile(const std::filesystem::path& path)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    // Not waiting was for the opening only; a slow reader of a FIFO is then waited for.
    const int flags = ::fcntl(fd, F_GETFL);
    std::FILE* file = flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 ? nullptr : ::fdopen(fd, "wb");
    if (!file)
        ::close(fd);
    return FilePtr(file);
}

bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    const std::optional<FileIdentity> first = identity(a);
    const std::optional<FileIdentity> second = identity(b);
    if (first && second)
        return first == second;
    std::error_code error;
    const std::filesystem::path resolvedA = std::filesystem::weakly_canonical(a, error);
    const std::filesystem::path resolvedB = error ? b : std::filesystem::weakly_canonical(b, error);
    return !error && resolvedA == resolvedB;
}

bool overwritesInput(const std::filesystem::path& output, const std::filesystem::path& mapFile,
                     const std::filesystem::path& dataDirectory)
{
    if (!mapFile.empty() && sameFile(output, mapFile))
        return true;
    const std::optional<FileIdentity> target = identity(output);
    if (!target)
        return false;
    std::error_code error;
    for (std::filesystem::directory_iterator entry(dataDirectory, error), end; !error && entry != end;
         entry.increment(error))
        if (identity(entry->path()) == target)
            return true;
    return false;
}

}  // namespace kelmar
