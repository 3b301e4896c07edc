#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// The stored user settings: booleans and integers by key, written out by flush().
class UserSettings {
  public:
    virtual ~UserSettings() = default;
    virtual bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    virtual int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    virtual void setBoolForKey(const std::string& key, bool value);
    virtual void setIntegerForKey(const std::string& key, int value);
    virtual void flush() = 0;

    static UserSettings& instance();
    static void install(std::unique_ptr<UserSettings> settings);

  protected:
    struct Value {
        bool isBool;
        int number;
    };
    std::map<std::string, Value> values_;
};

// Kept in memory; records writes and flushes (tests, and the web build's fallback).
class MemorySettings : public UserSettings {
  public:
    void setBoolForKey(const std::string& key, bool value) override;
    void setIntegerForKey(const std::string& key, int value) override;
    void flush() override { ++flushes_; }
    int flushes() const { return flushes_; }
    // "KEY=value" in the order written.
    const std::vector<std::string>& writes() const { return writes_; }

  private:
    int flushes_ = 0;
    std::vector<std::string> writes_;
};

// A small text file, one "KEY bool|int VALUE" line per setting, replaced atomically on flush.
// An unreadable or corrupt file gives the defaults and one log line; the corrupt file is
// kept beside the new one as "<file>.bad".
class FileSettings : public UserSettings {
  public:
    explicit FileSettings(std::string path);
    void flush() override;
    const std::string& path() const { return path_; }

    // Where the desktop keeps a program's settings: $XDG_CONFIG_HOME/<folder>/settings.txt
    // or ~/.config/...
    static std::string defaultPath(const std::string& folder);

  private:
    std::string path_;
    bool corrupt_ = false;
};

}  // namespace engine
