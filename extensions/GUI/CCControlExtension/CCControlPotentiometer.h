#ifndef LANTERN_EXTENSIONS_GUI_CCCONTROLPOTENTIOMETER_H
#define LANTERN_EXTENSIONS_GUI_CCCONTROLPOTENTIOMETER_H

#include "base_nodes/CCOwned.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "misc_nodes/CCProgressTimer.h"
#include "sprite_nodes/CCSprite.h"

NS_CC_EXT_BEGIN

/** A rotary knob: a track, a progress timer filled with the value's share of the range and a
 *  thumb turned with the value. Dragging around the centre changes the value by the swept
 *  angle, one full clockwise turn adding the whole range. */
class CCControlPotentiometer : public CCControl
{
public:
    static CCControlPotentiometer* create(const char* backgroundFile, const char* progressFile,
                                          const char* thumbFile);

    CCControlPotentiometer();
    virtual ~CCControlPotentiometer();

    CC_SYNTHESIZE_OWNED(CCSprite*, m_thumbSprite, ThumbSprite)
    CC_SYNTHESIZE_OWNED(CCProgressTimer*, m_progressTimer, ProgressTimer)
    CC_SYNTHESIZE(CCPoint, m_previousLocation, PreviousLocation)
public:
    bool initWithTrackSprite_ProgressTimer_ThumbSprite(CCSprite* trackSprite, CCProgressTimer* progressTimer,
                                                       CCSprite* thumbSprite);

    void setValue(float value);
    float getValue() const { return m_value; }
    /** Moves the value to the new maximum. */
    void setMinimumValue(float minimumValue);
    float getMinimumValue() const { return m_minimumValue; }
    /** Moves the value to the new minimum. */
    void setMaximumValue(float maximumValue);
    float getMaximumValue() const { return m_maximumValue; }

    virtual void setEnabled(bool enabled) override;
    /** Within the circle of the smaller half-side around the progress timer (edge excluded). */
    virtual bool isTouchInside(CCTouch* touch) override;

    virtual bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;

    float distanceBetweenPointAndPoint(CCPoint point1, CCPoint point2);
    /** The angle from line B to line A, each measured clockwise from +y, in degrees. */
    float angleInDegreesBetweenLineFromPoint_toPoint_toLineFromPoint_toPoint(CCPoint beginLineA, CCPoint endLineA,
                                                                            CCPoint beginLineB, CCPoint endLineB);

protected:
    void potentiometerBegan(CCPoint location);
    void potentiometerMoved(CCPoint location);
    void potentiometerEnded(CCPoint location);

    float m_value;
    float m_minimumValue;
    float m_maximumValue;
};

NS_CC_EXT_END

#endif
