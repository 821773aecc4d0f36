/*
 * Runs a button that keeps four tables keyed by control state, for title text, title colour, label
 * node and background sprite, and shows the entries of the current state. The per-state setters
 * write to a table and lay the button out again when the changed state is the one on display.
 * needsLayout picks the entries, falling back to Normal, puts them in the current title, label and
 * background members and sizes the button around them. The touch callbacks keep the pushed flag,
 * switch the highlight, which changes the state and so the layout, and then dispatch control
 * events through the base class. Layout does nothing until initWithLabelAndBackgroundSprite has
 * finished, so an init must succeed before the button shows its content.
 */
#include "extensions/GUI/CCControlExtension/CCControlButton.h"

#include <memory>

#include "CCLabelProtocol.h"
#include "actions/CCScaleTo.h"
#include "base_nodes/CCOwnershipWalk.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCObjectHold.h"
#include "cocoa/CCString.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/GUI/CCControlExtension/CCControlUtils.h"
#include "label_nodes/CCLabelBMFont.h"
#include "label_nodes/CCLabelTTF.h"
#include "touch_dispatcher/CCTouch.h"

NS_CC_EXT_BEGIN

namespace {

const ccColor3B kWhite = {255, 255, 255};

/** The create forms with arguments hand the button back whatever its init answered. */
template <typename Init>
CCControlButton* createWhateverInit(Init init)
{
    // The smart pointer deletes the button if init throws. autorelease comes before release, so
    // the pool takes over the creation reference and the caller gets a pointer it does not own.
    // When init returns false on the new button, m_parentInited stays false and needsLayout
    // returns at once.
    std::unique_ptr<CCControlButton> button(new CCControlButton());
    init(button.get());
    button->autorelease();
    return button.release();
}

// With entries only under Normal (1), a lookup for Highlighted (2) misses and returns the entry of
// key 1. The result is null when the table is null or neither key is present.
CCObject* entryOrNormal(CCDictionary* table, CCControlState state)
{
    if (!table)
        return nullptr;
    if (CCObject* entry = table->objectForKey(static_cast<intptr_t>(state)))
        return entry;
    return table->objectForKey(static_cast<intptr_t>(CCControlStateNormal));
}

// One non-zero side is enough: 100 by 0 counts as a size, and needsLayout then takes the missing
// height from the title.
bool hasSize(const CCSize& size)
{
    return size.width != 0 || size.height != 0;
}

// Visits each table entry once and nothing for a null table. The cast is unchecked, so the table
// must hold CCScale9Sprite objects only.
template <typename Visit>
void forEachBackground(CCDictionary* table, Visit visit)
{
    if (!table)
        return;
    CCDictElement* item = nullptr;
    CCDICT_FOREACH(table, item)
    {
        visit(static_cast<CCScale9Sprite*>(item->getObject()));
    }
}

}  // namespace

// The tables start out null, which makes the per-state setters return without storing, and
// m_parentInited is false, which keeps needsLayout from running before init completes.
CCControlButton::CCControlButton()
    : m_currentTitleColor(kWhite)
    , m_doesAdjustBackgroundImage(false)
    , m_zoomOnTouchDown(false)
    , m_isPushed(false)
    , m_parentInited(false)
    , m_marginV(2)
    , m_marginH(8)
{
}

CCControlButton::~CCControlButton() {}

CCControlButton* CCControlButton::create()
{
    return ccCreateIfInit<CCControlButton>([](CCControlButton* p) { return p->init(); });
}

CCControlButton* CCControlButton::create(CCNode* label, CCScale9Sprite* backgroundSprite)
{
    return createWhateverInit(
        [&](CCControlButton* p) { return p->initWithLabelAndBackgroundSprite(label, backgroundSprite); });
}

CCControlButton* CCControlButton::create(std::string title, const char* fontName, float fontSize)
{
    return createWhateverInit(
        [&](CCControlButton* p) { return p->initWithTitleAndFontNameAndFontSize(title, fontName, fontSize); });
}

CCControlButton* CCControlButton::create(CCScale9Sprite* sprite)
{
    return createWhateverInit([&](CCControlButton* p) { return p->initWithBackgroundSprite(sprite); });
}

bool CCControlButton::init()
{
    return initWithLabelAndBackgroundSprite(CCLabelTTF::create("", "Helvetica", 12), CCScale9Sprite::create());
}

bool CCControlButton::initWithTitleAndFontNameAndFontSize(std::string title, const char* fontName, float fontSize)
{
    return initWithLabelAndBackgroundSprite(CCLabelTTF::create(title.c_str(), fontName, fontSize),
                                            CCScale9Sprite::create());
}

bool CCControlButton::initWithBackgroundSprite(CCScale9Sprite* sprite)
{
    return initWithLabelAndBackgroundSprite(CCLabelTTF::create("", "Arial", 30), sprite);
}

bool CCControlButton::initWithLabelAndBackgroundSprite(CCNode* node, CCScale9Sprite* backgroundSprite)
{
    if (!CCControl::init())
        return false;
    CCAssertOrReturn(node != nullptr, "Label must not be nil.", false);
    CCAssertOrReturn(backgroundSprite != nullptr, "Background sprite must not be nil.", false);
    // The label is needed under two types: as a CCNode to be a child of the button, and as a
    // CCLabelProtocol to have its text read and written. The cast gives null for a node that lacks
    // the second.
    CCLabelProtocol* label = dynamic_cast<CCLabelProtocol*>(node);
    CCAssertOrReturn(label != nullptr, "Label must show a text (getString and setString).", false);

    // The tables must exist before the per-state setters further down, since those drop their
    // argument when their table is null.
    setTitleDispatchTable(CCDictionary::create());
    setTitleColorDispatchTable(CCDictionary::create());
    setTitleLabelDispatchTable(CCDictionary::create());
    setBackgroundSpriteDispatchTable(CCDictionary::create());

    setTouchEnabled(true);

    m_isPushed = false;
    m_zoomOnTouchDown = true;
    m_currentTitle.reset();

    setAdjustBackgroundImage(true);
    // A zero size also switches m_doesAdjustBackgroundImage on, so the background follows the
    // title.
    setPreferredSize(CCSizeZero);
    m_zoomOnTouchDown = true;

    ignoreAnchorPointForPosition(false);
    setAnchorPoint(CCPoint(0.5f, 0.5f));

    // These two calls only record the shown nodes. They become children of the button in the
    // per-state setters below, which refuse a new node that already has a parent.
    setTitleLabel(node);
    setBackgroundSprite(backgroundSprite);

    setColor(kWhite);
    setOpacity(255);
    setOpacityModifyRGB(true);

    // The label's own text and colour become the Normal entries because needsLayout writes both
    // from the tables back to the label. Without this a coloured label would turn white. A null
    // text is stored as an empty one.
    const char* text = label->getString();
    setTitleForState(CCString::create(text ? text : ""), CCControlStateNormal);
    setTitleColorForState(node->getColor(), CCControlStateNormal);
    setTitleLabelForState(node, CCControlStateNormal);
    setBackgroundSpriteForState(backgroundSprite, CCControlStateNormal);

    setLabelAnchorPoint(CCPoint(0.5f, 0.5f));
    // The setters above lay nothing out until the button is complete: one layout here.
    m_parentInited = true;
    needsLayout();
    return true;
}

// Changes only which label counts as shown. The tables stay as they are, and the next layout
// replaces this label with the table's choice for the current state.
void CCControlButton::setTitleLabel(CCNode* label) { m_titleLabel.set(this, label, "CCControlButton::setTitleLabel"); }

void CCControlButton::setBackgroundSprite(CCScale9Sprite* sprite)
{
    m_backgroundSprite.set(this, sprite, "CCControlButton::setBackgroundSprite");
}

void CCControlButton::setTitleDispatchTable(CCDictionary* table)
{
    m_titleDispatchTable.set(this, table, "CCControlButton::setTitleDispatchTable");
}

void CCControlButton::setTitleColorDispatchTable(CCDictionary* table)
{
    m_titleColorDispatchTable.set(this, table, "CCControlButton::setTitleColorDispatchTable");
}

// Unlike setTitleLabelForState, this swaps the table alone: its labels are not added as children
// and no layout runs.
void CCControlButton::setTitleLabelDispatchTable(CCDictionary* table)
{
    m_titleLabelDispatchTable.set(this, table, "CCControlButton::setTitleLabelDispatchTable");
}

void CCControlButton::setBackgroundSpriteDispatchTable(CCDictionary* table)
{
    m_backgroundSpriteDispatchTable.set(this, table, "CCControlButton::setBackgroundSpriteDispatchTable");
}

void CCControlButton::setMargins(int marginH, int marginV)
{
    m_marginV = marginV;
    m_marginH = marginH;
    needsLayout();
}

void CCControlButton::setAdjustBackgroundImage(bool adjustBackgroundImage)
{
    m_doesAdjustBackgroundImage = adjustBackgroundImage;
    needsLayout();
}

void CCControlButton::setPreferredSize(CCSize size)
{
    if (!hasSize(size))
    {
        m_doesAdjustBackgroundImage = true;
    }
    else
    {
        m_doesAdjustBackgroundImage = false;
        forEachBackground(m_backgroundSpriteDispatchTable, [&](CCScale9Sprite* s) { s->setPreferredSize(size); });
    }
    // Backgrounds already in the table received the size above; the stored copy is for those
    // registered later, which get it in setBackgroundSpriteForState.
    m_preferredSize = size;
    needsLayout();
}

void CCControlButton::setLabelAnchorPoint(CCPoint point)
{
    m_labelAnchorPoint = point;
    if (m_titleLabel)
        m_titleLabel->setAnchorPoint(point);
}

void CCControlButton::setHighlighted(bool enabled)
{
    // The state must be set before the base call below, because the layout reads m_eState to
    // choose its entries.
    if (enabled)
        m_eState = CCControlStateHighlighted;
    else
        m_eState = isEnabled() ? CCControlStateNormal : CCControlStateDisabled;

    // Lays the button out for the new state.
    CCControl::setHighlighted(enabled);

    // A zoom still running from a quick press and release is stopped first, so that two actions
    // never drive the scale at once.
    if (CCAction* action = getActionByTag(kZoomActionTag))
        stopAction(action);
    if (m_zoomOnTouchDown)
    {
        // The flag is read after the base call has stored it. The targets are absolute scales, so
        // a button scaled to 2 by its owner also ends at 1.1 or 1.0.
        const float scale = (isHighlighted() && isEnabled() && !isSelected()) ? 1.1f : 1.0f;
        CCAction* zoomAction = CCScaleTo::create(0.05f, scale);
        zoomAction->setTag(kZoomActionTag);
        runAction(zoomAction);
    }
}

void CCControlButton::setColor(const ccColor3B& color)
{
    CCNode::setColor(color);
    // Reaches the backgrounds registered so far. The title takes its colour from the state's table
    // entry in needsLayout instead.
    forEachBackground(m_backgroundSpriteDispatchTable, [&](CCScale9Sprite* s) { s->setColor(color); });
}

void CCControlButton::setOpacity(uint8_t opacity)
{
    CCNode::setOpacity(opacity);
    forEachBackground(m_backgroundSpriteDispatchTable, [&](CCScale9Sprite* s) { s->setOpacity(opacity); });
}

CCString* CCControlButton::getTitleForState(CCControlState state)
{
    // Before init the answer is an empty string. Once the table exists, it is null when neither
    // the state nor Normal has a title.
    if (!m_titleDispatchTable)
        return CCString::create("");
    return static_cast<CCString*>(entryOrNormal(m_titleDispatchTable, state));
}

void CCControlButton::setTitleForState(CCString* title, CCControlState state)
{
    if (!m_titleDispatchTable)
        return;
    // Removing first lets a null title work as a plain erase, after which the state falls back to
    // Normal's title.
    m_titleDispatchTable->removeObjectForKey(static_cast<intptr_t>(state));
    if (title)
        m_titleDispatchTable->setObject(title, static_cast<intptr_t>(state));
    if (getState() == state)
        needsLayout();
}

const ccColor3B CCControlButton::getTitleColorForState(CCControlState state)
{
    CCColor3bObject* colour = static_cast<CCColor3bObject*>(entryOrNormal(m_titleColorDispatchTable, state));
    return colour ? colour->value : kWhite;
}

void CCControlButton::setTitleColorForState(ccColor3B color, CCControlState state)
{
    if (!m_titleColorDispatchTable)
        return;
    // The dictionary stores objects, so the colour is wrapped in one. The table keeps its own
    // reference, and the creation reference goes to the autorelease pool.
    CCColor3bObject* colour = new CCColor3bObject(color);
    colour->autorelease();
    m_titleColorDispatchTable->setObject(colour, static_cast<intptr_t>(state));
    if (getState() == state)
        needsLayout();
}

CCNode* CCControlButton::getTitleLabelForState(CCControlState state)
{
    return static_cast<CCNode*>(entryOrNormal(m_titleLabelDispatchTable, state));
}

void CCControlButton::replaceStateChild(CCDictionary* table, CCNode* node, CCControlState state, int zOrder,
                                        const char* setter)
{
    const intptr_t key = static_cast<intptr_t>(state);
    // Looks up the exact key, without the fallback to Normal. Otherwise giving Highlighted its
    // first node would take Normal's node off the button.
    CCNode* previous = static_cast<CCNode*>(table->objectForKey(key));
    // A node passed again for its own state skips these checks, since it is rightly a child
    // already. A node in use for another state is refused because its parent is this button, so
    // states share a node through the Normal fallback, not by registering it twice.
    if (node && node != previous)
    {
        // Refused before anything changes: a node shown elsewhere, and one that owns the button
        // (one of its ancestors), which the table would make the button own.
        CCAssertOrReturn(node->getParent() == nullptr, "child already added. It can't be added again");
        if (CCOwnershipWalk::closesRing(this, node, setter))
            return;
    }
    // The node given may be the one it replaces: keep it alive while the entry changes.
    CCObjectHold hold(node);
    if (previous)
    {
        removeChild(previous, true);
        table->removeObjectForKey(key);
    }
    if (node)
    {
        table->setObject(node, key);
        // Every state's node is a child of the button at the same time, so each stays hidden until
        // needsLayout shows the one in use.
        node->setVisible(false);
        node->setAnchorPoint(CCPoint(0.5f, 0.5f));
        addChild(node, zOrder);
    }
}

void CCControlButton::setTitleLabelForState(CCNode* titleLabel, CCControlState state)
{
    if (!m_titleLabelDispatchTable)
        return;
    // Labels go in at z-order 1 and backgrounds at 0, which draws the title over its background.
    replaceStateChild(m_titleLabelDispatchTable, titleLabel, state, 1, "CCControlButton::setTitleLabelForState");
    if (getState() == state)
        needsLayout();
}

void CCControlButton::setTitleTTFForState(const char* fntFile, CCControlState state)
{
    CCString* title = getTitleForState(state);
    // The text may come from Normal through the fallback, but the new label is stored under this
    // state. The size starts at 12, so a size set earlier has to be set again afterwards.
    setTitleLabelForState(CCLabelTTF::create(title ? title->getCString() : "", fntFile, 12), state);
}

const char* CCControlButton::getTitleTTFForState(CCControlState state)
{
    CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state));
    return label ? label->getFontName() : "";
}

void CCControlButton::setTitleTTFSizeForState(float size, CCControlState state)
{
    // For a state without its own label this resizes Normal's label, and so affects the other
    // states that fall back to it. No layout runs here; the button's size follows at the next one.
    if (CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state)))
        label->setFontSize(size);
}

float CCControlButton::getTitleTTFSizeForState(CCControlState state)
{
    CCLabelTTF* label = dynamic_cast<CCLabelTTF*>(getTitleLabelForState(state));
    return label ? label->getFontSize() : 0;
}

void CCControlButton::setTitleBMFontForState(const char* fntFile, CCControlState state)
{
    CCString* title = getTitleForState(state);
    setTitleLabelForState(CCLabelBMFont::create(title ? title->getCString() : "", fntFile), state);
}

const char* CCControlButton::getTitleBMFontForState(CCControlState state)
{
    CCLabelBMFont* label = dynamic_cast<CCLabelBMFont*>(getTitleLabelForState(state));
    return label ? label->getFntFile() : "";
}

CCScale9Sprite* CCControlButton::getBackgroundSpriteForState(CCControlState state)
{
    return static_cast<CCScale9Sprite*>(entryOrNormal(m_backgroundSpriteDispatchTable, state));
}

void CCControlButton::setBackgroundSpriteForState(CCScale9Sprite* sprite, CCControlState state)
{
    if (!m_backgroundSpriteDispatchTable)
        return;
    replaceStateChild(m_backgroundSpriteDispatchTable, sprite, state, 0,
                      "CCControlButton::setBackgroundSpriteForState");
    if (sprite && hasSize(m_preferredSize))
        sprite->setPreferredSize(m_preferredSize);
    if (getState() == state)
        needsLayout();
}

void CCControlButton::setBackgroundSpriteFrameForState(CCSpriteFrame* spriteFrame, CCControlState state)
{
    setBackgroundSpriteForState(CCScale9Sprite::createWithSpriteFrame(spriteFrame), state);
}

void CCControlButton::needsLayout()
{
    if (!m_parentInited)
        return;
    // The nodes on display are hidden before the members move on, because the new state may use
    // different ones and the old pair would stay visible.
    if (m_titleLabel)
        m_titleLabel->setVisible(false);
    if (m_backgroundSprite)
        m_backgroundSprite->setVisible(false);
    setLabelAnchorPoint(m_labelAnchorPoint);

    CCString* title = getTitleForState(m_eState);
    m_currentTitle.set(this, title, "CCControlButton::needsLayout");
    m_currentTitleColor = getTitleColorForState(m_eState);

    // A label can serve several states, so its text and colour are written anew at each layout. If
    // Highlighted has a title but no label, Normal's label is shown with the Highlighted title.
    setTitleLabel(getTitleLabelForState(m_eState));
    CCLabelProtocol* label = dynamic_cast<CCLabelProtocol*>(m_titleLabel.get());
    if (label && m_currentTitle)
        label->setString(m_currentTitle->getCString());

    // Both nodes are put on one common point first, so that the union of their boxes below
    // measures their sizes and not leftover positions.
    const CCPoint oldCentre(getContentSize().width / 2, getContentSize().height / 2);
    if (m_titleLabel)
    {
        m_titleLabel->setColor(m_currentTitleColor);
        m_titleLabel->setPosition(oldCentre);
    }

    setBackgroundSprite(getBackgroundSpriteForState(m_eState));
    if (m_backgroundSprite)
        m_backgroundSprite->setPosition(oldCentre);

    const CCSize titleLabelSize = m_titleLabel ? m_titleLabel->boundingBox().size : CCSizeZero;
    if (m_backgroundSprite)
    {
        // A title of 60 by 20 with the default margins 8 and 2 gives a background of 76 by 24.
        if (m_doesAdjustBackgroundImage)
        {
            // In float: twice a margin near the integer limits does not fit an int.
            m_backgroundSprite->setContentSize(CCSize(titleLabelSize.width + 2.0f * static_cast<float>(m_marginH),
                                                      titleLabelSize.height + 2.0f * static_cast<float>(m_marginV)));
        }
        else
        {
            // A side of zero or less is taken from the title, without margins: a preferred 100 by
            // 0 with a title of 60 by 20 gives 100 by 20.
            CCSize preferredSize = m_backgroundSprite->getPreferredSize();
            if (preferredSize.width <= 0)
                preferredSize.width = titleLabelSize.width;
            if (preferredSize.height <= 0)
                preferredSize.height = titleLabelSize.height;
            m_backgroundSprite->setContentSize(preferredSize);
        }
    }

    // The boxes are read after the background has its new size. With both centred on (38, 12), a
    // 60 by 20 title spans 8 to 68 across and lies within a 76 by 24 background spanning 0 to 76,
    // so the button becomes 76 by 24.
    const CCRect rectTitle = m_titleLabel ? m_titleLabel->boundingBox() : CCRectZero;
    const CCRect rectBackground = m_backgroundSprite ? m_backgroundSprite->boundingBox() : CCRectZero;
    const CCRect maxRect = CCControlUtils::CCRectUnion(rectTitle, rectBackground);
    setContentSize(CCSize(maxRect.size.width, maxRect.size.height));

    // The content size may just have changed, so the nodes are centred again before they are
    // shown.
    const CCPoint centre(getContentSize().width / 2, getContentSize().height / 2);
    if (m_titleLabel)
    {
        m_titleLabel->setPosition(centre);
        m_titleLabel->setVisible(true);
    }
    if (m_backgroundSprite)
    {
        m_backgroundSprite->setPosition(centre);
        m_backgroundSprite->setVisible(true);
    }
}

bool CCControlButton::ccTouchBegan(CCTouch* pTouch, CCEvent*)
{
    // Returning false leaves the touch unclaimed. The button's own visibility is tested separately
    // because hasVisibleParents looks at the ancestors only.
    if (!isTouchInside(pTouch) || !isEnabled() || !isVisible() || !hasVisibleParents())
        return false;
    m_isPushed = true;
    // The flag and the highlight change before the event goes out, so TouchDown actions already
    // see a pressed button.
    setHighlighted(true);
    sendActionsForControlEvents(CCControlEventTouchDown);
    return true;
}

void CCControlButton::ccTouchMoved(CCTouch* pTouch, CCEvent*)
{
    // A button disabled or selected during the press loses its highlight and sends no drag events.
    if (!isEnabled() || !isPushed() || isSelected())
    {
        if (isHighlighted())
            setHighlighted(false);
        return;
    }
    // The highlight remembers whether the last move was inside. After a press, moves outside,
    // outside, inside, inside send DragExit, DragOutside, DragEnter and DragInside in turn.
    const bool isTouchMoveInside = isTouchInside(pTouch);
    if (isTouchMoveInside && !isHighlighted())
    {
        setHighlighted(true);
        sendActionsForControlEvents(CCControlEventTouchDragEnter);
    }
    else if (isTouchMoveInside && isHighlighted())
    {
        sendActionsForControlEvents(CCControlEventTouchDragInside);
    }
    else if (!isTouchMoveInside && isHighlighted())
    {
        setHighlighted(false);
        sendActionsForControlEvents(CCControlEventTouchDragExit);
    }
    else
    {
        sendActionsForControlEvents(CCControlEventTouchDragOutside);
    }
}

void CCControlButton::ccTouchEnded(CCTouch* pTouch, CCEvent*)
{
    // The press is undone before the enabled test, so a button disabled while pressed still drops
    // its highlight and goes to Disabled.
    m_isPushed = false;
    setHighlighted(false);
    // A button disabled while it was pressed fires no release action.
    if (!isEnabled())
        return;
    sendActionsForControlEvents(isTouchInside(pTouch) ? CCControlEventTouchUpInside : CCControlEventTouchUpOutside);
}

void CCControlButton::ccTouchCancelled(CCTouch*, CCEvent*)
{
    m_isPushed = false;
    setHighlighted(false);
    // Unlike the release events, Cancel is sent even when the button has been disabled.
    sendActionsForControlEvents(CCControlEventTouchCancel);
}

NS_CC_EXT_END
