#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_DISPLAY_CCDISPLAYMANAGER_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_DISPLAY_CCDISPLAYMANAGER_H

#include "base_nodes/CCNode.h"
#include "base_nodes/CCOwned.h"
#include "cocoa/CCArray.h"
#include "cocoa/CCWeakRef.h"
#include "extensions/Studio/Armature/datas/CCBoneData.h"
#include "extensions/Studio/Armature/display/CCDecorativeDisplay.h"

NS_CC_EXT_BEGIN

class CCBone;

/** The displays of one bone, by display index, and the one that is shown. */
class CCDisplayManager : public CCObject
{
public:
    static CCDisplayManager* create(CCBone* bone);

    CCDisplayManager();
    virtual ~CCDisplayManager();

    /** The bone is not held: it reads null once the bone is gone, and the operations that
     *  need it log and do nothing. A manager a bone shows its displays with refuses another
     *  bone (false, logged). */
    bool init(CCBone* bone);

    virtual void initDisplayList(CCBoneData* boneData);

    void addDisplay(CCDisplayData* displayData, int index);
    void addDisplay(CCNode* display, int index);
    void removeDisplay(int index);

    void changeDisplayWithIndex(int index, bool force);

    virtual void setCurrentDecorativeDisplay(CCDecorativeDisplay* decoDisplay);
    virtual CCDecorativeDisplay* getCurrentDecorativeDisplay() { return m_pCurrentDecoDisplay; }
    /** The decorative display at that index, or null past the list. */
    virtual CCDecorativeDisplay* getDecorativeDisplayByIndex(int index);
    CCArray* getDecorativeDisplayList() { return m_pDecoDisplayList; }

    CCNode* getDisplayRenderNode() { return m_pDisplayRenderNode; }
    int getDisplayRenderNodeType() { return m_eDisplayType; }
    int getCurrentDisplayIndex() { return m_nCurrentIndex; }

    virtual void setVisible(bool visible);
    virtual bool isVisible() { return m_bVisible; }

    CCSize getContentSize();
    CCRect getBoundingBox();
    CCPoint getAnchorPoint();
    CCPoint getAnchorPointInPoints();

    virtual bool containPoint(CCPoint& point);
    virtual bool containPoint(float x, float y);

    virtual bool getForceChangeDisplay() { return m_bForceChangeDisplay; }
    virtual void setForceChangeDisplay(bool force) { m_bForceChangeDisplay = force; }

private:
    friend class CCBone;
    /** Is the bone still there? Else the operation is logged and does nothing. */
    bool hasBone(const char* operation) const;

    /** The decorative display to fill for index: the one there, or a new one at the end. */
    CCDecorativeDisplay* displayForIndex(int index);

    CCOwned<CCArray> m_pDecoDisplayList{this};
    CCOwned<CCNode> m_pDisplayRenderNode{this};
    DisplayType m_eDisplayType;
    CCDecorativeDisplay* m_pCurrentDecoDisplay;  // back-pointer: cleared by CCDisplayManager::removeDisplay and initDisplayList
    int m_nCurrentIndex;
    bool m_bForceChangeDisplay;
    bool m_bVisible;
    CCWeakRef<CCBone> m_pBone;
};

NS_CC_EXT_END

#endif
