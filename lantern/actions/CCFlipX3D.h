#ifndef LANTERN_ACTIONS_CCFLIPX3D_H
#define LANTERN_ACTIONS_CCFLIPX3D_H

#include "actions/CCGrid3DAction.h"

NS_CC_BEGIN

/** Turns the picture about its vertical axis on a 1 x 1 grid. */
class CCFlipX3D : public CCGrid3DAction
{
public:
    using CCGridAction::initWithDuration;

    static CCFlipX3D* create(float duration);
    /** Initialises on a 1 x 1 grid. */
    virtual bool initWithDuration(float duration);
    /** The size must be 1 x 1 ("Grid size must be (1,1)"). */
    virtual bool initWithSize(const CCSize& gridSize, float duration);

    virtual CCObject* copyWithZone(CCZone* pZone) override;
    virtual void update(float time) override;

protected:
    /** Turns the mesh by time x 180 degrees so that the given vertex coordinate (x or y) runs
     *  backwards at the end. */
    void flipAlong(float time, float ccVertex3F::*axis);
};

NS_CC_END

#endif
