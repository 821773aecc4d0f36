#ifndef LANTERN_EXTENSIONS_BONEKIT_RENDERER_CCDBNODE_H
#define LANTERN_EXTENSIONS_BONEKIT_RENDERER_CCDBNODE_H

#include "extensions/BoneKit/core/Object.h"

namespace lantern {
class CCNode;
}

namespace boneKit {

/** An engine node standing where the runtime expects a display object; retains the node. */
class CCDBNode : public Object
{
public:
    explicit CCDBNode(lantern::CCNode* value);
    virtual ~CCDBNode();

    lantern::CCNode* getNode() { return node; }
    const lantern::CCNode* getNode() const { return node; }

    CCDBNode(const CCDBNode&) = delete;
    CCDBNode& operator=(const CCDBNode&) = delete;

private:
    lantern::CCNode* node;  // owning
};

}  // namespace boneKit

#endif
