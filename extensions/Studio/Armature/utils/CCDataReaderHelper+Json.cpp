/*
 * Turns the JSON text of an armature file into the same records as the binary reader and collects
 * them in a _DataInfo. Control runs from the entry method through nested decoders, each of which
 * reads one object by key and supplies a default for most absent values. The content scale is read
 * first and the armatures next, because the later decoders depend on the scale and on the data
 * version that each armature leaves in the _DataInfo. Nested records are added to their parent and
 * then released, while the top-level ones pass to the lists of the _DataInfo.
 */
#include "extensions/Studio/Armature/utils/CCDataReaderHelper.h"

#include <cstring>

#include <rapidjson/error/en.h>

#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/Armature/datas/CCDatas.h"
#include "extensions/Studio/Armature/utils/CCDataReaderHelper+Decoding.h"
#include "extensions/Studio/Json/DictionaryHelper.h"
#include "platform/CCCommon.h"
#include "platform/CCGL.h"

NS_CC_EXT_BEGIN

using namespace dataReader;

// ---------------------------------------------------------------------------------------------
// JSON form

void CCDataReaderHelper::addDataFromJsonCache(const char* fileContent, _DataInfo* dataInfo)
{
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    rapidjson::Document json;
    // The length comes from strlen, so the text must end in a null character. Null content is
    // passed on with length 0. A failed parse returns with dataInfo unchanged, and a message is
    // logged only if the parser recorded an error.
    if (!DictionaryHelper::parseJson(json, fileContent, fileContent != nullptr ? std::strlen(fileContent) : 0))
    {
        if (json.HasParseError())
            CCLog("GetParseError %s\n", rapidjson::GetParseError_En(json.GetParseError()));
        return;
    }
    // Read before any record, since bone, frame and skin positions are multiplied by it as they
    // are decoded. Its place in the file therefore does not matter here.
    dataInfo->contentScale = h->getFloatValue_json(json, CONTENT_SCALE, 1.0f);

    // Armatures come before animations because decodeArmature stores the data version by which
    // frames are later read. A missing array counts as 0 elements, and an element that is not an
    // object is skipped.
    for (int i = 0; i < h->getArrayCount_json(json, ARMATURE_DATA, 0); ++i)
    {
        const rapidjson::Value& e = h->getSubDictionary_json(json, ARMATURE_DATA, i);
        if (e.IsObject())
        {
            CCArmatureData* data = decodeArmature(e, dataInfo);
            // The reference returned by the decoder passes to the list entry, so it is not
            // released here.
            dataInfo->armatures.push_back({data->name, data});
        }
    }
    for (int i = 0; i < h->getArrayCount_json(json, ANIMATION_DATA, 0); ++i)
    {
        const rapidjson::Value& e = h->getSubDictionary_json(json, ANIMATION_DATA, i);
        if (e.IsObject())
        {
            CCAnimationData* data = decodeAnimation(e, dataInfo);
            dataInfo->animations.push_back({data->name, data});
        }
    }
    for (int i = 0; i < h->getArrayCount_json(json, TEXTURE_DATA, 0); ++i)
    {
        const rapidjson::Value& e = h->getSubDictionary_json(json, TEXTURE_DATA, i);
        if (e.IsObject())
        {
            CCTextureData* data = decodeTexture(e);
            dataInfo->textures.push_back({data->name, data});
        }
    }

    if (!autoLoadsSheets(dataInfo))
        return;
    for (int i = 0; i < h->getArrayCount_json(json, CONFIG_FILE_PATH, 0); ++i)
    {
        const char* path = h->getStringValueFromArray_json(json, CONFIG_FILE_PATH, i, nullptr);
        // The first entry without a path ends the queuing: if the second of three is unusable, the
        // first stays queued and the third is not looked at. The records decoded above are kept.
        if (path == nullptr)
        {
            CCLog("load CONFIG_FILE_PATH error.");
            return;
        }
        queueSheet(dataInfo, path);
    }
}

CCArmatureData* CCDataReaderHelper::decodeArmature(const rapidjson::Value& json, _DataInfo* dataInfo)
{
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    CCScopedRef<CCArmatureData> armatureData = ccScopedIfInit<CCArmatureData>([](CCArmatureData* p) { return p->init(); });
    if (const char* name = h->getStringValue_json(json, A_NAME))
        armatureData->name = name;
    // Stored before the bones are decoded, since decodeNode tests it. A file without a version
    // counts as 0.1, which is below both limits used here: its frames are read by duration (below
    // 0.3) and its colors are not read (below 1.1).
    armatureData->dataVersion = dataInfo->dataVersion = h->getFloatValue_json(json, VERSION, 0.1f);
    for (int i = 0; i < h->getArrayCount_json(json, BONE_DATA, 0); ++i)
    {
        CCBoneData* boneData = decodeBone(h->getSubDictionary_json(json, BONE_DATA, i), dataInfo);
        armatureData->addBoneData(boneData);
        // Gives up the reference from decodeBone; the armature must hold its own by now. The
        // nested decodes below follow the same pattern.
        boneData->release();
    }
    return armatureData.handOver();
}

// The shared transform and color come from decodeNode and the rest is read here. An absent name or
// parent leaves the constructed value in place.
CCBoneData* CCDataReaderHelper::decodeBone(const rapidjson::Value& json, _DataInfo* dataInfo)
{
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    CCScopedRef<CCBoneData> boneData = ccScopedIfInit<CCBoneData>([](CCBoneData* p) { return p->init(); });
    decodeNode(boneData.get(), json, dataInfo);
    if (const char* name = h->getStringValue_json(json, A_NAME))
        boneData->name = name;
    if (const char* parent = h->getStringValue_json(json, A_PARENT))
        boneData->parentName = parent;
    for (int i = 0; i < h->getArrayCount_json(json, DISPLAY_DATA, 0); ++i)
    {
        CCDisplayData* displayData = decodeBoneDisplay(h->getSubDictionary_json(json, DISPLAY_DATA, i), dataInfo);
        boneData->addDisplayData(displayData);
        displayData->release();
    }
    return boneData.handOver();
}

// Always returns a record, so decodeBone adds it without a null test. An absent type means a
// sprite, and an unknown one gives a sprite display with no name set.
CCDisplayData* CCDataReaderHelper::decodeBoneDisplay(const rapidjson::Value& json, _DataInfo* dataInfo)
{
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    const int displayType = h->getIntValue_json(json, A_DISPLAY_TYPE, DISPLAY_TYPE_SPRITE);
    CCDisplayData* displayData = nullptr;
    switch (displayType)
    {
    case DISPLAY_TYPE_SPRITE:
    {
        CCSpriteDisplayData* sprite = new CCSpriteDisplayData();
        if (const char* name = h->getStringValue_json(json, A_NAME))
            sprite->displayName = name;
        // Only the first skin is used. If there is none, skinData stays as constructed; if there
        // is one, its missing keys are filled with a neutral transform, scale 1 and everything
        // else 0.
        const rapidjson::Value& skin = h->getSubDictionary_json(json, SKIN_DATA, 0);
        if (skin.IsObject())
        {
            CCBaseData& s = sprite->skinData;
            // Both scales apply to the offsets only: an x of 10 with a read scale of 2 and a
            // content scale of 0.5 is stored as 10. Scale and skew are taken as written.
            s.x = h->getFloatValue_json(skin, A_X, 0) * s_PositionReadScale * dataInfo->contentScale;
            s.y = h->getFloatValue_json(skin, A_Y, 0) * s_PositionReadScale * dataInfo->contentScale;
            s.scaleX = h->getFloatValue_json(skin, A_SCALE_X, 1);
            s.scaleY = h->getFloatValue_json(skin, A_SCALE_Y, 1);
            s.skewX = h->getFloatValue_json(skin, A_SKEW_X, 0);
            s.skewY = h->getFloatValue_json(skin, A_SKEW_Y, 0);
        }
        displayData = sprite;
        break;
    }
    case DISPLAY_TYPE_ARMATURE:
        displayData = new CCArmatureDisplayData();
        if (const char* name = h->getStringValue_json(json, A_NAME))
            displayData->displayName = name;
        break;
    case DISPLAY_TYPE_PARTICLE:
        displayData = new CCParticleDisplayData();
        // The plist path in the file is relative, so the configuration file's folder is put in
        // front of it. Without a plist the name is left unset.
        if (const char* plist = h->getStringValue_json(json, A_PLIST))
            displayData->displayName = basePathFor(dataInfo) + plist;
        break;
    default:
        displayData = new CCSpriteDisplayData();
        break;
    }
    displayData->displayType = static_cast<DisplayType>(displayType);
    return displayData;
}

CCAnimationData* CCDataReaderHelper::decodeAnimation(const rapidjson::Value& json, _DataInfo* dataInfo)
{
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    CCAnimationData* aniData = new CCAnimationData();
    if (const char* name = h->getStringValue_json(json, A_NAME))
        aniData->name = name;
    for (int i = 0; i < h->getArrayCount_json(json, MOVEMENT_DATA, 0); ++i)
    {
        CCMovementData* movementData = decodeMovement(h->getSubDictionary_json(json, MOVEMENT_DATA, i), dataInfo);
        aniData->addMovement(movementData);
        movementData->release();
    }
    return aniData;
}

// Every value but the name gets an explicit default: a movement that states nothing loops, lasts 0
// frames, plays at scale 1 and eases linearly.
CCMovementData* CCDataReaderHelper::decodeMovement(const rapidjson::Value& json, _DataInfo* dataInfo)
{
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    CCMovementData* movementData = new CCMovementData();
    if (const char* name = h->getStringValue_json(json, A_NAME))
        movementData->name = name;
    movementData->loop = h->getBooleanValue_json(json, A_LOOP, true);
    movementData->durationTween = h->getIntValue_json(json, A_DURATION_TWEEN, 0);
    movementData->durationTo = h->getIntValue_json(json, A_DURATION_TO, 0);
    movementData->duration = h->getIntValue_json(json, A_DURATION, 0);
    movementData->scale = h->getFloatValue_json(json, A_MOVEMENT_SCALE, 1.0f);
    movementData->tweenEasing = static_cast<CCTweenType>(h->getIntValue_json(json, A_TWEEN_EASING, TWEEN_LINEAR));
    for (int i = 0; i < h->getArrayCount_json(json, MOVEMENT_BONE_DATA, 0); ++i)
    {
        CCMovementBoneData* movBoneData =
            decodeMovementBone(h->getSubDictionary_json(json, MOVEMENT_BONE_DATA, i), dataInfo);
        movementData->addMovementBoneData(movBoneData);
        movBoneData->release();
    }
    return movementData;
}

CCMovementBoneData* CCDataReaderHelper::decodeMovementBone(const rapidjson::Value& json, _DataInfo* dataInfo)
{
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    CCScopedRef<CCMovementBoneData> movBoneData = ccScopedIfInit<CCMovementBoneData>([](CCMovementBoneData* p) { return p->init(); });
    movBoneData->delay = h->getFloatValue_json(json, A_MOVEMENT_DELAY, 0);
    if (const char* name = h->getStringValue_json(json, A_NAME))
        movBoneData->name = name;
    for (int i = 0; i < h->getArrayCount_json(json, FRAME_DATA, 0); ++i)
    {
        CCFrameData* frameData = decodeFrame(h->getSubDictionary_json(json, FRAME_DATA, i), dataInfo);
        movBoneData->addFrameData(frameData);
        frameData->release();
    }
    // Runs once all frames are in, because it arranges the list as a whole, by the version that
    // the armatures left in dataInfo.
    arrangeFrames(movBoneData.get(), dataInfo->dataVersion);
    return movBoneData.handOver();
}

CCFrameData* CCDataReaderHelper::decodeFrame(const rapidjson::Value& json, _DataInfo* dataInfo)
{
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    CCFrameData* frameData = new CCFrameData();
    decodeNode(frameData, json, dataInfo);
    frameData->tweenEasing = static_cast<CCTweenType>(h->getIntValue_json(json, A_TWEEN_EASING, TWEEN_LINEAR));
    frameData->displayIndex = h->getIntValue_json(json, A_DISPLAY_INDEX, 0);
    // The default pair, GL_ONE with GL_ONE_MINUS_SRC_ALPHA, is the usual blending for
    // premultiplied alpha.
    frameData->blendFunc.src = static_cast<GLenum>(h->getIntValue_json(json, A_BLEND_SRC, GL_ONE));
    frameData->blendFunc.dst = static_cast<GLenum>(h->getIntValue_json(json, A_BLEND_DST, GL_ONE_MINUS_SRC_ALPHA));
    frameData->isTween = h->getBooleanValue_json(json, A_TWEEN_FRAME, true);
    if (const char* event = h->getStringValue_json(json, A_EVENT))
        frameData->eventName = event;
    // Only one timing field is filled: a duration below version 0.3, with 1 when absent, or a
    // frame index from 0.3 on, with 0 when absent. arrangeFrames is given the same version and so
    // knows which one to go by.
    if (dataInfo->dataVersion < 0.3f)
        frameData->duration = h->getIntValue_json(json, A_DURATION, 1);
    else
        frameData->frameIndex = h->getIntValue_json(json, A_FRAME_INDEX, 0);
    const int count = h->getArrayCount_json(json, A_EASING_PARAM, 0);
    // Without parameters nothing is allocated, and the pointer and count stay as constructed. The
    // count is set together with the array so that the two agree.
    if (count > 0)
    {
        frameData->easingParams = new float[count];
        frameData->easingParamCount = count;
        for (int i = 0; i < count; ++i)
            frameData->easingParams[i] = h->getFloatValueFromArray_json(json, A_EASING_PARAM, i, 0);
    }
    return frameData;
}

// Sizes, pivots and contour points are kept as written; no content scale reaches this decoder.
CCTextureData* CCDataReaderHelper::decodeTexture(const rapidjson::Value& json)
{
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    CCScopedRef<CCTextureData> textureData = ccScopedIfInit<CCTextureData>([](CCTextureData* p) { return p->init(); });
    if (const char* name = h->getStringValue_json(json, A_NAME))
        textureData->name = name;
    textureData->width = h->getFloatValue_json(json, A_WIDTH, 0);
    textureData->height = h->getFloatValue_json(json, A_HEIGHT, 0);
    textureData->pivotX = h->getFloatValue_json(json, A_PIVOT_X, 0);
    textureData->pivotY = h->getFloatValue_json(json, A_PIVOT_Y, 0);
    for (int i = 0; i < h->getArrayCount_json(json, CONTOUR_DATA, 0); ++i)
    {
        CCContourData* contourData = decodeContour(h->getSubDictionary_json(json, CONTOUR_DATA, i));
        textureData->addContourData(contourData);
        contourData->release();
    }
    return textureData.handOver();
}

CCContourData* CCDataReaderHelper::decodeContour(const rapidjson::Value& json)
{
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    CCScopedRef<CCContourData> contourData = ccScopedIfInit<CCContourData>([](CCContourData* p) { return p->init(); });
    // Walks the points backwards, so A, B, C is stored as C, B, A, the same order as in the binary
    // form. An empty list starts at -1 and adds nothing. A missing coordinate counts as 0, so no
    // point is dropped.
    for (int i = h->getArrayCount_json(json, VERTEX_POINT, 0) - 1; i >= 0; --i)
    {
        const rapidjson::Value& v = h->getSubDictionary_json(json, VERTEX_POINT, i);
        CCPoint vertex(h->getFloatValue_json(v, A_X, 0), h->getFloatValue_json(v, A_Y, 0));
        contourData->addVertex(&vertex);
    }
    return contourData.handOver();
}

// Shared by bones and frames. It overwrites every transform field, with scale 1 and zeros for
// absent keys, so it runs before the decoders fill in their own fields.
void CCDataReaderHelper::decodeNode(CCBaseData* node, const rapidjson::Value& json, _DataInfo* dataInfo)
{
    DictionaryHelper* h = DictionaryHelper::shareHelper();
    node->x = h->getFloatValue_json(json, A_X, 0) * dataInfo->contentScale;
    node->y = h->getFloatValue_json(json, A_Y, 0) * dataInfo->contentScale;
    node->zOrder = h->getIntValue_json(json, A_Z, 0);
    node->skewX = h->getFloatValue_json(json, A_SKEW_X, 0);
    node->skewY = h->getFloatValue_json(json, A_SKEW_Y, 0);
    node->scaleX = h->getFloatValue_json(json, A_SCALE_X, 1.0f);
    node->scaleY = h->getFloatValue_json(json, A_SCALE_Y, 1.0f);
    if (dataInfo->dataVersion >= 1.1f)
    {
        const rapidjson::Value& color = h->getSubDictionary_json(json, COLOR_INFO);
        // From version 1.1 on, a color object sets the flag, and each missing channel becomes 255.
        // Without such an object, or with older data, the flag and the channels stay as
        // constructed.
        if (color.IsObject())
        {
            node->a = h->getIntValue_json(color, A_ALPHA, 255);
            node->r = h->getIntValue_json(color, A_RED, 255);
            node->g = h->getIntValue_json(color, A_GREEN, 255);
            node->b = h->getIntValue_json(color, A_BLUE, 255);
            node->hasColorInfo = true;
        }
    }
}

NS_CC_EXT_END
