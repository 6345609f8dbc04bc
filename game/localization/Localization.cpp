/*
 * Keeps the text table, the current language and the change event in one engine service, and
 * answers lookups from it. The first LocalizedString call loads the JSON through Init, then
 * searches the table of the current language. The loaded document holds every language of the
 * resource, so ChangeLanguage only swaps the name and raises the event, with no reload. A failed
 * load leaves the table unset, which is what makes the next lookup try again.
 */
#include "game/localization/Localization.h"

#include <nlohmann/json.hpp>

#include "engine/core/Check.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"
#include "engine/platform/Services.h"
#include "engine/platform/SettingsStore.h"

namespace {

using nlohmann::json;

// The class's static state, kept as a service of the running engine.
struct LocalizationStatics {
    // Declared in the order their defaults are set.
    std::string localizationInfoFilePath = "AllLanguageText";
    // Read from the settings once, when this state is made. ChangeLanguage alters this copy only
    // and does not write the setting.
    std::string currentLanguage = eng::SettingsStore::Current().GetOr("Language", "");
    int32_t currentLanguageIndex = 0;

    eng::Event<> onLanguageChanged;
    std::unique_ptr<Localization> active;
    // A resource that failed is tried again by the next lookup; the same failure is logged once.
    std::string lastFailure;
};

LocalizationStatics& Statics() {
    return eng::CurrentService<LocalizationStatics, LocalizationStatics>();
}

// Texts of other JSON kinds never show; say so once, when the resource is read.
void ReportTextsThatAreNotStrings(const std::string& resource, const json& languages) {
    for (const auto& [language, table] : languages.items()) {
        if (!table.is_object()) continue;
        size_t count = 0;
        std::string first;
        for (const auto& [key, value] : table.items()) {
            if (value.is_string()) continue;
            // Only the first offending key is kept as the example. Dumping it as JSON quotes and
            // escapes it for the log, and the replace handler keeps invalid UTF-8 from throwing.
            if (count++ == 0)
                first = json(key).dump(-1, ' ', false, json::error_handler_t::replace);
        }
        if (count == 0) continue;
        GS_LOG_HERE("resource '" + resource + "': " + std::to_string(count) + " texts of '" +
                    language + "' are not strings and show no text (first: " + first + ")");
    }
}

}  // namespace

Localization& Localization::ActiveLocalization() {
    LocalizationStatics& s = Statics();
    if (!s.active) s.active = std::make_unique<Localization>();
    return *s.active;
}

// The path matters only until a load succeeds; after that Init returns early and a new path has no
// effect.
std::string& Localization::localizationInfoFilePath() {
    return Statics().localizationInfoFilePath;
}

// Writing through this reference changes later lookups but raises no event; ChangeLanguage does
// both.
std::string& Localization::currentLanguage() {
    return Statics().currentLanguage;
}

int32_t& Localization::currentLanguageIndex() {
    return Statics().currentLanguageIndex;
}

eng::Event<>& Localization::OnLanguageChanged() {
    return Statics().onLanguageChanged;
}

eng::ListenerId Localization::SubscribeLanguageChanged(LanguageChangeDelegate fn,
                                                       const void* owner) {
    return OnLanguageChanged().Add(std::move(fn), owner);
}

void Localization::UnsubscribeLanguageChanged(eng::ListenerId id) {
    OnLanguageChanged().Remove(id);
}

// Unlike the overload taking an id, this one does not go through Statics(), so an owner can call
// it even when no engine is running.
void Localization::UnsubscribeLanguageChanged(const void* owner) {
    // No engine, or no state made yet: nothing is subscribed.
    eng::Engine* engine = eng::Engine::CurrentOrNull();
    if (!engine) return;
    if (auto* s = engine->Service<LocalizationStatics>()) s->onLanguageChanged.RemoveOwner(owner);
}

void Localization::Init() {
    LocalizationStatics& s = Statics();
    Localization& active = ActiveLocalization();
    // Parsed at most once per run.
    if (active.languages) return;

    const std::string resource = s.localizationInfoFilePath;
    // Compares the whole line, resource and reason included, so a different failure is still
    // logged. Returning through it leaves Init with the table unset.
    auto fail = [&](const std::string& why) {
        std::string line = GS_HERE("resource '" + resource + "' " + why);
        if (line != s.lastFailure) eng::Log(line);
        s.lastFailure = line;
    };
    std::optional<std::string> text = eng::Resources::Current().LoadText(resource);
    if (!text) return fail("could not be loaded; no texts");
    // With exceptions off, bad input gives a discarded value, which has to be tested before the
    // kind of the document.
    json parsed = json::parse(*text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) return fail("is not valid JSON; no texts");
    if (!parsed.is_object()) return fail("is not a JSON object of languages; no texts");
    ReportTextsThatAreNotStrings(resource, parsed);
    // Assigned last, so a table that is set has passed the checks above and is a JSON object.
    active.languages = std::make_shared<const json>(std::move(parsed));
}

// Empty when nothing could be loaded, the current language has no table, the key is missing or its
// value is not a string. There is no fallback to another language, so the caller decides what to
// show. The returned string is a copy and does not depend on the table.
std::optional<std::string> Localization::LocalizedString(const std::string& localizationKey) {
    LocalizationStatics& s = Statics();
    Localization& active = ActiveLocalization();
    if (!active.languages) Init();
    if (!active.languages) return std::nullopt;

    const json& languages = *active.languages;
    const auto table = languages.find(s.currentLanguage);
    if (table == languages.end() || !table->is_object()) return std::nullopt;
    const auto text = table->find(localizationKey);
    if (text == table->end() || !text->is_string()) return std::nullopt;
    return text->get_ref<const std::string&>();
}

void Localization::ChangeLanguage(const std::string& newLanguage) {
    // Stored before the event, so listeners that look up texts already get the new language. The
    // name is not checked against the table, the index is left alone, and setting the same
    // language again still raises the event.
    Statics().currentLanguage = newLanguage;
    TriggerLanguageChangeEvent();
}

void Localization::TriggerLanguageChangeEvent() {
    Statics().onLanguageChanged.Raise();
}
