/*
 * Maps between design units and screen pixels, and turns platform touch events into engine
 * touches. setDesignResolutionSize derives the scales and the viewport rectangle from the frame
 * size, so setFrameSize has to come first; the viewport, scissor and touch conversions then use
 * those values. Live touches are tracked in a slot table, a bit mask of used slots and a
 * dictionary from platform id to slot. These are shared by all view objects, and the touch
 * handlers must change them together.
 */
#include "platform/CCEGLViewProtocol.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "CCDirector.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCSet.h"
#include "platform/CCCommon.h"
#include "platform/CCGL.h"
#include "support/ccUtils.h"
#include "touch_dispatcher/CCTouch.h"
#include "touch_dispatcher/EGLTouchDelegate.h"

NS_CC_BEGIN

namespace {

// Holds the reference created in handleTouchesBegin until the touch ends or is cancelled.
CCTouch* s_pTouches[MAX_TOUCHES] = {nullptr};
// Bit i marks slot i as taken, so MAX_TOUCHES must not exceed the number of bits in an unsigned
// int.
unsigned int s_indexBitsUsed = 0;
CCDictionary* s_TouchesIntergerDict = nullptr;

CCDictionary* touchIds()
{
    if (!s_TouchesIntergerDict)
    {
        s_TouchesIntergerDict = new CCDictionary();
    }
    return s_TouchesIntergerDict;
}

// Claims the lowest free slot: with slots 0 and 2 taken it returns 1 and the mask goes from 5 to
// 7. Returns -1 when the table is full.
int getUnUsedIndex()
{
    for (int i = 0; i < MAX_TOUCHES; ++i)
    {
        if (!(s_indexBitsUsed & (1u << i)))
        {
            s_indexBitsUsed |= 1u << i;
            return i;
        }
    }
    return -1;
}

void removeUsedIndexBit(int index)
{
    if (index < 0 || index >= MAX_TOUCHES)
    {
        return;
    }
    s_indexBitsUsed &= ~(1u << index);
}

/** The live touch of a platform id, or null: for an unknown id (logged, stop stays false) or
 *  for a known id whose slot is empty (logged with the format, stop set). */
CCTouch* lookUpTouch(int platformId, const char* emptySlotFormat, int* slot, bool* stop)
{
    // dynamic_cast passes null through, so the check below covers an unknown id.
    CCInteger* index = dynamic_cast<CCInteger*>(touchIds()->objectForKey((intptr_t)platformId));
    if (!index)
    {
        CCLog("if the index doesn't exist, it is an error");
        return nullptr;
    }
    *slot = index->getValue();
    CCTouch* touch = s_pTouches[*slot];
    if (!touch)
    {
        CCLog(emptySlotFormat, platformId);
        *stop = true;
    }
    return touch;
}


}  // namespace

CCEGLViewProtocol::CCEGLViewProtocol()
    : m_pDelegate(nullptr)
    , m_fScaleX(1.0f)
    , m_fScaleY(1.0f)
    , m_eResolutionPolicy(kResolutionUnKnown)
{
    m_szViewName[0] = '\0';
}

CCEGLViewProtocol::~CCEGLViewProtocol() {}

void CCEGLViewProtocol::setDesignResolutionSize(float width, float height, ResolutionPolicy resolutionPolicy)
{
    CCAssertOrReturn(resolutionPolicy != kResolutionUnKnown, "should set resolutionPolicy");
    // A zero would be a divisor below; the earlier settings stay in force.
    if (width == 0.0f || height == 0.0f)
    {
        return;
    }

    m_obDesignResolutionSize.setSize(width, height);
    m_fScaleX = m_obScreenSize.width / m_obDesignResolutionSize.width;
    m_fScaleY = m_obScreenSize.height / m_obDesignResolutionSize.height;

    switch (resolutionPolicy)
    {
    // The larger scale covers the screen and lets the design overflow: a 1024x768 screen with a
    // 480x320 design has scales 2.13 and 2.4, and takes 2.4.
    case kResolutionNoBorder:
        m_fScaleX = m_fScaleY = m_fScaleX < m_fScaleY ? m_fScaleY : m_fScaleX;
        break;
    // The smaller scale, 2.13 in that example, keeps the whole design on screen and leaves bands
    // along the other axis.
    case kResolutionShowAll:
        m_fScaleX = m_fScaleY = m_fScaleX > m_fScaleY ? m_fScaleY : m_fScaleX;
        break;
    // The vertical scale serves both axes and the given width is replaced by what fills the
    // screen: 1024 / 2.4 = 426.7, rounded up to 427.
    case kResolutionFixedHeight:
        m_fScaleX = m_fScaleY;
        m_obDesignResolutionSize.width = std::ceil(m_obScreenSize.width / m_fScaleX);
        break;
    case kResolutionFixedWidth:
        m_fScaleY = m_fScaleX;
        m_obDesignResolutionSize.height = std::ceil(m_obScreenSize.height / m_fScaleY);
        break;
    // Other policies keep separate scales, so the design is stretched to the screen.
    default:
        break;
    }

    const float viewPortW = m_obDesignResolutionSize.width * m_fScaleX;
    const float viewPortH = m_obDesignResolutionSize.height * m_fScaleY;
    // Centres the scaled design. The origin goes negative when it overflows: 480 * 2.4 = 1152
    // gives (1024 - 1152) / 2 = -64.
    m_obViewPortRect.setRect((m_obScreenSize.width - viewPortW) / 2, (m_obScreenSize.height - viewPortH) / 2,
                             viewPortW, viewPortH);
    m_eResolutionPolicy = resolutionPolicy;

    // Comes last because the fixed-height and fixed-width policies change the design size above.
    CCDirector* director = CCDirector::sharedDirector();
    director->m_obWinSizeInPoints = getDesignResolutionSize();
    director->createStatsLabel();
    director->setGLDefaultValues();
}

const CCSize& CCEGLViewProtocol::getDesignResolutionSize() const
{
    return m_obDesignResolutionSize;
}

const CCSize& CCEGLViewProtocol::getFrameSize() const
{
    return m_obScreenSize;
}

void CCEGLViewProtocol::setFrameSize(float width, float height)
{
    // Also resets the design size, but the scales and viewport keep their values until
    // setDesignResolutionSize runs again.
    m_obDesignResolutionSize = m_obScreenSize = CCSize(width, height);
}

CCSize CCEGLViewProtocol::getVisibleSize() const
{
    if (m_eResolutionPolicy == kResolutionNoBorder)
    {
        // The screen measured in design units: 1024 / 2.4 = 426.7 of the 480 design units across.
        return CCSize(m_obScreenSize.width / m_fScaleX, m_obScreenSize.height / m_fScaleY);
    }
    return m_obDesignResolutionSize;
}

CCPoint CCEGLViewProtocol::getVisibleOrigin() const
{
    if (m_eResolutionPolicy == kResolutionNoBorder)
    {
        // Half of what is cut off on each axis: (480 - 426.7) / 2 = 26.7 across, and 0 vertically,
        // where the design fits exactly.
        return CCPoint((m_obDesignResolutionSize.width - m_obScreenSize.width / m_fScaleX) / 2,
                       (m_obDesignResolutionSize.height - m_obScreenSize.height / m_fScaleY) / 2);
    }
    return CCPoint(0, 0);
}

void CCEGLViewProtocol::setTouchDelegate(EGLTouchDelegate* pDelegate)
{
    m_pDelegate = pDelegate;
}

void CCEGLViewProtocol::setViewPortInPoints(float x, float y, float w, float h)
{
    // Positions are scaled and then shifted by the viewport origin; sizes are only scaled.
    glViewport(ccSaturatingInt(x * m_fScaleX + m_obViewPortRect.origin.x),
               ccSaturatingInt(y * m_fScaleY + m_obViewPortRect.origin.y), ccSaturatingInt(w * m_fScaleX),
               ccSaturatingInt(h * m_fScaleY));
}

void CCEGLViewProtocol::setScissorInPoints(float x, float y, float w, float h)
{
    glScissor(ccSaturatingInt(x * m_fScaleX + m_obViewPortRect.origin.x),
              ccSaturatingInt(y * m_fScaleY + m_obViewPortRect.origin.y), ccSaturatingInt(w * m_fScaleX),
              ccSaturatingInt(h * m_fScaleY));
}

bool CCEGLViewProtocol::isScissorEnabled()
{
    return GL_FALSE != glIsEnabled(GL_SCISSOR_TEST);
}

CCRect CCEGLViewProtocol::getScissorRect()
{
    GLfloat params[4] = {0, 0, 0, 0};
    glGetFloatv(GL_SCISSOR_BOX, params);
    // Reverses setScissorInPoints: the origin is subtracted before dividing by the scale.
    return CCRect((params[0] - m_obViewPortRect.origin.x) / m_fScaleX,
                  (params[1] - m_obViewPortRect.origin.y) / m_fScaleY, params[2] / m_fScaleX, params[3] / m_fScaleY);
}

void CCEGLViewProtocol::setViewName(const char* pszViewName)
{
    // A null or empty name leaves the current one in place.
    if (pszViewName && pszViewName[0] != '\0')
    {
        std::strncpy(m_szViewName, pszViewName, sizeof(m_szViewName) - 1);
        // strncpy writes no terminator when the name fills the space, so a long name is cut here.
        m_szViewName[sizeof(m_szViewName) - 1] = '\0';
    }
}

void CCEGLViewProtocol::handleTouchesBegin(int num, int ids[], float xs[], float ys[])
{
    CCSet set;
    CCDictionary* dict = touchIds();
    for (int i = 0; i < num; ++i)
    {
        // An id that is already down is skipped, so a repeated begin cannot take a second slot.
        if (dict->objectForKey((intptr_t)ids[i]))
        {
            continue;
        }
        const int unusedIndex = getUnUsedIndex();
        if (unusedIndex == -1)
        {
            CCLog("The touches is more than MAX_TOUCHES, nUnusedIndex = %d", unusedIndex);
            continue;
        }
        CCTouch* touch = s_pTouches[unusedIndex] = new CCTouch();
        // Pixels to design units: with origin -64 and scale 2.4, x = 512 becomes 576 / 2.4 = 240,
        // the middle of a 480 design.
        touch->setTouchInfo(unusedIndex, (xs[i] - m_obViewPortRect.origin.x) / m_fScaleX,
                            (ys[i] - m_obViewPortRect.origin.y) / m_fScaleY);
        CCInteger* slot = new CCInteger(unusedIndex);
        dict->setObject(slot, (intptr_t)ids[i]);
        // The dictionary holds its own reference, so the one from new is given back.
        slot->release();
        set.addObject(touch);
    }

    if (set.count() == 0)
    {
        CCLog("touchesBegan: count = 0");
        return;
    }
    if (m_pDelegate)
    {
        m_pDelegate->touchesBegan(&set, nullptr);
    }
}

void CCEGLViewProtocol::handleTouchesMove(int num, int ids[], float xs[], float ys[])
{
    CCSet set;
    for (int i = 0; i < num; ++i)
    {
        int slot = 0;
        bool stop = false;
        CCTouch* touch = lookUpTouch(ids[i], "Moving touches with id: %d error", &slot, &stop);
        // An empty slot abandons the whole event: touches already updated keep their new
        // positions, but the delegate is not called.
        if (stop)
        {
            return;
        }
        if (touch)
        {
            touch->setTouchInfo(slot, (xs[i] - m_obViewPortRect.origin.x) / m_fScaleX,
                                (ys[i] - m_obViewPortRect.origin.y) / m_fScaleY);
            set.addObject(touch);
        }
    }

    if (set.count() == 0)
    {
        CCLog("touchesMoved: count = 0");
        return;
    }
    if (m_pDelegate)
    {
        m_pDelegate->touchesMoved(&set, nullptr);
    }
}

void CCEGLViewProtocol::getSetOfTouchesEndOrCancel(CCSet& set, int num, int ids[], float xs[], float ys[])
{
    for (int i = 0; i < num; ++i)
    {
        int slot = 0;
        bool stop = false;
        CCTouch* touch = lookUpTouch(ids[i], "Ending touches with id: %d error", &slot, &stop);
        if (stop)
        {
            // Ends the loop early; touches collected so far stay in the set and still reach the
            // delegate.
            return;
        }
        if (!touch)
        {
            continue;
        }
        touch->setTouchInfo(slot, (xs[i] - m_obViewPortRect.origin.x) / m_fScaleX,
                            (ys[i] - m_obViewPortRect.origin.y) / m_fScaleY);
        // The set must hold the touch before the table's reference is released, or it would be
        // destroyed before the delegate sees it. Slot, bit and id are then cleared together so
        // that the slot can be reused.
        set.addObject(touch);
        touch->release();
        s_pTouches[slot] = nullptr;
        removeUsedIndexBit(slot);
        touchIds()->removeObjectForKey((intptr_t)ids[i]);
    }

    if (set.count() == 0)
    {
        CCLog("touchesEnded or touchesCancel: count = 0");
    }
}

// Unlike begin and move, the delegate is called even when the set is empty.
void CCEGLViewProtocol::handleTouchesEnd(int num, int ids[], float xs[], float ys[])
{
    CCSet set;
    getSetOfTouchesEndOrCancel(set, num, ids, xs, ys);
    if (m_pDelegate)
    {
        m_pDelegate->touchesEnded(&set, nullptr);
    }
}

void CCEGLViewProtocol::handleTouchesCancel(int num, int ids[], float xs[], float ys[])
{
    CCSet set;
    getSetOfTouchesEndOrCancel(set, num, ids, xs, ys);
    if (m_pDelegate)
    {
        m_pDelegate->touchesCancelled(&set, nullptr);
    }
}

NS_CC_END
