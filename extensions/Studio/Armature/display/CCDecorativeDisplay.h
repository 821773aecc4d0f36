#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_DISPLAY_CCDECORATIVEDISPLAY_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_DISPLAY_CCDECORATIVEDISPLAY_H

#include "base_nodes/CCNode.h"
#include "extensions/Studio/Armature/datas/CCDisplayData.h"
#include "extensions/Studio/Armature/physics/CCColliderDetector.h"

NS_CC_EXT_BEGIN

/** One display a bone can show: its node, the data it was built from and, for a sprite with
 *  contours, its collider detector. All three are retained. */
class CCDecorativeDisplay : public CCObject
{
public:
    static CCDecorativeDisplay* create();

    CCDecorativeDisplay();
    virtual ~CCDecorativeDisplay();

    virtual bool init();

    virtual CCNode* getDisplay() { return m_pDisplay; }
    virtual void setDisplay(CCNode* display);
    virtual CCDisplayData* getDisplayData() { return m_pDisplayData; }
    virtual void setDisplayData(CCDisplayData* data);
    virtual CCColliderDetector* getColliderDetector() { return m_pColliderDetector; }
    virtual void setColliderDetector(CCColliderDetector* detector);

protected:
    CCOwned<CCNode> m_pDisplay{this};
    CCOwned<CCDisplayData> m_pDisplayData{this};
    CCOwned<CCColliderDetector> m_pColliderDetector{this};
};

NS_CC_EXT_END

#endif
