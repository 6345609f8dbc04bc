// The game's side of the page bridge (page.js is the other): texts and states go to the page
// through Module.gsPage, and the back button and presses come back through two exported
// functions.

#include "app/web/PageBridge.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdlib>
#include <utility>

#include <nlohmann/json.hpp>

#include "app/UiScriptCommands.h"
#include "engine/core/Check.h"
#include "engine/core/SceneObject.h"
#include "game/localization/Localization.h"

namespace app::web {

namespace {

PageBridge* g_bridge = nullptr;  // the page has one game

// The path page.js asks the place of, as a string of the C heap the caller frees.
EM_JS(char*, gs_page_asked_path, (), {
    var text = String(Module.gsPage && Module.gsPage.asked || "");
    var n = lengthBytesUTF8(text) + 1;
    var p = _malloc(n);
    stringToUTF8(text, p, n);
    return p;
});

// The page's texts, by the names page.js reads them under.
struct PageText {
    const char* name;
    const char* key;
};
constexpr PageText kPageTexts[] = {
    {"turn", "Turn your phone sideways to play."},
    {"sound", "Click or tap to turn the sound on."},
    {"closeTab", "You can close this tab."},
    {"playAgain", "Play again"},
};

// The page's lang attribute for the game's languages (a screen reader reads by it).
const char* LangTag(const std::string& language) {
    static constexpr std::pair<const char*, const char*> kTags[] = {
        {"English", "en"},       {"German", "de"},  {"French", "fr"},  {"Spanish", "es"},
        {"Portuguese", "pt-BR"}, {"Italian", "it"}, {"Russian", "ru"},
    };
    for (const auto& [name, tag] : kTags)
        if (language == name) return tag;
    return "en";
}

void PushKey(SDL_Keycode key, SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = code;
    SDL_PushEvent(&e);
}

}  // namespace

PageBridge::PageBridge(eng::Engine& engine, std::function<void()> gestureFrame)
    : engine_(engine), gestureFrame_(std::move(gestureFrame)) {
    g_bridge = this;
}

PageBridge::~PageBridge() {
    if (g_bridge == this) g_bridge = nullptr;
}

void PageBridge::Listen() {
    EM_ASM({
        if (Module.gsPage) Module.gsPage.listen();
    });
}

void PageBridge::AfterFrame(eng::Engine& engine) {
    const std::string& language = Localization::currentLanguage();
    // Empty until the game has chosen one on its first frame.
    if (!language.empty() && language != language_) {
        language_ = language;
        nlohmann::json texts = nlohmann::json::object();
        for (const PageText& t : kPageTexts) {
            std::optional<std::string> text = Localization::LocalizedString(t.key);
            if (!text) GS_LOG_HERE(std::string("no ") + language + " text for '" + t.key + "'");
            texts[t.name] = text ? *text : std::string();
        }
        texts["lang"] = LangTag(language);
        const std::string json = texts.dump();
        EM_ASM(
            {
                if (Module.gsPage) Module.gsPage.texts(UTF8ToString($0));
            },
            json.c_str());
    }
    eng::SceneObject* splash = engine.scene().Find("Canvas/SplashScreen");
    const int shown = splash && splash->IsShownInTree() ? 1 : 0;
    if (shown != splash_) {
        splash_ = shown;
        EM_ASM(
            {
                if (Module.gsPage) Module.gsPage.splash(!!$0);
            },
            shown);
    }
}

bool PageBridge::HoldsTheGame() const {
    return EM_ASM_INT({ return Module.gsPage && Module.gsPage.holdsTheGame() ? 1 : 0; }) != 0;
}

void PageBridge::Back() {
    // The back key, pressed and let go; the input frame holds the release for the next frame.
    PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, true);
    PushKey(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, false);
}

void PageBridge::Gesture() {
    if (inGesture_ || !gestureFrame_) return;
    inGesture_ = true;
    gestureFrame_();
    inGesture_ = false;
}

void PageBridge::Where(int width, int height) {
    char* asked = gs_page_asked_path();
    const std::string path = asked ? asked : "";
    std::free(asked);
    eng::Vec2 p;
    std::string error;
    const bool found = TapPoint(engine_, path, width, height, p, error);
    // (Parentheses keep the object's comma inside the macro's first argument.)
    if (found)
        EM_ASM((Module.gsPage.found = {x : $0, y : $1}), p.x, p.y);
    else
        EM_ASM({ Module.gsPage.found = {error : UTF8ToString($0)}; }, error.c_str());
}

bool PageBridge::OpenTab(const std::string& url, std::string& error) {
    const int opened = EM_ASM_INT(
        { return Module.gsPage && Module.gsPage.openTab(UTF8ToString($0)) ? 1 : 0; }, url.c_str());
    if (!opened) error = "the browser did not open a tab (outside a press, or blocked)";
    return opened != 0;
}

}  // namespace app::web

extern "C" {
// The browser's back button, from page.js.
EMSCRIPTEN_KEEPALIVE void gs_web_back() {
    if (app::web::g_bridge) app::web::g_bridge->Back();
}
// Where a widget or 3D object is on a canvas of this size, for the browser tests' pointer.
EMSCRIPTEN_KEEPALIVE void gs_web_where(int width, int height) {
    if (app::web::g_bridge) app::web::g_bridge->Where(width, height);
}
// A press, click or key, from page.js while the browser's event is still being handled.
EMSCRIPTEN_KEEPALIVE void gs_web_gesture() {
    if (app::web::g_bridge) app::web::g_bridge->Gesture();
}
}
