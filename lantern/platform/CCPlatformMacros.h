/*
 * Collects the macros that open and close the lantern namespaces, free or release pointers, and
 * generate property accessors. The property macros change the access level as they expand, so
 * members declared after one are public until the next access label.
 */
#ifndef LANTERN_PLATFORM_CCPLATFORMMACROS_H
#define LANTERN_PLATFORM_CCPLATFORMMACROS_H

#include <cstddef>

#define NS_CC_BEGIN namespace lantern {
#define NS_CC_END }
#define USING_NS_CC using namespace lantern
#define NS_CC_EXT_BEGIN namespace lantern { namespace extension {
#define NS_CC_EXT_END } }

#define CC_DLL

// The pointer expression is evaluated more than once, so it must be assignable and free of side
// effects.
#define CC_SAFE_DELETE(p) do { delete (p); (p) = nullptr; } while (0)
#define CC_SAFE_DELETE_ARRAY(p) do { delete[] (p); (p) = nullptr; } while (0)
#define CC_SAFE_FREE(p) do { if (p) { free(p); (p) = nullptr; } } while (0)
#define CC_SAFE_RELEASE(p) do { if (p) { (p)->release(); } } while (0)
#define CC_SAFE_RELEASE_NULL(p) do { if (p) { (p)->release(); (p) = nullptr; } } while (0)
#define CC_SAFE_RETAIN(p) do { if (p) { (p)->retain(); } } while (0)
// Left without a do/while wrapper, because the break would then leave that wrapper instead of the
// caller's loop.
#define CC_BREAK_IF(cond) if (cond) break

// Property helpers: a protected field with a getter and a setter.
#define CC_SYNTHESIZE(varType, varName, funName) \
protected: varType varName; \
public: virtual varType get##funName(void) const { return varName; } \
public: virtual void set##funName(varType var) { varName = var; }

#define CC_SYNTHESIZE_READONLY(varType, varName, funName) \
protected: varType varName; \
public: virtual varType get##funName(void) const { return varName; }

// Only declares the accessors; the class using it must define both.
#define CC_PROPERTY(varType, varName, funName) \
protected: varType varName; \
public: virtual varType get##funName(void); \
public: virtual void set##funName(varType var);

#define CC_PROPERTY_READONLY(varType, varName, funName) \
protected: varType varName; \
public: virtual varType get##funName(void);

#define CC_UNUSED_PARAM(unusedparam) (void)(unusedparam)

#define CC_CALLBACK_NONE

#endif
