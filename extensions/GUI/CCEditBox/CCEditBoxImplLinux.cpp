/*
 * Backs an edit box with two views of one text: a host text field over the GL view while the user
 * types, and engine labels inside the box the rest of the time. Opening the keyboard hides the two
 * idle labels and shows the field; the end of editing hides the field and brings them back. A
 * change in the field only sets a flag, and a third label catches up when the scene is drawn.
 * Sizes and positions arrive in design units and are converted to the view's points on their way
 * to the field. initWithSize has to succeed first, since the setters that reach the field do
 * nothing until the control exists.
 */
#include "extensions/GUI/CCEditBox/CCEditBoxImplLinux.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>

#include "CCDirector.h"
#include "cocoa/CCAffineTransform.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/GUI/CCEditBox/EditBoxImplLinux.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/linux/HostTextRenderer.h"
#include "platform/linux/view/CCEGLView.h"
#include "platform/linux/view/EAGLView.h"

namespace lantern {
namespace extension {

namespace {

// The colour the host draws a field's placeholder in.
const ccColor3B kFieldPlaceholderColour = {178, 178, 178};

// Falls back to 1 when there is no view or it reports 0, because the callers divide by the result.
float contentScaleFactor()
{
    EAGLView* view = EAGLView::sharedEGLView();
    return view && view->contentScaleFactor() != 0 ? view->contentScaleFactor() : 1.0f;
}

// Design units times the GL view's scale give pixels, and the content scale turns those into
// points: 100 units at scale 1.5 and content scale 2 become 75 points.
CCSize designSizeToPoints(const CCSize& size)
{
    CCEGLView* glView = CCEGLView::sharedOpenGLView();
    return CCSize(size.width * glView->getScaleX() / contentScaleFactor(),
                  size.height * glView->getScaleY() / contentScaleFactor());
}

// Rounds through the added 0.5 and clamps before the cast, so 0.5 gives 128 and 1.2 gives 255
// instead of wrapping.
GLubyte colourByte(float channel)
{
    return static_cast<GLubyte>(std::min(255.0f, std::max(0.0f, channel * 255.0f + 0.5f)));
}

// Cuts the label's texture rectangle to maxWidth, keeping the left end or the right end.
void clipLabel(CCLabelTTF* label, float maxWidth, bool keepRightEnd)
{
    CCRect rect = label->getTextureRect();
    // A box narrower than its margins yields a negative width, which counts as zero.
    maxWidth = std::max(0.0f, maxWidth);
    if (rect.size.width > maxWidth)
    {
        // Moving the origin by the amount cut off keeps the right end: a text 120 wide in a width
        // of 80 shows 40 to 120.
        if (keepRightEnd)
            rect.origin.x += rect.size.width - maxWidth;
        rect.size.width = maxWidth;
        label->setTextureRect(rect);
    }
}

// Shows the text in the label, or as much of it as shows in maxWidth from the end or from the
// start (the rest is never drawn: a long text costs what its visible part costs), clipped there.
void showClipped(CCLabelTTF* label, const std::string& text, float maxWidth, bool keepRightEnd)
{
    maxWidth = std::max(0.0f, maxWidth);
    const float scale = CCDirector::sharedDirector()->getContentScaleFactor();
    // The renderer measures in pixels; rounding up keeps a character that shows only in the last
    // partial pixel.
    const float pixels = std::ceil(maxWidth * scale);
    size_t begin = 0;
    size_t end = text.size();
    // The bound keeps the cast to int in range. Above it, or when no span is found, the whole text
    // is set.
    if (pixels < 1e9f
        && host::HostTextRenderer::shared().visibleSpan(text.c_str(), label->getFontName(),
                                                        static_cast<int>(label->getFontSize() * scale),
                                                        static_cast<int>(pixels), keepRightEnd, &begin, &end))
        label->setString(text.substr(begin, end - begin).c_str());
    else
        label->setString(text.c_str());
    // The width was rounded up and the fallback sets the whole text, so the exact cut is made
    // here.
    clipLabel(label, maxWidth, keepRightEnd);
}

// The label that draws the host field. It is brought up to date when it is drawn, so any number
// of changes between two frames costs one rendering.
class FieldLabel : public CCLabelTTF
{
public:
    static FieldLabel* create()
    {
        return ccCreateIfInit<FieldLabel>(
            [](FieldLabel* label) { return label->initWithString("", "", 0.0f, CCSizeZero, kCCTextAlignmentCenter); });
    }
    void visit() override
    {
        // Runs before the base class draws, so the frame being drawn already has the field's
        // latest text.
        if (beforeDrawing)
            beforeDrawing();
        CCLabelTTF::visit();
    }

    // Cleared by the destructor of CCEditBoxImplLinux, because the label belongs to the box's
    // children and can outlive the object its hook captures.
    std::function<void()> beforeDrawing;
};

}  // namespace

CCEditBoxImpl* __createSystemEditBox(CCEditBox* pEditBox)
{
    return new CCEditBoxImplLinux(pEditBox);
}

// Scale and viewport offset give pixels with y up; subtracting from the view's height flips y, and
// the division gives points. With scale 1, no offset, a height of 600 and a content scale of 2,
// (100, 200) becomes (50, 200).
CCPoint convertDesignCoordToScreenCoord(const CCPoint& designCoord)
{
    CCEGLView* glView = CCEGLView::sharedOpenGLView();
    EAGLView* view = EAGLView::sharedEGLView();
    float viewH = view ? static_cast<float>(view->getHeight()) : glView->getFrameSize().height;
    const CCRect& viewPort = glView->getViewPortRect();
    CCPoint visiblePos(designCoord.x * glView->getScaleX() + viewPort.origin.x,
                       designCoord.y * glView->getScaleY() + viewPort.origin.y);
    float scale = contentScaleFactor();
    return CCPoint(visiblePos.x / scale, (viewH - visiblePos.y) / scale);
}

// The control stays null until initWithSize succeeds. The length starts at -1, which the check on
// each edit takes as no limit.
CCEditBoxImplLinux::CCEditBoxImplLinux(CCEditBox* pEditText)
    : CCEditBoxImpl(pEditText)
    , m_tContentSize(CCSizeZero)
    , m_systemControl(nullptr)
    , m_nMaxTextLength(-1)
{
}

CCEditBoxImplLinux::~CCEditBoxImplLinux()
{
    // Uses get() and not part(): a label taken out of the box may still be alive and hold the
    // hook. The cast holds because m_pFieldLabel is only set from FieldLabel::create.
    if (CCLabelTTF* fieldLabel = m_pFieldLabel.get())
        static_cast<FieldLabel*>(fieldLabel)->beforeDrawing = nullptr;
    // Deleting the control makes the field give up the keyboard, so the display hook is cut first
    // and cannot call into this object while it is being destroyed.
    if (m_systemControl)
        m_systemControl->textField()->setDisplayHook(nullptr);
    delete m_systemControl;
}

// Takes the horizontal scale alone, so a font size has a single factor even where the axes are
// scaled differently.
float CCEditBoxImplLinux::designToPoints()
{
    return CCEGLView::sharedOpenGLView()->getScaleX() / contentScaleFactor();
}

bool CCEditBoxImplLinux::initWithSize(const CCSize& size)
{
    CCSize points = designSizeToPoints(size);
    // Held here until it is ready: a failed init frees the new control and leaves the present one
    // in place.
    std::unique_ptr<EditBoxImplLinux> control(new EditBoxImplLinux());
    if (!control->initWithFrame(CCRect(0, 0, points.width, points.height), this))
    {
        return false;
    }
    delete m_systemControl;
    m_systemControl = control.release();
    // The labels need the control, whose field supplies the default font, and setContentSize then
    // places them, so the order of these steps matters.
    initInactiveLabels(size);
    setContentSize(size);
    return true;
}

// The parent test is needed besides the weak reference, because a label removed from the box may
// be kept alive by another owner.
CCLabelTTF* CCEditBoxImplLinux::part(const CCWeakRef<CCLabelTTF>& label) const
{
    CCLabelTTF* node = label.get();
    return node && node->getParent() == m_pEditBox ? node : nullptr;
}

void CCEditBoxImplLinux::initInactiveLabels(const CCSize& size)
{
    std::string defaultFont = m_systemControl->textField()->font().fontName();

    CCLabelTTF* label = CCLabelTTF::create("", "", 0.0f);
    // Anchored at the middle of the left edge, so the position set later is where the text starts,
    // centred vertically.
    label->setAnchorPoint(ccp(0, 0.5f));
    label->setColor(ccWHITE);
    // There is no text yet, so this label starts hidden and the placeholder label is left visible.
    label->setVisible(false);
    m_pEditBox->addChild(label, 9999);
    m_pLabel = label;

    CCLabelTTF* placeholder = CCLabelTTF::create("", "", 0.0f);
    placeholder->setAnchorPoint(ccp(0, 0.5f));
    placeholder->setColor(ccGRAY);
    m_pEditBox->addChild(placeholder, 9999);
    m_pLabelPlaceHolder = placeholder;

    // Draws the host field while it is shown.
    FieldLabel* fieldLabel = FieldLabel::create();
    fieldLabel->setAnchorPoint(ccp(0, 0.5f));
    fieldLabel->setVisible(false);
    fieldLabel->beforeDrawing = [this]() { drawTextField(); };
    m_pEditBox->addChild(fieldLabel, 9999);
    m_pFieldLabel = fieldLabel;
    m_systemControl->textField()->setDisplayHook([this](HostTextField* field) { showTextField(field); });

    // Two thirds of the height, with any fraction dropped: a box 60 units high gets size 40.
    setFont(defaultFont.c_str(), static_cast<int>(size.height * 2 / 3));
    setPlaceholderFont(defaultFont.c_str(), static_cast<int>(size.height * 2 / 3));
}

void CCEditBoxImplLinux::placeInactiveLabels()
{
    // The 5 units on the left match the field's own padding and are half of the 10 taken off the
    // width when clipping.
    CCPoint at(5, m_tContentSize.height / 2);
    for (CCLabelTTF* label : {part(m_pLabel), part(m_pLabelPlaceHolder), part(m_pFieldLabel)})
    {
        if (label)
            label->setPosition(at);
    }
}

void CCEditBoxImplLinux::setFont(const char* pFontName, int fontSize)
{
    if (!pFontName || !m_systemControl)
        return;
    // The field works in points while the labels keep the design size, so only the field's size is
    // converted: 20 at a factor of 0.75 is 15.
    float pointSize = fontSize * designToPoints();
    host::HostFont font = host::HostFont::fontWithName(pFontName, pointSize);
    // An unknown name falls back to the system font in the field; the labels still get the name as
    // it was passed.
    if (!font.isValid())
        font = host::HostFont::systemFontOfSize(pointSize);
    m_systemControl->textField()->setFont(font);

    for (CCLabelTTF* label : {part(m_pLabel), part(m_pLabelPlaceHolder)})
    {
        if (label)
        {
            label->setFontName(pFontName);
            label->setFontSize(static_cast<float>(fontSize));
        }
    }
}

void CCEditBoxImplLinux::setFontColor(const ccColor3B& color)
{
    if (!m_systemControl)
        return;
    // The field's own label needs no call here, as drawTextField reads the colour back from the
    // field.
    m_systemControl->textField()->setTextColor(ccc4f(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, 1.0f));
    if (CCLabelTTF* label = part(m_pLabel))
        label->setColor(color);
}

void CCEditBoxImplLinux::setPlaceholderFont(const char* /*pFontName*/, int /*fontSize*/)
{
}

// Reaches only the idle placeholder label: drawTextField uses a fixed colour for the placeholder
// of an empty field.
void CCEditBoxImplLinux::setPlaceholderFontColor(const ccColor3B& color)
{
    if (CCLabelTTF* placeholder = part(m_pLabelPlaceHolder))
        placeholder->setColor(color);
}

void CCEditBoxImplLinux::setInputMode(EditBoxInputMode inputMode)
{
    if (!m_systemControl)
        return;
    int keyboardType = 0;
    switch (inputMode)
    {
    case kEditBoxInputModeEmailAddr: keyboardType = 7; break;
    case kEditBoxInputModeNumeric: keyboardType = 2; break;
    case kEditBoxInputModePhoneNumber: keyboardType = 5; break;
    case kEditBoxInputModeUrl: keyboardType = 3; break;
    case kEditBoxInputModeDecimal: keyboardType = 8; break;
    // Any and SingleLine have no case of their own and keep type 0.
    default: break;
    }
    m_systemControl->textField()->setKeyboardType(keyboardType);
}

void CCEditBoxImplLinux::setInputFlag(EditBoxInputFlag inputFlag)
{
    if (!m_systemControl)
        return;
    HostTextField* field = m_systemControl->textField();
    switch (inputFlag)
    {
    // setInactiveText reads this back to decide between dots and plain text.
    case kEditBoxInputFlagPassword: field->setSecureTextEntry(true); break;
    case kEditBoxInputFlagSensitive: field->setAutocorrectionType(1); break;
    case kEditBoxInputFlagInitialCapsWord: field->setAutocapitalizationType(1); break;
    case kEditBoxInputFlagInitialCapsSentence: field->setAutocapitalizationType(2); break;
    case kEditBoxInputFlagInitialCapsAllCharacters: field->setAutocapitalizationType(3); break;
    default: break;
    }
}

// Only stored: EditBoxImplLinux asks for it at each proposed edit, so text already in the field is
// not cut.
void CCEditBoxImplLinux::setMaxLength(int maxLength)
{
    m_nMaxTextLength = maxLength;
}

int CCEditBoxImplLinux::getMaxLength()
{
    return m_nMaxTextLength;
}

// Tells only the host field; the event sent at the end of editing is chosen from the box's own
// return type.
void CCEditBoxImplLinux::setReturnType(KeyboardReturnType returnType)
{
    if (!m_systemControl)
        return;
    int keyType = 0;
    switch (returnType)
    {
    case kKeyboardReturnTypeDone: keyType = 9; break;
    case kKeyboardReturnTypeSend: keyType = 7; break;
    case kKeyboardReturnTypeSearch: keyType = 6; break;
    case kKeyboardReturnTypeGo: keyType = 1; break;
    default: break;
    }
    m_systemControl->textField()->setReturnKeyType(keyType);
}

bool CCEditBoxImplLinux::isEditing()
{
    return m_systemControl && m_systemControl->isEditState();
}

void CCEditBoxImplLinux::setText(const char* pText)
{
    if (!m_systemControl || !pText)
        return;
    const std::string text(pText);  // pText may be the field's own text
    HostTextField* field = m_systemControl->textField();
    field->setText(text);
    // While the field is shown the idle labels stay hidden, and onEndEditing fills them from the
    // field later.
    if (field->isHidden())
    {
        // The field must already have the new text, because setInactiveText reads plain text back
        // from it.
        setInactiveText(text.c_str());
        showInactiveLabels(!text.empty(), text.empty());
    }
}

// Null until the control exists. The pointer may be the field's own storage, so copy the text
// before changing it, as setText does.
const char* CCEditBoxImplLinux::getText(void)
{
    return m_systemControl ? m_systemControl->textField()->text().c_str() : nullptr;
}

void CCEditBoxImplLinux::setPlaceHolder(const char* pText)
{
    if (!m_systemControl || !pText)
        return;
    // Goes to both sides: drawTextField takes the placeholder from the field, and the label shows
    // it when the box is idle.
    m_systemControl->textField()->setPlaceholder(pText);
    if (CCLabelTTF* placeholder = part(m_pLabelPlaceHolder))
        placeholder->setString(pText);
}

void CCEditBoxImplLinux::setInactiveText(const char* pText)
{
    CCLabelTTF* label = part(m_pLabel);
    if (!label)
        return;
    // Leaves 5 units on each side, so a box 200 wide shows 190.
    const float maxWidth = m_pEditBox->getContentSize().width - 10;
    if (m_systemControl->textField()->isSecureTextEntry())
    {
        // One dot per byte, as many as show.
        const size_t shown = std::min(std::strlen(pText), static_cast<size_t>(std::max(0.0f, maxWidth)) + 1);
        // The count stops at one more than the width in units: with 190 units, a password of 500
        // bytes builds 191 dots.
        std::string dots;
        for (size_t i = shown; i > 0; --i)
            dots += "\xe2\x97\x8f";
        showClipped(label, dots, maxWidth, false);
    }
    else
    {
        // Both branches keep the left end, so an idle box shows the start of its text, unlike the
        // field while editing.
        showClipped(label, getText(), maxWidth, false);
    }
}

// Callers pass false twice when the field takes over and exactly one true otherwise, so text and
// placeholder do not overlap.
void CCEditBoxImplLinux::showInactiveLabels(bool text, bool placeholder)
{
    if (CCLabelTTF* label = part(m_pLabel))
        label->setVisible(text);
    if (CCLabelTTF* label = part(m_pLabelPlaceHolder))
        label->setVisible(placeholder);
}

void CCEditBoxImplLinux::showTextField(HostTextField* field)
{
    CCLabelTTF* fieldLabel = part(m_pFieldLabel);
    if (!fieldLabel)
        return;
    // A shown field is marked for redrawing at the next visit; a hidden one clears the mark, as
    // nothing is to be drawn.
    m_bFieldChanged = !field->isHidden();
    fieldLabel->setVisible(m_bFieldChanged);
}

void CCEditBoxImplLinux::drawTextField()
{
    CCLabelTTF* fieldLabel = part(m_pFieldLabel);
    if (!m_bFieldChanged || !fieldLabel || !m_systemControl)
        return;
    // Until the field changes again, later frames return above and reuse what the label has
    // already rendered.
    m_bFieldChanged = false;
    HostTextField* field = m_systemControl->textField();
    std::string shown = field->displayText();
    ccColor3B colour = kFieldPlaceholderColour;
    if (shown.empty())
    {
        shown = field->placeholder();
    }
    else
    {
        const ccColor4F& c = field->textColor();
        colour = ccc3(colourByte(c.r), colourByte(c.g), colourByte(c.b));
    }
    const host::HostFont& font = field->font();
    // Undoes the conversion in setFont: 15 points at a factor of 0.75 is size 20 again.
    const float fontSize = font.pointSize() / designToPoints();
    if (font.fontName() != fieldLabel->getFontName() || fontSize != fieldLabel->getFontSize())
    {
        // Changed on an empty label, the font renders nothing of its own (the empty text once).
        fieldLabel->setString("");
        fieldLabel->setFontName(font.fontName().c_str());
        fieldLabel->setFontSize(fontSize);
    }
    fieldLabel->setColor(colour);
    // The field scrolls to keep its end, where the caret is, in sight.
    showClipped(fieldLabel, shown, m_pEditBox->getContentSize().width - 10, true);
}

// The argument is not used: the place comes from the box's transform, so the box must have its new
// position before this call.
void CCEditBoxImplLinux::setPosition(const CCPoint& /*pos*/)
{
    adjustTextFieldPosition();
}

void CCEditBoxImplLinux::setVisible(bool /*visible*/)
{
}

void CCEditBoxImplLinux::setContentSize(const CCSize& size)
{
    // Kept even without a control. It must be stored before the labels are placed, since they are
    // centred on its height.
    m_tContentSize = size;
    if (!m_systemControl)
        return;
    placeInactiveLabels();
    m_systemControl->setContentSize(designSizeToPoints(size));
}

void CCEditBoxImplLinux::setAnchorPoint(const CCPoint& /*anchorPoint*/)
{
    adjustTextFieldPosition();
}

void CCEditBoxImplLinux::visit(void)
{
}

void CCEditBoxImplLinux::onEnter(void)
{
    // The box or its parents may have moved while it was out of the scene, so the field is placed
    // anew and the text clipped to the present width.
    adjustTextFieldPosition();
    const char* text = getText();
    if (text)
        setInactiveText(text);
}

void CCEditBoxImplLinux::adjustTextFieldPosition()
{
    if (!m_systemControl)
        return;
    CCSize contentSize = m_pEditBox->getContentSize();
    CCRect rect = CCRectApplyAffineTransform(CCRect(0, 0, contentSize.width, contentSize.height),
                                             m_pEditBox->nodeToWorldTransform());
    // With y pointing up, origin plus height is the top edge, so the converted point is the
    // field's top-left corner.
    m_systemControl->setPosition(convertDesignCoordToScreenCoord(ccp(rect.origin.x, rect.origin.y + rect.size.height)));
}

void CCEditBoxImplLinux::openKeyboard()
{
    if (!m_systemControl)
        return;
    showInactiveLabels(false, false);
    m_systemControl->textField()->setHidden(false);
    // A parent that moves does not call the setters here, so the field is placed again just before
    // it takes the keyboard.
    adjustTextFieldPosition();
    m_systemControl->openKeyboard();
}

// Does not restore the labels itself: a field that gives up the keyboard ends its editing, and
// that leads to onEndEditing.
void CCEditBoxImplLinux::closeKeyboard()
{
    if (m_systemControl)
        m_systemControl->closeKeyboard();
}

void CCEditBoxImplLinux::onEndEditing()
{
    // Hidden first, so the field's label goes away before the idle ones return. The control makes
    // this call itself, hence no null test.
    m_systemControl->textField()->setHidden(true);
    const char* text = getText();
    const bool empty = text[0] == '\0';
    showInactiveLabels(!empty, empty);
    if (!empty)
        setInactiveText(text);
}

void CCEditBoxImplLinux::doAnimationWhenKeyboardMove(float duration, float distance)
{
    // A negative distance is the move back, let through because editing may be over by the time
    // the keyboard hides.
    if (m_systemControl && (m_systemControl->isEditState() || distance < 0.0f))
        m_systemControl->doAnimationWhenKeyboardMoveWithDuration(duration, distance);
}

}  // namespace extension
}  // namespace lantern
