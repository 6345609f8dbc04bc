// The modal dialog: labels through the localization store, the button id reaching the stored
// callback, a click that never hides the dialog by itself, and a callback that shows the
// dialog again while it runs.

#include <gtest/gtest.h>

#include "../localization/LocalizationTestKit.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "game/localization/Localization.h"
#include "game/ui/DialogueBox.h"

namespace {

struct Dialog {
    loctest::LocalizationWorld loc;
    DialogueBox* box = nullptr;
    std::vector<eng::ui::Button*> buttons;

    Dialog() {
        eng::BuildScope build(loc.world.scene());
        eng::SceneObject* root = loc.world.Create("Dialog");
        box = root->Add<DialogueBox>();
        box->title = loc.world.Create("Title", &root->transform())->Add<eng::ui::Text>();
        box->message = loc.world.Create("Message", &root->transform())->Add<eng::ui::Text>();
        for (int i = 0; i < 2; ++i) {
            auto* b = loc.world.Create("Button" + std::to_string(i), &root->transform())
                          ->Add<eng::ui::Button>();
            box->buttons.push_back(b);
            buttons.push_back(b);
        }
        root->SetShown(false);
    }
    void Click(int i) { buttons[static_cast<size_t>(i)]->OnClick.Raise(); }
};

}  // namespace

TEST(DialogueBox, ShowFillsTheLabelsInTheCurrentLanguageAndShowsTheDialog) {
    Dialog d;
    Localization::ChangeLanguage("German");
    d.box->Show("Hello", "Fact", nullptr);
    EXPECT_TRUE(d.box->sceneObject().IsShown());
    EXPECT_EQ(d.box->title->text, "Hallo");
    EXPECT_EQ(d.box->message->text, "Fakt");

    // A key without a text in the language shows an empty label.
    d.box->Show("Bye", "Fact", nullptr);
    EXPECT_EQ(d.box->title->text, "");

    // A language change while it shows writes the labels again.
    Localization::ChangeLanguage("English");
    EXPECT_EQ(d.box->title->text, "Bye");
    EXPECT_EQ(d.box->message->text, "Fact");
}

TEST(DialogueBox, ShowAllWarningEndsEveryEntryWithTwoLineBreaks) {
    Dialog d;
    Localization::ChangeLanguage("English");
    d.box->ShowAllWarning("Hello", {"Fact", "Bye"}, nullptr);
    EXPECT_EQ(d.box->message->text, "Fact\n\nBye\n\n");
    d.box->ShowAllWarning("Hello", {}, nullptr);
    EXPECT_EQ(d.box->message->text, "");
}

TEST(DialogueBox, ShowLinesPutsEachKeysTextOnItsOwnLineAndFollowsTheLanguage) {
    Dialog d;
    Localization::ChangeLanguage("German");
    d.box->ShowLines("Hello", {"Fact", "Hello"}, nullptr);
    EXPECT_TRUE(d.box->sceneObject().IsShown());
    EXPECT_EQ(d.box->message->text, "Fakt\nHallo");
    Localization::ChangeLanguage("English");
    EXPECT_EQ(d.box->message->text, "Fact\nHello");
    // A later Show is one key again.
    d.box->Show("Hello", "Fact", nullptr);
    EXPECT_EQ(d.box->message->text, "Fact");
}

TEST(DialogueBox, AClickCallsTheLastStoredCallbackWithItsIdAndDoesNotHide) {
    Dialog d;
    std::vector<std::string> heard;
    d.Click(0);  // nothing stored yet
    d.box->Show("Hello", "Fact",
                [&](int32_t id) { heard.push_back("first " + std::to_string(id)); });
    d.box->Show("Hello", "Fact",
                [&](int32_t id) { heard.push_back("second " + std::to_string(id)); });
    d.Click(1);
    d.Click(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"second 1", "second 0"}));
    EXPECT_TRUE(d.box->sceneObject().IsShown());
    d.box->Hide();
    EXPECT_FALSE(d.box->sceneObject().IsShown());
    d.Click(1);  // the stored callback stays after Hide
    EXPECT_EQ(heard.size(), 3u);
}

TEST(DialogueBox, ACallbackThatShowsTheDialogAgainKeepsRunning) {
    Dialog d;
    std::string captured = "kept";
    std::vector<std::string> heard;
    d.box->Show("Hello", "Fact", [&, captured](int32_t) {
        d.box->Show("Bye", "Fact",
                    [&](int32_t id) { heard.push_back("new " + std::to_string(id)); });
        heard.push_back(captured);  // reads its own capture after being replaced
    });
    d.Click(0);
    d.Click(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"kept", "new 1"}));
}
