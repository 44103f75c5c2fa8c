#include "InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

namespace kelmar {
namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }

private:
    int fd_;
};

[[noreturn]] void refuse(const std::filesystem::path& path, const std::string& message)
{
    throw std::runtime_error(path.string() + ": " + message);
}

std::string sizeText(std::uintmax_t bytes)
{
    if (bytes % inputLimits::mebibyte == 0)
        return std::to_string(bytes / inputLimits::mebibyte) + " MiB";
    return std::to_string(bytes) + " Bytes";
}

}  // namespace

std::optional<std::string> readInputFile(const std::filesystem::path& path, std::uintmax_t maxBytes)
{
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        return std::nullopt;
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        refuse(path, "Datei kann nicht gelesen werden");
    if (S_ISDIR(status.st_mode))
        refuse(path, "Verzeichnis statt Datei");
    if (!S_ISREG(status.st_mode))
        refuse(path, "Keine regulaere Datei");
    const std::string tooLarge = "Datei zu gross (hoechstens " + sizeText(maxBytes) + ")";
    if (static_cast<std::uintmax_t>(status.st_size) > maxBytes)
        refuse(path, tooLarge);
    // The size may change while the file is read: read to its end, but never past the bound.
    std::string text(static_cast<std::size_t>(status.st_size) + 1, '\0');
    std::size_t filled = 0;
    for (;;) {
        if (filled == text.size()) {
            if (text.size() > maxBytes)
                refuse(path, tooLarge);
            text.resize(std::min<std::uintmax_t>(maxBytes + 1, 2 * text.size()));
        }
        const ssize_t got = ::read(file.get(), text.data() + filled, text.size() - filled);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            refuse(path, "Datei kann nicht gelesen werden");
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    text.resize(filled);
    return text;
}

}  // namespace kelmar
