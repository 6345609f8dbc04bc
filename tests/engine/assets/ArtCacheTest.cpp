// The art cache: what it stores reads back bit for bit, and a file that is damaged, cut short,
// of another version or another key is never taken for the piece.

#include "engine/assets/ArtCache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/LoopbackHttpServer.h"

namespace {

using Found = eng::ArtCache::Found;

// A picture whose mistakes show: width and height differ, and the 24 bytes (four per pixel) are
// all different, because multiplying by the odd number 37 gives no repeats modulo 256. A swapped
// or shifted byte cannot go unnoticed.
eng::Texture Picture() {
    eng::Texture t;
    t.name = "UI/Panel";
    t.width = 3;
    t.height = 2;
    t.smooth = false;
    for (int i = 0; i < 3 * 2 * 4; ++i)
        t.pixels.push_back(static_cast<uint8_t>(i * 37 + 5));
    return t;
}

// Binary mode matters: text mode may translate line ends on some platforms and change the bytes. A
// file that cannot be opened gives an empty string.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The stream is a temporary, so the file is flushed and closed when the statement ends and can be
// read straight away. Truncating keeps no tail of a longer old file.
void Write(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

TEST(ArtCache, WhatIsStoredReadsBackBitForBit) {
    test::TempDir dir;
    eng::ArtCache cache(dir.File("cache/art"), 7);
    ASSERT_TRUE(cache.On());
    std::string why;
    eng::Texture out;
    EXPECT_EQ(cache.LoadTexture("picture/UI/Panel", out, why), Found::Missing);
    ASSERT_TRUE(cache.StoreTexture("picture/UI/Panel", Picture(), why)) << why;
    ASSERT_EQ(cache.LoadTexture("picture/UI/Panel", out, why), Found::Hit) << why;
    EXPECT_EQ(out.pixels, Picture().pixels);
    EXPECT_EQ(out.width, 3);
    EXPECT_EQ(out.height, 2);
    EXPECT_FALSE(out.smooth);

    eng::AudioClip clip;
    clip.sampleRate = 22050;
    clip.channels = 2;
    // Both ends of the 16-bit range are included, so a lost sign or a clamped value would show.
    clip.samples = {0, -1, 32767, -32768, 1234, -4321};
    ASSERT_TRUE(cache.StoreClip("sound/x", clip, why)) << why;
    eng::AudioClip back;
    ASSERT_EQ(cache.LoadClip("sound/x", back, why), Found::Hit) << why;
    EXPECT_EQ(back.samples, clip.samples);
    EXPECT_EQ(back.sampleRate, 22050);
    EXPECT_EQ(back.channels, 2);
    // A picture's file is not a sound's.
    EXPECT_NE(cache.LoadClip("picture/UI/Panel", back, why), Found::Hit);
    // Nothing is left beside the two files.
    size_t files = 0;
    // The count also catches a temporary file left behind by storing.
    for (const auto& e : std::filesystem::directory_iterator(dir.File("cache/art"))) {
        EXPECT_EQ(e.path().extension(), ".art") << e.path();
        ++files;
    }
    EXPECT_EQ(files, 2u);
}

TEST(ArtCache, ABadFileIsNeverTrusted) {
    struct Case {
        const char* what;
        std::function<std::string(std::string)> spoil;
        Found found;
    } cases[] = {
        {"empty", [](std::string) { return std::string(); }, Found::Damaged},
        {"cut in the header", [](std::string b) { return b.substr(0, 20); }, Found::Damaged},
        {"cut in the pixels", [](std::string b) { return b.substr(0, b.size() - 5); },
         Found::Damaged},
        {"a byte too many", [](std::string b) { return b + "x"; }, Found::Damaged},
        {"one pixel changed",
         [](std::string b) {
             // One bit flips and the length stays the same, so a size check alone cannot find
             // this; the content has to be verified.
             b[b.size() - 3] ^= 0x10;
             return b;
         },
         Found::Damaged},
        {"not a cache file", [](std::string b) { return "PNG" + b.substr(3); }, Found::Damaged},
        {"another version",
         [](std::string b) {
             // The expected answer is Stale, so a differing version has to be recognised before
             // the changed byte is judged as damage.
             b[8] ^= 1;  // the version's first byte
             return b;
         },
         Found::Stale},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own folder, so one spoiled file cannot affect the next case.
        test::TempDir dir;
        eng::ArtCache cache(dir.Path(), 7);
        std::string why;
        ASSERT_TRUE(cache.StoreTexture("picture/UI/Panel", Picture(), why));
        const std::string path = cache.PathFor("picture/UI/Panel");
        Write(path, c.spoil(Bytes(path)));
        eng::Texture out;
        // Emptied after the store, so the text checked below can only come from the failed load.
        why.clear();
        EXPECT_EQ(cache.LoadTexture("picture/UI/Panel", out, why), c.found);
        EXPECT_FALSE(why.empty());
        // A failed load must not leave half-read pixels in the caller's texture.
        EXPECT_TRUE(out.pixels.empty());
    }
}

TEST(ArtCache, AnotherVersionOrKeyIsStaleAndOffMeansOff) {
    test::TempDir dir;
    std::string why;
    ASSERT_TRUE(eng::ArtCache(dir.Path(), 1).StoreTexture("picture/a", Picture(), why));
    eng::Texture out;
    EXPECT_EQ(eng::ArtCache(dir.Path(), 2).LoadTexture("picture/a", out, why), Found::Stale);
    // Another key whose file name were the same reads as stale, not as this piece.
    const eng::ArtCache v1(dir.Path(), 1);
    // Copying the file stands in for two keys sharing a file name. The key kept inside it still
    // says picture/a, which is how the load below tells them apart.
    std::filesystem::copy_file(v1.PathFor("picture/a"), v1.PathFor("picture/b"));
    EXPECT_EQ(v1.LoadTexture("picture/b", out, why), Found::Stale);
    // The stale answers above did not remove or change the original file.
    EXPECT_EQ(v1.LoadTexture("picture/a", out, why), Found::Hit);

    eng::ArtCache off;
    EXPECT_FALSE(off.On());
    EXPECT_FALSE(off.StoreTexture("picture/a", Picture(), why));
    // The piece is on disk in the other cache's folder, but a cache made without a folder looks
    // nowhere.
    EXPECT_EQ(off.LoadTexture("picture/a", out, why), Found::Missing);
    // A folder that cannot be made turns it off too.
    Write(dir.File("file"), "x");
    // A plain file stands where the folder should be. The constructor answers by switching the
    // cache off, not by throwing.
    EXPECT_FALSE(eng::ArtCache(dir.File("file"), 1).On());
}

}  // namespace
