// The particle loader reads property lists as the game's files write them, and refuses
// damaged ones with one log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Harness.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/media/AssetFolder.h"

using namespace engine;

namespace {

// Builds the deeply nested documents below without spelling them out.
std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

}  // namespace

// One document mixes the markup the loader must cope with: a declaration, a document type,
// comments between key and value, attributes, CDATA, entities and an empty element.
TEST(ParticleFile, ReadsAPropertyListWithEveryKindOfMarkup) {
    testing_support::Harness h;
    EmitterConfig c;
    ASSERT_TRUE(parseEmitterConfig(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<!-- made by hand -->
<plist version="1.0">
<dict>
    <key>angle</key>
    <real> 90.5 </real>
    <!-- a comment between a key and its value is not its value -->
    <key>blendAdditive</key><!-- x --><true/>
    <key>maxParticles</key><integer>12</integer>
    <key attr="a > b">speed</key><real><![CDATA[7.25]]></real>
    <key>textureFileName</key><string>a &lt;b&gt; &amp; &#233;&#x41;&unknown;</string>
    <key>duration</key><string/>
</dict>
</plist>)",
                                   "hand.plist", c));
    EXPECT_FLOAT_EQ(c.angle, 90.5f);
    EXPECT_TRUE(c.additive);
    EXPECT_EQ(c.maxParticles, 12);
    // The attribute on this key contains a > inside quotes, which must not end the tag, and the
    // number itself comes from a CDATA section.
    EXPECT_FLOAT_EQ(c.speed, 7.25f);
    // Named and numeric entities are decoded, &#233; to the two UTF-8 bytes C3 A9 and &#x41; to A,
    // while an unknown entity stays as written. The literal is split because a hex escape takes in
    // every hex digit that follows, so A right after \xA9 would become part of it.
    EXPECT_EQ(c.texture,
              "a <b> & \xC3\xA9"
              "A&unknown;");
    EXPECT_FLOAT_EQ(c.duration, -1) << "an empty value keeps the default";
    EXPECT_TRUE(h.log().empty());
}

TEST(ParticleFile, RefusesBrokenDocuments) {
    testing_support::Harness h;
    struct Case {
        std::string text;
        const char* log;
    };
    // The first rows are malformed markup; the next are empty or lack the plist with a dict
    // inside. The last three open 50000 elements to reach the depth limit. Two of those put a
    // closing tag inside an attribute value or a comment, where it must not count as closing
    // anything.
    const Case cases[] = {
        {"<plist><dict></plist>", "not XML"},
        {"<plist><dict>", "not XML"},
        {"<plist>", "not XML"},
        {"</plist>", "not XML"},
        {"<plist attr=x></plist>", "not XML"},
        {"<plist><!-- open</plist>", "not XML"},
        {"<plist><![CDATA[open</plist>", "not XML"},
        {"<>", "not XML"},
        {"", "not a property list"},
        {"<plist></plist>", "not a property list"},
        {"<dict><key>a</key><real>1</real></dict>", "not a property list"},
        {std::string(100000, '<'), "not XML"},
        {"<plist><dict>" + repeated("<a>", 50000), "nests too deep"},
        {"<plist><dict>" + repeated("<a x='></'>", 50000), "nests too deep"},
        {"<plist><dict>" + repeated("<a><!--</a>-->", 50000), "nests too deep"},
    };
    for (const Case& c : cases) {
        // The trace is cut to 60 characters because some of these texts run to hundreds of
        // thousands.
        SCOPED_TRACE(c.text.substr(0, 60));
        // The log is shared by all rows, so each one is measured against its length beforehand:
        // exactly one line more.
        const size_t logged = h.log().size();
        EmitterConfig config;
        EXPECT_FALSE(parseEmitterConfig(c.text, "bad.plist", config));
        // Stops here on a mismatch, so that back() is not called on an empty log.
        ASSERT_EQ(h.log().size(), logged + 1);
        EXPECT_NE(h.log().back().find(c.log), std::string::npos) << h.log().back();
        // A refused document leaves a configuration that emits nothing.
        EXPECT_EQ(config.maxParticles, 0);
    }
}

TEST(ParticleFile, LoadsTheGameParticleFilesAndReportsMissingOnes) {
    testing_support::Harness h;
    AssetFolder::set(TIDYUP_PARTICLE_SOURCES);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TIDYUP_PARTICLE_SOURCES)) {
        if (entry.path().extension() != ".plist") continue;
        ++files;
        SCOPED_TRACE(entry.path().string());
        EmitterConfig c;
        ASSERT_TRUE(loadEmitterConfig(entry.path().filename(), c));
        EXPECT_GT(c.maxParticles, 0);
        EXPECT_FALSE(c.texture.empty());
    }
    EXPECT_GT(files, 0);
    EXPECT_TRUE(h.log().empty());
    EmitterConfig c;
    EXPECT_FALSE(loadEmitterConfig("none.plist", c));
    EXPECT_TRUE(h.logContains("missing particle file none.plist (No such file or directory)"));
}

TEST(ParticleFile, NumbersOutOfRangeKeepTheirDefaultsAndAreReported) {
    testing_support::Harness h;
    struct Case {
        const char* key;
        const char* value;
        const char* log;  // null: read without a report
        int maxParticles;
        float speed;
    };
    const Case cases[] = {
        // Found by the particle fuzz target: converted to an int before it was bounded.
        {"maxParticles", "1.1e17", "maxParticles '1.1e17'", 0, 0},
        {"maxParticles", "3111111182", "maxParticles '3111111182'", 0, 0},
        {"maxParticles", "-2147483649", "maxParticles '-2147483649'", 0, 0},
        {"maxParticles", "9000", nullptr, 5000, 0},  // within an int: cut to the bound
        {"maxParticles", "-3", nullptr, 0, 0},
        {"speed", "1e39", "speed '1e39'", 0, 0},
        {"speed", "-inf", "speed '-inf'", 0, 0},
        {"speed", "nan", "speed 'nan'", 0, 0},
        {"speed", "fast", "speed 'fast'", 0, 0},
        {"speed", "3e38", nullptr, 0, 3e38f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        const size_t logged = h.log().size();
        EmitterConfig config;
        ASSERT_TRUE(parseEmitterConfig(std::string("<plist><dict><key>") + c.key + "</key><real>" +
                                           c.value + "</real></dict></plist>",
                                       "odd.plist", config));
        EXPECT_EQ(config.maxParticles, c.maxParticles);
        EXPECT_FLOAT_EQ(config.speed, c.speed);
        if (!c.log) {
            EXPECT_EQ(h.log().size(), logged);
            continue;
        }
        ASSERT_EQ(h.log().size(), logged + 1);
        EXPECT_NE(h.log().back().find(std::string("bad number in particle file odd.plist: ") +
                                      c.log + ", defaults used"),
                  std::string::npos)
            << h.log().back();
    }
}
