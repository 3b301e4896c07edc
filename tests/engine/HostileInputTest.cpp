// Damaged, oversized and odd files are refused in bounded time and memory, reported by name,
// and never cost the player a good settings file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <stb/stb_image.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Harness.h"
#include "TempDir.h"
#include "engine/core/Random.h"
#include "engine/media/AssetFolder.h"
#include "engine/media/Audio.h"
#include "engine/media/InputFile.h"
#include "engine/media/Settings.h"
#include "engine/media/Texture.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Reads in binary, so zero bytes and line endings survive. A file that cannot be opened gives an
// empty string, not an error.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Makes a real PNG by writing it to a temporary folder and reading it back. Each byte of the
// pixels is 200, a value the picture test looks for after decoding.
std::string pngBytes(int width, int height) {
    TempDir dir;
    Image img;
    img.width = width;
    img.height = height;
    img.rgba.assign(static_cast<size_t>(width * height * 4), 200);
    EXPECT_TRUE(writePng(dir.file("p.png"), img));
    return readAll(dir.file("p.png"));
}

// A PNG signature and an IHDR chunk claiming the size, and nothing more.
std::string pngHeaderClaiming(uint32_t width, uint32_t height) {
    // The 33 bytes are the 8-byte signature and the whole IHDR chunk: 4 of length, 4 of type, 13
    // of data and 4 of checksum. The checksum stays that of the 1 x 1 picture.
    std::string header = pngBytes(1, 1).substr(0, 33);
    for (int i = 0; i < 4; ++i) {
        // PNG stores sizes with the high byte first, the width at offset 16 and the height at 20.
        // For 16000, which is 0x3E80, the shifts of 24, 16, 8 and 0 give 00 00 3E 80.
        header[16 + i] = static_cast<char>(width >> (24 - 8 * i));
        header[20 + i] = static_cast<char>(height >> (24 - 8 * i));
    }
    return header;
}

// The length is passed explicitly because the data holds zero bytes, and a string built from the
// bare literal would stop at the first one.
const std::string kTwoGigabyteClaim(
    "\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00\x00\x05\x00\x00"
    "\x00\x03\x08\x00\x00\x00\x00\x7E\x5D\xCC\x02\x00\x00\x00\x11\x49\x44\x41\x54\x08\xD7\x63"
    "\xAC\x63\x60\x60\x60\x60\x62\x40\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x00\x11"
    "\x49\x44\x41\x54\x08\xD7\x54\x38\x84\x1F\x00\x00\x00\x00\x49\x45\x4E\x44\xAE",
    85);

// A BMP header claiming 4096 x 4096 pixels, 24 bits each, and a few bytes of them.
const std::string kBmpClaimingFullSize = [] {
    std::string bmp("BM\x46\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0", 18);
    bmp += std::string("\0\x10\0\0\0\x10\0\0\x01\0\x18\0", 12);
    return bmp + std::string(70 - bmp.size(), '\0');
}();

}  // namespace

TEST(InputFile, OnlyABoundedRegularFileIsRead) {
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    // Opening a pipe for reading normally blocks until a writer comes, and none does here. The
    // reader has to refuse it without hanging.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        size_t bound;
        const char* why;  // null: read
    };
    // The bound is inclusive: 5 bytes pass a bound of 5 and 6 do not. An empty file counts as
    // read. /dev/zero never ends, so it has to be refused by its kind and not by its length.
    const Case cases[] = {
        {dir.write("ok.txt", "12345"), 5, nullptr},
        {dir.write("big.txt", "123456"), 5, "larger than 5 bytes"},
        {dir.write("empty.txt", ""), 5, nullptr},
        {dir.file("none.txt"), 5, "No such file"},
        {dir.path.string(), 5, "it is a folder"},
        {fifo, 5, "not a regular file"},
        {"/dev/zero", 5, "not a regular file"},
    };
    for (const Case& c : cases) {
        // The starting text is a marker: if a refused read had cleared or partly filled the
        // output, the comparison below would show it.
        std::string text = "before", why;
        const bool read = readInputFile(c.path, c.bound, text, why);
        EXPECT_EQ(read, c.why == nullptr) << c.path << ": " << why;
        if (c.why) {
            EXPECT_NE(why.find(c.why), std::string::npos) << c.path << ": " << why;
            EXPECT_EQ(text, "before") << "a refused file leaves the output alone";
        }
    }
}

TEST(InputFile, OutsideTextIsQuotedEscapedAndCut) {
    struct Case {
        std::string text;
        std::string shown;
    };
    // A backslash in the input comes out as \x5C, so an escape in the output cannot be mistaken
    // for text that was there already. The length 8 keeps the zero byte in the third case. Ten
    // million characters are cut to the first 60 and three dots.
    const Case cases[] = {
        {"plain 1.5", "plain 1.5"},
        {"\xEF\xBB\xBF"
         "1",
         "\\xEF\\xBB\\xBF1"},
        {std::string("a\0b\x1b[2J\\", 8), "a\\x00b\\x1B[2J\\x5C"},
        {std::string(10'000'000, '7'), std::string(60, '7') + "..."},
    };
    for (const Case& c : cases) EXPECT_EQ(printable(c.text), c.shown);
    EXPECT_EQ(withoutByteOrderMark("\xEF\xBB\xBF# x"), "# x");
}

TEST(InputFile, TextSplitsIntoNumberedLinesAsWritten) {
    struct Case {
        std::string_view text;
        std::vector<std::string_view> lines;
    };
    // A newline ends a line and does not start another: "a\n\nb\n" is three lines, with no empty
    // fourth. Hence empty text has no lines while a lone "\n" has one empty line. A zero byte is
    // an ordinary character.
    const Case cases[] = {
        {"", {}},
        {"\n", {""}},
        {"a", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\n\nb\n", {"a", "", "b"}},
        // The parser that wants no '\r' strips it itself.
        {"a\r\nb\r\n", {"a\r", "b\r"}},
        {std::string_view("a\0b\n", 4), {std::string_view("a\0b", 3)}},
    };
    for (const Case& c : cases) {
        TextLines lines(c.text);
        std::vector<std::string_view> got;
        std::string_view line;
        while (lines.next(line)) {
            got.push_back(line);
            // Numbers start at 1 and belong to the line just returned, which is what error
            // messages need.
            EXPECT_EQ(lines.number(), static_cast<int>(got.size()));
        }
        EXPECT_EQ(got, c.lines) << printable(c.text);
    }
}

TEST(SettingsText, CorruptTextNamesTheLineAndGoodTextReadsInAnyLineEnding) {
    struct Case {
        std::string text;
        int badLine;  // -1: good
    };
    const Case cases[] = {
        {"# c\nA bool true\r\nB int -7\r\n\r\n", -1},
        {"\xEF\xBB\xBF"
         "A bool true\n",
         -1},
        {"A\tbool\ttrue", -1},
        {"A bool yes\n", 1},
        {"A bool true\nB int 6x\n", 2},
        {"A int 2147483648\n", 1},
        {"A int +5\n", 1},
        {"A bool true extra\n", 1},
        {"A\n", 1},
        {std::string(300, 'K') + " int 1\n", 1},
        {"A int 1\n" + std::string(kSettingsFileBytes, '#'), 0},
        {std::string("A bool true\0", 12), 1},
        // A NUL or another control byte anywhere, a comment too: a key holding one was read and
        // written back, and would never be found again.
        {std::string("A int 1\nKE\0Y bool true\n", 23), 2},
        {std::string("A bool true\n\0B bool true\n", 25), 2},
        {"# a bell \x07\nA bool true\n", 1},
        {"A bool true\nB\x7F int 1\n", 2},
        {"KEY\x1B[2J int 1\n", 1},
        {"KEY\x7F int 1\n", 1},
        {"K\xC3\xA9Y int 1\n", -1},
        // Found by the settings fuzz target, and now refused for its control bytes, the first
        // of them in a comment.
        {std::string("\n ##MULTN\xEA\x01\0O int 6 \nMULTN\xEA_A\0FDG\xFF\xFF\x1B"
                     "AG bool false ",
                     50),
         2},
    };
    for (const Case& c : cases) {
        UserSettings::Values values;
        int badLine = -1;
        const bool ok = parseSettingsText(c.text, values, badLine);
        EXPECT_EQ(ok, c.badLine < 0) << printable(c.text);
        if (!ok) {
            EXPECT_EQ(badLine, c.badLine) << printable(c.text);
        }
    }
}

TEST(SettingsText, WhatIsReadIsWrittenBackTheSame) {
    const std::string texts[] = {
        "A bool true\nB int -7\n",
        "  # an indented comment\n\tA bool false\n",
        // Found by the settings fuzz target: a key that began with '#' was written as a
        // comment and lost (its control bytes left out, which are refused now).
        "\n ##MULTN\xEAO int 6 \nMULTN\xEA_AFDG\xFF\xFF"
        "AG bool false ",
        // Found by it too: a key that begins with a byte order mark, written first, lost the
        // mark when read back.
        "# O int 6\n\xEF\xBB\xBFOV bool false\n",
    };
    for (const std::string& text : texts) {
        UserSettings::Values values, again;
        int badLine = 0;
        ASSERT_TRUE(parseSettingsText(text, values, badLine)) << printable(text);
        ASSERT_TRUE(parseSettingsText(formatSettingsText(values), again, badLine));
        EXPECT_EQ(again.size(), values.size()) << printable(text);
        for (const auto& [key, v] : values) {
            EXPECT_EQ(again[key].isBool, v.isBool) << printable(key);
            EXPECT_EQ(again[key].number, v.number) << printable(key);
        }
    }
}

TEST(Settings, ASymlinkIsFollowedAndItsTargetWritten) {
    testing_support::Harness h;
    TempDir dir;
    fs::create_directories(dir.path / "real");
    // The link target is relative, so it is resolved from the folder that holds the link.
    fs::create_symlink("real/settings.txt", dir.path / "link.txt");
    {
        // The inner scope ends this object before the files are inspected, so the checks see only
        // what reached the disk.
        FileSettings s(dir.file("link.txt"));
        s.setIntegerForKey("MULTILANGNO", 3);
        s.flush();
    }
    // Saving over the link's own path would have left a plain file here and the old target
    // untouched. The value is therefore read back through the real path.
    EXPECT_TRUE(fs::is_symlink(dir.path / "link.txt"));
    EXPECT_EQ(FileSettings(dir.file("real/settings.txt")).getIntegerForKey("MULTILANGNO"), 3);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"link.txt", "real"}));
}

TEST(Settings, AReadOnlyFileIsLeftAsItIs) {
    testing_support::Harness h;
    TempDir dir;
    const std::string file = dir.write("settings.txt", "FIRSTTIME bool true\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read);
    FileSettings s(file);
    EXPECT_TRUE(s.getBoolForKey("FIRSTTIME"));
    // The change is made in memory and cannot be saved. The two flushes together may log only one
    // warning, and the file must keep both its bytes and its mode.
    s.setBoolForKey("FIRSTTIME", false);
    s.flush();
    s.flush();
    EXPECT_EQ(readAll(file), "FIRSTTIME bool true\n");
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(h.logCount("settings file is read-only"), 1u);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"settings.txt"});
}

TEST(Settings, DamagedFilesAreKeptAsideAndReplacedNeverLost) {
    testing_support::Harness h;
    struct Case {
        const char* name;
        std::string bytes;
        const char* log;
    };
    // The huge line is one byte over the limit. The binary case is split after \x7f because the E
    // that follows is a hex digit and would be taken into the escape; its length of 7 keeps the
    // zero bytes.
    const Case cases[] = {
        {"corrupt line", "FIRSTTIME bool true\nMULTILANGNO int 6x\n", "corrupt at line 2"},
        {"one huge line", std::string(kSettingsFileBytes + 1, 'A'), "larger than"},
        {"binary",
         std::string("\x7f"
                     "ELF\0\0\x01",
                     7),
         "corrupt at line 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string file = dir.write("settings.txt", c.bytes);
        // Sets a known mode, so the check after the save does not depend on the umask of whoever
        // runs the test.
        fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
        FileSettings s(file);
        EXPECT_FALSE(s.getBoolForKey("FIRSTTIME", false));
        EXPECT_TRUE(h.logContains(c.log));
        s.setIntegerForKey("MULTILANGNO", 2);
        s.flush();
        // The save must keep the damaged bytes unchanged under the .bad name, while the new file
        // holds the value just set.
        EXPECT_EQ(readAll(file + ".bad"), c.bytes);
        EXPECT_EQ(FileSettings(file).getIntegerForKey("MULTILANGNO"), 2);
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::owner_write)
            << "the replaced file keeps its mode";
        EXPECT_EQ(dir.names(), (std::vector<std::string>{"settings.txt", "settings.txt.bad"}))
            << "no temporary file is left behind";
    }
}

// The first game to save keeps the damaged file aside and replaces it; the second must not
// put the good file in the copy's place.
TEST(Settings, TwoGamesStartedOnADamagedFileKeepTheDamagedCopy) {
    testing_support::Harness h;
    TempDir dir;
    const std::string file = dir.write("settings.txt", "FIRSTTIME bool maybe\n");
    FileSettings first(file), second(file);
    first.flush();
    second.setIntegerForKey("MULTILANGNO", 6);
    second.flush();
    EXPECT_EQ(readAll(file + ".bad"), "FIRSTTIME bool maybe\n");
    EXPECT_EQ(FileSettings(file).getIntegerForKey("MULTILANGNO"), 6);
    EXPECT_FALSE(h.logContains("not saved"));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"settings.txt", "settings.txt.bad"}));
}

TEST(Settings, TwoGamesSharingAFileBothSave) {
    testing_support::Harness h;
    TempDir dir;
    // Both objects start before the file exists and then save in turn, so each flush after the
    // first finds a file last written by the other. `b` saves last, and its final value is 2.
    FileSettings a(dir.file("settings.txt"));
    FileSettings b(dir.file("settings.txt"));
    for (int i = 0; i < 3; ++i) {
        a.setIntegerForKey("A", i);
        a.flush();
        b.setIntegerForKey("B", i);
        b.flush();
    }
    EXPECT_FALSE(h.logContains("not saved"));
    EXPECT_EQ(FileSettings(dir.file("settings.txt")).getIntegerForKey("B"), 2);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"settings.txt"});
}

// A game starting takes the temporary files no game holds locked for a killed save's: never
// one that another game's save has just made or has finished and is about to rename.
TEST(Settings, AGameStartingDuringAnotherGamesSaveLeavesThatSaveWhole) {
    testing_support::Harness h;
    TempDir dir;
    const std::string file = dir.file("settings.txt");
    FileSettings saver(file);
    const pid_t starting = ::fork();
    ASSERT_GE(starting, 0);
    if (starting == 0)
        for (;;) FileSettings another(file);
    constexpr int kSaves = 300;
    for (int i = 1; i <= kSaves; ++i) {
        saver.setIntegerForKey("A", i);
        saver.flush();
    }
    ::kill(starting, SIGKILL);
    ::waitpid(starting, nullptr, 0);
    EXPECT_EQ(h.logCount("not saved"), 0u);
    EXPECT_EQ(FileSettings(file).getIntegerForKey("A"), kSaves);
    EXPECT_EQ(dir.names(), std::vector<std::string>{"settings.txt"});
}

TEST(Settings, TemporaryFilesOfAKilledSaveGoAtTheNextStart) {
    testing_support::Harness h;
    TempDir dir;
    dir.write("settings.txt", "A int 1\n");
    dir.write("settings.txt.tmp-Ab12Cd", "A int");  // killed while writing
    dir.write("settings.txt.tmp-000000", "");       // killed before writing
    dir.write("settings.txt.bad.x1Y2z3", "A in");   // killed keeping a corrupt file aside
    dir.write("settings.txt.backup", "A int 0\n");  // the player's own
    dir.write("settings.txt.tmp-toolong", "");
    // A save of another game still under way holds its file locked.
    const std::string live = dir.write("settings.txt.tmp-Live01", "A int");
    const int held = ::open(live.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    FileSettings s(dir.file("settings.txt"));
    EXPECT_EQ(s.getIntegerForKey("A"), 1);
    EXPECT_EQ(dir.names(),
              (std::vector<std::string>{"settings.txt", "settings.txt.backup",
                                        "settings.txt.tmp-Live01", "settings.txt.tmp-toolong"}));
    ::close(held);
    FileSettings again(dir.file("settings.txt"));
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"settings.txt", "settings.txt.backup",
                                                     "settings.txt.tmp-toolong"}));
}

TEST(Settings, OnlyARegularFileOrNoneIsUsable) {
    TempDir dir;
    const std::string fifo = dir.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string socketPath = dir.file("sock");
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // `copy` adds no terminator. The address was zeroed and its last byte is left out of the copy,
    // so the path always ends in a zero. Binding is what creates the socket file.
    socketPath.copy(addr.sun_path, sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    fs::create_symlink("fifo", dir.path / "to-fifo");
    struct Case {
        std::string path;
        const char* why;  // null: usable
    };
    // A missing file is usable because saving creates it. A link is judged by what it points to,
    // so the one leading to the pipe is refused like the pipe.
    const Case cases[] = {
        {dir.write("settings.txt", "A bool true\n"), nullptr},
        {dir.file("none.txt"), nullptr},
        {dir.path.string(), "folder"},
        {fifo, "not a regular file"},
        {dir.file("to-fifo"), "not a regular file"},
        {socketPath, "not a regular file"},
        {"/dev/null", "not a regular file"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(FileSettings::usable(c.path, why), c.why == nullptr) << c.path;
        if (c.why) {
            EXPECT_NE(why.find(c.why), std::string::npos) << c.path << ": " << why;
        }
    }
    ::close(sock);
}

TEST(Pictures, DamagedOrHugePicturesAreReportedByNameAndDrawnAsAPlaceholder) {
    testing_support::Harness h;
    TempDir dir;
    AssetFolder::set(dir.path.string());
    const std::string good = pngBytes(6, 4);
    // Whole, but its compressed pixels overwritten.
    std::string spoilt = good;
    spoilt.replace(spoilt.find("IDAT") + 4, 8, std::string(8, '\xFF'));
    struct Case {
        const char* name;
        std::string bytes;
        const char* log;
        Size size;
    };
    const Case cases[] = {
        {"good.png", good, nullptr, {6, 4}},
        {"empty.png", "", "bad picture (not a PNG or JPEG picture) empty.png", kPlaceholderSize},
        {"text.png", "hello", "bad picture (not a PNG or JPEG picture) text.png", kPlaceholderSize},
        {"huge.png", pngHeaderClaiming(16000, 16000),
         "bad picture (claims 16000 x 16000, above 4096 x 4096) huge.png", kPlaceholderSize},
        {"tall.png", pngHeaderClaiming(4, 5000), "above 4096 x 4096) tall.png", kPlaceholderSize},
        {"cut.png", good.substr(0, 40), "bad picture (cut short) cut.png", kPlaceholderSize},
        {"no-end.png", good.substr(0, good.size() - 12), "(cut short) no-end.png",
         kPlaceholderSize},
        {"spoilt.png",
         spoilt,
         "picture cannot be decoded, drawn as a placeholder: spoilt.png",
         {6, 4}},
        // Found by the picture fuzz target: the decoder reserved 2 GB for a chunk this
        // 85-byte file claims and does not hold.
        {"claims.png", kTwoGigabyteClaim, "bad picture (cut short) claims.png", kPlaceholderSize},
        // Other formats the decoder library knows, under a picture's name: a PPM crashed it,
        // a 70-byte BMP claimed 4096 x 4096.
        {"ppm.png", "P6\n4000 4000\n255\n" + std::string(25, '\0'),
         "bad picture (not a PNG or JPEG picture) ppm.png", kPlaceholderSize},
        {"bmp.png", kBmpClaimingFullSize, "bad picture (not a PNG or JPEG picture) bmp.png",
         kPlaceholderSize},
        // Found by the picture fuzz target: tables that would make the decoder write past
        // its room, or read a table never defined.
        {"codes.jpg", readAll(TIDYUP_FUZZ_CORPUS "/pictures/too-many-codes.jpg"),
         "bad picture (damaged JPEG tables) codes.jpg", kPlaceholderSize},
        {"codes-cut.jpg", readAll(TIDYUP_FUZZ_CORPUS "/pictures/too-many-codes-cut.jpg"),
         "bad picture (damaged JPEG tables) codes-cut.jpg", kPlaceholderSize},
        {"undefined.jpg", readAll(TIDYUP_FUZZ_CORPUS "/pictures/undefined-table.jpg"),
         "bad picture (damaged JPEG tables) undefined.jpg", kPlaceholderSize},
        // A table after fill bytes and a stuffed byte in a scan's data, which the decoder
        // reads on through and the check took for a segment's start.
        {"fill.jpg", readAll(TIDYUP_FUZZ_CORPUS "/pictures/codes-after-fill-bytes.jpg"),
         "bad picture (damaged JPEG tables) fill.jpg", kPlaceholderSize},
        // Found by the picture fuzz target: Debian's decoder reads past a 16-bit PGM (or any
        // of the other kinds it knows) that a picture file turned into.
        {"pgm.png", "P54004\n25\n5595\x93\x08", "bad picture (not a PNG or JPEG picture) pgm.png",
         kPlaceholderSize},
        {"gif.png", "GIF89a\x01\x00\x01\x00\x00\x00\x00;",
         "bad picture (not a PNG or JPEG picture) gif.png", kPlaceholderSize},
        {"none.png", "", "missing picture none.png", kPlaceholderSize},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) != "none.png") dir.write(c.name, c.bytes);
        const TextureRef t = TextureCache::get(c.name);
        EXPECT_EQ(t->size().width, c.size.width);
        EXPECT_EQ(t->size().height, c.size.height);
        const Image& img = t->pixels();
        EXPECT_EQ(img.width, static_cast<int>(c.size.width));
        EXPECT_EQ(img.rgba.size(), static_cast<size_t>(c.size.width * c.size.height * 4));
        if (c.log)
            EXPECT_EQ(h.logCount(c.log), 1u);
        else
            EXPECT_EQ(img.rgba[0], 200);
    }
}

namespace {

void appendPng(png_structp png, png_bytep bytes, size_t count) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(bytes), count);
}

// A PNG of the given kind, its samples from a pattern (every bit of them varied).
std::string pngOf(int colourType, int depth, bool interlaced, bool transparentColour) {
    const int width = 13, height = 7;
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, appendPng, nullptr);
    png_set_IHDR(png, info, width, height, depth, colourType,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    int channels = 1;
    if (colourType == PNG_COLOR_TYPE_RGB) channels = 3;
    if (colourType == PNG_COLOR_TYPE_GRAY_ALPHA) channels = 2;
    if (colourType == PNG_COLOR_TYPE_RGB_ALPHA) channels = 4;
    const int levels = 1 << depth;
    if (colourType == PNG_COLOR_TYPE_PALETTE) {
        std::vector<png_color> palette;
        std::vector<png_byte> alpha;
        for (int i = 0; i < levels; ++i) {
            palette.push_back({png_byte(i * 37), png_byte(255 - i * 11), png_byte(i * 5)});
            alpha.push_back(png_byte(i * 29));
        }
        png_set_PLTE(png, info, palette.data(), levels);
        png_set_tRNS(png, info, alpha.data(), levels / 2, nullptr);
    } else if (transparentColour) {
        png_color_16 key{};
        key.red = key.green = key.blue = key.gray = png_uint_16(3 % levels);
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_write_info(png, info);
    const size_t rowBytes = (size_t(width) * channels * depth + 7) / 8;
    std::vector<png_byte> pixels(rowBytes * height);
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = png_byte(i * 7 + i / 13);
    // The transparent colour appears: a sample's first bytes of 0, 3 or 0, 0, 0, 3.
    if (transparentColour && depth >= 8) {
        std::fill(pixels.begin(), pixels.begin() + channels * depth / 8, 0);
        pixels[size_t(channels * depth / 8 - 1)] = 3;
        if (channels == 3) pixels[size_t(depth / 8 - 1)] = pixels[size_t(2 * depth / 8 - 1)] = 3;
    }
    std::vector<png_bytep> rows;
    for (int y = 0; y < height; ++y) rows.push_back(&pixels[size_t(y) * rowBytes]);
    png_write_image(png, rows.data());
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace

TEST(Pictures, EveryKindOfPngDecodesToThePixelsStbImageGives) {
    // The window decodes PNGs with libpng, the browser with stb_image: the same pictures.
    struct Case {
        std::string name;
        std::string bytes;
    };
    std::vector<Case> cases;
    for (int depth : {1, 2, 4, 8})
        cases.push_back({"palette " + std::to_string(depth),
                         pngOf(PNG_COLOR_TYPE_PALETTE, depth, false, false)});
    for (int depth : {1, 4, 8, 16})
        cases.push_back(
            {"grey " + std::to_string(depth), pngOf(PNG_COLOR_TYPE_GRAY, depth, false, true)});
    cases.push_back({"grey, alpha", pngOf(PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false)});
    cases.push_back({"rgb 8, transparent colour", pngOf(PNG_COLOR_TYPE_RGB, 8, false, true)});
    cases.push_back({"rgb 16, transparent colour", pngOf(PNG_COLOR_TYPE_RGB, 16, false, true)});
    cases.push_back({"rgba 16", pngOf(PNG_COLOR_TYPE_RGB_ALPHA, 16, false, false)});
    cases.push_back({"rgba, interlaced", pngOf(PNG_COLOR_TYPE_RGB_ALPHA, 8, true, false)});
    cases.push_back({"palette, interlaced", pngOf(PNG_COLOR_TYPE_PALETTE, 4, true, false)});
    for (const auto& e : fs::directory_iterator(TIDYUP_TEST_ASSET_DIR))
        if (e.path().extension() == ".png")
            cases.push_back({e.path().filename().string(), readAll(e.path())});
    ASSERT_GT(cases.size(), 100u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool ok = false;
        const Image ours = decodeImage(c.bytes, &ok);
        ASSERT_TRUE(ok);
        int w = 0, h = 0, comp = 0;
        unsigned char* theirs =
            stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(c.bytes.data()),
                                  int(c.bytes.size()), &w, &h, &comp, 4);
        ASSERT_NE(theirs, nullptr);
        EXPECT_EQ(ours.width, w);
        EXPECT_EQ(ours.height, h);
        EXPECT_TRUE(std::equal(ours.rgba.begin(), ours.rgba.end(), theirs));
        stbi_image_free(theirs);
    }
}

TEST(Sounds, DamagedSoundsAreFoundAsTheMixerWouldFindThem) {
    const std::string mp3 = readAll(TIDYUP_TEST_ASSET_DIR "/ButtonTapSFX.mp3");
    // A missing file would read as empty, and the `substr` calls below need a sound of some
    // length, so the test stops here.
    ASSERT_GT(mp3.size(), 1000u) << "the built asset folder is needed";
    std::string id3(10, '\0');
    id3.replace(0, 3, "ID3");
    // An ID3v2 tag has a 10-byte header, and its last byte is the low part of the size, which
    // leaves the header out. So 20 here matches the 20 bytes added next, 30 in all.
    id3[9] = 20;
    id3 += std::string(20, 'x');
    struct Case {
        std::string bytes;
        std::string name;
        const char* why;  // null: plays
    };
    // The name decides how deep the check goes: eight bytes pass as .wav, while 4000 bytes of
    // noise fail as .mp3. Tags at either end are skipped, the trailing one being 128 bytes, but a
    // tag with no frames after it is refused. Losing the last 7 bytes, or having 50 zeros in the
    // middle, breaks the run of frames.
    const Case cases[] = {
        {mp3, "tap.mp3", nullptr},
        {id3 + mp3 + "TAG" + std::string(125, ' '), "tagged.mp3", nullptr},
        {"", "empty.mp3", "empty file"},
        {"", "empty.wav", "empty file"},
        {"RIFF....", "other.wav", nullptr},
        {mp3.substr(0, 3), "stub.mp3", "no MPEG audio frames"},
        {id3, "tag-only.mp3", "no MPEG audio frames"},
        {std::string(4000, 'x'), "noise.mp3", "no MPEG audio frames"},
        {mp3.substr(0, mp3.size() - 7), "cut.mp3", "damaged after"},
        {mp3.substr(0, 200) + std::string(50, '\0') + mp3.substr(200), "holed.mp3", "damaged"},
    };
    for (const Case& c : cases) {
        std::string why;
        EXPECT_EQ(checkSoundData(c.bytes, c.name, why), c.why == nullptr) << c.name << ": " << why;
        if (c.why) {
            EXPECT_NE(why.find(c.why), std::string::npos) << c.name << ": " << why;
        }
    }
}

TEST(Sounds, EveryGameSoundPasses) {
    int sounds = 0;
    for (const auto& e : fs::directory_iterator(TIDYUP_TEST_ASSET_DIR)) {
        if (e.path().extension() != ".mp3") continue;
        ++sounds;
        std::string why;
        EXPECT_TRUE(checkSoundData(readAll(e.path()), e.path().filename(), why))
            << e.path() << ": " << why;
    }
    // Without this count, a folder with no sounds in it would pass.
    EXPECT_GT(sounds, 10);
}

TEST(Sounds, ADamagedSoundIsLoggedInHeadlessRuns) {
    testing_support::Harness h;
    TempDir dir;
    AssetFolder::set(dir.path.string());
    dir.write("Quiet_Empty.mp3", "");
    dir.write("Quiet_Cut.mp3", readAll(TIDYUP_TEST_ASSET_DIR "/ButtonTapSFX.mp3").substr(0, 300));
    AudioEngine::instance().playEffect("Quiet_Empty.mp3");
    AudioEngine::instance().playEffect("Quiet_Empty.mp3");
    AudioEngine::instance().playBackgroundMusic("Quiet_Cut.mp3", true);
    EXPECT_EQ(h.logCount("bad sound Quiet_Empty.mp3: empty file"), 1u);
    EXPECT_EQ(h.logCount("bad sound Quiet_Cut.mp3: damaged after"), 1u);
}
