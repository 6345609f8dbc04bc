#pragma once
// Which font file draws a label's face, whatever library reads the files: the folder holding
// DejaVuSans.ttf, found once, and in it the DejaVu face of the style asked for (regular, bold,
// oblique, bold oblique; a missing variant is the regular face, made bold or slanted by the
// font backend), or a named family's own file beside them, looked for once, on its first use.

#include <map>
#include <string>
#include <string_view>

namespace eng {

class FontFolder {
  public:
    // The file every folder must hold; the other faces are optional.
    static constexpr const char* kRegularFile = "DejaVuSans.ttf";

    // A face's file and the style the backend still has to make up.
    struct FaceFile {
        std::string path;  // empty without a folder
        bool makeBold = false;
        bool makeItalic = false;
    };

    // The first folder holding DejaVuSans.ttf: `configured`, then $GS_FONT_DIR, then
    // assets/fonts in `programDir` (the program's own folder; empty when unknown), then the
    // system's DejaVu folders. Empty when none has it.
    static std::string Find(const std::string& configured, const std::string& programDir);

    // `dir` as Find gives it; empty: no fonts at all.
    explicit FontFolder(std::string dir);

    bool Ready() const { return !dir_.empty(); }
    const std::string& Dir() const { return dir_; }

    // The file for `family` (empty: the default) in this style. A family without a file is
    // the default, with one log line.
    FaceFile Resolve(std::string_view family, bool bold, bool italic);

  private:
    std::string dir_;
    // The default faces' files by style (bold + 2 * italic): empty where a variant is missing.
    std::string faceFiles_[4];
    // Named families: their file, or empty when there is none.
    std::map<std::string, std::string, std::less<>> families_;
};

}  // namespace eng
