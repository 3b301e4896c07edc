#include "engine/media/Settings.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/EventLog.h"

namespace engine {

namespace {
std::unique_ptr<UserSettings>& current() {
    static std::unique_ptr<UserSettings> s = std::make_unique<MemorySettings>();
    return s;
}
}  // namespace

UserSettings& UserSettings::instance() {
    return *current();
}

void UserSettings::install(std::unique_ptr<UserSettings> settings) {
    current() = settings ? std::move(settings) : std::make_unique<MemorySettings>();
}

bool UserSettings::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.number != 0;
}

int UserSettings::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    return it == values_.end() ? defaultValue : it->second.number;
}

void UserSettings::setBoolForKey(const std::string& key, bool value) {
    values_[key] = {true, value ? 1 : 0};
}

void UserSettings::setIntegerForKey(const std::string& key, int value) {
    values_[key] = {false, value};
}

void MemorySettings::setBoolForKey(const std::string& key, bool value) {
    UserSettings::setBoolForKey(key, value);
    writes_.push_back(key + "=" + (value ? "true" : "false"));
}

void MemorySettings::setIntegerForKey(const std::string& key, int value) {
    UserSettings::setIntegerForKey(key, value);
    writes_.push_back(key + "=" + std::to_string(value));
}

namespace {

bool parseLine(const std::string& line, std::string& key, bool& isBool, int& number) {
    std::istringstream in(line);
    std::string kind, value, extra;
    if (!(in >> key >> kind >> value) || (in >> extra)) return false;
    if (kind == "bool") {
        if (value != "true" && value != "false") return false;
        isBool = true;
        number = value == "true";
        return true;
    }
    if (kind != "int") return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(value.c_str(), &end, 10);
    if (errno || *end || v < INT32_MIN || v > INT32_MAX) return false;
    isBool = false;
    number = static_cast<int>(v);
    return true;
}

}  // namespace

FileSettings::FileSettings(std::string path) : path_(std::move(path)) {
    std::ifstream in(path_);
    if (!in) {
        if (std::filesystem::exists(path_))
            logError("settings file unreadable, using defaults: " + path_);
        return;
    }
    std::map<std::string, Value> read;
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (line.empty() || line[0] == '#') continue;
        std::string key;
        bool isBool = false;
        int number = 0;
        if (!parseLine(line, key, isBool, number)) {
            corrupt_ = true;
            logError("settings file corrupt at line " + std::to_string(lineNo) +
                     ", using defaults: " + path_);
            return;
        }
        read[key] = {isBool, number};
    }
    values_ = std::move(read);
}

void FileSettings::flush() {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path_);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (corrupt_) {
        fs::rename(target, fs::path(path_ + ".bad"), ec);
        corrupt_ = false;
    }
    const std::string tmp = path_ + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << "# Tidy Up! settings\n";
        for (const auto& [key, v] : values_)
            out << key << (v.isBool ? " bool " : " int ")
                << (v.isBool ? (v.number ? "true" : "false") : std::to_string(v.number)) << "\n";
        out.flush();
        if (!out) {
            logError("settings not saved, cannot write " + tmp);
            return;
        }
    }
    fs::rename(tmp, target, ec);
    if (ec) logError("settings not saved, cannot replace " + path_);
}

std::string FileSettings::defaultPath(const std::string& folder) {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::string(xdg) + "/" + folder + "/settings.txt";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/" + folder + "/settings.txt";
    return folder + "-settings.txt";
}

}  // namespace engine
