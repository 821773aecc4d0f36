#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_LAYOUTS_UILAYOUT_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_LAYOUTS_UILAYOUT_H

#include <string>

#include "cocoa/CCGeometry.h"
#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"

namespace lantern {

class CCDrawNode;
class CCLayerColor;
class CCLayerGradient;

namespace ui {

enum LayoutClippingType
{
    LAYOUT_CLIPPING_STENCIL = 0,
    LAYOUT_CLIPPING_SCISSOR = 1
};

enum LayoutBackGroundColorType
{
    LAYOUT_COLOR_NONE = 0,
    LAYOUT_COLOR_SOLID = 1,
    LAYOUT_COLOR_GRADIENT = 2
};

enum LayoutType
{
    LAYOUT_ABSOLUTE = 0,
    LAYOUT_LINEAR_VERTICAL = 1,
    LAYOUT_LINEAR_HORIZONTAL = 2,
    LAYOUT_RELATIVE = 3
};

/**
 * The container widget: anchored at its lower-left corner, sized by itself. It can clip its
 * children to its rectangle (with a stencil bit or the scissor box), draws an optional
 * background (a solid colour or a gradient, and an image, plain or nine-slice) behind them, and
 * places its widget children by a layout type in the sort pass of the next visit after any
 * change.
 *
 * The background renderers are plain node children (z order -2 for the colour layers, -1 for
 * the image, tag -1), never widget children.
 */
class Layout : public Widget
{
public:
    Layout();
    virtual ~Layout();

    static Layout* create();
    /** The object-factory creation function. */
    static CCObject* createInstance();
    virtual bool init() override;

    // Children; every change marks the layout for placing.
    virtual void addChild(CCNode* child) override;
    virtual void addChild(CCNode* child, int zOrder) override;
    /** Gives the child the layout parameter the layout type needs first. */
    virtual void addChild(CCNode* child, int zOrder, int tag) override;
    virtual void removeChild(CCNode* child) override;
    virtual void removeChild(CCNode* child, bool cleanup) override;
    virtual void removeAllChildren() override;
    virtual void removeAllChildrenWithCleanup(bool cleanup) override;
    /** Sorts like a widget, then runs the placing pass. */
    virtual void sortAllChildren() override;
    virtual void onEnter() override;
    virtual void onExit() override;
    virtual void visit() override;

    /** Whether the world point lies on the layout's rectangle, edges included. */
    virtual bool hitTest(const CCPoint& pt) override;
    virtual std::string getDescription() const override;
    virtual void onSizeChanged() override;
    virtual Widget* createCloneInstance() override;
    virtual void copySpecialProperties(Widget* model) override;

    // Clipping.
    virtual void setClippingEnabled(bool enabled);
    virtual bool isClippingEnabled();
    void setClippingType(LayoutClippingType type);
    LayoutClippingType getClippingType() const;
    /** The layout's rectangle in world points, cut to the rectangles of its clipping layout
     *  ancestors; computed anew on each call, so it follows moves and scrolls. */
    const CCRect& getClippingRect();
    /** Redraws the stencil shape over the layout's own size (while stencil clipping is on). */
    void setStencilClippingSize(const CCSize& size);

    // Placing.
    virtual void setLayoutType(LayoutType type);
    virtual LayoutType getLayoutType() const;
    /** Marks the layout for placing on the next visit. */
    void requestDoLayout();
    /** Places the widget children by the layout type when marked, then clears the mark. */
    virtual void doLayout();

    // Background colour.
    void setBackGroundColorType(LayoutBackGroundColorType type);
    LayoutBackGroundColorType getBackGroundColorType() const;
    void setBackGroundColor(const ccColor3B& color);
    const ccColor3B& getBackGroundColor() const;
    void setBackGroundColor(const ccColor3B& startColor, const ccColor3B& endColor);
    const ccColor3B& getBackGroundStartColor() const;
    const ccColor3B& getBackGroundEndColor() const;
    void setBackGroundColorOpacity(uint8_t opacity);
    uint8_t getBackGroundColorOpacity() const;
    void setBackGroundColorVector(const CCPoint& vector);
    const CCPoint& getBackGroundColorVector() const;

    // Background image.
    void setBackGroundImage(const char* fileName, TextureResType texType = UI_TEX_TYPE_LOCAL);
    void removeBackGroundImage();
    void setBackGroundImageScale9Enabled(bool enabled);
    bool isBackGroundImageScale9Enabled() const;
    void setBackGroundImageCapInsets(const CCRect& capInsets);
    const CCRect& getBackGroundImageCapInsets() const;
    const CCSize& getBackGroundImageTextureSize() const;
    void setBackGroundImageColor(const ccColor3B& color);
    const ccColor3B& getBackGroundImageColor() const;
    void setBackGroundImageOpacity(uint8_t opacity);
    uint8_t getBackGroundImageOpacity() const;

protected:
    void stencilClippingVisit();
    void scissorClippingVisit();
    /** Gives the child a linear or relative parameter when the layout type needs one it lacks. */
    void supplyTheLayoutParameterLackToChild(Widget* child);
    void addBackGroundImage();
    void updateBackGroundImageRGBA();
    void updateBackGroundImageColor();
    void updateBackGroundImageOpacity();

    bool _clippingEnabled;
    LayoutClippingType _clippingType;
    CCOwned<CCDrawNode> _stencilNode{this};
    CCRect _clippingRect;
    LayoutType _layoutType;
    bool _layoutDirty;
    LayoutBackGroundColorType _backGroundColorType;
    CCLayerColor* _colorLayer;  // weak: a renderer child (removeChild refuses it)
    CCLayerGradient* _gradientLayer;  // weak: a renderer child (removeChild refuses it)
    ccColor3B _backGroundColor;
    ccColor3B _backGroundStartColor;
    ccColor3B _backGroundEndColor;
    CCPoint _backGroundColorVector;
    uint8_t _backGroundColorOpacity;
    bool _backGroundImageScale9Enabled;
    CCNode* _backGroundImageRenderer;  // weak: a renderer child (removeChild refuses it)
    std::string _backGroundImageFile;
    TextureResType _backGroundImageTexType;
    CCRect _backGroundImageCapInsets;
    CCSize _backGroundImageTextureSize;
    ccColor3B _backGroundImageColor;
    uint8_t _backGroundImageOpacity;

private:
    void doLinearVertical();
    void doLinearHorizontal();
    void doRelative();
    /** Set once a relative pass of this layout left children it could not place. */
    bool _unplacedLogged;
};

}  // namespace ui
}  // namespace lantern

#endif
