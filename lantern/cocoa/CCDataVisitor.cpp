/*
 * Forwards every typed visit overload here to visitObject, so a value gets the same generic
 * handling whatever its kind unless a visitor supplies its own overload for that kind.
 */
#include "cocoa/CCDataVisitor.h"

#include "cocoa/CCArray.h"
#include "cocoa/CCBool.h"
#include "cocoa/CCDictionary.h"
#include "cocoa/CCDouble.h"
#include "cocoa/CCFloat.h"
#include "cocoa/CCInteger.h"
#include "cocoa/CCSet.h"
#include "cocoa/CCString.h"

NS_CC_BEGIN

void CCDataVisitor::visit(const CCBool* value) { visitObject(static_cast<const CCObject*>(value)); }
// The upcast needs the complete class, hence the includes above; a null value stays null and
// reaches visitObject unchecked.
void CCDataVisitor::visit(const CCInteger* value) { visitObject(static_cast<const CCObject*>(value)); }
void CCDataVisitor::visit(const CCFloat* value) { visitObject(static_cast<const CCObject*>(value)); }
void CCDataVisitor::visit(const CCDouble* value) { visitObject(static_cast<const CCObject*>(value)); }
void CCDataVisitor::visit(const CCString* value) { visitObject(static_cast<const CCObject*>(value)); }
// A container is passed on as one object: its elements are not walked here, so descending into
// them is left to the visitor.
void CCDataVisitor::visit(const CCArray* value) { visitObject(static_cast<const CCObject*>(value)); }
void CCDataVisitor::visit(const CCDictionary* value) { visitObject(static_cast<const CCObject*>(value)); }
void CCDataVisitor::visit(const CCSet* value) { visitObject(static_cast<const CCObject*>(value)); }

NS_CC_END
