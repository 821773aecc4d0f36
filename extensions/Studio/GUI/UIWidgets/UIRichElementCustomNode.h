#ifndef LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UIRICHELEMENTCUSTOMNODE_H
#define LANTERN_EXTENSIONS_STUDIO_GUI_UIWIDGETS_UIRICHELEMENTCUSTOMNODE_H

#include "base_nodes/CCNode.h"
#include "base_nodes/CCOwned.h"
#include "extensions/Studio/GUI/UIWidgets/UIRichElement.h"

namespace lantern {
namespace ui {

/** A node of the caller's, shown as it is. */
class RichElementCustomNode : public RichElement
{
public:
    RichElementCustomNode();
    virtual ~RichElementCustomNode();
    static RichElementCustomNode* create(int tag, const ccColor3B& color, uint8_t opacity, CCNode* customNode);
    /** Holds (retains) the node; one that owns this element is refused (false, logged). */
    virtual bool init(int tag, const ccColor3B& color, uint8_t opacity, CCNode* customNode);
    using RichElement::init;

    CCNode* getCustomNode() const { return _elementCustomNode; }

protected:
    CCOwned<CCNode> _elementCustomNode{this};

    friend class RichText;
};

}  // namespace ui
}  // namespace lantern

#endif
