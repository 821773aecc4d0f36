#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UIRICHTEXT_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UIRICHTEXT_H

#include <string>
#include <vector>

#include "extensions/Studio/GUI/BaseClasses/UIWidget.h"
#include "extensions/Studio/GUI/UIWidgets/UIRichElement.h"

namespace lantern {
class CCOwnedObjects;
namespace ui {

/**
 * A sequence of texts, images and caller's nodes shown one after the other. With the size
 * ignored (the default) they stand on one line and the widget is as large as that line;
 * otherwise they are broken into lines as wide as the custom size, texts split between
 * characters where needed. Changes only mark the text; it is laid out at the next draw or at
 * formatText.
 */
class RichText : public Widget
{
public:
    RichText();
    virtual ~RichText();

    static RichText* create();
    virtual bool init() override;

    void insertElement(RichElement* element, int index);
    void pushBackElement(RichElement* element);
    void removeElement(int index);
    void removeElement(RichElement* element);
    /** Space above every line in the wrapped mode; shows at the next formatting. */
    void setVerticalSpace(float space);
    /** Lays the elements out again when something changed since the last time. */
    void formatText();

    virtual void setAnchorPoint(const CCPoint& point) override;
    virtual const CCSize& getContentSize() const override;
    virtual void visit() override;
    virtual void ignoreContentAdaptWithSize(bool ignore) override;
    virtual std::string getDescription() const override;

protected:
    virtual void initRenderer() override;

    void addNewLine();
    void pushToContainer(CCNode* renderer);
    void handleTextRenderer(const char* text, const char* fontName, float fontSize, const ccColor3B& color,
                            uint8_t opacity);
    void handleImageRenderer(const char* filePath, const ccColor3B& color, uint8_t opacity);
    void handleCustomRenderer(CCNode* renderer);
    void formarRenderers();

    bool _formatDirty;
    CCOwned<CCArray> _elements{this};
    /** The lines being built, during formatting only; each array holds its renderers. */
    std::vector<CCArray*> _lineRenderers;  // owning
    float _lineSpaceLeft;
    float _verticalSpace;
    CCNode* _renderersContainer;  // weak: a renderer child (removeChild refuses it)

private:
    void clearLines();
    /** False, with a log line, for an element that owns this rich text (a custom element
     *  showing it or a node above it): the element list would close a ring. */
    bool acceptsElement(RichElement* element, const char* operation);
};

}  // namespace ui
}  // namespace lantern

#endif
