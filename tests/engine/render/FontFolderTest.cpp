// Which font file draws a face, over folders of empty stand-in files (the folder only looks
// at names): the DejaVu variant of each style or the regular face made up, named families, and
// the order the font folder is searched in.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <optional>
#include <string>

#include "LoopbackHttpServer.h"
#include "engine/core/Log.h"
#include "engine/render/FontFolder.h"

namespace {

using eng::FontFolder;

// An ofstream makes no folders, so a name holding a subfolder needs that folder created
// beforehand, as the search test does for assets/fonts.
void Touch(const test::TempDir& dir, std::initializer_list<const char*> names) {
    for (const char* n : names)
        std::ofstream(dir.File(n)) << "stand-in";
}

// Leaves the folder out, so expected texts don't depend on where the temporary folder lies. Bold
// is always written before italic, so a wanted text must read "+bold +italic", never the other way
// round.
std::string Describe(const FontFolder::FaceFile& f) {
    std::string s = std::filesystem::path(f.path).filename().string();
    if (f.makeBold) s += " +bold";
    if (f.makeItalic) s += " +italic";
    return s;
}

// $GS_FONT_DIR set (or unset) for one test, as it was afterwards.
class FontDirEnv {
  public:
    // A null value means "unset". The environment belongs to the whole process, so the object has
    // to live in a block that ends before the next setting is tried.
    explicit FontDirEnv(const std::string* value) {
        // Copied into a string at once: the pointer from getenv may no longer hold the old text
        // after setenv or unsetenv.
        if (const char* was = std::getenv("GS_FONT_DIR")) was_ = was;
        if (value)
            setenv("GS_FONT_DIR", value->c_str(), 1);
        else
            unsetenv("GS_FONT_DIR");
    }
    ~FontDirEnv() {
        if (was_)
            setenv("GS_FONT_DIR", was_->c_str(), 1);
        else
            unsetenv("GS_FONT_DIR");
    }

  private:
    // Empty when the variable did not exist, which differs from existing with empty text: the
    // destructor unsets it in the first case and sets it to "" in the second.
    std::optional<std::string> was_;
};

TEST(FontFolder, EachStyleIsItsOwnFaceOrTheRegularOneMadeUp) {
    struct Case {
        const char* name;
        std::initializer_list<const char*> files;
        // Regular, bold, italic, bold italic.
        const char* want[4];
    };
    // In the last row bold italic is made up from the regular face with both flags, not by
    // slanting the bold file that is there.
    const Case cases[] = {
        {"every variant",
         {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
          "DejaVuSans-BoldOblique.ttf"},
         {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
          "DejaVuSans-BoldOblique.ttf"}},
        {"the regular face alone",
         {"DejaVuSans.ttf"},
         {"DejaVuSans.ttf", "DejaVuSans.ttf +bold", "DejaVuSans.ttf +italic",
          "DejaVuSans.ttf +bold +italic"}},
        {"bold but no bold oblique",
         {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"},
         {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans.ttf +italic",
          "DejaVuSans.ttf +bold +italic"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        Touch(dir, c.files);
        FontFolder folder(dir.Path());
        ASSERT_TRUE(folder.Ready());
        // Bit 0 is bold and bit 1 italic, which gives the order of want. Style 2 in the last row
        // asks for italic alone and gets "DejaVuSans.ttf +italic".
        for (int style = 0; style < 4; ++style) {
            FontFolder::FaceFile f = folder.Resolve("", (style & 1) != 0, (style & 2) != 0);
            EXPECT_EQ(Describe(f), c.want[style]) << "style " << style;
            // Describe drops the folder, so it is checked here.
            EXPECT_EQ(std::filesystem::path(f.path).parent_path(), dir.Path());
        }
    }
}

TEST(FontFolder, AFamilyIsItsOwnFileOrTheDefaultWithOneLogLine) {
    test::TempDir dir;
    Touch(dir, {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "Stencil.ttf"});
    FontFolder folder(dir.Path());
    eng::LogCapture log;
    // A family's one file stands for every style.
    EXPECT_EQ(Describe(folder.Resolve("Stencil", false, false)), "Stencil.ttf");
    EXPECT_EQ(Describe(folder.Resolve("Stencil", true, true)), "Stencil.ttf +bold +italic");
    EXPECT_TRUE(log.Lines().empty());

    // An unknown family keeps the style asked for: bold finds the default's bold file, while
    // italic, having no oblique file here, is made up from the regular one.
    EXPECT_EQ(Describe(folder.Resolve("Gothic", true, false)), "DejaVuSans-Bold.ttf");
    EXPECT_EQ(Describe(folder.Resolve("Gothic", false, true)), "DejaVuSans.ttf +italic");
    const std::string line =
        "FontFolder::Resolve(): no font 'Gothic' in " + dir.Path() + "; using the default";
    EXPECT_EQ(log.Count(line), 1u) << "looked for once";
    // The total rules out further lines with other wording, such as one for each style of the
    // missing family.
    EXPECT_EQ(log.Lines().size(), 1u);
}

// With no folder, Resolve still returns, and an empty path is how the caller learns that there is
// no file.
TEST(FontFolder, WithoutAFolderThereIsNoFile) {
    FontFolder folder("");
    EXPECT_FALSE(folder.Ready());
    EXPECT_EQ(folder.Resolve("", true, false).path, "");
    EXPECT_EQ(folder.Resolve("Stencil", false, false).path, "");
}

TEST(FontFolder, IsLookedForInTheGivenFolderThenTheEnvironmentThenBesideTheProgram) {
    test::TempDir given, env, program, empty;
    Touch(given, {"DejaVuSans.ttf"});
    Touch(env, {"DejaVuSans.ttf"});
    // Has to come before Touch, which could not open the file otherwise.
    std::filesystem::create_directories(program.File("assets/fonts"));
    Touch(program, {"assets/fonts/DejaVuSans.ttf"});
    Touch(empty, {"DejaVuSans-Bold.ttf"});  // no regular face: not a font folder
    const std::string envDir = env.Path(), emptyDir = empty.Path();
    const std::string besideProgram = program.File("assets/fonts");

    {
        FontDirEnv set(&envDir);
        eng::LogCapture log;
        // The given folder wins although the variable names a usable one too, and nothing is
        // logged.
        EXPECT_EQ(FontFolder::Find(given.Path(), program.Path()), given.Path());
        EXPECT_TRUE(log.Lines().empty());
        EXPECT_EQ(FontFolder::Find("", program.Path()), envDir);
        // A given folder without the regular face costs one log line and the search goes on; an
        // empty one, as in the call before, is just skipped.
        EXPECT_EQ(FontFolder::Find(emptyDir, program.Path()), envDir);
        EXPECT_EQ(log.Count("FontFolder::Find(): no DejaVuSans.ttf in " + emptyDir +
                            "; looking elsewhere"),
                  1u);
    }
    {
        // The variable's folder is held to the same test: without the regular face it is passed
        // over for the one beside the program.
        FontDirEnv set(&emptyDir);
        EXPECT_EQ(FontFolder::Find("", program.Path()), besideProgram);
        // The program's folder as SDL gives it, with its trailing slash.
        EXPECT_EQ(FontFolder::Find("", program.Path() + "/"), besideProgram);
    }
    {
        FontDirEnv unset(nullptr);
        EXPECT_EQ(FontFolder::Find("", program.Path()), besideProgram);
        // Beyond these, only the system's folders are left.
        const std::string system = FontFolder::Find("", empty.Path());
        // What the system holds differs by machine, so no folder and one under /usr/ both pass.
        // Searching backwards from position 0 can match only at the start, which makes rfind a
        // prefix test.
        EXPECT_TRUE(system.empty() || system.rfind("/usr/", 0) == 0) << system;
    }
}

}  // namespace
