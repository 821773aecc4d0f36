/*
 * Turns a binary armature file image into armature, animation and texture records collected in a
 * _DataInfo. The entry method walks the root's children and sends each list element down a chain
 * of decoders: armature to bone to display, animation to movement to movement bone to frame,
 * texture to contour. Bones and frames share one decoder for position, scale, skew and color. The
 * _DataInfo also carries state between decoders: the content scale comes from the root and the
 * data version from the latest armature, so both must be read before the records that depend on
 * them.
 */
#include "extensions/Studio/Armature/utils/CCDataReaderHelper.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/Armature/datas/CCDatas.h"
#include "extensions/Studio/Armature/utils/CCDataReaderHelper+Decoding.h"
#include "extensions/Studio/Json/CocoLoader.h"
#include "platform/CCCommon.h"
#include "platform/CCGL.h"

NS_CC_EXT_BEGIN

using namespace dataReader;

// ---------------------------------------------------------------------------------------------
// Binary form

namespace {

// Text to number as the binary form stores it: the longest numeric prefix, 0 without one.
float textToFloat(const char* text)
{
    return static_cast<float>(std::strtod(text, nullptr));
}

int textToInt(const char* text)
{
    // Parsing stops at the first character that cannot belong to a decimal integer, so "2.9" gives
    // 2.
    const long v = std::strtol(text, nullptr, 10);
    // The clamp matters where long is wider than int: "3000000000" becomes INT_MAX instead of
    // losing its high bits in the cast.
    return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

bool textToBool(const char* text)
{
    // Only the exact text "1" is true; "true" and "01" both read as false.
    return std::strcmp(text, "1") == 0;
}

// The children of a node with their keys, for lookups by key in file order.
struct Children
{
    // Holds borrowed pointers and frees nothing, so the loader and its nodes must outlive it. The
    // accessors do not check their index; callers stay below count, or test count first when they
    // read by position.
    Children(CocoLoader* l, stExpCocoNode* n)
        : loader(l)
        , nodes(n->GetChildArray(l))
        , count(n->GetChildNum())
    {
    }
    const char* key(int i) const { return nodes[i].GetName(loader); }
    const char* value(int i) const { return nodes[i].GetValue(loader); }
    bool is(int i, const char* k) const { return std::strcmp(key(i), k) == 0; }
    CocoLoader* loader;
    stExpCocoNode* nodes;
    int count;
};

}  // namespace

// Null content, an image the loader rejects or a root of another type ends the call before
// dataInfo is touched. Otherwise the records are appended to its lists in file order.
void CCDataReaderHelper::addDataFromBinaryCache(const char* fileContent, size_t length, _DataInfo* dataInfo)
{
    if (fileContent == nullptr)
        return;
    std::string image(fileContent, length);  // the loader writes into its image
    CocoLoader cocoLoader;
    if (!cocoLoader.ReadCocoBinBuff(&image[0], image.size()))
        return;
    stExpCocoNode* root = cocoLoader.GetRootCocoNode();
    if (root->GetType(&cocoLoader) != 3)
        return;
    // The scale used when the file has none. The loop below replaces it when it meets the key, so
    // a content scale affects only the records that come after it in the file.
    dataInfo->contentScale = 1.0f;
    Children top(&cocoLoader, root);
    for (int i = 0; i < top.count; ++i)
    {
        stExpCocoNode* list = top.nodes + i;
        Children elements(&cocoLoader, list);
        if (top.is(i, CONTENT_SCALE))
            dataInfo->contentScale = textToFloat(top.value(i));
        else if (top.is(i, ARMATURE_DATA))
        {
            for (int j = 0; j < elements.count; ++j)
            {
                // A malformed armature comes back as null and is left out, while the rest of the
                // list is still read. The reference that the decoder returns passes to the list
                // entry, which is why nothing is released here, unlike for the nested records
                // further down.
                if (CCArmatureData* data = decodeArmature(&cocoLoader, elements.nodes + j, dataInfo))
                    dataInfo->armatures.push_back({data->name, data});
            }
        }
        else if (top.is(i, ANIMATION_DATA))
        {
            for (int j = 0; j < elements.count; ++j)
            {
                CCAnimationData* data = decodeAnimation(&cocoLoader, elements.nodes + j, dataInfo);
                dataInfo->animations.push_back({data->name, data});
            }
        }
        else if (top.is(i, TEXTURE_DATA))
        {
            for (int j = 0; j < elements.count; ++j)
            {
                CCTextureData* data = decodeTexture(&cocoLoader, elements.nodes + j);
                dataInfo->textures.push_back({data->name, data});
            }
        }
    }
    // The sheet paths get a pass of their own after all records are decoded, and they are only
    // queued here. A load that does not want sheets skips the pass altogether.
    if (!autoLoadsSheets(dataInfo))
        return;
    for (int i = 0; i < top.count; ++i)
    {
        if (!top.is(i, CONFIG_FILE_PATH))
            continue;
        Children paths(&cocoLoader, top.nodes + i);
        for (int j = 0; j < paths.count; ++j)
            queueSheet(dataInfo, paths.value(j));
    }
}

// Reads the members by position, not by key: 1 is the version, 2 the name and 3 the list of bones.
// That is why fewer than four members cannot be decoded. A caller must expect null and otherwise
// owns the returned reference.
CCArmatureData* CCDataReaderHelper::decodeArmature(CocoLoader* cocoLoader, stExpCocoNode* cocoNode,
                                                   _DataInfo* dataInfo)
{
    Children c(cocoLoader, cocoNode);
    if (c.count < 4)
    {
        CCLog("Armature file %s: an armature with %d members is skipped", dataInfo->filename.c_str(), c.count);
        return nullptr;
    }
    CCScopedRef<CCArmatureData> armatureData = ccScopedIfInit<CCArmatureData>([](CCArmatureData* p) { return p->init(); });
    // The version is also stored in dataInfo before the bones are decoded, because decodeNode
    // picks the color layout by it. It stays there for the animations that follow, so with several
    // armatures the last one decoded sets their version.
    armatureData->dataVersion = dataInfo->dataVersion = textToFloat(c.value(1));
    armatureData->name = c.value(2);
    Children bones(cocoLoader, c.nodes + 3);
    for (int i = 0; i < bones.count; ++i)
    {
        CCBoneData* boneData = decodeBone(cocoLoader, bones.nodes + i, dataInfo);
        armatureData->addBoneData(boneData);
        // Gives up the reference from decodeBone; the armature must hold its own by now. The same
        // add and release pair closes each nested decode below.
        boneData->release();
    }
    return armatureData.handOver();
}

// Goes over the same children twice: decodeNode takes the transform and color keys, then the loop
// takes the name, the parent and the displays. Each pass ignores the keys of the other. Displays
// that decode to null are dropped, so later ones move up by one place.
CCBoneData* CCDataReaderHelper::decodeBone(CocoLoader* cocoLoader, stExpCocoNode* cocoNode, _DataInfo* dataInfo)
{
    CCScopedRef<CCBoneData> boneData = ccScopedIfInit<CCBoneData>([](CCBoneData* p) { return p->init(); });
    decodeNode(boneData.get(), cocoLoader, cocoNode, dataInfo);
    Children c(cocoLoader, cocoNode);
    for (int i = 0; i < c.count; ++i)
    {
        if (c.is(i, A_NAME))
            boneData->name = c.value(i);
        else if (c.is(i, A_PARENT))
            boneData->parentName = c.value(i);
        else if (c.is(i, DISPLAY_DATA))
        {
            Children displays(cocoLoader, c.nodes + i);
            for (int j = 0; j < displays.count; ++j)
            {
                if (CCDisplayData* displayData = decodeBoneDisplay(cocoLoader, displays.nodes + j, dataInfo))
                {
                    boneData->addDisplayData(displayData);
                    displayData->release();
                }
            }
        }
    }
    return boneData.handOver();
}

// The name is read from position 0 and the type from position 1. The key at position 1 is checked
// first, and a node without it gives null instead of a display.
CCDisplayData* CCDataReaderHelper::decodeBoneDisplay(CocoLoader* cocoLoader, stExpCocoNode* cocoNode,
                                                     _DataInfo* dataInfo)
{
    Children c(cocoLoader, cocoNode);
    if (c.count < 2 || !c.is(1, A_DISPLAY_TYPE))
        return nullptr;
    const int displayType = textToInt(c.value(1));
    CCDisplayData* displayData = nullptr;
    switch (displayType)
    {
    case DISPLAY_TYPE_SPRITE:
    {
        CCSpriteDisplayData* sprite = new CCSpriteDisplayData();
        sprite->displayName = c.value(0);
        // The skin list is the third member. With only two members the index falls back to 0 to
        // keep the pointer inside the array, and the count test below then keeps that node from
        // being read as a skin. Only the first skin of the list is used.
        Children skins(cocoLoader, c.nodes + (c.count > 2 ? 2 : 0));
        if (c.count > 2 && skins.count > 0)
        {
            CCBaseData& s = sprite->skinData;
            Children keys(cocoLoader, skins.nodes);
            for (int i = 0; i < keys.count; ++i)
            {
                const float v = textToFloat(keys.value(i));
                if (keys.is(i, A_X))
                    s.x = v * s_PositionReadScale;
                else if (keys.is(i, A_Y))
                    s.y = v * s_PositionReadScale;
                else if (keys.is(i, A_SCALE_X))
                    s.scaleX = v;
                else if (keys.is(i, A_SCALE_Y))
                    s.scaleY = v;
                else if (keys.is(i, A_SKEW_X))
                    s.skewX = v;
                else if (keys.is(i, A_SKEW_Y))
                    s.skewY = v;
            }
            // The content scale is applied once, after the loop, on top of the read scale. With a
            // read scale of 2 and a content scale of 0.5, an x of "10" becomes 20 in the loop and
            // 10 here.
            s.x *= dataInfo->contentScale;
            s.y *= dataInfo->contentScale;
        }
        displayData = sprite;
        break;
    }
    case DISPLAY_TYPE_ARMATURE:
        displayData = new CCArmatureDisplayData();
        displayData->displayName = c.value(0);
        break;
    case DISPLAY_TYPE_PARTICLE:
        displayData = new CCParticleDisplayData();
        // The plist is looked up by key, since its place among the members is not assumed. The
        // stored name is a path built on the folder of the configuration file.
        for (int i = 0; i < c.count; ++i)
        {
            if (c.is(i, A_PLIST))
                displayData->displayName = basePathFor(dataInfo) + c.value(i);
        }
        break;
    // An unknown type still gives a record, a sprite display with no name set, so the display
    // keeps its place in the bone's list.
    default:
        displayData = new CCSpriteDisplayData();
        break;
    }
    displayData->displayType = static_cast<DisplayType>(displayType);
    return displayData;
}

CCAnimationData* CCDataReaderHelper::decodeAnimation(CocoLoader* cocoLoader, stExpCocoNode* cocoNode,
                                                     _DataInfo* dataInfo)
{
    CCAnimationData* aniData = new CCAnimationData();
    Children c(cocoLoader, cocoNode);
    for (int i = 0; i < c.count; ++i)
    {
        if (c.is(i, A_NAME))
            aniData->name = c.value(i);
        else if (c.is(i, MOVEMENT_DATA))
        {
            Children movements(cocoLoader, c.nodes + i);
            for (int j = 0; j < movements.count; ++j)
            {
                CCMovementData* movementData = decodeMovement(cocoLoader, movements.nodes + j, dataInfo);
                aniData->addMovement(movementData);
                movementData->release();
            }
        }
    }
    return aniData;
}

CCMovementData* CCDataReaderHelper::decodeMovement(CocoLoader* cocoLoader, stExpCocoNode* cocoNode,
                                                   _DataInfo* dataInfo)
{
    CCMovementData* movementData = new CCMovementData();
    // Set up front because the scale key may be absent. The other fields keep their constructed
    // values when their key is missing.
    movementData->scale = 1.0f;
    Children c(cocoLoader, cocoNode);
    for (int i = 0; i < c.count; ++i)
    {
        const char* value = c.value(i);
        if (c.is(i, A_NAME))
            movementData->name = value;
        else if (c.is(i, A_LOOP))
            movementData->loop = textToBool(value);
        else if (c.is(i, A_DURATION_TWEEN))
            movementData->durationTween = textToInt(value);
        else if (c.is(i, A_DURATION_TO))
            movementData->durationTo = textToInt(value);
        else if (c.is(i, A_DURATION))
            movementData->duration = textToInt(value);
        else if (c.is(i, A_MOVEMENT_SCALE))
            movementData->scale = textToFloat(value);
        else if (c.is(i, A_TWEEN_EASING))
            movementData->tweenEasing = static_cast<CCTweenType>(textToInt(value));
        else if (c.is(i, MOVEMENT_BONE_DATA))
        {
            Children bones(cocoLoader, c.nodes + i);
            for (int j = 0; j < bones.count; ++j)
            {
                CCMovementBoneData* movBoneData = decodeMovementBone(cocoLoader, bones.nodes + j, dataInfo);
                movementData->addMovementBoneData(movBoneData);
                movBoneData->release();
            }
        }
    }
    return movementData;
}

CCMovementBoneData* CCDataReaderHelper::decodeMovementBone(CocoLoader* cocoLoader, stExpCocoNode* cocoNode,
                                                           _DataInfo* dataInfo)
{
    CCScopedRef<CCMovementBoneData> movBoneData = ccScopedIfInit<CCMovementBoneData>([](CCMovementBoneData* p) { return p->init(); });
    Children c(cocoLoader, cocoNode);
    for (int i = 0; i < c.count; ++i)
    {
        if (c.is(i, A_NAME))
            movBoneData->name = c.value(i);
        else if (c.is(i, A_MOVEMENT_DELAY))
            movBoneData->delay = textToFloat(c.value(i));
        else if (c.is(i, FRAME_DATA))
        {
            Children frames(cocoLoader, c.nodes + i);
            for (int j = 0; j < frames.count; ++j)
            {
                CCFrameData* frameData = decodeFrame(cocoLoader, frames.nodes + j, dataInfo);
                movBoneData->addFrameData(frameData);
                frameData->release();
            }
        }
    }
    // Must wait until the last frame has been added, since it works out starts, rotation and the
    // closing frame over the whole list. It goes by the version left in dataInfo by the armatures,
    // so those have to be decoded before the animations.
    arrangeFrames(movBoneData.get(), dataInfo->dataVersion);
    return movBoneData.handOver();
}

CCFrameData* CCDataReaderHelper::decodeFrame(CocoLoader* cocoLoader, stExpCocoNode* cocoNode, _DataInfo* dataInfo)
{
    CCFrameData* frameData = new CCFrameData();
    decodeNode(frameData, cocoLoader, cocoNode, dataInfo);
    Children c(cocoLoader, cocoNode);
    for (int i = 0; i < c.count; ++i)
    {
        const char* value = c.value(i);
        if (c.is(i, A_TWEEN_EASING))
            frameData->tweenEasing = static_cast<CCTweenType>(textToInt(value));
        else if (c.is(i, A_DISPLAY_INDEX))
            frameData->displayIndex = textToInt(value);
        else if (c.is(i, A_BLEND_SRC))
            frameData->blendFunc.src = static_cast<GLenum>(textToInt(value));
        else if (c.is(i, A_BLEND_DST))
            frameData->blendFunc.dst = static_cast<GLenum>(textToInt(value));
        else if (c.is(i, A_TWEEN_FRAME))
            frameData->isTween = textToBool(value);
        else if (c.is(i, A_EVENT))
            frameData->eventName = value;
        else if (c.is(i, A_DURATION) && dataInfo->dataVersion < 0.3f)
            frameData->duration = textToInt(value);
        else if (c.is(i, A_FRAME_INDEX) && dataInfo->dataVersion >= 0.3f)
            frameData->frameIndex = textToInt(value);
        else if (c.is(i, A_EASING_PARAM))
        {
            Children params(cocoLoader, c.nodes + i);
            // Frees the array of an earlier occurrence, so a repeated key replaces the parameters
            // without leaking. An empty list leaves a null pointer and a count of 0, which keeps
            // the two in step.
            delete[] frameData->easingParams;
            frameData->easingParams = nullptr;
            frameData->easingParamCount = params.count;
            if (params.count > 0)
            {
                frameData->easingParams = new float[params.count];
                for (int j = 0; j < params.count; ++j)
                    frameData->easingParams[j] = textToFloat(params.value(j));
            }
        }
    }
    return frameData;
}

// Takes no _DataInfo, so sizes, pivots and contour points are stored as written, without the
// content scale.
CCTextureData* CCDataReaderHelper::decodeTexture(CocoLoader* cocoLoader, stExpCocoNode* cocoNode)
{
    CCScopedRef<CCTextureData> textureData = ccScopedIfInit<CCTextureData>([](CCTextureData* p) { return p->init(); });
    Children c(cocoLoader, cocoNode);
    for (int i = 0; i < c.count; ++i)
    {
        const char* value = c.value(i);
        if (c.is(i, A_NAME))
            textureData->name = value;
        else if (c.is(i, A_WIDTH))
            textureData->width = textToFloat(value);
        else if (c.is(i, A_HEIGHT))
            textureData->height = textToFloat(value);
        else if (c.is(i, A_PIVOT_X))
            textureData->pivotX = textToFloat(value);
        else if (c.is(i, A_PIVOT_Y))
            textureData->pivotY = textToFloat(value);
        else if (c.is(i, CONTOUR_DATA))
        {
            Children contours(cocoLoader, c.nodes + i);
            for (int j = 0; j < contours.count; ++j)
            {
                CCContourData* contourData = decodeContour(cocoLoader, contours.nodes + j);
                textureData->addContourData(contourData);
                contourData->release();
            }
        }
    }
    return textureData.handOver();
}

CCContourData* CCDataReaderHelper::decodeContour(CocoLoader* cocoLoader, stExpCocoNode* cocoNode)
{
    CCScopedRef<CCContourData> contourData = ccScopedIfInit<CCContourData>([](CCContourData* p) { return p->init(); });
    Children c(cocoLoader, cocoNode);
    for (int i = 0; i < c.count; ++i)
    {
        if (!c.is(i, VERTEX_POINT))
            continue;
        Children vertices(cocoLoader, c.nodes + i);
        // Adds the points from last to first, so a list stored as A, B, C ends up as C, B, A. Each
        // point holds x and y by position, and one with fewer than two members is skipped.
        for (int j = vertices.count - 1; j >= 0; --j)
        {
            Children xy(cocoLoader, vertices.nodes + j);
            if (xy.count < 2)
                continue;
            CCPoint vertex(textToFloat(xy.value(0)), textToFloat(xy.value(1)));
            contourData->addVertex(&vertex);
        }
        // Only the first vertex list of a contour counts.
        break;
    }
    return contourData.handOver();
}

// Shared by bones and frames. It writes only the fields whose keys are present, so the rest keep
// what the record's constructor gave them.
void CCDataReaderHelper::decodeNode(CCBaseData* node, CocoLoader* cocoLoader, stExpCocoNode* cocoNode,
                                    _DataInfo* dataInfo)
{
    Children c(cocoLoader, cocoNode);
    for (int i = 0; i < c.count; ++i)
    {
        const char* value = c.value(i);
        // The product is formed in double and rounded to float once: "10" with a content scale of
        // 0.5 gives 5.
        if (c.is(i, A_X))
            node->x = static_cast<float>(std::strtod(value, nullptr) * dataInfo->contentScale);
        else if (c.is(i, A_Y))
            node->y = static_cast<float>(std::strtod(value, nullptr) * dataInfo->contentScale);
        else if (c.is(i, A_Z))
            node->zOrder = textToInt(value);
        else if (c.is(i, A_SKEW_X))
            node->skewX = textToFloat(value);
        else if (c.is(i, A_SKEW_Y))
            node->skewY = textToFloat(value);
        else if (c.is(i, A_SCALE_X))
            node->scaleX = textToFloat(value);
        else if (c.is(i, A_SCALE_Y))
            node->scaleY = textToFloat(value);
        else if (c.is(i, COLOR_INFO) && dataInfo->dataVersion >= 1.1f)
        {
            // The flag is set as soon as the key is found. The channels are replaced only by a
            // list of exactly four values, in the order alpha, red, green, blue.
            node->hasColorInfo = true;
            Children rgba(cocoLoader, c.nodes + i);
            if (c.nodes[i].GetType(cocoLoader) == 3 && rgba.count == 4)
            {
                node->a = textToInt(rgba.value(0));
                node->r = textToInt(rgba.value(1));
                node->g = textToInt(rgba.value(2));
                node->b = textToInt(rgba.value(3));
            }
        }
    }
    // Before version 1.1 the color is recognized by position: it is the first child, provided that
    // child has children of its own. The count is tested first so that an empty node is never
    // indexed.
    if (dataInfo->dataVersion < 1.1f && c.count > 0 && c.nodes[0].GetChildNum() > 0)
    {
        node->hasColorInfo = true;
        Children rgba(cocoLoader, c.nodes);
        if (c.nodes[0].GetType(cocoLoader) == 3 && rgba.count == 4)
        {
            node->a = textToInt(rgba.value(0));
            node->r = textToInt(rgba.value(1));
            node->g = textToInt(rgba.value(2));
            node->b = textToInt(rgba.value(3));
        }
    }
}

NS_CC_EXT_END
