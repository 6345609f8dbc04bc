#pragma once
// What the game and its page tell each other in the browser (page.js holds the page's side):
// the page's own texts in the game's language (turn the phone, sound waits for a touch, the
// tab can be closed), whether the splash shows, whether an upright phone holds the game, the
// browser's back button as the game's back key, and new tabs opened inside the player's own
// press, the only time a browser lets a page open one.

#include <functional>
#include <string>

#include "engine/core/Engine.h"

namespace app::web {

class PageBridge {
  public:
    // `gestureFrame` runs one frame of the game at once; the page calls it from inside a press
    // or key event, so that what the frame opens counts as the player's own doing.
    PageBridge(eng::Engine& engine, std::function<void()> gestureFrame);
    ~PageBridge();

    // The page's listeners; after SDL's own, so a press is in SDL's queue when they run.
    void Listen();
    // Once a frame, after the game's frame: the texts when the language changed, and whether
    // the splash shows.
    void AfterFrame(eng::Engine& engine);
    // Whether the page holds the game back this frame (a phone held upright).
    bool HoldsTheGame() const;
    // From the page.
    void Back();
    void Gesture();
    // Where the widget or 3D object at the path page.js asks about would be tapped on a canvas
    // of `width` x `height` pixels, into Module.gsPage.found (the browser tests press there).
    void Where(int width, int height);

    // Opens `url` in a new tab, from the page; false with the reason when the browser refused.
    static bool OpenTab(const std::string& url, std::string& error);

  private:
    eng::Engine& engine_;
    std::function<void()> gestureFrame_;
    std::string language_;
    int splash_ = -1;  // unknown, then 0 or 1
    bool inGesture_ = false;
};

}  // namespace app::web
