/*
 * Turns one node record of a CCB document into a node with its properties applied. Each property
 * passes through a matched pair of virtuals: a parsePropType method decodes the value from the
 * reader, and the onHandlePropType method of the same suffix applies it to the node by name.
 * Subclasses mostly change the second half, as the layer, menu-item and control loaders do. The
 * reader is handed through the calls rather than stored, while custom properties gather in a
 * dictionary on the loader itself. The node must exist before its properties are parsed, since the
 * parsers and handlers take it as an argument.
 */
#ifndef LANTERN_EXTENSIONS_CCBREADER_CCNODELOADER_H
#define LANTERN_EXTENSIONS_CCBREADER_CCNODELOADER_H

#include <string>

#include "base_nodes/CCNode.h"
#include "base_nodes/CCOwned.h"
#include "ccTypes.h"
#include "cocoa/CCDictionary.h"
#include "extensions/GUI/CCControlExtension/CCInvocation.h"

// Forward declarations are enough here because these three types appear only as pointers; a source
// that uses their members has to include their headers. They sit outside the extension block below
// because they belong to the core namespace, and declaring them inside it would name different
// types.
NS_CC_BEGIN
class CCAnimation;
class CCSpriteFrame;
class CCTexture2D;
NS_CC_END

NS_CC_EXT_BEGIN

class CCBReader;

/** A menu-item callback bound while a property block is read. */
struct BlockData
{
    // A pointer to member, so it can only be called together with the target below; neither half
    // is of use alone.
    SEL_MenuHandler handler;
    CCObject* target;  // weak: the reader's owner or root, held by the reader for the read
};

/** A control callback bound while a property block is read, with its event mask. */
struct BlockCCControlData
{
    // A different member-pointer type from the menu handler, which is why controls have their own
    // struct and their own parser and handler pair.
    SEL_CCControlHandler handler;
    CCObject* target;  // weak: the reader's owner or root, held by the reader for the read
    // A set of CCControl event bits. Touch down with touch up inside is 1 | 32 = 33, and
    // registering a pair under 33 through addTargetWithActionForControlEvents adds it twice, once
    // for each bit. A mask of 0 registers nothing.
    unsigned int controlEvents;
};

/** Builds the node of one node record: creates it, then decodes its property block from the
 *  reader and applies each property through the handler of its type. Class loaders replace
 *  createCCNode and the handlers of the names their class knows, and pass every other name
 *  on to their base. */
class CCNodeLoader : public CCObject
{
public:
    CCNodeLoader();
    virtual ~CCNodeLoader();

    // Static, so it is hidden rather than overridden: a subclass that declares no loader() of its
    // own still compiles when asked for one, but gets the base version and its CCNodeLoader
    // pointer.
    static CCNodeLoader* loader();

    virtual CCNode* loadCCNode(CCNode* pParent, CCBReader* pCCBReader);
    virtual void parseProperties(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    // The values belong to the node being loaded, while the library keeps one loader per class
    // name. Read them before the same loader is used for another node.
    virtual CCDictionary* getCustomProperties();

protected:
    // The control and menu-item bases declare this pure again, so their concrete loaders must
    // supply a node. CCMenuLoader overrides nothing else and so keeps the property handling of a
    // layer.
    virtual CCNode* createCCNode(CCNode* pParent, CCBReader* pCCBReader);

    // An override of a parser must consume exactly the data its type occupies in the reader, even
    // if the value is then ignored; otherwise the next property is decoded from the wrong place.
    virtual CCPoint parsePropTypePosition(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, const char* pPropertyName);
    virtual CCPoint parsePropTypePoint(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual CCPoint parsePropTypePointLock(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual CCSize parsePropTypeSize(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    // A bare pointer carries neither length nor ownership. An override must allocate its result
    // the same way as the base, because the code that consumes it cannot tell the two apart. The
    // same holds for the other parsers that return pointers to plain values or structs.
    virtual float* parsePropTypeScaleLock(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, const char* pPropertyName);
    virtual float parsePropTypeFloat(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual float parsePropTypeDegrees(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, const char* pPropertyName);
    virtual float parsePropTypeFloatScale(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual int parsePropTypeInteger(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual int parsePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual float* parsePropTypeFloatVar(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual bool parsePropTypeCheck(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, const char* pPropertyName);
    virtual CCSpriteFrame* parsePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                                    const char* pPropertyName);
    virtual CCAnimation* parsePropTypeAnimation(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual CCTexture2D* parsePropTypeTexture(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual unsigned char parsePropTypeByte(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, const char* pPropertyName);
    virtual ccColor3B parsePropTypeColor3(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, const char* pPropertyName);
    virtual ccColor4F* parsePropTypeColor4FVar(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual bool* parsePropTypeFlip(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual ccBlendFunc parsePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual std::string parsePropTypeFntFile(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual std::string parsePropTypeString(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual std::string parsePropTypeText(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual std::string parsePropTypeFontTTF(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    // Menu and control callbacks share bindCallback, whose isControl flag selects the kind of
    // handler. It can report that nothing was bound, so a callback property does not guarantee a
    // usable handler and target.
    virtual BlockData* parsePropTypeBlock(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual BlockCCControlData* parsePropTypeBlockCCControl(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual CCNode* parsePropTypeCCBFile(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);
    virtual float* parsePropTypeFloatXY(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader);

    // An override should test the name, apply what it knows and call its direct base for the rest.
    // An unknown check on a menu thus goes from CCLayerLoader to CCNodeLoader; skipping a level
    // would lose that level's names.
    virtual void onHandlePropTypePosition(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCPoint pPosition,
                                          CCBReader* pCCBReader);
    virtual void onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCPoint pPoint,
                                       CCBReader* pCCBReader);
    virtual void onHandlePropTypePointLock(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCPoint pPointLock,
                                           CCBReader* pCCBReader);
    virtual void onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                                      CCBReader* pCCBReader);
    virtual void onHandlePropTypeScaleLock(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float* pScaleLock,
                                           CCBReader* pCCBReader);
    virtual void onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloat,
                                       CCBReader* pCCBReader);
    // Has the same parameter types as the Float and FloatScale handlers, so overriding the wrong
    // one compiles cleanly, even with the override keyword, but is not reached for the intended
    // property type.
    virtual void onHandlePropTypeDegrees(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pDegrees,
                                         CCBReader* pCCBReader);
    virtual void onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloatScale,
                                            CCBReader* pCCBReader);
    virtual void onHandlePropTypeInteger(CCNode* pNode, CCNode* pParent, const char* pPropertyName, int pInteger,
                                         CCBReader* pCCBReader);
    virtual void onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                int pIntegerLabeled, CCBReader* pCCBReader);
    // Shares its signature with the FloatXY handler below; only the type of the property decides
    // which one is called. The array's length is not passed, so an override has to know how many
    // floats the matching parser delivers.
    virtual void onHandlePropTypeFloatVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float* pFoatVar,
                                          CCBReader* pCCBReader);
    virtual void onHandlePropTypeFloatXY(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float* pFoatVar,
                                         CCBReader* pCCBReader);
    virtual void onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                                       CCBReader* pCCBReader);
    virtual void onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                             CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader);
    virtual void onHandlePropTypeAnimation(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           CCAnimation* pCCAnimation, CCBReader* pCCBReader);
    virtual void onHandlePropTypeTexture(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         CCTexture2D* pCCTexture2D, CCBReader* pCCBReader);
    virtual void onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char pByte,
                                      CCBReader* pCCBReader);
    virtual void onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName, ccColor3B pCCColor3B,
                                        CCBReader* pCCBReader);
    virtual void onHandlePropTypeColor4FVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            ccColor4F* pCCColor4FVar, CCBReader* pCCBReader);
    virtual void onHandlePropTypeFlip(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool* pFlip,
                                      CCBReader* pCCBReader);
    virtual void onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader);
    // The parser returns a std::string, but the handler sees only a character pointer into text it
    // does not own. A handler that needs the text after it returns must copy it.
    virtual void onHandlePropTypeFntFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pFntFile,
                                         CCBReader* pCCBReader);
    virtual void onHandlePropTypeString(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pString,
                                        CCBReader* pCCBReader);
    virtual void onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pText,
                                      CCBReader* pCCBReader);
    virtual void onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pFontTTF,
                                         CCBReader* pCCBReader);
    virtual void onHandlePropTypeBlock(CCNode* pNode, CCNode* pParent, const char* pPropertyName, BlockData* pBlockData,
                                       CCBReader* pCCBReader);
    // The struct only carries the binding to the handler. What has to outlast the call is the
    // handler, target and mask, so copy those out or register them on the control instead of
    // keeping the pointer.
    virtual void onHandlePropTypeBlockCCControl(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                BlockCCControlData* pBlockCCControlData, CCBReader* pCCBReader);
    virtual void onHandlePropTypeCCBFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCNode* pCCBFileNode,
                                         CCBReader* pCCBReader);

    /** Logs the property as one its handler does not know. */
    void unexpectedProperty(const char* pPropertyName);
    /** Stores a custom property of the node being loaded; an empty name is unexpected. */
    void setCustomProperty(const char* pPropertyName, CCObject* pValue);

private:
    /** Binds the callback of a Block or BlockCCControl property; false when none is bound. */
    bool bindCallback(CCNode* pNode, CCBReader* pCCBReader, const std::string& selectorName, int selectorTarget,
                      unsigned int controlEvents, bool isControl, SEL_MenuHandler* pMenuHandler,
                      SEL_CCControlHandler* pControlHandler, CCObject** ppTarget);

    // Held per loader, not per node. A parent and child of the same class can be served by the
    // same loader, so neither this dictionary nor a field added in a subclass can be assumed to
    // stay tied to one node.
    CCOwned<CCDictionary> m_pCustomProperties{this};
};

NS_CC_EXT_END

#endif
