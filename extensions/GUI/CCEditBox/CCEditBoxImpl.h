#ifndef LANTERN_EXTENSIONS_GUI_CCEDITBOX_CCEDITBOXIMPL_H
#define LANTERN_EXTENSIONS_GUI_CCEDITBOX_CCEDITBOXIMPL_H

#include "ccTypes.h"
#include "cocoa/CCGeometry.h"
#include "extensions/GUI/CCEditBox/CCEditBox.h"

namespace lantern {
namespace extension {

/** The platform side of an edit box: the native text field and the labels that stand for it
 *  while it is not being edited. Made by the platform's __createSystemEditBox. */
class CCEditBoxImpl
{
public:
    explicit CCEditBoxImpl(CCEditBox* pEditBox) : m_pEditBox(pEditBox) {}
    virtual ~CCEditBoxImpl() {}

    virtual bool initWithSize(const CCSize& size) = 0;
    virtual void setFont(const char* pFontName, int fontSize) = 0;
    virtual void setFontColor(const ccColor3B& color) = 0;
    virtual void setPlaceholderFont(const char* pFontName, int fontSize) = 0;
    virtual void setPlaceholderFontColor(const ccColor3B& color) = 0;
    virtual void setInputMode(EditBoxInputMode inputMode) = 0;
    virtual void setInputFlag(EditBoxInputFlag inputFlag) = 0;
    virtual void setMaxLength(int maxLength) = 0;
    virtual int getMaxLength() = 0;
    virtual void setReturnType(KeyboardReturnType returnType) = 0;
    virtual bool isEditing() = 0;
    virtual void setText(const char* pText) = 0;
    virtual const char* getText(void) = 0;
    virtual void setPlaceHolder(const char* pText) = 0;
    virtual void doAnimationWhenKeyboardMove(float duration, float distance) = 0;
    virtual void openKeyboard() = 0;
    virtual void closeKeyboard() = 0;
    virtual void setPosition(const CCPoint& pos) = 0;
    virtual void setVisible(bool visible) = 0;
    virtual void setContentSize(const CCSize& size) = 0;
    virtual void setAnchorPoint(const CCPoint& anchorPoint) = 0;
    virtual void visit(void) = 0;
    virtual void onEnter(void) = 0;

    CCEditBox* getCCEditBox() { return m_pEditBox; }

protected:
    CCEditBox* m_pEditBox;  // back-pointer: cleared by the owner's destructor
};

/** The platform's implementation for the box; the caller owns it. */
CCEditBoxImpl* __createSystemEditBox(CCEditBox* pEditBox);

}  // namespace extension
}  // namespace lantern

#endif
