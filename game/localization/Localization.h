#pragma once
// The localization store: turns a localization key (the English text as it stands in the code
// and the scene) into its text in the current language, from the JSON text resource named by
// localizationInfoFilePath ("AllLanguageText"): one table per language name, each mapping keys
// to texts. Everything is static; one active instance holds the parsed resource.
//
// The static fields live with the running engine (one per run), so a fresh engine, such as a
// test world, starts from their defaults again: the resource unread, currentLanguage taken from
// the setting "Language".

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Event.h"

class Localization {
  public:
    using LanguageChangeDelegate = std::function<void()>;

    // The key's text in the current language; no text when the resource is unreadable, lacks
    // the language, its table is not an object, or the table has no string text under exactly
    // this key. The first lookup of the run loads the resource.
    static std::optional<std::string> LocalizedString(const std::string& localizationKey);
    // Sets currentLanguage (whether or not the resource has it) and raises OnLanguageChanged.
    // The setting "Language" is left to the caller.
    static void ChangeLanguage(const std::string& newLanguage);
    // Calls each subscriber once, in subscription order, before returning.
    static void TriggerLanguageChangeEvent();
    // Loads and parses the resource unless it already was; a failed load is logged (once per
    // failure) and leaves no texts, and every later lookup tries again.
    static void Init();

    // The static fields. Their defaults are set when the class is first used in the run:
    // localizationInfoFilePath "AllLanguageText", currentLanguage the setting "Language" (empty
    // when not stored), currentLanguageIndex 0 (nothing reads it).
    static std::string& localizationInfoFilePath();
    static std::string& currentLanguage();
    static int32_t& currentLanguageIndex();

    // Subscribers to the language change (LanguageChangeDelegate), called in subscription
    // order. Subscribe with an owner so that one call can remove all of its subscriptions.
    static eng::Event<>& OnLanguageChanged();
    static eng::ListenerId SubscribeLanguageChanged(LanguageChangeDelegate fn,
                                                    const void* owner = nullptr);
    static void UnsubscribeLanguageChanged(eng::ListenerId id);
    // Safe at any time, also while the engine shuts down.
    static void UnsubscribeLanguageChanged(const void* owner);

    // The parsed resource (language name -> that language's table); empty until a successful
    // Init.
    std::shared_ptr<const nlohmann::json> languages;

  protected:
    // The one instance, made on first use.
    static Localization& ActiveLocalization();
};
