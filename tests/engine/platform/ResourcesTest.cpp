/*
 * Checks how folder-backed resources turn a name into text, using real files in a temporary
 * directory. One test covers names that resolve; the other covers names that must give no text and
 * exactly one log line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LoopbackHttpServer.h"
#include "engine/core/Log.h"
#include "engine/platform/FolderResources.h"

namespace {

TEST(FolderResources, LoadsByNameWithOrWithoutExtension) {
    test::TempDir dir;
    std::ofstream(dir.File("AllLanguageText.json")) << "{\"English\":{}}";
    std::ofstream(dir.File("notes.txt")) << "plain";
    std::filesystem::create_directories(dir.File("sub"));
    std::ofstream(dir.File("sub/inner")) << "inner";
    eng::FolderResources res(dir.Path());
    EXPECT_EQ(res.LoadText("AllLanguageText"), "{\"English\":{}}");
    EXPECT_EQ(res.LoadText("notes"), "plain");
    EXPECT_EQ(res.LoadText("sub/inner"), "inner");
}

TEST(FolderResources, MissingOrOutsideGivesALogLineAndNoText) {
    test::TempDir outer;
    std::filesystem::create_directories(outer.File("assets"));
    // This file really exists one level above the root, so a name that climbed out would return
    // "outside" instead of nullopt.
    std::ofstream(outer.File("secret")) << "outside";
    eng::FolderResources res(outer.File("assets"));
    const char* names[] = {"Missing", "../secret", "/etc/passwd", "a/../../secret", "",
                           ".",       "a//b",      "x\\y",        "line\nbreak"};
    for (const char* name : names) {
        eng::LogCapture log;
        EXPECT_EQ(res.LoadText(name), std::nullopt) << name;
        ASSERT_EQ(log.Lines().size(), 1u) << name;
        EXPECT_TRUE(log.Contains("Resources::LoadText(): ")) << name;
    }
    // A caller retrying a missing resource is told once.
    eng::LogCapture log;
    // The loop already asked this same object for "Missing", and that line went to an earlier
    // capture, so this one must stay empty.
    EXPECT_EQ(res.LoadText("Missing"), std::nullopt);
    EXPECT_TRUE(log.Lines().empty());
}

}  // namespace
