#pragma once

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Random.h"

// A folder of its own for a test's files, removed with everything in it.
struct TempDir {
    std::filesystem::path path;
    TempDir() {
        path = std::filesystem::temp_directory_path() /
               ("tidyup-test-" + std::to_string(::getpid()) + "-" +
                std::to_string(engine::Random::integer(0, 1 << 30)));
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    // Writes the file and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path / name, std::ios::binary) << bytes;
        return file(name);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
    // The folder's entries by name.
    std::vector<std::string> names() const {
        std::vector<std::string> v;
        for (const auto& e : std::filesystem::directory_iterator(path))
            v.push_back(e.path().filename());
        std::sort(v.begin(), v.end());
        return v;
    }
};
