#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/QuadGeometry.h"
#include "engine/backend/web/WebSettings.h"
#include "engine/core/EventLog.h"
#include "engine/media/InputFile.h"

using namespace engine;

namespace {

// --- quad corners follow the software rasteriser's picture of a quad ---

struct QuadCase {
    const char* name;
    Affine transform;
    float width, height;
    bool flipX;
    Rect source;
    float texW, texH;
    float targetW, targetH;
};

// The rasteriser's texel for content point (x, y), as a 0..1 texture coordinate.
Vec2 rasteriserUv(const QuadCase& c, float x, float y) {
    // An empty source rectangle means the whole texture, with its offset at 0.
    const bool src = !c.source.isEmpty();
    // Texels per unit of content. The flipped part shows 40 by 16 texels on 20 by 10 units, which
    // gives 2 across and 1.6 down.
    const float su = src ? c.source.size.width / c.width : c.texW / c.width;
    const float sv = src ? c.source.size.height / c.height : c.texH / c.height;
    const float ou = src ? c.source.minX() : 0;
    const float ov = src ? c.source.minY() : 0;
    // The mirroring is done in content units before the source offset is added, so a flipped part
    // stays inside its own rectangle of the sheet.
    const float cu = c.flipX ? c.width - x : x;
    // Content y runs up while v runs down, hence height - y. For the flipped part at (0, 0), cu is
    // 20, so u is (8 + 20 * 2) / 64 = 0.75 and v is (16 + 10 * 1.6) / 32 = 1.
    return {(ou + cu * su) / c.texW, (ov + (c.height - y) * sv) / c.texH};
}

TEST(QuadGeometry, CornersMapContentAndTexelsAsTheRasteriserDoes) {
    const float a = std::numbers::pi_v<float> / 6;
    // A turn by 30 degrees with uneven scales, 1.5 along x and 0.5 along y, so that swapped matrix
    // terms would change the result.
    const Affine turned{
        1.5f * std::cos(a), 1.5f * std::sin(a), -0.5f * std::sin(a), 0.5f * std::cos(a), 300, 200};
    const QuadCase cases[] = {
        {"whole picture", Affine::translation(100, 50), 64, 32, false, {}, 64, 32, 1280, 768},
        {"flipped", Affine::translation(100, 50), 64, 32, true, {}, 64, 32, 1280, 768},
        {"part of a sheet",
         Affine::translation(10, 700),
         16,
         16,
         false,
         {{32, 0}, {16, 16}},
         64,
         32,
         1024,
         768},
        {"flipped part",
         Affine::translation(10, 20),
         20,
         10,
         true,
         {{8, 16}, {40, 16}},
         64,
         32,
         640,
         480},
        {"rotated and scaled", turned, 50, 40, false, {}, 50, 40, 1280, 768},
    };
    for (const QuadCase& c : cases) {
        SCOPED_TRACE(c.name);
        DrawQuad q;
        q.transform = c.transform;
        q.width = c.width;
        q.height = c.height;
        q.flipX = c.flipX;
        q.source = c.source;
        const auto k = quadCorners(q, c.texW, c.texH, c.targetW, c.targetH);
        // Maps a 1024 by 768 space with y up to target pixels with y down. On the 1280 by 768
        // target x grows by 1.25, so the first case's origin (100, 50) lands at (125, 718).
        const Affine toPixels{c.targetW / 1024, 0, 0, -c.targetH / 768, 0, c.targetH};
        for (float s : {0.0f, 0.25f, 1.0f}) {
            for (float t : {0.0f, 0.5f, 1.0f}) {
                // Corners: bottom-left, bottom-right, top-right, top-left of the content.
                auto lerp = [&](float QuadCorner::*f) {
                    return k[0].*f + (k[1].*f - k[0].*f) * s + (k[3].*f - k[0].*f) * t;
                };
                const Vec2 pos = k[0].position + (k[1].position - k[0].position) * s +
                                 (k[3].position - k[0].position) * t;
                // The quad's own transform applies first and the pixel mapping second; the order
                // of the product matters.
                const Vec2 want = (toPixels * c.transform).apply({s * c.width, t * c.height});
                EXPECT_NEAR(pos.x, want.x, 1e-3);
                EXPECT_NEAR(pos.y, want.y, 1e-3);
                const Vec2 uv = rasteriserUv(c, s * c.width, t * c.height);
                EXPECT_NEAR(lerp(&QuadCorner::u), uv.x, 1e-5) << "s=" << s << " t=" << t;
                EXPECT_NEAR(lerp(&QuadCorner::v), uv.y, 1e-5) << "s=" << s << " t=" << t;
            }
        }
    }
}

// --- settings kept as text in a key-value store ---

class StoredSettingsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        EventLog::setSink([this](const std::string& line) { log.push_back(line); });
    }
    void TearDown() override { EventLog::setSink(nullptr); }

    StoredTextSettings::Store store() {
        StoredTextSettings::Store s;
        s.read = [this](const std::string& key) -> std::optional<std::string> {
            auto it = kept.find(key);
            if (it == kept.end()) return std::nullopt;
            return it->second;
        };
        s.write = [this](const std::string& key, const std::string& value) {
            if (refuse) return false;
            kept[key] = value;
            return true;
        };
        s.move = [this](const std::string& key, const std::string& to) {
            if (refuse || refuseMove) return false;
            if (auto it = kept.find(key); it != kept.end()) {
                kept[to] = it->second;
                kept.erase(key);
            }
            return true;
        };
        return s;
    }
    size_t errors() const {
        size_t n = 0;
        for (const auto& l : log) n += l.find("\terror\t") != std::string::npos;
        return n;
    }

    std::map<std::string, std::string> kept;
    bool refuse = false;
    bool refuseMove = false;
    std::vector<std::string> log;
};

TEST_F(StoredSettingsTest, WhatIsFlushedIsThereNextTime) {
    {
        // The inner scope destroys this object before the next one reads, so the values below can
        // come only from the store.
        StoredTextSettings s(store(), "k");
        EXPECT_FALSE(s.getBoolForKey("FIRSTTIME", false));
        EXPECT_EQ(s.getIntegerForKey("MULTILANGNO", 3), 3);
        s.setBoolForKey("FIRSTTIME", true);
        s.setIntegerForKey("MULTILANGNO", -6);
        s.setBoolForKey("REMOVE_AD_FLAG", false);
        EXPECT_TRUE(kept.empty()) << "nothing is written before flush";
        s.flush();
    }
    StoredTextSettings again(store(), "k");
    EXPECT_TRUE(again.getBoolForKey("FIRSTTIME", false));
    EXPECT_EQ(again.getIntegerForKey("MULTILANGNO", 0), -6);
    // The default is the opposite of the stored value, so a lost entry would show.
    EXPECT_FALSE(again.getBoolForKey("REMOVE_AD_FLAG", true));
    EXPECT_EQ(errors(), 0u);
}

TEST_F(StoredSettingsTest, CorruptTextGivesDefaultsAndIsKeptAside) {
    const std::string corrupt[] = {
        "FIRSTTIME bool maybe\n",
        "MULTILANGNO int 12abc\n",
        "MULTILANGNO int 99999999999\n",
        "just words\n",
        "FIRSTTIME bool true extra\n",
        "MULTILANGNO float 1\n",
        // What comes after a NUL is not lost behind it.
        std::string("\0REMOVE_AD_FLAG bool true\n", 26),
        std::string(kSettingsFileBytes, '#'),
    };
    for (const std::string& text : corrupt) {
        SCOPED_TRACE(printable(text));
        kept = {{"k", std::string("FIRSTTIME bool true\n") + text}};
        log.clear();
        StoredTextSettings s(store(), "k");
        EXPECT_FALSE(s.getBoolForKey("FIRSTTIME", false));
        EXPECT_EQ(errors(), 1u);
        s.setIntegerForKey("MULTILANGNO", 6);
        s.flush();
        EXPECT_EQ(kept["k.bad"], std::string("FIRSTTIME bool true\n") + text);
        StoredTextSettings again(store(), "k");
        EXPECT_EQ(again.getIntegerForKey("MULTILANGNO", 0), 6);
    }
}

TEST_F(StoredSettingsTest, CommentsAndBlankLinesAreNotCorrupt) {
    // The carriage return before one line end checks that such endings do not spoil the value.
    kept = {{"k", "# Tidy Up! settings\n\nFIRSTTIME bool true\r\nMULTILANGNO int 6\n"}};
    StoredTextSettings s(store(), "k");
    EXPECT_TRUE(s.getBoolForKey("FIRSTTIME", false));
    EXPECT_EQ(s.getIntegerForKey("MULTILANGNO", 0), 6);
    EXPECT_EQ(errors(), 0u);
}

TEST_F(StoredSettingsTest, CorruptTextTheStoreCannotKeepAsideIsNotReplaced) {
    const std::string text = "FIRSTTIME bool true\nREMOVE_AD_FLAG bool maybe\n";
    kept = {{"k", text}};
    refuseMove = true;
    StoredTextSettings s(store(), "k");
    s.setBoolForKey("FIRSTTIME", true);
    s.flush();
    EXPECT_EQ(kept["k"], text);
    EXPECT_EQ(kept.count("k.bad"), 0u);
    EXPECT_EQ(errors(), 2u) << "corrupt, then not saved";
}

TEST_F(StoredSettingsTest, AStoreThatRefusesIsReportedAndTheGameGoesOn) {
    refuse = true;
    StoredTextSettings s(store(), "k");
    s.setBoolForKey("FIRSTTIME", true);
    s.flush();
    EXPECT_EQ(errors(), 1u);
    EXPECT_TRUE(s.getBoolForKey("FIRSTTIME", false)) << "the value stays for this visit";
}

}  // namespace
