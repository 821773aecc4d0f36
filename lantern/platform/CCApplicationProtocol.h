/*
 * Declares the platform and language codes and the interface through which the engine reaches the
 * application object: launch, background and foreground notices, the frame interval, and the
 * language and platform queries.
 */
#ifndef LANTERN_PLATFORM_CCAPPLICATIONPROTOCOL_H
#define LANTERN_PLATFORM_CCAPPLICATIONPROTOCOL_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

enum TargetPlatform
{
    kTargetWindows = 0,
    kTargetLinux,
    kTargetMacOS,
    kTargetAndroid,
    kTargetIphone,
    kTargetIpad,
    kTargetBlackBerry,
    kTargetNaCl,
    kTargetEmscripten,
    kTargetTizen,
};

/* Values count up from 0 in this order, ending with kLanguageChineseTW at 13; inserting an entry
   in the middle would renumber those after it. */
enum ccLanguageType
{
    kLanguageEnglish = 0,
    kLanguageChinese,
    kLanguageFrench,
    kLanguageItalian,
    kLanguageGerman,
    kLanguageSpanish,
    kLanguageDutch,
    kLanguageRussian,
    kLanguageKorean,
    kLanguageJapanese,
    kLanguageHungarian,
    kLanguagePortuguese,
    kLanguageArabic,
    kLanguageChineseTW,
};

/** What the engine asks of the application object. */
class CCApplicationProtocol
{
public:
    virtual ~CCApplicationProtocol() {}
    /** True starts the frame loop. */
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    /** The frame interval in seconds. */
    virtual void setAnimationInterval(double interval) = 0;
    virtual ccLanguageType getCurrentLanguage() = 0;
    virtual TargetPlatform getTargetPlatform() = 0;
};

NS_CC_END

#endif
