#ifndef LANTERN_EXTENSIONS_GUI_CCCONTROLEXTENSION_CCCONTROLBUTTON_H
#define LANTERN_EXTENSIONS_GUI_CCCONTROLEXTENSION_CCCONTROLBUTTON_H

#include <string>

#include "base_nodes/CCOwned.h"
#include "extensions/GUI/CCControlExtension/CCColor3bObject.h"
#include "extensions/GUI/CCControlExtension/CCControl.h"
#include "extensions/GUI/CCControlExtension/CCScale9Sprite.h"

namespace lantern {

class CCDictionary;
class CCSpriteFrame;
class CCString;

namespace extension {

/**
 * A push button: a title label over a nine-slice background, each chosen per control state
 * (a state without an entry shows the Normal one). It highlights while pressed, zooms to 1.1
 * when zoom on touch down is set, and sends the touch events of a control.
 *
 * The background is sized to the title plus the margins (8 and 2 by default) unless a
 * preferred size is set; the button's content size covers the title and the background.
 * A disabled button sends no TouchUpInside or TouchUpOutside, and losing the highlight leaves
 * a disabled button in the Disabled state.
 */
class CCControlButton : public CCControl
{
public:
    CCControlButton();
    virtual ~CCControlButton();

    /** An empty title in "Helvetica" 12 over an empty background; null when init fails. */
    static CCControlButton* create();
    static CCControlButton* create(CCNode* label, CCScale9Sprite* backgroundSprite);
    static CCControlButton* create(std::string title, const char* fontName, float fontSize);
    static CCControlButton* create(CCScale9Sprite* sprite);

    virtual CCString* getCurrentTitle() { return m_currentTitle; }
    virtual const ccColor3B& getCurrentTitleColor() { return m_currentTitleColor; }
    virtual CCNode* getTitleLabel() { return m_titleLabel; }
    virtual void setTitleLabel(CCNode* label);
    virtual CCScale9Sprite* getBackgroundSprite() { return m_backgroundSprite; }
    virtual void setBackgroundSprite(CCScale9Sprite* sprite);
    virtual CCSize getPreferredSize() { return m_preferredSize; }
    /** A zero size sizes the background to the title again; any other size is given to every
     *  background and kept by them. */
    virtual void setPreferredSize(CCSize size);
    virtual bool getZoomOnTouchDown() { return m_zoomOnTouchDown; }
    virtual void setZoomOnTouchDown(bool zoom) { m_zoomOnTouchDown = zoom; }
    virtual CCPoint getLabelAnchorPoint() { return m_labelAnchorPoint; }
    virtual void setLabelAnchorPoint(CCPoint point);

    /** State to title (CCString). */
    virtual CCDictionary* getTitleDispatchTable() { return m_titleDispatchTable; }
    virtual void setTitleDispatchTable(CCDictionary* table);
    /** State to title colour (CCColor3bObject). */
    virtual CCDictionary* getTitleColorDispatchTable() { return m_titleColorDispatchTable; }
    virtual void setTitleColorDispatchTable(CCDictionary* table);
    /** State to title label node. */
    virtual CCDictionary* getTitleLabelDispatchTable() { return m_titleLabelDispatchTable; }
    virtual void setTitleLabelDispatchTable(CCDictionary* table);
    /** State to background (CCScale9Sprite). */
    virtual CCDictionary* getBackgroundSpriteDispatchTable() { return m_backgroundSpriteDispatchTable; }
    virtual void setBackgroundSpriteDispatchTable(CCDictionary* table);

    virtual int getVerticalMargin() { return m_marginV; }
    virtual int getHorizontalOrigin() { return m_marginH; }
    virtual void setMargins(int marginH, int marginV);

    /** The label must show a text (getString and setString); neither argument may be null. */
    virtual bool initWithLabelAndBackgroundSprite(CCNode* label, CCScale9Sprite* backgroundSprite);
    virtual bool initWithTitleAndFontNameAndFontSize(std::string title, const char* fontName, float fontSize);
    virtual bool initWithBackgroundSprite(CCScale9Sprite* sprite);

    /** The state's title, else Normal's (may be null). */
    virtual CCString* getTitleForState(CCControlState state);
    /** A null title removes the state's entry. */
    virtual void setTitleForState(CCString* title, CCControlState state);
    /** The state's title colour, else Normal's, else white. */
    virtual const ccColor3B getTitleColorForState(CCControlState state);
    virtual void setTitleColorForState(ccColor3B color, CCControlState state);
    /** The state's title label, else Normal's. */
    virtual CCNode* getTitleLabelForState(CCControlState state);
    /** Replaces (and removes from the button) the state's label; the new one becomes a hidden
     *  child until the state is shown. A null label only removes the entry. */
    virtual void setTitleLabelForState(CCNode* label, CCControlState state);
    /** A new TTF label of the state's title in that font, size 12. */
    virtual void setTitleTTFForState(const char* fntFile, CCControlState state);
    /** The font name of the state's TTF label, else "". */
    virtual const char* getTitleTTFForState(CCControlState state);
    virtual void setTitleTTFSizeForState(float size, CCControlState state);
    /** The font size of the state's TTF label, else 0. */
    virtual float getTitleTTFSizeForState(CCControlState state);
    /** A new bitmap-font label of the state's title with that font file. */
    virtual void setTitleBMFontForState(const char* fntFile, CCControlState state);
    /** The font file of the state's bitmap-font label, else "". */
    virtual const char* getTitleBMFontForState(CCControlState state);
    /** The state's background, else Normal's. */
    virtual CCScale9Sprite* getBackgroundSpriteForState(CCControlState state);
    /** Replaces (and removes from the button) the state's background; the new one takes the
     *  preferred size, if set, and is hidden until the state is shown. A null sprite only
     *  removes the entry. */
    virtual void setBackgroundSpriteForState(CCScale9Sprite* sprite, CCControlState state);
    virtual void setBackgroundSpriteFrameForState(CCSpriteFrame* spriteFrame, CCControlState state);

    virtual bool init() override;
    /** Also colours every background. */
    virtual void setColor(const ccColor3B& color) override;
    /** Also sets every background's opacity. */
    virtual void setOpacity(uint8_t opacity) override;

    virtual bool ccTouchBegan(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchMoved(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchEnded(CCTouch* pTouch, CCEvent* pEvent) override;
    virtual void ccTouchCancelled(CCTouch* pTouch, CCEvent* pEvent) override;

    /** Highlighted or back to Normal (Disabled when disabled), then zooms to 1.1 when
     *  highlighted, enabled and not selected, else to 1.0, if zoom on touch down is set. */
    virtual void setHighlighted(bool enabled) override;
    /** Shows the title and background of the current state and sizes the button to them. */
    virtual void needsLayout() override;

    void setAdjustBackgroundImage(bool adjustBackgroundImage);
    bool doesAdjustBackgroundImage() { return m_doesAdjustBackgroundImage; }
    /** A touch began on the button and has not ended or been cancelled. */
    bool isPushed() { return m_isPushed; }

    /** The tag of the zoom action. */
    static const int kZoomActionTag = static_cast<int>(0xCCCB0001u);

protected:
    CCOwned<CCString> m_currentTitle{this};
    ccColor3B m_currentTitleColor;
    bool m_doesAdjustBackgroundImage;
    CCOwned<CCNode> m_titleLabel{this};
    CCOwned<CCScale9Sprite> m_backgroundSprite{this};
    CCSize m_preferredSize;
    bool m_zoomOnTouchDown;
    CCPoint m_labelAnchorPoint;
    bool m_isPushed;
    bool m_parentInited;
    CCOwned<CCDictionary> m_titleDispatchTable{this};
    CCOwned<CCDictionary> m_titleColorDispatchTable{this};
    CCOwned<CCDictionary> m_titleLabelDispatchTable{this};
    CCOwned<CCDictionary> m_backgroundSpriteDispatchTable{this};
    int m_marginV;
    int m_marginH;

private:
    /** Takes the state's node off the button and out of the table, then stores the new one
     *  (if any) as a hidden child centred on its anchor. */
    void replaceStateChild(CCDictionary* table, CCNode* node, CCControlState state, int zOrder, const char* setter);
};

}  // namespace extension
}  // namespace lantern

#endif
