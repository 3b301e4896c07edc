#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/media/Settings.h"

namespace engine {

// Settings kept as one text value ("KEY bool|int VALUE" lines, like the desktop file) in a
// key-value store. A store that cannot be read gives the defaults; corrupt text gives the
// defaults and one log line, and is moved whole to "<key>.bad" at the next flush instead of
// being lost. Where the store refuses that, the text stays where it is, unreplaced, and a
// log line says so.
class StoredTextSettings : public UserSettings {
  public:
    struct Store {
        // Empty when nothing is stored; throws nothing. A store may cut a value longer than
        // kSettingsFileBytes to a little more than that: it is corrupt all the same.
        std::function<std::optional<std::string>(const std::string& key)> read;
        // False when the store refused (full, or switched off by the browser).
        std::function<bool(const std::string& key, const std::string& value)> write;
        // Moves the value of `key`, exactly as stored, to `to`; false (and `key` as it was)
        // when the store refused.
        std::function<bool(const std::string& key, const std::string& to)> move;
    };
    StoredTextSettings(Store store, std::string key, std::string heading = "settings");
    void flush() override;

  private:
    Store store_;
    std::string key_;
    std::string heading_;
    bool corrupt_ = false;
};

// The browser's localStorage under `key`, its text under the heading the program gives.
std::unique_ptr<UserSettings> makeLocalStorageSettings(const std::string& key,
                                                       const std::string& heading);

}  // namespace engine
