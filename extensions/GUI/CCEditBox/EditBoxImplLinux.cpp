/*
 * Owns the host text field and turns its delegate calls into script events and calls on the edit
 * box implementation. Taking the keyboard sends "began", an edit is checked against the length
 * limit and sends "changed", and giving the keyboard up sends the return event and "ended" before
 * the idle labels come back. m_editState spans the time between and keeps a nested end from
 * sending its events twice. initWithFrame has to run first, as the setters and keyboard calls rely
 * on the field being there.
 */
#include "extensions/GUI/CCEditBox/EditBoxImplLinux.h"

#include "extensions/GUI/CCEditBox/CCEditBox.h"
#include "extensions/GUI/CCEditBox/CCEditBoxImplLinux.h"
#include "platform/linux/HostMainLoop.h"
#include "platform/linux/view/EAGLView.h"
#include "script_support/CCScriptSupport.h"

namespace lantern {
namespace extension {

namespace {

void postHeldKeyboardShowAgain()
{
    // Looked up when the posted call runs, since the view may be gone by then.
    if (EAGLView* view = EAGLView::sharedEGLView())
        view->doAnimationWhenAnotherEditBeClicked();
}

}  // namespace

EditBoxImplLinux::~EditBoxImplLinux()
{
    if (m_textField)
    {
        // Callbacks are cut before the keyboard is given up, which would otherwise call into an
        // object being destroyed. A box destroyed while editing therefore sends no "ended".
        m_textField->setDelegate(nullptr);
        m_textField->setEditingChangedAction(nullptr);
        m_textField->resignFirstResponder();
        m_textField->removeFromSuperview();
    }
}

bool EditBoxImplLinux::initWithFrame(const CCRect& frame, CCEditBoxImplLinux* editBox)
{
    m_editState = false;
    m_textField.reset(new CustomUITextField(frame));
    m_textField->setTextColor(ccc4f(1, 1, 1, 1));
    // Only a start: CCEditBoxImplLinux takes this font's name and then sets its own size.
    m_textField->setFont(host::HostFont::systemFontOfSize(frame.size.height * 2 / 3));
    m_textField->setContentVerticalAlignment(0);
    m_textField->setBackgroundColor(ccc4f(0, 0, 0, 0));
    m_textField->setBorderStyle(0);
    m_textField->setDelegate(this);
    m_textField->setHidden(true);
    m_textField->setReturnKeyType(0);
    m_textField->setEditingChangedAction([this](HostTextField*) { textChanged(); });
    m_editBox = editBox;
    return true;
}

void EditBoxImplLinux::setPosition(const CCPoint& origin)
{
    CCRect frame = m_textField->frame();
    frame.origin = origin;
    m_textField->setFrame(frame);
}

void EditBoxImplLinux::setContentSize(const CCSize& size)
{
    CCRect frame = m_textField->frame();
    frame.size = size;
    m_textField->setFrame(frame);
}

void EditBoxImplLinux::openKeyboard()
{
    // Added first, so the field is part of the view when it asks for the keyboard.
    if (EAGLView* view = EAGLView::sharedEGLView())
        view->addSubview(m_textField.get());
    m_textField->becomeFirstResponder();
}

void EditBoxImplLinux::closeKeyboard()
{
    m_textField->resignFirstResponder();
    m_textField->removeFromSuperview();
}

void EditBoxImplLinux::doAnimationWhenKeyboardMoveWithDuration(float duration, float distance)
{
    if (EAGLView* view = EAGLView::sharedEGLView())
        view->doAnimationWhenKeyboardMoveWithDuration(duration, distance);
}

bool EditBoxImplLinux::textFieldShouldBeginEditing(HostTextField*)
{
    // Set before "began" goes out, so a handler finds the box already editing.
    m_editState = true;
    EAGLView* view = EAGLView::sharedEGLView();
    if (view && view->isKeyboardShown())
    {
        // The animation selector, on the next turn of the main loop: this field holds the
        // keyboard by then. It needs nothing of this object, which may be gone.
        host::HostMainLoop::shared().post(postHeldKeyboardShowAgain);
    }
    sendEvent("began");
    return true;
}

bool EditBoxImplLinux::textFieldShouldEndEditing(HostTextField*)
{
    if (!m_editState)
    {
        return true;  // a handler of this end removed the box, which ends editing again
    }
    // Cleared before any handler runs, which is what lets a nested end stop at the test above.
    m_editState = false;
    m_editBox->setText(m_editBox->getText());
    const char* returnEvent = "return";
    switch (m_editBox->getCCEditBox()->getReturnType())
    {
    case kKeyboardReturnTypeDone: returnEvent = "returnDone"; break;
    case kKeyboardReturnTypeSend: returnEvent = "returnSend"; break;
    case kKeyboardReturnTypeSearch: returnEvent = "returnSearch"; break;
    case kKeyboardReturnTypeGo: returnEvent = "returnGo"; break;
    default: break;
    }
    // Sent at each end of editing, also one caused by closeKeyboard, not just for the return key.
    sendEvent(returnEvent);
    sendEvent("ended");
    // Comes last, so text that a handler set is what the labels show.
    m_editBox->onEndEditing();
    return true;
}

bool EditBoxImplLinux::shouldChangeCharactersInRange(HostTextField* field, const HostTextRange& range,
                                                     const std::string& replacement)
{
    const int maxLength = m_editBox->getMaxLength();
    if (maxLength < 0)
        return true;
    // The length after the change, in UTF-16 units: 8 in the field with 2 replaced by 3 gives 9,
    // which a limit of 10 allows.
    const int length = field->textUnits() - range.length + HostTextField::utf16Length(replacement);
    return length <= maxLength;
}

bool EditBoxImplLinux::textFieldShouldReturn(HostTextField* field)
{
    // Giving up the keyboard is enough here; textFieldShouldEndEditing sends the events.
    if (field == m_textField.get())
        field->resignFirstResponder();
    return false;
}

void EditBoxImplLinux::textChanged()
{
    sendEvent("changed");
}

void EditBoxImplLinux::sendEvent(const char* name)
{
    CCEditBox* box = m_editBox->getCCEditBox();
    int handler = box->getScriptEditBoxHandler();
    CCScriptEngineProtocol* engine = CCScriptEngineManager::sharedManager()->getScriptEngine();
    // A handler id of 0 counts as none.
    if (!handler || !engine)
        return;
    // A handler may take the box out of its scene: it, and this object, live to the frame's end.
    box->retain();
    box->autorelease();
    engine->executeEvent(handler, name, box, nullptr);
}

}  // namespace extension
}  // namespace lantern
