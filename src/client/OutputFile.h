#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

namespace kelmar {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Creates or truncates a file for writing, or null when it cannot be opened. A FIFO without a
// reader fails at once instead of blocking the program.
FilePtr createOutputFile(const std::filesystem::path& path);

// Whether two paths name one file: the same file where both exist, else the same path once
// resolved, so that a file still to be made is caught as well.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Whether the output path names an input of the run: the map file or any file of the data
// directory, compared as files (device and inode, links followed), however the path is spelled.
bool overwritesInput(const std::filesystem::path& output, const std::filesystem::path& mapFile,
                     const std::filesystem::path& dataDirectory);

}  // namespace kelmar
