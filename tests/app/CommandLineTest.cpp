#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A default Outcome has code -1, which no normal exit can give, so a run that never started fails
// a check for 0 as well as one for 2.
struct Outcome {
    int code = -1;
    std::string out;  // standard output and error together
    // Splits the output at newlines. A final newline adds no empty entry, so "a\nb\n" gives two
    // lines and empty output gives none, which lets a test compare the whole list exactly.
    std::vector<std::string> lines() const {
        std::vector<std::string> v;
        std::istringstream in(out);
        for (std::string l; std::getline(in, l);) v.push_back(l);
        return v;
    }
    bool has(const std::string& text) const { return out.find(text) != std::string::npos; }
};

// A folder of its own per test for settings, replays and outputs.
struct Sandbox {
    fs::path dir;
    Sandbox() {
        // The folder name joins the running test's name and the process id, so tests running in
        // parallel processes do not delete each other's files. It needs a current test, so a
        // Sandbox can only be made inside a test body, where current_test_info() is not null.
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              (std::string("tidyup-cli-") + info->name() + "-" + std::to_string(::getpid()));
        // A folder left by a crashed run with the same process id would bring an old settings file
        // with it, so it is emptied before use.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Sandbox() { fs::remove_all(dir); }
    std::string file(const std::string& name, const std::string& content) const {
        const fs::path p = dir / name;
        // The stream is a temporary that is flushed and closed at the end of this statement, so
        // the content is on disk before the game is started.
        std::ofstream(p) << content;
        return p.string();
    }
    std::string path(const std::string& name) const { return (dir / name).string(); }
    std::string fifo(const std::string& name) const {
        ::mkfifo(path(name).c_str(), 0600);
        return path(name);
    }

    // Runs the game with the sandbox's settings file unless the arguments name one.
    Outcome tidyup(const std::string& args) const {
        // popen() hands this string to a shell. The program path and the settings path are quoted
        // here, but args goes in as it stands, so a test may use shell syntax in it and must quote
        // for itself where that matters.
        std::string cmd = std::string("'") + TIDYUP_EXE + "' ";
        if (args.find("--settings") == std::string::npos)
            cmd += "--settings '" + path("settings.txt") + "' ";
        // The redirection comes last so that it applies to the whole command: error messages
        // arrive in the same pipe as normal output, and lines() and has() see both.
        cmd += args + " 2>&1";
        Outcome r;
        FILE* p = popen(cmd.c_str(), "r");
        if (!p) return r;
        char buf[4096];
        // Reads until the game closes its end of the pipe. Appending by the count n keeps zero
        // bytes and never needs a terminator. Reading to the end before pclose() matters too: a
        // child with a full pipe would block and never exit.
        for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
        const int status = pclose(p);
        // pclose() returns a wait status, not the exit code, so it has to be unpacked. If the
        // shell did not exit normally the code stays -1.
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return r;
    }
};

}  // namespace

TEST(CommandLine, BadOptionsSayWhatIsWrongAndExit2) {
    Sandbox box;
    struct Case {
        std::string args;
        std::string message;
    };
    // The rows cover bad values, missing values, conflicting options and unusable paths. In the
    // printf row the shell produces a real escape byte, and the message must show it as the text
    // \x1B. The fifo row has no writer, so a plain open for reading would block: the program has
    // to look at the file type first. For --seed, 4294967296 is one above the largest 32-bit
    // value.
    const std::vector<Case> cases = {
        {"--headless --jump", "unknown option '--jump'"},
        {"--headless extra", "unexpected argument 'extra'"},
        {"--headless --level 11", "--level needs a whole number from 0 to 10, not '11'"},
        {"--headless --level -1", "--level needs a whole number from 0 to 10, not '-1'"},
        {"--headless --level two", "--level needs a whole number"},
        {"--headless --until", "--until needs a value"},
        {"--log --headless", "--log needs a value"},
        {"--headless --until -3", "--until needs a number of seconds"},
        {"--headless --until 1e999", "--until needs a number of seconds"},
        {"--headless --until 1e15", "--until needs a number of seconds from 0 to 86400"},
        {"--headless --until 2e17", "--until needs a number of seconds from 0 to 86400"},
        {"--headless --monkey soon", "--monkey needs a number of seconds from 0 to 86400"},
        {"--headless --monkey 5 --replay x.txt", "--monkey and --replay both drive the input"},
        {"--headless --level \"$(printf '\\033[2J')\"", "not '\\x1B[2J'"},
        {"--headless --seed 4294967296", "--seed needs a whole number from 0 to 4294967295"},
        {"--headless --ads fb-video", "unknown ad kind 'fb-video'"},
        {"--headless --speed 2", "--speed only applies to the window"},
        {"--speed 0", "--speed needs a number above 0"},
        {"--headless --window 800x600", "--window only applies to the window"},
        {"--window 800", "--window needs a size WxH, each from 64 to 16384, not '800'"},
        {"--window 20x600", "--window needs a size WxH"},
        {"--window 800x-600", "--window needs a size WxH"},
        {"--headless --dump-tree=yes", "--dump-tree takes no value"},
        {"--headless --replay " + box.path("none.txt"), "cannot read replay file"},
        {"--headless --replay " + box.dir.string(), "it is a folder"},
        {"--headless --settings " + box.dir.string(), "it is a folder"},
        {"--headless --settings " + box.fifo("fifo"), "not a regular file"},
        {"--headless --screenshot " + box.dir.string(), "it is a folder"},
        {"--headless --assets " + box.path("nowhere"), "asset folder"},
        {"--headless --log " + box.path("no/such/folder/log.txt"), "cannot write log file"},
        {"--headless --screenshot " + box.path("no/such/shot.png"), "cannot write screenshot"},
    };
    // All rows share one sandbox, so a single launch by any row that uses the default settings
    // path would leave settings.txt behind for the check after the loop.
    for (const Case& c : cases) {
        const Outcome r = box.tidyup(c.args);
        EXPECT_EQ(r.code, 2) << c.args << "\n" << r.out;
        EXPECT_TRUE(r.has(c.message)) << c.args << "\n" << r.out;
    }
    EXPECT_FALSE(fs::exists(box.path("settings.txt"))) << "a refused run must not launch";
}

TEST(CommandLine, BadReplayLineNamesFileAndLine) {
    Sandbox box;
    struct Case {
        std::string content;
        std::string message;
    };
    const std::vector<Case> cases = {
        {"0.5 down 10 20\n# a comment\n1.0 jump\n", ":3: unknown event 'jump'"},
        {"1e15 back\n", ":1: bad time '1e15' (game seconds, 0 to 86400)"},
        {"86400.5 back\n", ":1: bad time '86400.5'"},
        {"\x7f"
         "ELF\xff\x80 down\n",
         ":1: bad time '\\x7FELF\\xFF\\x80'"},
        {"\xEF\xBB\xBF"
         "1 back\n\xEF\xBB\xBF"
         "2 back\n",
         ":2: bad time '\\xEF\\xBB\\xBF2'"},
        {"1 back\n" + std::string(3'000'000, '1') + " back\n", ":2: line longer than 1000 bytes"},
        {std::string(5'000'000, '\n'), "': larger than 4194304 bytes"},
        {"1 down 1 " + std::string(900, '9') + "x\n",
         ":1: bad number '" + std::string(60, '9') + "...'"},
        {"soon down 1 2\n", ":1: bad time 'soon'"},
        {"\n\n-1 back\n", ":3: bad time '-1'"},
        {"1 down 5\n", ":1: expected \"<t> down <x> <y>\""},
        {"1 move 5 six\n", ":1: bad number 'six'"},
        {"1 back now\n", ":1: expected \"<t> back\""},
        {"1 drag 0 0 10 10 0\n", ":1: a drag needs a whole number of moves"},
        {"1 drag 0 0 10 10 2.5\n", ":1: a drag needs a whole number of moves"},
        {"2\n", ":1: missing event"},
        // Finite as a double, infinite as a float: the broom and the hand lost their places.
        {"1 move -1.26e296 5\n", ":1: coordinate '-1.26e296' out of range"},
        {"1 drag 0 0 10 1e10 3\n", ":1: coordinate '1e10' out of range"},
    };
    for (const Case& c : cases) {
        const std::string file = box.file("replay.txt", c.content);
        const Outcome r = box.tidyup("--headless --replay " + file);
        const std::string shown = c.content.substr(0, 100);
        EXPECT_EQ(r.code, 2) << shown << r.out;
        EXPECT_TRUE(r.has(file + c.message)) << shown << r.out;
    }
}

// On Linux /dev/full can be opened for writing but every write fails with "no space left". The
// failure therefore comes when the picture is written, after the path has been accepted, and must
// still reach the exit code.
TEST(CommandLine, AScreenshotThatCannotBeWrittenExits2WithTheReason) {
    Sandbox box;
    const Outcome r = box.tidyup("--headless --until 0.1 --screenshot /dev/full");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_TRUE(r.has("cannot write screenshot '/dev/full': No space left on device")) << r.out;
}

TEST(CommandLine, TheAutoplayPlayerTakesOverAfterAReplayOrTheMonkey) {
    Sandbox box;
    const std::string replay =
        box.file("fingers.txt", "4 drag 100 100 900 600 30\n5 down 500 400\n6 up 1100 400\n");
    const std::string popup = box.file("popup.txt", "14 back\n21 down 826 612\n21.1 up 826 612\n");
    struct Case {
        std::string first;
        const char* level;
        const char* room;
    };
    const Case cases[] = {
        {"--replay " + replay, "7", "BathRoom"},
        {"--monkey 10", "7", "BathRoom"},
        // A finger left down kept every touch of the player's from the room.
        {"--replay " + box.file("down.txt", "8.1404 down 936.183 114.619\n"), "3", "Garden"},
        // The broom dragged far off the screen and let go: the hand then starts out there,
        // where the broom is no more once it went back to its place.
        {"--replay " + box.file("far.txt",
                                "43.0695 down 907.006 158.233\n"
                                "43.1195 move -1.000 -1000000.000\n43.2195 up -100 -100\n"),
         "2", "Gym"},
        // Back to the level selection and a tap on the gym's badge: its video popup stood
        // open, taking the taps on a level of that page and on the page switch.
        {"--replay " + popup, "3", "Garden"},
        {"--replay " + popup, "5", "HallView"},
    };
    for (const Case& c : cases) {
        const Outcome r = box.tidyup(std::string("--headless --level ") + c.level +
                                     " --seed 1 --autoplay --log - " + c.first);
        EXPECT_EQ(r.code, 0) << c.first << "\n" << r.out.substr(0, 2000);
        EXPECT_TRUE(r.has(std::string("\tautoplay\tcomplete\t") + c.room)) << c.first;
    }
}

TEST(CommandLine, HeadlessLaunchWritesItsEventLog) {
    Sandbox box;
    const Outcome r = box.tidyup("--headless --until 1 --seed 3 --log -");
    ASSERT_EQ(r.code, 0) << r.out;
    const std::vector<std::string> expected = {
        std::string("0.000\tbridge\tUnityAdsJNI.UnityAdsInitialize\t(Ljava/lang/String;Z)V\t") +
            TIDYUP_UNITY_GAME_ID + ",false\t",
        "0.000\tbridge\tFacebookAdsActivity.FacebookAdsInitialize\t()V\t\t",
        "0.000\tbridge\tFacebookAdsActivity.LoadInterstitialAd\t()V\t\t",
        "0.000\tbridge\tFacebookAdsActivity.LoadRewardedVideoAd\t()V\t\t",
        "0.000\tmusic\tplay BGSound.mp3 loop",
        "0.000\tmusic\tvolume 0.20",
        "0.000\tscene\tLoadingScreen",
    };
    EXPECT_EQ(r.lines(), expected) << r.out;
    // The first launch wrote the settings file.
    std::ifstream settings(box.path("settings.txt"));
    std::stringstream text;
    text << settings.rdbuf();
    EXPECT_EQ(text.str().rfind("# Tidy Up! settings\n", 0), 0u) << text.str();
    EXPECT_NE(text.str().find("FIRSTTIME bool true"), std::string::npos) << text.str();
}

TEST(CommandLine, ReplayDrivesTheGameAndDumpsTheTree) {
    Sandbox box;
    // The level selection after the loading screen; Back there goes to the title screen.
    const std::string replay = box.file("replay.txt",
                                        "1.0 dump\n"
                                        "5.0 back   # to the title\n");
    // The event log goes to a file here because standard output is reserved for the dumps: the
    // loop further down reports any other line as a failure.
    const std::string log = box.path("events.log");
    const Outcome r =
        box.tidyup("--headless --level 10 --ads none --seed 1 --replay " + replay + " --log " +
                   log + " --dump-tree --screenshot " + box.path("shot.png"));
    ASSERT_EQ(r.code, 0) << r.out;

    std::ifstream in(log);
    std::vector<std::string> scenes;
    // Scene lines have the form time, tab, scene, tab, name, so the text after the last tab is the
    // name.
    for (std::string l; std::getline(in, l);)
        if (l.find("\tscene\t") != std::string::npos) scenes.push_back(l.substr(l.rfind('\t') + 1));
    EXPECT_EQ(scenes, (std::vector<std::string>{"LoadingScreen", "LevelScreen", "MainScreen"}));

    // Two dumps on standard output: the replay's at 1 s and the one at exit (7 s: 2 s after
    // the last event).
    std::vector<std::string> headers;
    std::vector<std::string> nodes;
    for (const std::string& l : r.lines()) {
        // rfind with start position 0 can only match at the beginning, so this is a starts-with
        // test that does not search the rest of the line.
        if (l.rfind("{\"scene\":", 0) == 0)
            headers.push_back(l);
        else if (l.rfind("{\"id\":", 0) == 0)
            nodes.push_back(l);
        else
            ADD_FAILURE() << "unexpected output: " << l;
    }
    EXPECT_EQ(headers, (std::vector<std::string>{R"({"scene":"LoadingScreen","time":1})",
                                                 R"({"scene":"MainScreen","time":7})"}));
    ASSERT_FALSE(nodes.empty());
    // The first node line belongs to the first dump, and a dump begins with its scene, which has
    // id 0 and no parent.
    EXPECT_EQ(nodes[0].rfind(R"({"id":0,"parent":null,"class":"Scene","picture":null,)", 0), 0u)
        << nodes[0];
    const char* keys[] = {"\"id\":",       "\"parent\":", "\"class\":",  "\"picture\":",
                          "\"x\":",        "\"y\":",      "\"scaleX\":", "\"scaleY\":",
                          "\"rotation\":", "\"z\":",      "\"tag\":",    "\"opacity\":",
                          "\"visible\":",  "\"width\":",  "\"height\":", "\"box\":[",
                          "\"worldBox\":["};
    for (const std::string& n : nodes) {
        // Each search starts where the previous key was found, so the keys must be present and
        // also in this order. Including the quotes keeps "box" from matching inside "worldBox".
        size_t at = 0;
        for (const char* k : keys) {
            const size_t found = n.find(k, at);
            ASSERT_NE(found, std::string::npos) << k << " in " << n;
            at = found;
        }
    }
    EXPECT_TRUE(std::any_of(nodes.begin(), nodes.end(), [](const std::string& n) {
        return n.find("\"picture\":\"Loading_Logo.png\"") != std::string::npos;
    }));

    std::ifstream png(box.path("shot.png"), std::ios::binary);
    // A PNG file starts with a non-text byte followed by the letters PNG, so the comparison skips
    // the first byte. If the file is missing the array keeps its zeros and the check fails.
    char magic[4] = {};
    png.read(magic, 4);
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}

TEST(CommandLine, HelpListsEveryOption) {
    Sandbox box;
    const Outcome r = box.tidyup("--help");
    EXPECT_EQ(r.code, 0);
    for (const char* option : {"--headless", "--until", "--seed", "--level", "--ads", "--settings",
                               "--assets", "--replay", "--monkey", "--autoplay", "--log",
                               "--dump-tree", "--screenshot", "--speed", "--window"})
        EXPECT_TRUE(r.has(option)) << option;
}
