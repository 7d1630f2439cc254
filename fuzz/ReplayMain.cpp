// SPDX-License-Identifier: GPL-3.0-or-later
// zelvary_fuzz_replay TARGET PATH...: runs every file under each PATH (or PATH itself) through
// the fuzz entry TARGET, in name order. A broken invariant aborts; a PATH that is neither a file
// nor a folder is named and the run fails, so a mistyped folder never passes by replaying nothing.
#include "fuzz/FuzzEntries.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> InputsUnder(const fs::path& path) {
    std::vector<fs::path> files;
    if (fs::is_regular_file(path))
        files.push_back(path);
    else if (fs::is_directory(path))
        for (const auto& e : fs::recursive_directory_iterator(path))
            if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TARGET PATH...\n", argv[0]);
        return 2;
    }
    const auto entry = zel::fuzz::FindFuzzEntry(argv[1]);
    if (!entry) {
        std::fprintf(stderr, "unknown fuzz target %s\n", argv[1]);
        return 2;
    }
    int count = 0;
    bool failed = false;
    for (int i = 2; i < argc; ++i) {
        std::error_code error;
        const fs::file_status status = fs::status(argv[i], error);
        if (!fs::is_regular_file(status) && !fs::is_directory(status)) {
            std::fprintf(stderr, "%s: no such file or folder\n", argv[i]);
            failed = true;
            continue;
        }
        std::vector<fs::path> files;
        try {
            files = InputsUnder(argv[i]);
        } catch (const fs::filesystem_error& e) {
            std::fprintf(stderr, "%s: %s\n", argv[i], e.what());
            failed = true;
            continue;
        }
        for (const fs::path& file : files) {
            std::ifstream in(file, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "%s: cannot be read\n", file.c_str());
                failed = true;
                continue;
            }
            const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
            std::fprintf(stderr, "%s\n", file.c_str());
            entry(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++count;
        }
    }
    std::printf("%d inputs replayed through %s\n", count, argv[1]);
    return failed || count == 0 ? 1 : 0;
}
