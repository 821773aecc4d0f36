#ifndef LANTERN_EXTENSIONS_GUI_CCEDITBOX_CCEDITBOXIMPLLINUX_H
#define LANTERN_EXTENSIONS_GUI_CCEDITBOX_CCEDITBOXIMPLLINUX_H

#include "cocoa/CCWeakRef.h"
#include "extensions/GUI/CCEditBox/CCEditBoxImpl.h"

namespace lantern {

class CCLabelTTF;
class HostTextField;

namespace extension {

class EditBoxImplLinux;

/**
 * The edit box on Linux: a host text field over the GL view while editing, engine labels in
 * the box otherwise. Two labels stand in while the field is hidden (the text, dots for a
 * password, clipped to the box's width less 10; the placeholder); a third draws the field
 * itself (its text and preedit, or its placeholder) while it is shown. The labels are the box's
 * children: one a script removes (or that ends) is no longer drawn or updated.
 */
class CCEditBoxImplLinux : public CCEditBoxImpl
{
public:
    explicit CCEditBoxImplLinux(CCEditBox* pEditText);
    virtual ~CCEditBoxImplLinux();

    virtual bool initWithSize(const CCSize& size) override;
    virtual void setFont(const char* pFontName, int fontSize) override;
    virtual void setFontColor(const ccColor3B& color) override;
    /** Nothing: the placeholder label follows setFont. */
    virtual void setPlaceholderFont(const char* pFontName, int fontSize) override;
    virtual void setPlaceholderFontColor(const ccColor3B& color) override;
    virtual void setInputMode(EditBoxInputMode inputMode) override;
    /** Flags add up: a password field stays one. */
    virtual void setInputFlag(EditBoxInputFlag inputFlag) override;
    virtual void setMaxLength(int maxLength) override;
    virtual int getMaxLength() override;
    virtual void setReturnType(KeyboardReturnType returnType) override;
    virtual bool isEditing() override;
    virtual void setText(const char* pText) override;
    virtual const char* getText(void) override;
    virtual void setPlaceHolder(const char* pText) override;
    virtual void setPosition(const CCPoint& pos) override;
    virtual void setVisible(bool visible) override;
    virtual void setContentSize(const CCSize& size) override;
    virtual void setAnchorPoint(const CCPoint& anchorPoint) override;
    virtual void visit(void) override;
    virtual void onEnter(void) override;
    /** Only the box being edited moves the view up; any box moves it back. */
    virtual void doAnimationWhenKeyboardMove(float duration, float distance) override;
    virtual void openKeyboard() override;
    virtual void closeKeyboard() override;

    /** The field was hidden at the end of editing: the labels take over again. */
    virtual void onEndEditing();

    EditBoxImplLinux* getSystemControl() const { return m_systemControl; }

    /** Design-point size to the view's points and back. */
    static float designToPoints();

private:
    void initInactiveLabels(const CCSize& size);
    void placeInactiveLabels();
    void setInactiveText(const char* pText);
    /** Shows or hides the text and placeholder labels that are still the box's. */
    void showInactiveLabels(bool text, bool placeholder);
    void adjustTextFieldPosition();
    /** The field changed: its label shows it, or hides with it, when it is next drawn. */
    void showTextField(HostTextField* field);
    /** Brings the field's label up to date, when the field changed since. */
    void drawTextField();

    /** The label while it lives and is still the box's child, else null. */
    CCLabelTTF* part(const CCWeakRef<CCLabelTTF>& label) const;

    // Weak: the box's children hold them.
    CCWeakRef<CCLabelTTF> m_pLabel;
    CCWeakRef<CCLabelTTF> m_pLabelPlaceHolder;
    CCSize m_tContentSize;
    EditBoxImplLinux* m_systemControl;
    int m_nMaxTextLength;
    CCWeakRef<CCLabelTTF> m_pFieldLabel;
    bool m_bFieldChanged = false;
};

/** A design point as a point of the GL view, origin top-left. */
CCPoint convertDesignCoordToScreenCoord(const CCPoint& designCoord);

}  // namespace extension
}  // namespace lantern

#endif
