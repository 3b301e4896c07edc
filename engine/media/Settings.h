#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The stored user settings: booleans and integers by key, written out by flush().
class UserSettings {
  public:
    struct Value {
        bool isBool;
        int number;
    };
    using Values = std::map<std::string, Value>;

    virtual ~UserSettings() = default;
    virtual bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    virtual int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    virtual void setBoolForKey(const std::string& key, bool value);
    virtual void setIntegerForKey(const std::string& key, int value);
    virtual void flush() = 0;

    static UserSettings& instance();
    static void install(std::unique_ptr<UserSettings> settings);

  protected:
    Values values_;
};

// The stored text of the settings, the same in every front end: "# comment" lines and one
// "KEY bool|int VALUE" line per setting, blanks between words, "\r\n" line ends and a byte
// order mark allowed. Text longer than kSettingsFileBytes, a line longer than 256 bytes, or a
// control byte other than a tab (a NUL) anywhere, is corrupt. On failure `badLine` is the
// 1-based line at fault (0: the whole text). The written text starts with the comment
// "# <heading>": the program names itself there.
bool parseSettingsText(std::string_view text, UserSettings::Values& out, int& badLine);
std::string formatSettingsText(const UserSettings::Values& values,
                               std::string_view heading = "settings");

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

// A small file of settings text. Only a regular file is read or replaced; a symlink is
// followed and its target written. A flush writes a unique temporary file in the same
// folder, syncs it to disk and renames it over the file. An unreadable, corrupt or oversized
// file gives the defaults and one log line; the corrupt file is copied to "<file>.bad"
// before it is replaced, so that a settings file exists at every instant. A read-only file
// is read and never written (one log line).
class FileSettings : public UserSettings {
  public:
    explicit FileSettings(std::string path, std::string heading = "settings");
    void flush() override;
    // The file written: the path with its symlinks followed.
    const std::string& path() const { return path_; }

    // Where the desktop keeps a program's settings: $XDG_CONFIG_HOME/<folder>/settings.txt
    // or ~/.config/...
    static std::string defaultPath(const std::string& folder);
    // False, with the reason, for a path that exists and is not a readable regular file
    // (a folder, a device, a FIFO, a socket); asked without opening it.
    static bool usable(const std::string& path, std::string& why);

  private:
    bool keepCorruptCopy() const;
    bool writeAtomically(const std::string& text) const;

    std::string path_;
    std::string heading_;
    bool corrupt_ = false;
    bool writable_ = true;
    // The file as it was read (device and inode): the copy kept aside is of that file alone.
    unsigned long long readDevice_ = 0, readInode_ = 0;
};

}  // namespace engine
