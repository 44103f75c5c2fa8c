#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kelmar {

// Upper bounds for the size of each kind of input file, far above the real files, so that a
// device, a runaway file or a wrong path cannot fill the memory.
namespace inputLimits {
constexpr std::uintmax_t mebibyte = std::uintmax_t{1} << 20;
constexpr std::uintmax_t map = 256 * mebibyte;       // also the bridge names, read from the map
constexpr std::uintmax_t geography = 128 * mebibyte;  // cities, countries, waters, names, urban areas
constexpr std::uintmax_t smallFile = 1 * mebibyte;    // units, the operation, the flag list
constexpr std::uintmax_t picture = 64 * mebibyte;
}  // namespace inputLimits

// The whole content of a regular file of at most maxBytes bytes, or nothing when it cannot be
// opened. Anything else that is no such file throws a German "path: message". A FIFO or device
// never blocks or streams: the file is opened without waiting, and its type and size come from
// the opened descriptor, which is the one read, so the file cannot be swapped in between.
std::optional<std::string> readInputFile(const std::filesystem::path& path, std::uintmax_t maxBytes);

}  // namespace kelmar
