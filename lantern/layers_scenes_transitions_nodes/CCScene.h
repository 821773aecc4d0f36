#ifndef LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCSCENE_H
#define LANTERN_LAYERS_SCENES_TRANSITIONS_NODES_CCSCENE_H

#include "base_nodes/CCNode.h"

NS_CC_BEGIN

class CCArray;

/** The root of a node tree that the director runs; keeps its touch-enabled nodes. */
class CCScene : public CCNode
{
public:
    CCScene();
    virtual ~CCScene();

    static CCScene* create();
    virtual bool init() override;

    /** Restarts the draw-order stamps, then visits the tree. */
    virtual void visit() override;
    virtual CCScene* getScene() override { return this; }

    /** Adds the node once; switches touch dispatching on when it was off. */
    virtual void addTouchableNode(CCNode* node);
    /** Switches touch dispatching off when the last node goes. */
    virtual void removeTouchableNode(CCNode* node);

    CCArray* getTouchableNodes() { return m_touchableNodes; }
    bool isTouchDispatchingEnabled() const { return m_touchDispatchingEnabled; }

protected:
    virtual void setTouchDispatchingEnabled(bool enabled) { m_touchDispatchingEnabled = enabled; }

    CCArray* m_touchableNodes;
    bool m_touchDispatchingEnabled;
};

NS_CC_END

#endif
