#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Size bounds of the files the game reads, each well above what its own files need.
inline constexpr size_t kReplayFileBytes = 4 << 20;  // about 500,000 events
inline constexpr size_t kSettingsFileBytes = 64 << 10;
inline constexpr size_t kParticleFileBytes = 256 << 10;
inline constexpr size_t kPictureFileBytes = 16 << 20;
inline constexpr size_t kSoundFileBytes = 16 << 20;

// Reads a whole regular file of at most maxBytes. Anything else (missing, a folder, a device,
// a FIFO, too big) is refused with the reason in `why`, without blocking on it.
bool readInputFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why);

// Outside text fit for a message: bytes that are not printable ASCII become \xNN, and text
// beyond maxChars is cut with "...".
std::string printable(std::string_view text, size_t maxChars = 60);

// The text without a leading UTF-8 byte order mark, which some editors write.
std::string_view withoutByteOrderMark(std::string_view text);

// A text's lines in turn, numbered from 1: split at '\n', which the line leaves out (a '\r'
// before it stays, for the caller to keep or strip). A last line without a '\n' is a line;
// an empty text has none.
class TextLines {
  public:
    explicit TextLines(std::string_view text) : rest_(text) {}
    // The next line; false once there is none.
    bool next(std::string_view& line);
    // The number of the line next() gave last.
    int number() const { return number_; }

  private:
    std::string_view rest_;
    int number_ = 0;
};

}  // namespace engine
