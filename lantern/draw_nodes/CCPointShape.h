/*
 * A shape node whose drawing step is a single point; width and colour come from the base.
 */
#ifndef LANTERN_DRAW_NODES_CCPOINTSHAPE_H
#define LANTERN_DRAW_NODES_CCPOINTSHAPE_H

#include "draw_nodes/CCShapeNode.h"

NS_CC_BEGIN

/** One point of size 1. */
class CCPointShape : public CCShapeNode
{
public:
    static CCPointShape* create();

protected:
    virtual void drawProc() override;
};

NS_CC_END

#endif
