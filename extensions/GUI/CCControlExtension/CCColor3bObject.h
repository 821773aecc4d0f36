#ifndef LANTERN_EXTENSIONS_GUI_CCCONTROLEXTENSION_CCCOLOR3BOBJECT_H
#define LANTERN_EXTENSIONS_GUI_CCCONTROLEXTENSION_CCCOLOR3BOBJECT_H

#include "ccTypes.h"
#include "cocoa/CCObject.h"

NS_CC_EXT_BEGIN

/** One colour boxed as an object, so that colours can be kept in a dictionary. */
class CCColor3bObject : public CCObject
{
public:
    explicit CCColor3bObject(ccColor3B s_value) : value(s_value) {}

    ccColor3B value;
};

NS_CC_EXT_END

#endif
