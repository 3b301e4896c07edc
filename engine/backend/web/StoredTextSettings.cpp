#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "engine/backend/web/WebSettings.h"
#include "engine/core/EventLog.h"

namespace engine {

StoredTextSettings::StoredTextSettings(Store store, std::string key)
    : store_(std::move(store)), key_(std::move(key)) {
    const std::optional<std::string> text = store_.read(key_);
    if (!text) return;
    std::map<std::string, Value> read;
    if (!parse(*text, read)) {
        corruptText_ = *text;
        logError("stored settings corrupt, using defaults: " + key_);
        return;
    }
    values_ = std::move(read);
}

bool StoredTextSettings::parse(const std::string& text, std::map<std::string, Value>& out) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        std::string key, kind, value, extra;
        if (!(in >> key >> kind >> value) || (in >> extra)) return false;
        if (kind == "bool") {
            if (value != "true" && value != "false") return false;
            out[key] = {true, value == "true" ? 1 : 0};
            continue;
        }
        if (kind != "int") return false;
        char* end = nullptr;
        errno = 0;
        const long v = std::strtol(value.c_str(), &end, 10);
        if (errno || *end || v < INT_MIN || v > INT_MAX) return false;
        out[key] = {false, static_cast<int>(v)};
    }
    return true;
}

std::string StoredTextSettings::format(const std::map<std::string, Value>& values) {
    std::string out = "# Tidy Up! settings\n";
    for (const auto& [key, v] : values) {
        out += key;
        out += v.isBool ? (v.number ? " bool true\n" : " bool false\n")
                        : " int " + std::to_string(v.number) + "\n";
    }
    return out;
}

void StoredTextSettings::flush() {
    if (corruptText_) {
        if (!store_.write(key_ + ".bad", *corruptText_))
            logError("stored settings: cannot keep the corrupt copy of " + key_);
        corruptText_.reset();
    }
    if (!store_.write(key_, format(values_))) logError("settings not saved: " + key_);
}

}  // namespace engine
