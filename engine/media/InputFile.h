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

}  // namespace engine
