#include "engine/media/Settings.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/core/EventLog.h"
#include "engine/media/InputFile.h"

namespace engine {

namespace {
// Starts with the in-memory kind, so instance() works before anything is installed. The reference
// lets install() swap the object, which destroys the old one.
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
    // The stored kind is not checked: an integer 2 reads as true here, and a stored true reads as
    // 1 through getIntegerForKey().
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
    // The base call stores the value for the getters; the list below only records the order of
    // writes, repeats included.
    UserSettings::setBoolForKey(key, value);
    writes_.push_back(key + "=" + (value ? "true" : "false"));
}

void MemorySettings::setIntegerForKey(const std::string& key, int value) {
    UserSettings::setIntegerForKey(key, value);
    writes_.push_back(key + "=" + std::to_string(value));
}

namespace {

constexpr size_t kMaxSettingsLine = 256;

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// A NUL or another control byte is no part of a settings text: a key holding one would
// never be read back by its name.
bool hasControlByte(std::string_view line) {
    for (const char c : line) {
        const auto b = static_cast<unsigned char>(c);
        if ((b < 0x20 && c != '\t' && c != '\r') || b == 0x7F) return true;
    }
    return false;
}

// "KEY bool|int VALUE": exactly three words.
bool parseLine(std::string_view line, std::string& key, UserSettings::Value& value) {
    std::string_view words[3];
    size_t n = 0, i = 0;
    while (i < line.size()) {
        while (i < line.size() && isBlank(line[i])) ++i;
        const size_t start = i;
        while (i < line.size() && !isBlank(line[i])) ++i;
        if (i == start) break;
        if (n == 3) return false;
        words[n++] = line.substr(start, i - start);
    }
    if (n != 3) return false;
    // A control byte in a key (a NUL above all) is damage, not a name the game gave.
    const auto control = [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; };
    if (std::any_of(words[0].begin(), words[0].end(), control)) return false;
    key.assign(words[0]);
    if (words[1] == "bool") {
        if (words[2] != "true" && words[2] != "false") return false;
        value = {true, words[2] == "true"};
        return true;
    }
    if (words[1] != "int") return false;
    int v = 0;
    const char* end = words[2].data() + words[2].size();
    const auto [ptr, ec] = std::from_chars(words[2].data(), end, v);
    if (ec != std::errc() || ptr != end) return false;
    value = {false, v};
    return true;
}

// Follows symlinks (relative ones from their own folder) to the file they name, even when
// it does not exist yet; a loop stops after a few steps and keeps the last link.
std::string followLinks(std::string path) {
    namespace fs = std::filesystem;
    for (int hops = 0; hops < 16; ++hops) {
        std::error_code ec;
        // Looks at the link itself, not its target. A path that does not exist is no symlink, so
        // the walk ends there and keeps it.
        if (!fs::is_symlink(fs::symlink_status(path, ec))) break;
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) break;
        path = (target.is_absolute() ? target : fs::path(path).parent_path() / target).string();
    }
    return path;
}

// A save's temporary file: the file's name, kTemporaryMark and six letters or digits
// (mkstemp's). The mark keeps a player's own "settings.txt.backup" out of it. kCopyMark is
// the mark the corrupt file's copy once had; a game killed while making one left it.
constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::string_view kCopyMark = ".bad.";
static_assert(kCopyMark.size() == kTemporaryMark.size());

bool isTemporaryName(std::string_view name, std::string_view file) {
    if (!name.starts_with(file)) return false;
    name.remove_prefix(file.size());
    if (!name.starts_with(kTemporaryMark) && !name.starts_with(kCopyMark)) return false;
    name.remove_prefix(kTemporaryMark.size());
    return name.size() == 6 && std::all_of(name.begin(), name.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c));
           });
}

// `fd` is still the file called `name`: a game starting may have removed that name.
bool stillNamed(int fd, const std::string& name) {
    struct stat held {
    }, named{};
    return ::fstat(fd, &held) == 0 && ::lstat(name.c_str(), &named) == 0 &&
           named.st_ino == held.st_ino && named.st_dev == held.st_dev;
}

// Removes the temporary files that saves killed before their rename left beside the file. A
// save holds a lock on its temporary file from its creation to its rename, so a file whose
// lock can be taken belongs to no running game.
void removeStrayTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path target(path);
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string file = target.filename().string();
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!isTemporaryName(name, file)) continue;
        const int fd = ::open(it->path().c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat held {};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillNamed(fd, it->path().string()))
            ::unlink(it->path().c_str());
        ::close(fd);
    }
}

// A file under a new temporary name beside `path`, locked, and still under that name: empty,
// or `path` itself under a second name (a hard link, or else a copy) when `ofPath`. The lock
// is held until the file is closed, so that a game starting meanwhile leaves it alone; one
// starting between the file's making and its lock takes it for a killed save's and removes
// it, and another is made.
int lockedTemporary(const std::string& path, bool ofPath, std::string& tmp) {
    for (int tries = 0; tries < 16; ++tries) {
        tmp = path + std::string(kTemporaryMark) + "XXXXXX";
        int fd = ::mkstemp(tmp.data());
        if (fd < 0) return -1;
        if (ofPath) {
            ::close(fd);
            ::unlink(tmp.c_str());
            std::error_code ec;
            if (::link(path.c_str(), tmp.c_str()) != 0) std::filesystem::copy_file(path, tmp, ec);
            fd = ec ? -1 : ::open(tmp.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0) {
                ::unlink(tmp.c_str());
                return -1;
            }
        }
        if (::flock(fd, LOCK_EX) == 0 && stillNamed(fd, tmp)) return fd;
        ::close(fd);
    }
    return -1;
}

// Mode bits a new file gets from open(): 0666 less the process's umask.
mode_t newFileMode() {
    // The mask can only be read by setting it, so it is set to 0 and put back at once. A mask of
    // 022 then gives 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

bool parseSettingsText(std::string_view text, UserSettings::Values& out, int& badLine) {
    badLine = 0;
    if (text.size() > kSettingsFileBytes) return false;
    UserSettings::Values read;
    TextLines lines(withoutByteOrderMark(text));
    std::string_view line;
    while (lines.next(line)) {
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (hasControlByte(line)) {
            badLine = lines.number();
            return false;
        }
        // An indented '#' starts a comment too: a key read from it would not read back.
        const size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string_view::npos || line[first] == '#') continue;
        std::string key;
        UserSettings::Value value{};
        if (line.size() > kMaxSettingsLine || !parseLine(line, key, value)) {
            badLine = lines.number();
            return false;
        }
        read[key] = value;
    }
    out = std::move(read);
    return true;
}

std::string formatSettingsText(const UserSettings::Values& values, std::string_view heading) {
    // Always a first line of its own: a key that begins with a byte order mark would lose
    // the mark if it came first.
    std::string out = "# ";
    out += heading;
    out += "\n";
    for (const auto& [key, v] : values) {
        out += key;
        out += v.isBool ? (v.number ? " bool true\n" : " bool false\n")
                        : " int " + std::to_string(v.number) + "\n";
    }
    return out;
}

bool FileSettings::usable(const std::string& path, std::string& why) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return true;  // the first launch writes it
        why = std::strerror(errno);
        return false;
    }
    if (S_ISDIR(st.st_mode)) {
        why = "it is a folder";
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        why = "not a regular file (a device, FIFO or socket)";
        return false;
    }
    if (::access(path.c_str(), R_OK) != 0) {
        why = std::strerror(errno);
        return false;
    }
    return true;
}

FileSettings::FileSettings(std::string path, std::string heading)
    : path_(followLinks(std::move(path))), heading_(std::move(heading)) {
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) {
        removeStrayTemporaries(path_);
        return;  // none yet
    }
    readDevice_ = st.st_dev;
    readInode_ = st.st_ino;
    if (!S_ISREG(st.st_mode)) {
        writable_ = false;
        logError("settings file is not a regular file, using defaults and leaving it alone: " +
                 printable(path_, 200));
        return;
    }
    // Root may write anything: the mode bits say what the owner meant.
    if ((st.st_mode & 0222) == 0 || ::access(path_.c_str(), W_OK) != 0) {
        writable_ = false;
        logError("settings file is read-only, changes are not saved: " + printable(path_, 200));
    } else {
        removeStrayTemporaries(path_);
    }
    std::string text, why;
    if (!readInputFile(path_, kSettingsFileBytes, text, why)) {
        // Too big is damage like any other; unreadable is not ours to set aside.
        corrupt_ = st.st_size > static_cast<off_t>(kSettingsFileBytes);
        logError("settings file " + std::string(corrupt_ ? "corrupt" : "unreadable") + " (" + why +
                 "), using defaults: " + printable(path_, 200));
        return;
    }
    Values read;
    int badLine = 0;
    if (!parseSettingsText(text, read, badLine)) {
        corrupt_ = true;
        logError("settings file corrupt at line " + std::to_string(badLine) +
                 ", using defaults: " + printable(path_, 200));
        return;
    }
    values_ = std::move(read);
}

void FileSettings::flush() {
    if (!writable_) return;
    std::error_code ec;
    const std::filesystem::path target(path_);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    if (corrupt_ && keepCorruptCopy()) corrupt_ = false;
    // A corrupt file that could not be kept aside is not replaced: it may be all there is.
    if (corrupt_) {
        logError("settings not saved, cannot keep the corrupt file as " +
                 printable(path_ + ".bad", 200));
        return;
    }
    if (!writeAtomically(formatSettingsText(values_, heading_)))
        logError("settings not saved, cannot replace " + printable(path_, 200));
}

bool FileSettings::keepCorruptCopy() const {
    // Under a temporary name like a save's, then renamed: the settings file itself stays in
    // place until the new one replaces it, and a game killed on the way leaves a file that
    // the next start removes.
    std::string tmp;
    const int fd = lockedTemporary(path_, true, tmp);
    if (fd < 0) return false;
    // Another game sharing the file may have kept it aside and replaced it since it was read:
    // the file there now is not known to be damaged, and must not take the copy's place.
    const auto isReadFile = [this](const struct stat& st) {
        return st.st_dev == readDevice_ && st.st_ino == readInode_;
    };
    struct stat copy {
    }, now{};
    const bool damaged = (::fstat(fd, &copy) == 0 && isReadFile(copy)) ||
                         (::stat(path_.c_str(), &now) == 0 && isReadFile(now));
    const bool kept = damaged && ::rename(tmp.c_str(), (path_ + ".bad").c_str()) == 0;
    if (!kept) ::unlink(tmp.c_str());
    ::close(fd);
    return kept || !damaged;
}

bool FileSettings::writeAtomically(const std::string& text) const {
    std::string tmp;
    const int fd = lockedTemporary(path_, false, tmp);
    if (fd < 0) return false;
    struct stat st {};
    const mode_t mode = ::stat(path_.c_str(), &st) == 0 ? (st.st_mode & 07777) : newFileMode();
    bool ok = ::fchmod(fd, mode) == 0;
    for (size_t done = 0; ok && done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // Renamed while still locked: closed first, the finished file would look like a killed
    // save's to a game starting then.
    ok = ok && ::rename(tmp.c_str(), path_.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    ::close(fd);
    if (!ok) return false;
    // The rename itself reaches the disk with the folder.
    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

std::string FileSettings::defaultPath(const std::string& folder) {
    // A variable that is set but empty is passed over like an unset one. With neither, the file is
    // relative to the working directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::string(xdg) + "/" + folder + "/settings.txt";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/" + folder + "/settings.txt";
    return folder + "-settings.txt";
}

}  // namespace engine
