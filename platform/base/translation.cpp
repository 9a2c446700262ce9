#include "platform/base/translation.h"

#include <libintl.h>

#include <atomic>
#include <clocale>
#include <cstring>
#include <string>

namespace {

// Set once at start, before any thread that shows texts runs; read by every lookup.
std::atomic<const char*> catalogueDomain{nullptr};

// A format's conversions in order, each as its flags, width, precision, length and kind ("%%"
// left out), so that two formats that take the same arguments compare equal.
std::string Conversions(const char* format) {
    std::string conversions;
    for (const char* c = std::strchr(format, '%'); c; c = std::strchr(c, '%')) {
        ++c;
        if (*c == '%') {
            ++c;
            continue;
        }
        const std::size_t length = std::strspn(c, "-+ #0123456789.*hljztL");
        if (c[length] == '\0')
            return conversions + "%" + std::string(c, length) + "<end>";
        conversions += '%';
        conversions.append(c, length + 1);
        c += length + 1;
    }
    return conversions;
}

}  // namespace

void UseMessageCatalogue(const char* domain, const char* folder) {
    // The messages' language, and the character set the system's own messages (strerror) are
    // given in.
    std::setlocale(LC_MESSAGES, "");
    std::setlocale(LC_CTYPE, "");
    bindtextdomain(domain, folder);
    bind_textdomain_codeset(domain, "UTF-8");
    catalogueDomain = domain;
}

const char* TranslateText(const char* text) {
    const char* domain = catalogueDomain;
    if (!domain || !text || text[0] == '\0')
        return text;
    return dgettext(domain, text);
}

const char* TranslateFormat(const char* format) {
    const char* translated = TranslateText(format);
    if (translated == format || Conversions(translated) != Conversions(format))
        return format;
    return translated;
}

const char* TranslatePluralFormat(const char* singular, const char* plural, unsigned long n) {
    const char* written = n == 1 ? singular : plural;
    const char* domain = catalogueDomain;
    if (!domain)
        return written;
    const char* translated = dngettext(domain, singular, plural, n);
    if (translated == written || Conversions(translated) != Conversions(written))
        return written;
    return translated;
}
