/*
 * Turns the property records of a document into calls on nodes. For each record, parseProperties
 * reads type, name and platform byte, runs the decoder for that type, and passes the result to the
 * matching virtual handler, which subclasses override. Decoders must consume exactly the bytes of
 * their value, since the next record starts right behind it. A failed read is remembered by the
 * reader and stops the loop. Unknown names are logged or, for some value types, kept in the
 * custom-property dictionary, which loadCCNode empties for the next node.
 */
#include "extensions/CCBReader/CCNodeLoader.h"

#include <cstdint>
#include <cstring>

#include "cocoa/CCString.h"
#include "extensions/CCBReader/CCBAnimationManager.h"
#include "extensions/CCBReader/CCBReader.h"
#include "extensions/CCBReader/CCBSelectorResolver.h"
#include "extensions/CCBReader/CCBValue.h"
#include "extensions/CCBReader/CCNode+CCBRelativePositioning.h"
#include "platform/CCFileUtils.h"
#include "sprite_nodes/CCAnimation.h"
#include "sprite_nodes/CCAnimationCache.h"
#include "sprite_nodes/CCSpriteFrame.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureCache.h"

NS_CC_EXT_BEGIN

namespace {

// These are the type codes stored in the document, counted up from 0: kCCBPropTypeCheck is 9 and
// kCCBPropTypeFloatXY is 27. Inserting or moving an entry would shift the codes after it and make
// existing documents decode wrongly.
enum
{
    kCCBPropTypePosition = 0,
    kCCBPropTypeSize,
    kCCBPropTypePoint,
    kCCBPropTypePointLock,
    kCCBPropTypeScaleLock,
    kCCBPropTypeDegrees,
    kCCBPropTypeInteger,
    kCCBPropTypeFloat,
    kCCBPropTypeFloatVar,
    kCCBPropTypeCheck,
    kCCBPropTypeSpriteFrame,
    kCCBPropTypeTexture,
    kCCBPropTypeByte,
    kCCBPropTypeColor3,
    kCCBPropTypeColor4FVar,
    kCCBPropTypeFlip,
    kCCBPropTypeBlendFunc,
    kCCBPropTypeFntFile,
    kCCBPropTypeText,
    kCCBPropTypeFontTTF,
    kCCBPropTypeIntegerLabeled,
    kCCBPropTypeBlock,
    kCCBPropTypeAnimation,
    kCCBPropTypeCCBFile,
    kCCBPropTypeString,
    kCCBPropTypeBlockCCControl,
    kCCBPropTypeFloatScale,
    kCCBPropTypeFloatXY
};

// Stored with each callback to say which object receives it. With kCCBTargetTypeNone, bindCallback
// gives up without a log message.
enum
{
    kCCBTargetTypeNone = 0,
    kCCBTargetTypeDocumentRoot = 1,
    kCCBTargetTypeOwner = 2
};

const unsigned int kControlEventTouchDown = 1;
const unsigned int kControlEventTouchUpInside = 32;

// Decoders ask this before they record a base value. A missing set counts as "not animated", so it
// is no error for a node to have none.
bool isAnimated(CCBReader* pCCBReader, const char* pPropertyName)
{
    std::set<std::string>* pAnimatedProps = pCCBReader->getAnimatedProperties();
    return pAnimatedProps && pAnimatedProps->count(pPropertyName) > 0;
}

// Packs the values as they stand in the document, before conversion, together with their type. The
// list passed to create has to end with nullptr.
CCArray* storedTriple(float x, float y, int type)
{
    return CCArray::create(CCBValue::create(x), CCBValue::create(y), CCBValue::create(type), nullptr);
}

// Checks whether a nested root exposes a property. A user object that is null or not a CCArray
// counts as listing nothing, and array entries that are not strings are skipped.
bool listsName(CCObject* pUserObject, const char* pPropertyName)
{
    CCArray* pNames = dynamic_cast<CCArray*>(pUserObject);
    if (!pNames)
        return false;
    CCObject* pObj = nullptr;
    CCARRAY_FOREACH(pNames, pObj)
    {
        CCString* pName = dynamic_cast<CCString*>(pObj);
        if (pName && pName->compare(pPropertyName) == 0)
            return true;
    }
    return false;
}

}  // namespace

CCNodeLoader::CCNodeLoader()
{
    m_pCustomProperties.adopt(this, new CCDictionary(), "CCNodeLoader::CCNodeLoader");
}

CCNodeLoader::~CCNodeLoader() {}

CCNodeLoader* CCNodeLoader::loader()
{
    CCNodeLoader* pRet = new CCNodeLoader();
    pRet->autorelease();
    return pRet;
}

// Creates the node first, through the virtual createCCNode, and then clears the custom properties.
// The same loader can therefore make many nodes in turn without one node's values showing up in
// the next.
CCNode* CCNodeLoader::loadCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    CCNode* pNode = createCCNode(pParent, pCCBReader);
    m_pCustomProperties->removeAllObjects();
    return pNode;
}

CCNode* CCNodeLoader::createCCNode(CCNode* pParent, CCBReader* pCCBReader)
{
    return CCNode::create();
}

// Returns the loader's own dictionary, not a copy. Its content belongs to the node loaded last and
// is gone after the next loadCCNode, so a caller has to use it before then.
CCDictionary* CCNodeLoader::getCustomProperties()
{
    return m_pCustomProperties;
}

void CCNodeLoader::unexpectedProperty(const char* pPropertyName)
{
    CCLog("Unexpected property: '%s'!\n", pPropertyName);
}

// Stores a value under its name; a later value with the same name replaces the earlier one. Null
// and empty names are logged instead.
void CCNodeLoader::setCustomProperty(const char* pPropertyName, CCObject* pValue)
{
    // The dictionary cannot hold an empty key.
    if (!pPropertyName || !*pPropertyName)
    {
        unexpectedProperty(pPropertyName ? pPropertyName : "");
        return;
    }
    m_pCustomProperties->setObject(pValue, pPropertyName);
}

// Reads two counts and then that many records, the regular ones first and the extra ones after
// them. It returns early as soon as the reader has failed, and properties applied before that
// point stay applied.
void CCNodeLoader::parseProperties(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    int numRegularProps = pCCBReader->readInt(false);
    int numExtraProps = pCCBReader->readInt(false);
    // Added in 64 bits, because two large counts such as 2147483647 each would overflow an int.
    int64_t propertyCount = int64_t(numRegularProps) + numExtraProps;
    if (numRegularProps < 0 || numExtraProps < 0)
    {
        pCCBReader->failRead("a property count is out of range");
        return;
    }

    for (int64_t i = 0; i < propertyCount && !pCCBReader->hasReadFailed(); i++)
    {
        // With 3 regular and 2 extra properties, indexes 0 to 2 are regular, and 3 and 4 are
        // extra.
        bool isExtraProp = i >= numRegularProps;
        int type = pCCBReader->readInt(false);
        std::string propertyName = pCCBReader->readCachedString();
        unsigned char platform = pCCBReader->readByte();
        // Type, name and platform mean nothing after a failed read, so this check comes before
        // they are used.
        if (pCCBReader->hasReadFailed())
            return;
        // A record with another platform value is still decoded below, since its bytes have to be
        // consumed, but its handler is not called.
        bool setProp = platform == 0 || platform == 1;
        const char* pName = propertyName.c_str();

        CCNode* pTarget = pNode;
        CCBFile* pCCBFile = dynamic_cast<CCBFile*>(pNode);
        if (pCCBFile && pCCBFile->getCCBFileNode() && isExtraProp)
        {
            // Extra properties of an embedding node go to the nested root, when it lists them.
            pTarget = pCCBFile->getCCBFileNode();
            // A name that the nested root does not list is decoded and dropped. The handlers
            // called are still those of this loader, even though the target is now another node.
            setProp = setProp && listsName(pTarget->getUserObject(), pName);
        }
        else if (!pCCBFile && isExtraProp && pNode == pCCBReader->getAnimationManager()->getRootNode())
        {
            CCArray* pExtraPropsNames = dynamic_cast<CCArray*>(pNode->getUserObject());
            if (!pNode->getUserObject())
            {
                pExtraPropsNames = CCArray::create();
                pNode->setUserObject(pExtraPropsNames);
            }
            // Null when the root already has a user object of another kind. That object is then
            // kept, and no names are recorded.
            if (pExtraPropsNames)
                pExtraPropsNames->addObject(CCString::create(propertyName));
        }

// Checks the reader again after decoding, so that a value cut short by the end of the data does
// not reach a handler. The do-while wrapper makes each use a single statement.
#define CCB_APPLY(handler, ...)                                  \
    do                                                           \
    {                                                            \
        if (setProp && !pCCBReader->hasReadFailed())             \
            handler(pTarget, pParent, pName, __VA_ARGS__, pCCBReader); \
    } while (0)

        switch (type)
        {
        case kCCBPropTypePosition:
        {
            CCPoint position = parsePropTypePosition(pTarget, pParent, pCCBReader, pName);
            CCB_APPLY(onHandlePropTypePosition, position);
            break;
        }
        case kCCBPropTypePoint:
        {
            CCPoint point = parsePropTypePoint(pTarget, pParent, pCCBReader);
            CCB_APPLY(onHandlePropTypePoint, point);
            break;
        }
        case kCCBPropTypePointLock:
        {
            CCPoint pointLock = parsePropTypePointLock(pTarget, pParent, pCCBReader);
            CCB_APPLY(onHandlePropTypePointLock, pointLock);
            break;
        }
        case kCCBPropTypeSize:
        {
            CCSize size = parsePropTypeSize(pTarget, pParent, pCCBReader);
            CCB_APPLY(onHandlePropTypeSize, size);
            break;
        }
        case kCCBPropTypeScaleLock:
        {
            // The decoder returns null after a failed read. CCB_APPLY then skips the handler, so
            // handlers may index the array without testing it, and deleting null does nothing.
            float* scaleLock = parsePropTypeScaleLock(pTarget, pParent, pCCBReader, pName);
            CCB_APPLY(onHandlePropTypeScaleLock, scaleLock);
            delete[] scaleLock;
            break;
        }
        case kCCBPropTypeFloat:
        {
            float f = parsePropTypeFloat(pTarget, pParent, pCCBReader);
            CCB_APPLY(onHandlePropTypeFloat, f);
            break;
        }
        case kCCBPropTypeDegrees:
        {
            float degrees = parsePropTypeDegrees(pTarget, pParent, pCCBReader, pName);
            CCB_APPLY(onHandlePropTypeDegrees, degrees);
            break;
        }
        case kCCBPropTypeFloatScale:
        {
            float floatScale = parsePropTypeFloatScale(pTarget, pParent, pCCBReader);
            CCB_APPLY(onHandlePropTypeFloatScale, floatScale);
            break;
        }
        case kCCBPropTypeInteger:
        {
            int integer = parsePropTypeInteger(pTarget, pParent, pCCBReader);
            CCB_APPLY(onHandlePropTypeInteger, integer);
            break;
        }
        case kCCBPropTypeIntegerLabeled:
        {
            int integerLabeled = parsePropTypeIntegerLabeled(pTarget, pParent, pCCBReader);
            CCB_APPLY(onHandlePropTypeIntegerLabeled, integerLabeled);
            break;
        }
        case kCCBPropTypeFloatVar:
        {
            // The loop owns this array and frees it right after the call. A handler that needs the
            // numbers later must copy them.
            float* floatVar = parsePropTypeFloatVar(pTarget, pParent, pCCBReader);
            CCB_APPLY(onHandlePropTypeFloatVar, floatVar);
            delete[] floatVar;
            break;
        }
        case kCCBPropTypeCheck:
        {
            bool check = parsePropTypeCheck(pTarget, pParent, pCCBReader, pName);
            CCB_APPLY(onHandlePropTypeCheck, check);
            break;
        }
        case kCCBPropTypeSpriteFrame:
        {
            // Unlike the arrays, a null frame can get as far as the handler: an empty file name is
            // not a read failure.
            CCSpriteFrame* pFrame = parsePropTypeSpriteFrame(pTarget, pParent, pCCBReader, pName);
            CCB_APPLY(onHandlePropTypeSpriteFrame, pFrame);
            break;
        }
        case kCCBPropTypeAnimation:
        {
            CCAnimation* pAnimation = parsePropTypeAnimation(pTarget, pParent, pCCBReader);
            CCB_APPLY(onHandlePropTypeAnimation, pAnimation);
            break;
        }
        case kCCBPropTypeTexture:
        {
            CCTexture2D* pTexture = parsePropTypeTexture(pTarget, pParent, pCCBReader);
            CCB_APPLY(onHandlePropTypeTexture, pTexture);
            break;
        }
        case kCCBPropTypeByte:
        {
            unsigned char byte = parsePropTypeByte(pTarget, pParent, pCCBReader, pName);
            CCB_APPLY(onHandlePropTypeByte, byte);
            break;
        }
        case kCCBPropTypeColor3:
        {
            ccColor3B color3B = parsePropTypeColor3(pTarget, pParent, pCCBReader, pName);
            CCB_APPLY(onHandlePropTypeColor3, color3B);
            break;
        }
        case kCCBPropTypeColor4FVar:
        {
            ccColor4F* color4FVar = parsePropTypeColor4FVar(pTarget, pParent, pCCBReader);
            CCB_APPLY(onHandlePropTypeColor4FVar, color4FVar);
            delete[] color4FVar;
            break;
        }
        case kCCBPropTypeFlip:
        {
            bool* flip = parsePropTypeFlip(pTarget, pParent, pCCBReader);
            CCB_APPLY(onHandlePropTypeFlip, flip);
            delete[] flip;
            break;
        }
        case kCCBPropTypeBlendFunc:
        {
            ccBlendFunc blendFunc = parsePropTypeBlendFunc(pTarget, pParent, pCCBReader);
            CCB_APPLY(onHandlePropTypeBlendFunc, blendFunc);
            break;
        }
        case kCCBPropTypeFntFile:
        {
            // The root path is added here and not in the decoder, so handlers receive the combined
            // path. The string has to stay a local, because the handler is given a pointer into
            // it.
            std::string fntFile = pCCBReader->getCCBRootPath() + parsePropTypeFntFile(pTarget, pParent, pCCBReader);
            CCB_APPLY(onHandlePropTypeFntFile, fntFile.c_str());
            break;
        }
        case kCCBPropTypeFontTTF:
        {
            std::string fontTTF = parsePropTypeFontTTF(pTarget, pParent, pCCBReader);
            CCB_APPLY(onHandlePropTypeFontTTF, fontTTF.c_str());
            break;
        }
        case kCCBPropTypeString:
        {
            std::string string = parsePropTypeString(pTarget, pParent, pCCBReader);
            CCB_APPLY(onHandlePropTypeString, string.c_str());
            break;
        }
        case kCCBPropTypeText:
        {
            std::string text = parsePropTypeText(pTarget, pParent, pCCBReader);
            CCB_APPLY(onHandlePropTypeText, text.c_str());
            break;
        }
        case kCCBPropTypeBlock:
        {
            // Null whenever nothing was bound, and the handler is called with it all the same.
            // Block handlers therefore have to test the pointer before using it.
            BlockData* pBlockData = parsePropTypeBlock(pTarget, pParent, pCCBReader);
            CCB_APPLY(onHandlePropTypeBlock, pBlockData);
            delete pBlockData;
            break;
        }
        case kCCBPropTypeBlockCCControl:
        {
            BlockCCControlData* pBlockCCControlData = parsePropTypeBlockCCControl(pTarget, pParent, pCCBReader);
            CCB_APPLY(onHandlePropTypeBlockCCControl, pBlockCCControlData);
            delete pBlockCCControlData;
            break;
        }
        case kCCBPropTypeCCBFile:
        {
            // Null when the nested document was refused or gave no node; handlers have to expect
            // that.
            CCNode* pCCBFileNode = parsePropTypeCCBFile(pTarget, pParent, pCCBReader);
            CCB_APPLY(onHandlePropTypeCCBFile, pCCBFileNode);
            break;
        }
        case kCCBPropTypeFloatXY:
        {
            float* xy = parsePropTypeFloatXY(pTarget, pParent, pCCBReader);
            CCB_APPLY(onHandlePropTypeFloatXY, xy);
            delete[] xy;
            break;
        }
        default:
            // The length of an unknown value is unknown: nothing after it can be decoded.
            CCLog("Unexpected property type: '%d'!\n", type);
            // Marking the read as failed ends the loop at its next test.
            pCCBReader->failRead("a property has an unknown type");
            break;
        }
#undef CCB_APPLY
    }
}

// ---------------------------------------------------------------------------------------------
// Decoders

CCPoint CCNodeLoader::parsePropTypePosition(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                            const char* pPropertyName)
{
    // x, y and type are read in separate statements, because the order of reads has to match the
    // order in the document.
    float x = pCCBReader->readFloat();
    float y = pCCBReader->readFloat();
    int type = pCCBReader->readInt(false);
    if (pCCBReader->hasReadFailed())
        return CCPointZero;

    // Relative and percentage types are measured against the parent's container. For 50 percent of
    // a 480 wide container, x becomes 240.
    CCSize containerSize = pCCBReader->getAnimationManager()->getContainerSize(pParent);
    CCPoint pt = getAbsolutePosition(CCPoint(x, y), type, containerSize, pPropertyName);
    pNode->setPosition(pt);
    // For an animated property, the stored triple is recorded and not the converted point: (50,
    // 50) with the percent type stays 50, 50 and that type.
    if (isAnimated(pCCBReader, pPropertyName))
        pCCBReader->getAnimationManager()->setBaseValue(storedTriple(x, y, type), pNode, pPropertyName);
    return pt;
}

CCPoint CCNodeLoader::parsePropTypePoint(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    float x = pCCBReader->readFloat();
    float y = pCCBReader->readFloat();
    return CCPoint(x, y);
}

// Has the same layout as a plain point. It is a separate method so that a subclass can treat it
// differently.
CCPoint CCNodeLoader::parsePropTypePointLock(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    return parsePropTypePoint(pNode, pParent, pCCBReader);
}

// Reads a width, a height and a size type, and resolves them against the parent's container. After
// a failed read it returns a zero size, which the caller does not apply.
CCSize CCNodeLoader::parsePropTypeSize(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    float width = pCCBReader->readFloat();
    float height = pCCBReader->readFloat();
    int type = pCCBReader->readInt(false);
    if (pCCBReader->hasReadFailed())
        return CCSizeZero;

    CCSize containerSize = pCCBReader->getAnimationManager()->getContainerSize(pParent);
    switch (type)
    {
    case kCCBSizeTypeAbsolute:
        break;
    case kCCBSizeTypePercent:
        // Both results are whole numbers, since ccbPercentOf cuts the fraction: 33 percent of 320
        // gives 105.
        width = ccbPercentOf(containerSize.width, width);
        height = ccbPercentOf(containerSize.height, height);
        break;
    case kCCBSizeTypeRelativeContainer:
        // The stored numbers are margins here. A stored 20 in a container 480 wide gives a width
        // of 460.
        width = containerSize.width - width;
        height = containerSize.height - height;
        break;
    case kCCBSizeTypeHorizontalPercent:
        // Only the width is a percentage in this case; the height keeps its stored value. The
        // vertical case below is the reverse.
        width = ccbPercentOf(containerSize.width, width);
        break;
    case kCCBSizeTypeVerticalPercent:
        height = ccbPercentOf(containerSize.height, height);
        break;
    case kCCBSizeTypeMultiplyResolution:
    {
        float resolutionScale = CCBReader::getResolutionScale();
        width *= resolutionScale;
        height *= resolutionScale;
        break;
    }
    default:
        // An unknown size type is logged but does not fail the read, because its three values have
        // been consumed. The stored numbers are then used as they are.
        CCLog("Unknown CCB type.");
        break;
    }
    return CCSize(width, height);
}

// Returns a new array of two floats that the caller must delete, or null after a failed read.
float* CCNodeLoader::parsePropTypeScaleLock(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                            const char* pPropertyName)
{
    float x = pCCBReader->readFloat();
    float y = pCCBReader->readFloat();
    int type = pCCBReader->readInt(false);
    if (pCCBReader->hasReadFailed())
        return nullptr;

    setRelativeScale(pNode, x, y, type, pPropertyName);
    if (isAnimated(pCCBReader, pPropertyName))
        pCCBReader->getAnimationManager()->setBaseValue(storedTriple(x, y, type), pNode, pPropertyName);
    // setRelativeScale multiplied its own copies, so x and y still hold the stored factors here.
    // With a resolution scale of 2 and a stored 0.5, the returned value is 1, the same as the node
    // was given.
    if (type == kCCBScaleTypeMultiplyResolution)
    {
        x *= CCBReader::getResolutionScale();
        y *= CCBReader::getResolutionScale();
    }
    float* scaleLock = new float[2];
    scaleLock[0] = x;
    scaleLock[1] = y;
    return scaleLock;
}

float CCNodeLoader::parsePropTypeFloat(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    return pCCBReader->readFloat();
}

float CCNodeLoader::parsePropTypeDegrees(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                         const char* pPropertyName)
{
    // The base value is recorded only after a good read, so that a broken document leaves no
    // made-up angle behind.
    float ret = pCCBReader->readFloat();
    if (!pCCBReader->hasReadFailed() && isAnimated(pCCBReader, pPropertyName))
        pCCBReader->getAnimationManager()->setBaseValue(CCBValue::create(ret), pNode, pPropertyName);
    return ret;
}

// Reads the number and its scale type, which is present in each such record. Type 1 multiplies by
// the resolution scale: a stored 12 becomes 24 when the scale is 2.
float CCNodeLoader::parsePropTypeFloatScale(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    float f = pCCBReader->readFloat();
    int type = pCCBReader->readInt(false);
    if (type == kCCBScaleTypeMultiplyResolution)
        f *= CCBReader::getResolutionScale();
    return f;
}

int CCNodeLoader::parsePropTypeInteger(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    // Passes true, where counts and type codes pass false. The flag selects how the number is
    // decoded, so the two calls are not interchangeable.
    return pCCBReader->readInt(true);
}

int CCNodeLoader::parsePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    return pCCBReader->readInt(true);
}

float* CCNodeLoader::parsePropTypeFloatVar(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    // Reads the base number first and the second one after it. The array is allocated even when a
    // read failed; the caller skips the handler and still frees it.
    float f = pCCBReader->readFloat();
    float fVar = pCCBReader->readFloat();
    float* arr = new float[2];
    arr[0] = f;
    arr[1] = fVar;
    return arr;
}

bool CCNodeLoader::parsePropTypeCheck(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader, const char* pPropertyName)
{
    // The value is recorded under the property name for animated properties, whether or not a
    // handler will accept that name.
    bool ret = pCCBReader->readBool();
    if (!pCCBReader->hasReadFailed() && isAnimated(pCCBReader, pPropertyName))
        pCCBReader->getAnimationManager()->setBaseValue(CCBValue::create(ret), pNode, pPropertyName);
    return ret;
}

CCSpriteFrame* CCNodeLoader::parsePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                                      const char* pPropertyName)
{
    std::string spriteSheet = pCCBReader->readCachedString();
    std::string spriteFile = pCCBReader->readCachedString();
    // Both strings are read before this test. Returning after the first one would leave the second
    // in the stream and shift the records that follow.
    if (pCCBReader->hasReadFailed() || spriteFile.empty())
        return nullptr;

    CCSpriteFrame* pSpriteFrame = pCCBReader->loadSpriteFrame(spriteSheet, spriteFile);
    // A frame that could not be loaded is not recorded as a base value; the null result still goes
    // back to the caller.
    if (pSpriteFrame && isAnimated(pCCBReader, pPropertyName))
        pCCBReader->getAnimationManager()->setBaseValue(pSpriteFrame, pNode, pPropertyName);
    return pSpriteFrame;
}

CCAnimation* CCNodeLoader::parsePropTypeAnimation(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    std::string animationFile = pCCBReader->getCCBRootPath() + pCCBReader->readCachedString();
    std::string animation = pCCBReader->readCachedString();
    if (pCCBReader->hasReadFailed())
        return nullptr;

    // Both are looked up by their last path component alone.
    animation = CCBReader::lastPathComponent(animation.c_str());
    animationFile = CCBReader::lastPathComponent(animationFile.c_str());
    // An empty animation name gives null without loading the file.
    if (animation.empty())
        return nullptr;
    CCAnimationCache* pAnimationCache = CCAnimationCache::sharedAnimationCache();
    // The file's animations have to be in the shared cache before the lookup by name can find
    // them. A name the cache does not know gives null.
    pAnimationCache->addAnimationsWithFile(animationFile.c_str());
    return pAnimationCache->animationByName(animation.c_str());
}

CCTexture2D* CCNodeLoader::parsePropTypeTexture(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    std::string spriteFile = pCCBReader->getCCBRootPath() + pCCBReader->readCachedString();
    if (pCCBReader->hasReadFailed() || spriteFile.empty())
        return nullptr;
    return CCTextureCache::sharedTextureCache()->addImage(spriteFile.c_str());
}

unsigned char CCNodeLoader::parsePropTypeByte(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                              const char* pPropertyName)
{
    unsigned char ret = pCCBReader->readByte();
    if (!pCCBReader->hasReadFailed() && isAnimated(pCCBReader, pPropertyName))
        pCCBReader->getAnimationManager()->setBaseValue(CCBValue::create(ret), pNode, pPropertyName);
    return ret;
}

ccColor3B CCNodeLoader::parsePropTypeColor3(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader,
                                            const char* pPropertyName)
{
    // Three statements and not three arguments of one call: C++ does not fix the order in which
    // arguments are evaluated, and red, green and blue could be swapped.
    unsigned char red = pCCBReader->readByte();
    unsigned char green = pCCBReader->readByte();
    unsigned char blue = pCCBReader->readByte();
    ccColor3B color = ccc3(red, green, blue);
    if (!pCCBReader->hasReadFailed() && isAnimated(pCCBReader, pPropertyName))
        pCCBReader->getAnimationManager()->setBaseValue(ccColor3BWapper::create(color), pNode, pPropertyName);
    return color;
}

ccColor4F* CCNodeLoader::parsePropTypeColor4FVar(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    // Two colours of four floats each, in stored order: values 0 to 3 fill the first entry and 4
    // to 7 the second. The caller frees the returned array.
    float values[8];
    for (float& v : values)
    {
        v = pCCBReader->readFloat();
    }
    ccColor4F* colors = new ccColor4F[2];
    colors[0] = ccColor4F{values[0], values[1], values[2], values[3]};
    colors[1] = ccColor4F{values[4], values[5], values[6], values[7]};
    return colors;
}

bool* CCNodeLoader::parsePropTypeFlip(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    // Horizontal flag first, then the vertical one. Handlers find them at index 0 and 1 of an
    // array that the caller deletes.
    bool flipX = pCCBReader->readBool();
    bool flipY = pCCBReader->readBool();
    bool* arr = new bool[2];
    arr[0] = flipX;
    arr[1] = flipY;
    return arr;
}

ccBlendFunc CCNodeLoader::parsePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    // Source factor before destination factor. The numbers are passed on as they are, so the
    // document has to hold values that the graphics library accepts.
    int source = pCCBReader->readInt(false);
    int destination = pCCBReader->readInt(false);
    ccBlendFunc blendFunc;
    blendFunc.src = static_cast<unsigned int>(source);
    blendFunc.dst = static_cast<unsigned int>(destination);
    return blendFunc;
}

std::string CCNodeLoader::parsePropTypeFntFile(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    return pCCBReader->readCachedString();
}

std::string CCNodeLoader::parsePropTypeString(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    return pCCBReader->readCachedString();
}

std::string CCNodeLoader::parsePropTypeText(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    return pCCBReader->readCachedString();
}

std::string CCNodeLoader::parsePropTypeFontTTF(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    return pCCBReader->readCachedString();
}

// Finds the object and function behind a stored selector name, for both menu items and controls.
// It returns true only when a handler was found, and only then is ppTarget set. Only the output
// pointer that isControl selects is written, so a caller may pass null for the other one.
bool CCNodeLoader::bindCallback(CCNode* pNode, CCBReader* pCCBReader, const std::string& selectorName,
                                int selectorTarget, unsigned int controlEvents, bool isControl,
                                SEL_MenuHandler* pMenuHandler, SEL_CCControlHandler* pControlHandler,
                                CCObject** ppTarget)
{
    // This test comes first, so a document without a callback neither fills the lists below nor
    // logs a message.
    if (pCCBReader->hasReadFailed() || selectorTarget == kCCBTargetTypeNone)
        return false;

    // With a script-controlled document nothing is resolved here. Node, name and events are
    // appended to three lists together, so that entries with the same index belong to one
    // callback.
    if (pCCBReader->isJSControlled())
    {
        if (selectorTarget == kCCBTargetTypeDocumentRoot)
        {
            pCCBReader->addDocumentCallbackNode(pNode);
            pCCBReader->addDocumentCallbackName(selectorName);
            pCCBReader->addDocumentCallbackControlEvents(controlEvents);
        }
        else
        {
            pCCBReader->addOwnerCallbackNode(pNode);
            pCCBReader->addOwnerCallbackName(selectorName);
            pCCBReader->addOwnerCallbackControlEvents(controlEvents);
        }
        // False although the callback was noted: there is no handler to hand out, and the callers
        // turn this into null block data.
        return false;
    }

    // Stays null for a target type outside the enum, and also when the document has no root or
    // owner. These cases share the log message below.
    CCObject* pTarget = nullptr;
    if (selectorTarget == kCCBTargetTypeDocumentRoot)
        pTarget = pCCBReader->getAnimationManager()->getRootNode();
    else if (selectorTarget == kCCBTargetTypeOwner)
        pTarget = pCCBReader->getOwner();
    if (!pTarget)
    {
        CCLog("Unexpected NULL target for selector.");
        return false;
    }
    if (selectorName.empty())
    {
        CCLog("Unexpected empty selector.");
        return false;
    }

    const char* pSelector = selectorName.c_str();
    // The order matters: the target itself is asked first, and the reader's resolver is the
    // fallback. The first one that returns a handler wins, and a null entry is skipped.
    CCBSelectorResolver* pResolvers[] = {dynamic_cast<CCBSelectorResolver*>(pTarget),
                                         pCCBReader->getCCBSelectorResolver()};
    for (CCBSelectorResolver* pResolver : pResolvers)
    {
        if (!pResolver)
            continue;
        if (isControl)
            *pControlHandler = pResolver->resolveControlSelector(pTarget, pSelector);
        else
            *pMenuHandler = pResolver->resolveMenuItemSelector(pTarget, pSelector);
        // Tests just the pointer that was written above, since the other one may be null in this
        // call.
        if (isControl ? *pControlHandler != nullptr : *pMenuHandler != nullptr)
        {
            *ppTarget = pTarget;
            return true;
        }
    }
    CCLog("Skipping selector '%s' since no CCBSelectorResolver is present.", pSelector);
    return false;
}

BlockData* CCNodeLoader::parsePropTypeBlock(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    // Name and target type are both read before bindCallback can refuse them, which keeps the
    // stream in step.
    std::string selectorName = pCCBReader->readCachedString();
    int selectorTarget = pCCBReader->readInt(false);

    SEL_MenuHandler handler = nullptr;
    CCObject* pTarget = nullptr;
    // A block record stores no event mask, so a fixed value is supplied for the script lists.
    if (!bindCallback(pNode, pCCBReader, selectorName, selectorTarget, kControlEventTouchDown, false, &handler,
                      nullptr, &pTarget))
        return nullptr;
    // Created only for a bound callback. Ownership passes to the caller, which deletes the object
    // after the handler has run.
    BlockData* pBlockData = new BlockData();
    pBlockData->handler = handler;
    pBlockData->target = pTarget;
    return pBlockData;
}

BlockCCControlData* CCNodeLoader::parsePropTypeBlockCCControl(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    std::string selectorName = pCCBReader->readCachedString();
    int selectorTarget = pCCBReader->readInt(false);
    // This extra number is what sets a control block apart from a plain block in the stream. It
    // has to be read even if no callback is bound.
    unsigned int controlEvents = static_cast<unsigned int>(pCCBReader->readInt(false));

    SEL_CCControlHandler handler = nullptr;
    CCObject* pTarget = nullptr;
    if (!bindCallback(pNode, pCCBReader, selectorName, selectorTarget, controlEvents, true, nullptr, &handler,
                      &pTarget))
        return nullptr;
    BlockCCControlData* pBlockData = new BlockCCControlData();
    pBlockData->handler = handler;
    pBlockData->target = pTarget;
    pBlockData->controlEvents = controlEvents;
    return pBlockData;
}

// Loads another document and returns its root node, or null. The nested document gets a reader of
// its own, built from the outer one, and shares the outer owner and collection of animation
// managers.
CCNode* CCNodeLoader::parsePropTypeCCBFile(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    std::string ccbFileName = pCCBReader->getCCBRootPath() + pCCBReader->readCachedString();
    if (pCCBReader->hasReadFailed())
        return nullptr;

    // Whatever its extension, the nested document is read as ".ccbi".
    std::string ccbFileWithoutPathExtension = CCBReader::deletePathExtension(ccbFileName.c_str());
    ccbFileName = ccbFileWithoutPathExtension + ".ccbi";

    CCFileUtils* pFileUtils = CCFileUtils::sharedFileUtils();
    std::string path = pFileUtils->fullPathForFilename(ccbFileName.c_str());
    // Asked with the resolved path and before any bytes are loaded, so a refused document costs no
    // file access.
    if (!pCCBReader->mayNestDocument(path))
        return nullptr;
    unsigned long size = 0;
    unsigned char* pBytes = pFileUtils->getFileData(path.c_str(), "rb", &size);

    CCBReader* pReader = new CCBReader(pCCBReader);
    pReader->autorelease();
    // A nested root without parent is laid out against the outer document's root container.
    CCSize containerSize = pParent ? pParent->getContentSize()
                                   : pCCBReader->getAnimationManager()->getRootContainerSize();
    // Has to be set before the nested document is read, because percentages and relative positions
    // on its top level are worked out against this size.
    pReader->getAnimationManager()->setRootContainerSize(containerSize);

    // A file that could not be read has been named by getFileData; no bytes are installed.
    CCData* pData = pBytes ? new CCData(pBytes, size) : nullptr;
    // The raw bytes are freed once pData has been built, so nothing below may use pBytes. For a
    // missing file both pointers are null.
    delete[] pBytes;
    pReader->startNestedDocument(path, pData, pCCBReader->getOwner());
    // Gives up the reference that came from new.
    CC_SAFE_RELEASE(pData);

    CCNode* pCCBFileNode = pReader->readFileWithCleanUp(false, pCCBReader->getAnimationManagers());
    // A value of -1 means that the document has no sequence to start by itself. Otherwise the
    // sequence is started at once, with a tween time of 0.
    if (pCCBFileNode && pReader->getAnimationManager()->getAutoPlaySequenceId() != -1)
    {
        pReader->getAnimationManager()->runAnimationsForSequenceIdTweenDuration(
            pReader->getAnimationManager()->getAutoPlaySequenceId(), 0.0f);
    }

    // Owner callbacks and outlets move up to the outer reader when both documents are
    // script-controlled and the outer one has no owner.
    if (pCCBReader->isJSControlled() && pReader->isJSControlled() && !pCCBReader->getOwner())
    {
        CCArray* pOwnerCallbackNames = pReader->getOwnerCallbackNames();
        CCArray* pOwnerCallbackNodes = pReader->getOwnerCallbackNodes();
        // Name and node at the same index form a pair. Stopping at the shorter list keeps the
        // pairs complete.
        for (unsigned int i = 0; i < pOwnerCallbackNames->count() && i < pOwnerCallbackNodes->count(); i++)
        {
            pCCBReader->addOwnerCallbackName(static_cast<CCString*>(pOwnerCallbackNames->objectAtIndex(i))->getCString());
            pCCBReader->addOwnerCallbackNode(static_cast<CCNode*>(pOwnerCallbackNodes->objectAtIndex(i)));
        }
        for (unsigned int i = 0; i < pReader->getOwnerCallbackControlEvents()->count(); i++)
        {
            pCCBReader->addOwnerCallbackControlEvents(kControlEventTouchUpInside);
        }
        CCArray* pOwnerOutletNames = pReader->getOwnerOutletNames();
        CCArray* pOwnerOutletNodes = pReader->getOwnerOutletNodes();
        // Outlets are passed up the same way as callbacks, again as pairs of name and node.
        for (unsigned int i = 0; i < pOwnerOutletNames->count() && i < pOwnerOutletNodes->count(); i++)
        {
            pCCBReader->addOwnerOutletName(static_cast<CCString*>(pOwnerOutletNames->objectAtIndex(i))->getCString());
            pCCBReader->addOwnerOutletNode(static_cast<CCNode*>(pOwnerOutletNodes->objectAtIndex(i)));
        }
    }
    return pCCBFileNode;
}

float* CCNodeLoader::parsePropTypeFloatXY(CCNode* pNode, CCNode* pParent, CCBReader* pCCBReader)
{
    // Returns both numbers unscaled. There is no type field in this record, so the resolution
    // scale is not applied.
    float x = pCCBReader->readFloat();
    float y = pCCBReader->readFloat();
    float* floatXY = new float[2];
    floatXY[0] = x;
    floatXY[1] = y;
    return floatXY;
}

// ---------------------------------------------------------------------------------------------
// Default handlers

void CCNodeLoader::onHandlePropTypePosition(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            CCPoint pPosition, CCBReader* pCCBReader)
{
    // The last stop for position values: after a subclass has passed on a name, it is either
    // "position" or gets logged.
    if (std::strcmp(pPropertyName, "position") == 0)
        pNode->setPosition(pPosition);
    else
        unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypePoint(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCPoint pPoint,
                                         CCBReader* pCCBReader)
{
    // The anchor point is used as stored, with no conversion through the container size.
    if (std::strcmp(pPropertyName, "anchorPoint") == 0)
        pNode->setAnchorPoint(pPoint);
    else
        unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypePointLock(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                             CCPoint pPointLock, CCBReader* pCCBReader)
{
    // The base node has no property of this value type, so a name that gets here was not handled
    // by any subclass. The other handlers that only report work the same way.
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeSize(CCNode* pNode, CCNode* pParent, const char* pPropertyName, CCSize pSize,
                                        CCBReader* pCCBReader)
{
    // Subclasses with their own size property catch that name first and leave "contentSize" to
    // this line.
    if (std::strcmp(pPropertyName, "contentSize") == 0)
        pNode->setContentSize(pSize);
    else
        unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeScaleLock(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                             float* pScaleLock, CCBReader* pCCBReader)
{
    // Index 0 is the horizontal factor and index 1 the vertical one, both already multiplied by
    // the resolution scale where the record asks for it.
    if (std::strcmp(pPropertyName, "scale") == 0)
    {
        pNode->setScaleX(pScaleLock[0]);
        pNode->setScaleY(pScaleLock[1]);
    }
    else
    {
        unexpectedProperty(pPropertyName);
    }
}

void CCNodeLoader::onHandlePropTypeFloat(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pFloat,
                                         CCBReader* pCCBReader)
{
    // Floats have no fixed name on a plain node. They are kept as custom properties under their
    // own name, and only an empty name is reported.
    setCustomProperty(pPropertyName, CCBValue::create(pFloat));
}

void CCNodeLoader::onHandlePropTypeDegrees(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float pDegrees,
                                           CCBReader* pCCBReader)
{
    // "rotation" goes through the common setter, while "rotationX" and "rotationY" turn one axis
    // each. When several are present, they are applied in stored order.
    if (std::strcmp(pPropertyName, "rotation") == 0)
        pNode->setRotation(pDegrees);
    else if (std::strcmp(pPropertyName, "rotationX") == 0)
        pNode->setRotationX(pDegrees);
    else if (std::strcmp(pPropertyName, "rotationY") == 0)
        pNode->setRotationY(pDegrees);
    else
        unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeFloatScale(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                              float pFloatScale, CCBReader* pCCBReader)
{
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeInteger(CCNode* pNode, CCNode* pParent, const char* pPropertyName, int pInteger,
                                           CCBReader* pCCBReader)
{
    // "tag" is the one integer a node understands itself. A property such as "health" with 100 is
    // kept for getCustomProperties.
    if (std::strcmp(pPropertyName, "tag") == 0)
        pNode->setTag(pInteger);
    else
        setCustomProperty(pPropertyName, CCBValue::create(pInteger));
}

void CCNodeLoader::onHandlePropTypeIntegerLabeled(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  int pIntegerLabeled, CCBReader* pCCBReader)
{
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeFloatVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                            float* pFloatVar, CCBReader* pCCBReader)
{
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeFloatXY(CCNode* pNode, CCNode* pParent, const char* pPropertyName, float* pFloatXY,
                                           CCBReader* pCCBReader)
{
    // The array holds the horizontal skew first and is freed by the caller after this method
    // returns.
    if (std::strcmp(pPropertyName, "skew") == 0)
    {
        pNode->setSkewX(pFloatXY[0]);
        pNode->setSkewY(pFloatXY[1]);
    }
    else
    {
        unexpectedProperty(pPropertyName);
    }
}

void CCNodeLoader::onHandlePropTypeCheck(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool pCheck,
                                         CCBReader* pCCBReader)
{
    // Unknown booleans become custom properties and are not logged. A subclass that wants to
    // reject a name therefore has to catch it before calling this handler.
    if (std::strcmp(pPropertyName, "visible") == 0)
        pNode->setVisible(pCheck);
    else if (std::strcmp(pPropertyName, "ignoreAnchorPointForPosition") == 0)
        pNode->ignoreAnchorPointForPosition(pCheck);
    else
        setCustomProperty(pPropertyName, CCBValue::create(pCheck));
}

void CCNodeLoader::onHandlePropTypeSpriteFrame(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                               CCSpriteFrame* pCCSpriteFrame, CCBReader* pCCBReader)
{
    // Frames, animations and textures are not kept as custom properties; an unclaimed one is just
    // logged.
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeAnimation(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                             CCAnimation* pCCAnimation, CCBReader* pCCBReader)
{
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeTexture(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           CCTexture2D* pCCTexture2D, CCBReader* pCCBReader)
{
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeByte(CCNode* pNode, CCNode* pParent, const char* pPropertyName, unsigned char pByte,
                                        CCBReader* pCCBReader)
{
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeColor3(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                          ccColor3B pCCColor3B, CCBReader* pCCBReader)
{
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeColor4FVar(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                              ccColor4F* pCCColor4FVar, CCBReader* pCCBReader)
{
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeFlip(CCNode* pNode, CCNode* pParent, const char* pPropertyName, bool* pFlip,
                                        CCBReader* pCCBReader)
{
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeBlendFunc(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                             ccBlendFunc pCCBlendFunc, CCBReader* pCCBReader)
{
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeFntFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           const char* pFntFile, CCBReader* pCCBReader)
{
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeString(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                          const char* pString, CCBReader* pCCBReader)
{
    // Values of the string type become custom properties, while those of the text type below are
    // reported. The two decode alike, so the type code in the record makes the difference.
    setCustomProperty(pPropertyName, CCBValue::create(pString));
}

void CCNodeLoader::onHandlePropTypeText(CCNode* pNode, CCNode* pParent, const char* pPropertyName, const char* pText,
                                        CCBReader* pCCBReader)
{
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeFontTTF(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           const char* pFontTTF, CCBReader* pCCBReader)
{
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeBlock(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                         BlockData* pBlockData, CCBReader* pCCBReader)
{
    // Only the name is used here, so null block data is harmless.
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeBlockCCControl(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                                  BlockCCControlData* pBlockCCControlData, CCBReader* pCCBReader)
{
    unexpectedProperty(pPropertyName);
}

void CCNodeLoader::onHandlePropTypeCCBFile(CCNode* pNode, CCNode* pParent, const char* pPropertyName,
                                           CCNode* pCCBFileNode, CCBReader* pCCBReader)
{
    // The nested root has been loaded by now, but it is not attached to anything here. A loader
    // for embedding nodes has to override this handler to make use of it.
    unexpectedProperty(pPropertyName);
}

NS_CC_EXT_END
