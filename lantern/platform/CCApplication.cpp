/*
 * Keeps a process-wide pointer to the application object, set by the constructor and cleared by
 * the destructor, and passes the frame interval and the main loop to the shared director caller.
 * Language and device questions are answered from the host device, with the locale string reduced
 * to an engine language here. The object must exist before sharedApplication is called, because a
 * missing one ends the process.
 */
#include "platform/CCApplication.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>

#include "platform/linux/CCDirectorCaller.h"
#include "platform/linux/HostDevice.h"

NS_CC_BEGIN

CCApplication* CCApplication::sm_pSharedApplication = nullptr;

namespace {

// Stops the process: a second application object is a programming error.
void require(bool condition, const char* text)
{
    if (!condition) {
        std::fprintf(stderr, "Assertion failed: %s\n", text);
        std::abort();
    }
}

}  // namespace

CCApplication::CCApplication()
{
    // Checked before the pointer is set, so a second object aborts instead of replacing the first.
    require(!sm_pSharedApplication, "! sm_pSharedApplication");
    sm_pSharedApplication = this;
}

CCApplication::~CCApplication()
{
    require(this == sm_pSharedApplication, "this == sm_pSharedApplication");
    sm_pSharedApplication = nullptr;
}

CCApplication* CCApplication::sharedApplication()
{
    require(sm_pSharedApplication != nullptr, "sm_pSharedApplication");
    return sm_pSharedApplication;
}

int CCApplication::run()
{
    if (applicationDidFinishLaunching()) {
        CCDirectorCaller::sharedDirectorCaller()->startMainLoop();
    }
    return 0;
}

void CCApplication::setAnimationInterval(double interval)
{
    CCDirectorCaller::sharedDirectorCaller()->setAnimationInterval(interval);
}

ccLanguageType CCApplication::languageForLocale(const std::string& locale)
{
    // "pt_BR" is cut at the separator to "pt"; with no separator the search gives npos and substr
    // keeps the whole string.
    std::string language = locale.substr(0, locale.find_first_of("-_@."));
    if (language == "zh") {
        // The script code follows the language: zh-Hant, zh_Hant_TW; regions of
        // traditional script count as Hant too.
        bool hant = locale.find("Hant") != std::string::npos || locale.find("_TW") != std::string::npos
            || locale.find("-TW") != std::string::npos || locale.find("_HK") != std::string::npos
            || locale.find("_MO") != std::string::npos;
        return hant ? kLanguageChineseTW : kLanguageChinese;
    }
    static const struct { const char* code; ccLanguageType type; } table[] = {
        {"en", kLanguageEnglish}, {"fr", kLanguageFrench}, {"it", kLanguageItalian},
        {"de", kLanguageGerman}, {"es", kLanguageSpanish}, {"nl", kLanguageDutch},
        {"ru", kLanguageRussian}, {"ko", kLanguageKorean}, {"ja", kLanguageJapanese},
        {"hu", kLanguageHungarian}, {"pt", kLanguagePortuguese}, {"ar", kLanguageArabic},
    };
    for (const auto& entry : table) {
        if (language == entry.code) {
            return entry.type;
        }
    }
    // Unlisted codes such as "sv", and an empty locale, fall back to English.
    return kLanguageEnglish;
}

ccLanguageType CCApplication::getCurrentLanguage()
{
    return languageForLocale(host::HostDevice::languageCode());
}

TargetPlatform CCApplication::getTargetPlatform()
{
    // An idiom other than Pad is reported as kTargetIphone.
    return host::HostDevice::idiom() == host::HostDevice::Idiom::Pad ? kTargetIpad : kTargetIphone;
}

NS_CC_END
