/*
 * Keeps several layers in a list and has one of them as its child at a time. The init methods fill
 * the list and show place 0, and the switch methods take the current child off before adding the
 * next. A layer taken off stays in the list for later, unless switchToAndReleaseMe() swaps it for
 * a placeholder, so the indices of the others do not move.
 */
#include "layers_scenes_transitions_nodes/CCLayerMultiplex.h"

#include "cocoa/ccCreateIfInit.h"
#include "cocoa/CCArray.h"
#include "platform/CCCommon.h"

NS_CC_BEGIN

namespace {

/** Stands in the list for a layer that was released; never shown. */
class EmptyPlace : public CCObject
{
};

}  // namespace

CCLayerMultiplex::CCLayerMultiplex()
    : m_nEnabledLayer(0)
{
}

CCLayerMultiplex::~CCLayerMultiplex() {}

CCLayerMultiplex* CCLayerMultiplex::create(CCLayer* layer, ...)
{
    va_list args;
    va_start(args, layer);
    CCLayerMultiplex* pRet = nullptr;
    // va_end() must follow va_start() on each way out, so it is also called before an exception
    // travels on.
    try
    {
        pRet = ccCreateIfInit<CCLayerMultiplex>([&](CCLayerMultiplex* p) { return p->initWithLayers(layer, args); });
    }
    catch (...)
    {
        va_end(args);
        throw;
    }
    va_end(args);
    return pRet;
}

CCLayerMultiplex* CCLayerMultiplex::createWithLayer(CCLayer* layer)
{
    return create(layer, nullptr);
}

CCLayerMultiplex* CCLayerMultiplex::createWithArray(CCArray* arrayOfLayers)
{
    return ccCreateIfInit<CCLayerMultiplex>([&](CCLayerMultiplex* pRet) { return pRet->initWithArray(arrayOfLayers); });
}

CCLayerMultiplex* CCLayerMultiplex::create()
{
    // No list is made here, so addLayer() and the switch methods refuse to work on such an object.
    return ccCreateIfInit<CCLayerMultiplex>([&](CCLayerMultiplex* pRet) { return pRet->init(); });
}

bool CCLayerMultiplex::initWithLayers(CCLayer* layer, va_list params)
{
    // A list without a first layer has nothing to show.
    if (!layer || !CCLayer::init())
    {
        return false;
    }
    m_pLayers.adopt(this, new CCArray(), "CCLayerMultiplex::initWithLayers");
    m_pLayers->initWithCapacity(5);
    m_pLayers->addObject(layer);
    // Reading stops at the first null. A caller who leaves out the closing null makes va_arg()
    // read past the arguments, which is undefined.
    while (CCLayer* l = va_arg(params, CCLayer*))
    {
        m_pLayers->addObject(l);
    }
    m_nEnabledLayer = 0;
    addChild(static_cast<CCNode*>(m_pLayers->objectAtIndex(0)));
    return true;
}

bool CCLayerMultiplex::initWithArray(CCArray* arrayOfLayers)
{
    // Layer 0 is shown at once: an empty list cannot be shown.
    if (!arrayOfLayers || arrayOfLayers->count() == 0 || !CCLayer::init())
    {
        return false;
    }
    m_pLayers.adopt(this, new CCArray(), "CCLayerMultiplex::initWithArray");
    m_pLayers->initWithCapacity(arrayOfLayers->count());
    m_pLayers->addObjectsFromArray(arrayOfLayers);
    m_nEnabledLayer = 0;
    addChild(static_cast<CCNode*>(m_pLayers->objectAtIndex(0)));
    return true;
}

void CCLayerMultiplex::addLayer(CCLayer* layer)
{
    CCAssertOrReturn(m_pLayers != nullptr,
                     "CCLayerMultiplex::addLayer: the multiplex was made without layers; nothing is added");
    // Checked before the list is touched, so a refused layer leaves it as it was.
    if (CCOwnershipWalk::closesRing(this, layer, "CCLayerMultiplex::addLayer"))
        return;
    // The layer is not shown yet. Its index is the old count: added to three layers, it is reached
    // with switchTo(3).
    m_pLayers->addObject(layer);
}

bool CCLayerMultiplex::canShow(unsigned int n)
{
    // The cast fails for an EmptyPlace. The caller must make sure that n is within the list.
    return dynamic_cast<CCLayer*>(m_pLayers->objectAtIndex(n)) != nullptr;
}

void CCLayerMultiplex::switchTo(unsigned int n)
{
    CCAssertOrReturn(m_pLayers && n < m_pLayers->count(), "Invalid index in MultiplexLayer switchTo message");
    // A place emptied earlier cannot be shown.
    CCAssertOrReturn(canShow(n), "Invalid index in MultiplexLayer switchTo message");

    if (canShow(m_nEnabledLayer))
    {
        // The list still holds the layer, so it survives and can be shown again. Asking for the
        // layer already shown takes it off and puts it back.
        removeChild(static_cast<CCNode*>(m_pLayers->objectAtIndex(m_nEnabledLayer)), true);
    }
    m_nEnabledLayer = n;
    addChild(static_cast<CCNode*>(m_pLayers->objectAtIndex(n)));
}

void CCLayerMultiplex::switchToAndReleaseMe(unsigned int n)
{
    CCAssertOrReturn(m_pLayers && n < m_pLayers->count(), "Invalid index in MultiplexLayer switchTo message");
    // The layer shown so far is dropped, so it cannot be the next one, nor can an emptied place.
    CCAssertOrReturn(canShow(n) && n != m_nEnabledLayer, "Invalid index in MultiplexLayer switchTo message");

    if (canShow(m_nEnabledLayer))
    {
        // This has to come before the replacement, after which the place no longer leads to the
        // layer.
        removeChild(static_cast<CCNode*>(m_pLayers->objectAtIndex(m_nEnabledLayer)), true);
        EmptyPlace* empty = new EmptyPlace();
        m_pLayers->replaceObjectAtIndex(m_nEnabledLayer, empty, true);
        // The list has its own reference now, so the one from new is given up.
        empty->release();
    }
    m_nEnabledLayer = n;
    addChild(static_cast<CCNode*>(m_pLayers->objectAtIndex(n)));
}

NS_CC_END
