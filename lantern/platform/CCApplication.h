#ifndef LANTERN_PLATFORM_CCAPPLICATION_H
#define LANTERN_PLATFORM_CCAPPLICATION_H

#include <string>

#include "platform/CCApplicationProtocol.h"

NS_CC_BEGIN

/** The one application object of the process; it starts the frame driver and answers
 *  language and device questions. */
class CCApplication : public CCApplicationProtocol
{
public:
    CCApplication();
    virtual ~CCApplication();

    /** applicationDidFinishLaunching, then the frame driver when it returned true; 0. */
    int run();
    static CCApplication* sharedApplication();

    virtual void setAnimationInterval(double interval) override;
    virtual ccLanguageType getCurrentLanguage() override;
    virtual TargetPlatform getTargetPlatform() override;

    /** Language code for a locale identifier such as "zh-Hant", "pt_BR" or "sv". */
    static ccLanguageType languageForLocale(const std::string& locale);

protected:
    static CCApplication* sm_pSharedApplication;
};

NS_CC_END

#endif
