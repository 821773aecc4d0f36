#ifndef LANTERN_EXTENSIONS_GUI_CCSCROLLVIEW_CCTABLEVIEWCELL_H
#define LANTERN_EXTENSIONS_GUI_CCSCROLLVIEW_CCTABLEVIEWCELL_H

#include "base_nodes/CCNode.h"
#include "extensions/GUI/CCScrollView/CCSortableObject.h"

NS_CC_EXT_BEGIN

/** One row (or column) of a table view; its index is its sort id. */
class CCTableViewCell : public CCNode, public CCSortableObject
{
public:
    CCTableViewCell() {}

    unsigned int getIdx() { return m_uIdx; }
    void setIdx(unsigned int uIdx) { m_uIdx = uIdx; }
    /** Marks the cell as free: its index becomes the invalid index. */
    void reset() { m_uIdx = ~0u; }

    virtual void setObjectID(unsigned int uIdx) override { m_uIdx = uIdx; }
    virtual unsigned int getObjectID() override { return m_uIdx; }

private:
    unsigned int m_uIdx = ~0u;
};

NS_CC_EXT_END

#endif
