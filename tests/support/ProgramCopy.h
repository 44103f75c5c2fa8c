#pragma once

// A copy of the real program beside a data directory of its own, whose files a test may remove
// or replace while the real data stays as it is.
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace kelmar::test {

// Copies the program into the folder, next to a data directory of links to the real files.
inline std::filesystem::path installProgram(const std::filesystem::path& folder)
{
    namespace fs = std::filesystem;
    const fs::path binary = KELMAR_BINARY;
    const fs::path data = folder / "data";
    fs::create_directories(data);
    for (const auto& entry : fs::directory_iterator(binary.parent_path() / "data"))
        fs::create_symlink(fs::canonical(entry.path()), data / entry.path().filename());
    fs::copy_file(binary, folder / "kelmar.bin");
    return folder / "kelmar.bin";
}

// Puts the content in place of a data file of such a copy, or removes the file without content.
// Only the link goes, never the real file behind it.
inline void replaceDataFile(const std::filesystem::path& program, const std::string& file,
                            const std::optional<std::string>& content)
{
    const std::filesystem::path path = program.parent_path() / "data" / file;
    std::filesystem::remove(path);
    if (content)
        std::ofstream(path, std::ios::binary) << *content;
}

}  // namespace kelmar::test
