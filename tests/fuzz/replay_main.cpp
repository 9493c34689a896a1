// Runs a fuzz target's entry once over every file of the folders (or files) given, as libFuzzer
// would, without libFuzzer: the normal build keeps every corpus and regression input passing.
#include "fuzz_check.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool replay(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::cerr << "Cannot read " << file << '\n';
        return false;
    }
    const std::vector<char> bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    std::cout << "Replaying " << file << " (" << bytes.size() << " bytes)" << std::endl;
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.data()), bytes.size());
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    int replayed = 0;
    for (int i = 1; i < argc; ++i) {
        const fs::path path(argv[i]);
        // A misspelt folder must fail, not replay nothing.
        if (!fs::exists(path)) {
            std::cerr << "No such input: " << path << '\n';
            return 1;
        }
        std::vector<fs::path> files;
        if (fs::is_directory(path)) {
            for (const auto &entry : fs::directory_iterator(path)) {
                // Hidden files keep empty folders in git; they are no inputs.
                if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                    files.push_back(entry.path());
            }
        } else {
            files.push_back(path);
        }
        for (const fs::path &file : files) {
            if (!replay(file))
                return 1;
            ++replayed;
        }
    }
    // A replay that finds no input proves nothing: a moved corpus must not pass unseen.
    if (replayed == 0) {
        std::cerr << "No input to replay\n";
        return 1;
    }
    std::cout << replayed << " inputs replayed" << std::endl;
    return 0;
}
