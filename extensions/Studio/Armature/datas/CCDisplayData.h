#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCDISPLAYDATA_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCDISPLAYDATA_H

#include <string>

#include "cocoa/CCObject.h"

NS_CC_EXT_BEGIN

/** The kind of a bone display. */
enum DisplayType : int
{
    DISPLAY_TYPE_SPRITE = 0,
    DISPLAY_TYPE_ARMATURE = 1,
    DISPLAY_TYPE_PARTICLE = 2,
    /** No display kind: what a bare display record carries. */
    DISPLAY_TYPE_NONE = 3,
};

/** One thing a bone can show. */
class CCDisplayData : public CCObject
{
public:
    static CCDisplayData* create();

    CCDisplayData();
    virtual ~CCDisplayData();

    /** The name and the type of displayData. */
    virtual void copy(const CCDisplayData* displayData);

    DisplayType displayType;
    /** The image for a sprite, the armature for an armature, the file for a particle system. */
    std::string displayName;
};

NS_CC_EXT_END

#endif
