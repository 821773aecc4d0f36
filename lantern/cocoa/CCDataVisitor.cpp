/*
 * Sends each typed visit() overload to the common visitObject() handler, passing the value on as a
 * plain CCObject.
 */
#include "cocoa/CCDataVisitor.h"

#include "cocoa/CCArray.h"
#include "cocoa/CCSet.h"

NS_CC_BEGIN

// Value classes derive from CCObject alone, so their object part starts at their address.
template <typename T>
static const CCObject* asObject(const T* p)
{
    // This cast does not adjust the address, so a value class given another base ahead of CCObject
    // would yield a wrong pointer here.
    return reinterpret_cast<const CCObject*>(p);
}

void CCDataVisitor::visit(const CCBool* value) { visitObject(asObject(value)); }
void CCDataVisitor::visit(const CCInteger* value) { visitObject(asObject(value)); }
void CCDataVisitor::visit(const CCFloat* value) { visitObject(asObject(value)); }
void CCDataVisitor::visit(const CCDouble* value) { visitObject(asObject(value)); }
void CCDataVisitor::visit(const CCString* value) { visitObject(asObject(value)); }
void CCDataVisitor::visit(const CCArray* value) { visitObject(value); }
void CCDataVisitor::visit(const CCDictionary* value) { visitObject(asObject(value)); }
void CCDataVisitor::visit(const CCSet* value) { visitObject(value); }

NS_CC_END
