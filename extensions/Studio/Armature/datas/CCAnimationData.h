#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCANIMATIONDATA_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_DATAS_CCANIMATIONDATA_H

#include <string>
#include <vector>

#include "cocoa/CCDictionary.h"
#include "extensions/Studio/Armature/datas/CCMovementData.h"

NS_CC_EXT_BEGIN

/** All movements of one armature. */
class CCAnimationData : public CCObject
{
public:
    static CCAnimationData* create();

    CCAnimationData();
    CCAnimationData(const CCAnimationData&) = delete;
    CCAnimationData& operator=(const CCAnimationData&) = delete;
    virtual ~CCAnimationData();

    /** Stores the movement under its name (replacing one of that name) and lists the name. */
    void addMovement(CCMovementData* movData);
    /** The movement of that name, or null. */
    CCMovementData* getMovement(const std::string& movementName);
    /** The number of movements stored by name. */
    int getMovementCount();

    std::string name;
    /** CCMovementData by movement name. */
    CCDictionary movementDataDic;
    /** Every added movement's name, in the order added. */
    std::vector<std::string> movementNames;
};

NS_CC_EXT_END

#endif
