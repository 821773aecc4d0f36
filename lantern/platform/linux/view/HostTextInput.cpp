/*
 * Routes each keyboard action to a single receiver: the text field the view names as holder,
 * otherwise the view itself if it is first responder. Nothing is stored here; the holder is looked
 * up afresh on each call.
 */
#include "platform/linux/view/HostTextInput.h"

#include "platform/linux/view/EAGLView.h"
#include "platform/linux/view/HostTextField.h"

NS_CC_BEGIN

namespace {

HostTextField* fieldOf(EAGLView* view)
{
    return view ? view->firstResponderTextField() : nullptr;
}

}  // namespace

bool HostTextInput::hasKeyboard(EAGLView* view)
{
    return view && (view->firstResponderTextField() || view->isFirstResponder());
}

bool HostTextInput::typeText(EAGLView* view, const std::string& text)
{
    if (HostTextField* field = fieldOf(view)) {
        field->insertText(text);
        // True means the key found a holder, even if the field's delegate turned the text down.
        return true;
    }
    if (!hasKeyboard(view)) {
        return false;
    }
    view->insertText(text);
    return true;
}

bool HostTextInput::preedit(EAGLView* view, const std::string& text)
{
    if (HostTextField* field = fieldOf(view)) {
        field->setMarkedText(text);
        return true;
    }
    if (!hasKeyboard(view)) {
        return false;
    }
    // An empty preedit is not passed to the view, but the call still answers true because the view
    // has the keyboard.
    if (!text.empty()) {
        view->setMarkedText(text);
    }
    return true;
}

bool HostTextInput::backspace(EAGLView* view)
{
    if (HostTextField* field = fieldOf(view)) {
        field->deleteBackward();
        return true;
    }
    if (!hasKeyboard(view)) {
        return false;
    }
    view->deleteBackward();
    return true;
}

bool HostTextInput::pressReturn(EAGLView* view)
{
    if (HostTextField* field = fieldOf(view)) {
        field->pressReturn();
        return true;
    }
    if (!hasKeyboard(view)) {
        return false;
    }
    // The view gets return as a newline in its text, whereas a field hands it to its delegate.
    view->insertText("\n");
    return true;
}

bool HostTextInput::escape(EAGLView* view)
{
    if (HostTextField* field = fieldOf(view)) {
        // The delegate may refuse and the field keep the keyboard; the answer is true either way.
        field->resignFirstResponder();
        return true;
    }
    return hasKeyboard(view);
}

NS_CC_END
