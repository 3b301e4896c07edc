// The small pugixml stand-in of the browser build reads what the particle loader reads.

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <filesystem>
#include <string>

namespace {

// k stays on the current key and each value is reached as its next sibling, so the checks depend
// on the order of the elements in the text.
TEST(PugiSubset, ReadsAPropertyList) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<!-- made by hand -->
<plist version="1.0">
<dict>
    <key>angle</key>
    <real> 90.5 </real>
    <!-- a comment between a key and its value is not its value -->
    <key>blendAdditive</key><true/>
    <key>name</key><string>a &lt;b&gt; &amp; &#233;&#x41;&unknown;</string>
    <key>raw</key><string><![CDATA[x < y]]></string>
    <key attr="a > b">empty</key><string/>
</dict>
</plist>)"));
    pugi::xml_node dict = doc.child("plist").child("dict");
    ASSERT_TRUE(dict);
    pugi::xml_node k = dict.child("key");
    EXPECT_STREQ(k.text().get(), "angle");
    EXPECT_STREQ(k.next_sibling().name(), "real");
    // Text comes back untrimmed: both blanks around 90.5 are kept.
    EXPECT_STREQ(k.next_sibling().text().get(), " 90.5 ");
    k = k.next_sibling("key");
    EXPECT_STREQ(k.next_sibling().name(), "true");
    EXPECT_STREQ(k.next_sibling().text().get(), "");
    k = k.next_sibling("key");
    // &#233; becomes the two UTF-8 bytes C3 A9, &#x41; becomes A, and the unknown entity stays as
    // written. The literal is split before the A because a hex escape would otherwise swallow it
    // as another digit.
    EXPECT_STREQ(k.next_sibling().text().get(),
                 "a <b> & \xC3\xA9"
                 "A&unknown;");
    k = k.next_sibling("key");
    EXPECT_STREQ(k.next_sibling().text().get(), "x < y");
    k = k.next_sibling("key");
    // The > inside the quoted attribute must not end the tag, or this text would begin with the
    // rest of the attribute.
    EXPECT_STREQ(k.text().get(), "empty");
    EXPECT_STREQ(k.next_sibling().name(), "string");
    EXPECT_FALSE(k.next_sibling().next_sibling());
    EXPECT_FALSE(k.next_sibling("key"));
    EXPECT_FALSE(dict.child("missing"));
    EXPECT_FALSE(dict.child("missing").child("key")) << "a missing node answers like pugixml";
}

TEST(PugiSubset, RefusesBrokenDocuments) {
    // Among these are an unquoted attribute value, a comment and a CDATA section that never close,
    // an empty name, and a slash not directly followed by >.
    const char* broken[] = {
        "<plist><dict></plist>",
        "<plist><dict>",
        "<plist>",
        "</plist>",
        "<plist attr=x></plist>",
        "<plist><!-- open</plist>",
        "<plist><![CDATA[open</plist>",
        "<>",
        "<a/ >",
    };
    for (const char* text : broken) {
        pugi::xml_document doc;
        EXPECT_FALSE(doc.load_string(text)) << text;
        EXPECT_FALSE(doc.child("plist")) << "a failed load leaves an empty document: " << text;
    }
}

TEST(PugiSubset, LoadsTheGameParticleFilesAndReportsMissingOnes) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(TIDYUP_PARTICLE_SOURCES)) {
        if (entry.path().extension() != ".plist") continue;
        ++files;
        SCOPED_TRACE(entry.path().string());
        pugi::xml_document doc;
        // A file that does not load ends the whole test here, so later files are not tried.
        ASSERT_TRUE(doc.load_file(entry.path().c_str()));
        int keys = 0;
        // Stepping by name passes over the values, and the empty node after the last key ends the
        // loop.
        for (pugi::xml_node k = doc.child("plist").child("dict").child("key"); k;
             k = k.next_sibling("key")) {
            ++keys;
            EXPECT_TRUE(k.next_sibling()) << k.text().get() << " has no value";
        }
        EXPECT_GT(keys, 10);
    }
    // Without this, a directory with no .plist file would pass unchecked.
    EXPECT_GT(files, 0);
    pugi::xml_document doc;
    const pugi::xml_parse_result r = doc.load_file("/nonexistent/particles.plist");
    EXPECT_FALSE(r);
    EXPECT_EQ(r.status, pugi::status_file_not_found);
}

}  // namespace
