#ifndef LANTERN_EXTENSIONS_STUDIO_ARMATURE_DISPLAY_CCBATCHNODE_H
#define LANTERN_EXTENSIONS_STUDIO_ARMATURE_DISPLAY_CCBATCHNODE_H

#include "base_nodes/CCNode.h"
#include "base_nodes/CCOwned.h"
#include "cocoa/CCDictionary.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"

NS_CC_EXT_BEGIN

/** Draws its child armatures through texture atlases it shares among them, one per texture. */
class CCBatchNode : public CCNode
{
public:
    static CCBatchNode* create();

    CCBatchNode();
    virtual ~CCBatchNode();

    virtual bool init() override;
    using CCNode::addChild;
    virtual void addChild(CCNode* child, int zOrder, int tag) override;
    using CCNode::removeChild;
    virtual void removeChild(CCNode* child, bool cleanup) override;
    virtual void draw() override;
    virtual void visit() override;

    CCTextureAtlas* getTexureAtlasWithTexture(CCTexture2D* texture);

protected:
    CCTextureAtlas* m_pAtlas;  // weak: the atlas of the armature being drawn, for one draw
    CCOwned<CCDictionary> m_pTextureAtlasDic{this};
};

NS_CC_EXT_END

#endif
