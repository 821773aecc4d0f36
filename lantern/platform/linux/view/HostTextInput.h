#ifndef LANTERN_PLATFORM_LINUX_VIEW_HOSTTEXTINPUT_H
#define LANTERN_PLATFORM_LINUX_VIEW_HOSTTEXTINPUT_H

#include <string>

#include "platform/CCPlatformMacros.h"

NS_CC_BEGIN

class EAGLView;

/** The keyboard's entry points. Typed text, the input method's preedit, backspace, return and
 *  escape go to the text field that has the keyboard, else to the view when it has it. The
 *  window's event pump and headless drivers both come in here. Each call answers whether
 *  someone had the keyboard; a null view has none. */
class HostTextInput
{
public:
    static bool hasKeyboard(EAGLView* view);
    /** Committed text. */
    static bool typeText(EAGLView* view, const std::string& text);
    /** Uncommitted text being composed; empty ends the composition. */
    static bool preedit(EAGLView* view, const std::string& text);
    static bool backspace(EAGLView* view);
    static bool pressReturn(EAGLView* view);
    /** Ends a field's editing; the view's own text input ignores it. */
    static bool escape(EAGLView* view);
};

NS_CC_END

#endif
