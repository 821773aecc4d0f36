#ifndef LANTERN_EXTENSIONS_GUI_CCEDITBOX_EDITBOXIMPLLINUX_H
#define LANTERN_EXTENSIONS_GUI_CCEDITBOX_EDITBOXIMPLLINUX_H

#include <memory>

#include "extensions/GUI/CCEditBox/CustomUITextField.h"

namespace lantern {
namespace extension {

class CCEditBoxImplLinux;

/**
 * The platform object behind an edit box: owns the text field and is its delegate. It keeps
 * the edit state, enforces the maximum length, and sends the box's script events: "began",
 * "changed", the return event and "ended".
 */
class EditBoxImplLinux : public HostTextFieldDelegate
{
public:
    EditBoxImplLinux() = default;
    /** Resigns and removes the field, without events: the box is going away. */
    ~EditBoxImplLinux() override;
    EditBoxImplLinux(const EditBoxImplLinux&) = delete;
    EditBoxImplLinux& operator=(const EditBoxImplLinux&) = delete;

    /** A hidden field with the frame (view points), white text in the system font of 2/3 of
     *  the frame's height, clear background, no border, default return key. */
    bool initWithFrame(const CCRect& frame, CCEditBoxImplLinux* editBox);

    CustomUITextField* textField() const { return m_textField.get(); }
    bool isEditState() const { return m_editState; }

    /** The field's frame origin (view points); its size is kept. */
    void setPosition(const CCPoint& origin);
    /** The field's frame size (view points); its origin is kept. */
    void setContentSize(const CCSize& size);
    /** Puts the field over the GL view and gives it the keyboard. */
    void openKeyboard();
    /** Takes the keyboard from the field and the field off the view. */
    void closeKeyboard();
    void doAnimationWhenKeyboardMoveWithDuration(float duration, float distance);

    bool textFieldShouldBeginEditing(HostTextField* field) override;
    bool textFieldShouldEndEditing(HostTextField* field) override;
    bool shouldChangeCharactersInRange(HostTextField* field, const HostTextRange& range,
                                       const std::string& replacement) override;
    bool textFieldShouldReturn(HostTextField* field) override;
    /** The field's editing-changed action. */
    void textChanged();

private:
    void sendEvent(const char* name);

    std::unique_ptr<CustomUITextField> m_textField;
    CCEditBoxImplLinux* m_editBox = nullptr;  // back-pointer: cleared by the owner's destructor
    bool m_editState = false;
};

}  // namespace extension
}  // namespace lantern

#endif
