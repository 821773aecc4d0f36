/*
 * Interface for replacing and reading a text as a C string without knowing the concrete class.
 */
#ifndef LANTERN_CCLABELPROTOCOL_H
#define LANTERN_CCLABELPROTOCOL_H

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

/** Something that shows a text. */
class CCLabelProtocol
{
public:
    virtual ~CCLabelProtocol() {}
    virtual void setString(const char* label) = 0;
    virtual const char* getString(void) = 0;
};

NS_CC_END

#endif
