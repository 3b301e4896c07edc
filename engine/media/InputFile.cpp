/*
 * Reads files and text from outside the program within fixed limits. A file is opened, judged by
 * what its open descriptor says, and read into a private buffer that reaches the caller only on
 * success. The text helpers serve the steps after that: a leading mark is dropped, lines are
 * handed out as views into the caller's text, which must outlive them, and unprintable bytes are
 * escaped for messages.
 */
#include "engine/media/InputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

bool readInputFile(const std::string& path, size_t maxBytes, std::string& out, std::string& why) {
    // Non-blocking, so that opening a FIFO cannot hang; only regular files are read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Asked of the open descriptor, not the path, so the answer holds for the very file that is
    // read below.
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok) {
        why = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        why = "it is a folder";
        ok = false;
    } else if (!S_ISREG(st.st_mode)) {
        why = "not a regular file";
        ok = false;
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        why = "larger than " + std::to_string(maxBytes) + " bytes";
        ok = false;
    }
    std::string data;
    if (ok) {
        // The file may grow while it is read: never take more than the bound. The buffer
        // starts at the file's size (plus a byte, to see growth) and grows only if it does.
        const size_t limit = maxBytes + 1;
        // A 100-byte file gets a buffer of 101: one read fills 100, and the next finds the end
        // without growing it.
        data.resize(std::min(limit, static_cast<size_t>(st.st_size) + 1));
        size_t got = 0;
        while (got < limit) {
            if (got == data.size()) data.resize(std::min(limit, data.size() * 2));
            const ssize_t n = ::read(fd, data.data() + got, data.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = std::strerror(errno);
                ok = false;
                break;
            }
            if (n == 0) break;
            got += static_cast<size_t>(n);
        }
        if (ok && got > maxBytes) {
            why = "larger than " + std::to_string(maxBytes) + " bytes";
            ok = false;
        }
        data.resize(got);
    }
    ::close(fd);
    if (ok) out = std::move(data);
    return ok;
}

std::string printable(std::string_view text, size_t maxChars) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Tested before a character is added, so an escape may overshoot: 59 characters and one
        // escape make 63 before the dots.
        if (out.size() >= maxChars) {
            out += "...";
            break;
        }
        const auto c = static_cast<unsigned char>(text[i]);
        // The backslash is escaped too, so that text which merely looks like an escape cannot be
        // taken for one.
        if (c >= 0x20 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\x%02X", c);
            out += buf;
        }
    }
    return out;
}

std::string_view withoutByteOrderMark(std::string_view text) {
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    if (text.substr(0, kMark.size()) == kMark) text.remove_prefix(kMark.size());
    return text;
}

bool TextLines::next(std::string_view& line) {
    if (rest_.empty()) return false;
    ++number_;
    const size_t eol = rest_.find('\n');
    line = rest_.substr(0, eol);
    // A final '\n' leaves nothing behind it, so a text that ends in one gets no extra empty line.
    rest_.remove_prefix(eol == std::string_view::npos ? rest_.size() : eol + 1);
    return true;
}

}  // namespace engine
