// The program's texts in a language of a catalogue folder for the span of a test: LANGUAGE names
// the language, over a locale that is not C (C.UTF-8, which every system has) unless the test
// asks for another; the catalogues of `folder` (the build's by default) are bound. At the end the
// environment is as it was, and texts stand as written again.
#pragma once

#include <clocale>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/base/translation.h"

class TextsInLanguage {
public:
    explicit TextsInLanguage(const char* language, const char* locale = "C.UTF-8",
                             const char* folder = SLIDORA_LOCALE_IN_BUILD,
                             const char* domain = "slidora") {
        Set("LANGUAGE", language);
        Set("LC_ALL", locale);
        UseMessageCatalogue(domain, folder);
    }
    ~TextsInLanguage() {
        for (const Saved& saved : saved_) {
            if (saved.value)
                setenv(saved.name, saved.value->c_str(), 1);
            else
                unsetenv(saved.name);
        }
        std::setlocale(LC_MESSAGES, "C");
        std::setlocale(LC_CTYPE, "C");
    }
    TextsInLanguage(const TextsInLanguage&) = delete;
    TextsInLanguage& operator=(const TextsInLanguage&) = delete;

private:
    struct Saved {
        const char* name;
        std::optional<std::string> value;
    };
    void Set(const char* name, const char* value) {
        const char* before = std::getenv(name);
        saved_[count_++] = {name, before ? std::optional<std::string>(before) : std::nullopt};
        setenv(name, value, 1);
    }
    Saved saved_[2];
    int count_ = 0;
};
