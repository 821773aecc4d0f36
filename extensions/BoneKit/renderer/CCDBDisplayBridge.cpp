/*
 * Applies a slot's state to the engine node inside its display object. setDisplay selects the
 * node, and the other calls move, tint, show or stack it, doing nothing while there is no node.
 * Neither stored pointer is owned, so the slot has to set a new display here when it replaces the
 * old one.
 */
#include "extensions/BoneKit/renderer/CCDBDisplayBridge.h"

#include "base_nodes/CCNode.h"
#include "extensions/BoneKit/renderer/CCDBNode.h"

namespace boneKit {

CCDBDisplayBridge::CCDBDisplayBridge() : display(nullptr), displayNode(nullptr) {}

CCDBDisplayBridge::~CCDBDisplayBridge()
{
    CCDBDisplayBridge::dispose();
}

bool CCDBDisplayBridge::getVisible()
{
    return true;
}

void CCDBDisplayBridge::setVisible(bool value)
{
    if (displayNode && displayNode->getNode())
    {
        displayNode->getNode()->setVisible(value);
    }
}

Object* CCDBDisplayBridge::getDisplay()
{
    return display;
}

void CCDBDisplayBridge::setDisplay(Object* value)
{
    // Parent and z-order are read before the removal, which loses them, and the removal runs
    // before displayNode changes because it acts on that pointer. The new node then takes the old
    // one's place.
    lantern::CCNode* oldParent = nullptr;
    int oldZOrder = 0;
    if (displayNode && displayNode->getNode())
    {
        oldParent = displayNode->getNode()->getParent();
        oldZOrder = displayNode->getNode()->getZOrder();
        removeDisplay();
    }
    display = value;
    displayNode = dynamic_cast<CCDBNode*>(value);
    if (displayNode && displayNode->getNode() && oldParent)
    {
        CCDBNode container(oldParent);
        addDisplay(&container, oldZOrder);
    }
}

void CCDBDisplayBridge::dispose() {}

void CCDBDisplayBridge::updateTransform(Matrix& matrix, DBTransform& transform)
{
    if (!displayNode || !displayNode->getNode())
    {
        return;
    }
    lantern::CCNode* node = displayNode->getNode();
    // Skeleton data has y pointing down and the engine has it pointing up, hence the sign. The
    // skews below turn from radians into degrees, so 0.5 gives about 28.65.
    node->setPosition(lantern::CCPoint(matrix.tx, -matrix.ty));
    node->setScaleX(transform.scaleX);
    node->setScaleY(transform.scaleY);
    node->setRotationX(transform.skewX * 57.29578f);
    node->setRotationY(transform.skewY * 57.29578f);
}

uint8_t CCDBDisplayBridge::multiplierToByte(float multiplier)
{
    const float value = multiplier * 255;
    // Written as a negated comparison so that NaN, for which every comparison is false, also lands
    // here. Fractions are cut off below: 0.5 gives 127.5 and then 127.
    if (!(value > 0))
    {
        return 0;
    }
    if (value >= 255)
    {
        return 255;
    }
    return static_cast<uint8_t>(static_cast<int>(value));
}

// The four offsets are ignored; only the multipliers reach the node.
void CCDBDisplayBridge::updateColor(float, float, float, float, float aMultiplier, float rMultiplier,
                                    float gMultiplier, float bMultiplier)
{
    if (!displayNode || !displayNode->getNode())
    {
        return;
    }
    lantern::CCNode* node = displayNode->getNode();
    node->setColor(lantern::ccc3(multiplierToByte(rMultiplier), multiplierToByte(gMultiplier),
                                 multiplierToByte(bMultiplier)));
    node->setOpacity(multiplierToByte(aMultiplier));
}

void CCDBDisplayBridge::updateBlendMode(const std::string&) {}

void CCDBDisplayBridge::addDisplay(Object* container, int zIndex)
{
    static int zorder = 0;
    CCDBNode* parent = dynamic_cast<CCDBNode*>(container);
    if (!displayNode || !displayNode->getNode() || !parent || !parent->getNode())
    {
        return;
    }
    lantern::CCNode* node = displayNode->getNode();
    if (node->getParent())
    {
        node->removeFromParentAndCleanup(false);
    }
    // Here -1 asks for an automatic order. The counter is shared by all bridges and counts down
    // from 0, so each node added this way goes beneath the earlier ones under the same parent.
    if (zIndex == -1)
    {
        zIndex = zorder;
        --zorder;
    }
    parent->getNode()->addChild(node, zIndex);
}

void CCDBDisplayBridge::removeDisplay()
{
    if (displayNode && displayNode->getNode() && displayNode->getNode()->getParent())
    {
        displayNode->getNode()->removeFromParent();
    }
}

}  // namespace boneKit
