#ifndef LANTERN_TESTS_EXTENSIONS_GUI_CCEDITBOX_EDITBOXFIXTURE_H
#define LANTERN_TESTS_EXTENSIONS_GUI_CCEDITBOX_EDITBOXFIXTURE_H

#include <string>
#include <vector>

#include "cocoa/CCArray.h"
#include "cocoa/ccCreateIfInit.h"
#include "extensions/GUI/CCEditBox/CCEditBox.h"
#include "extensions/GUI/CCEditBox/CCEditBoxImplLinux.h"
#include "extensions/GUI/CCEditBox/EditBoxImplLinux.h"
#include "label_nodes/CCLabelTTF.h"
#include "platform/linux/HostMainLoop.h"
#include "platform/linux/HostSettings.h"
#include "platform/linux/gl/HeadlessGLSurface.h"
#include "platform/linux/view/EAGLView.h"
#include "platform/linux/view/HostTextInput.h"
#include "tests/extensions/GUI/CCControlExtension/ControlFixture.h"

namespace lantern {
namespace test {

/** An edit box that lets tests see its settings and its implementation. */
class ProbeEditBox : public extension::CCEditBox
{
public:
    static ProbeEditBox* make(const CCSize& size)
    {
        return ccCreateIfInit<ProbeEditBox>(
            [&](ProbeEditBox* box) { return box->initWithSizeAndBackgroundSprite(size, newTransParentSprite()); });
    }
    extension::CCEditBoxImplLinux* impl() { return static_cast<extension::CCEditBoxImplLinux*>(m_pEditBoxImpl); }
    HostTextField* field() { return impl()->getSystemControl()->textField(); }
    /** The labels at z 9999 in the order added: text, placeholder, the field's own. */
    CCLabelTTF* label(int index)
    {
        int seen = 0;
        for (unsigned i = 0; i < getChildren()->count(); ++i) {
            CCNode* child = static_cast<CCNode*>(getChildren()->objectAtIndex(i));
            if (child->getZOrder() == 9999 && seen++ == index)
                return static_cast<CCLabelTTF*>(child);
        }
        return nullptr;
    }
    CCLabelTTF* textLabel() { return label(0); }
    CCLabelTTF* placeholderLabel() { return label(1); }
    CCLabelTTF* fieldLabel() { return label(2); }

    using CCEditBox::m_eEditBoxInputFlag;
    using CCEditBox::m_eEditBoxInputMode;
    using CCEditBox::m_nFontSize;
    using CCEditBox::m_nPlaceholderFontSize;
    using CCEditBox::m_strFontName;
    using CCEditBox::m_strPlaceholderFontName;
};

/** The control fixture plus the GL view (480 x 320 points, subscribed to the keyboard, its
 *  notices going to the IME dispatcher) and a keyboard of the bottom 120 points. */
class EditBoxFixture : public ControlFixture
{
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        host::HostSettings::shared().set("keyboard.frame", "0,200,480,120");
        eagl = EAGLView::viewWithFrame(CCRect(0, 0, 480, 320), HeadlessGLSurface::create(8, 8),
                                       kEAGLColorFormatRGBA8, 0x88F0, false, false, 0);
        ASSERT_NE(nullptr, eagl);
        gl.surface()->makeCurrent();
        eagl->didMoveToWindow();
        eagl->sink().keyboard = EAGLView::dispatchKeyboardToIME;
        eagl->sink().viewMetrics = [this](float& y, float& sx, float& sy) {
            y = view->getViewPortRect().origin.y;
            sx = view->getScaleX();
            sy = view->getScaleY();
        };
    }
    void TearDown() override
    {
        ControlFixture::TearDown();
        delete eagl;
        host::HostMainLoop::shared().reset();
        host::HostSettings::shared().reset();
    }

    /** A 200 x 40 box centred at (x, y) in the running scene, its events logged under id 7. */
    ProbeEditBox* addBox(float x, float y, int handler = 7)
    {
        ProbeEditBox* box = ProbeEditBox::make(CCSize(200, 40));
        box->setPosition(ccp(x, y));
        if (handler)
            box->registerScriptEditBoxHandler(handler);
        scene->addChild(box);
        return box;
    }
    /** Taps the point: began and ended there. */
    void tap(float x, float y)
    {
        CCTouch* t = finger(x, y);
        send(Began, t);
        send(Ended, t);
    }

    EAGLView* eagl = nullptr;
};

}  // namespace test
}  // namespace lantern

#endif
