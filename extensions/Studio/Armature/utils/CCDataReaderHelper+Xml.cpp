/*
 * Builds armature, animation and texture records from an XML document and leaves them in the lists
 * of a _DataInfo, with nothing registered yet. addDataFromCache parses the text and walks the
 * three sections in turn, and the decode methods descend one level each, from armature to bone to
 * display and from animation to movement to track to frame. Each decode method returns its record
 * with a reference that the caller passes on or releases. Armatures have to come before
 * animations, which are resolved against them. The version read from the root picks the attribute
 * names for frame positions and texture pivots.
 */
#include "extensions/Studio/Armature/utils/CCDataReaderHelper.h"

#include <cstring>
#include <unordered_map>
#include <vector>

#include <tinyxml2.h>

#include "cocoa/ccCreateIfInit.h"
#include "extensions/Studio/Armature/datas/CCDatas.h"
#include "extensions/Studio/Armature/utils/CCArmatureDataManager.h"
#include "extensions/Studio/Armature/utils/CCDataReaderHelper+Decoding.h"
#include "extensions/Studio/Armature/utils/CCTransformHelp.h"
#include "platform/CCCommon.h"
#include "platform/CCGL.h"

NS_CC_EXT_BEGIN

using namespace dataReader;

// ---------------------------------------------------------------------------------------------
// XML form

namespace {

using tinyxml2::XMLElement;

// Degrees to radians: 90 becomes about 1.5708.
const float kDegToRad = 0.017453292f;

// The children of that element name by their names, the first of each name.
std::unordered_map<std::string, XMLElement*> childrenByName(XMLElement* parent, const char* element)
{
    // The pointers belong to the parsed document, so the map must not outlive it.
    std::unordered_map<std::string, XMLElement*> byName;
    for (XMLElement* e = parent->FirstChildElement(element); e != nullptr; e = e->NextSiblingElement(element))
    {
        // Elements without a name are left out, and emplace does not overwrite an entry, so a
        // later duplicate changes nothing.
        if (const char* n = e->Attribute(A_NAME))
            byName.emplace(n, e);
    }
    return byName;
}

XMLElement* childNamed(const std::unordered_map<std::string, XMLElement*>& byName, const char* name)
{
    // Null for an unknown name, which the callers pass on as "no parent".
    auto found = byName.find(name);
    return found != byName.end() ? found->second : nullptr;
}

// "twE": "NaN" is linear, 2 is the sine in-out easing, other integers as they stand.
void readXmlEasing(XMLElement* e, CCTweenType& easing)
{
    // Without the attribute the easing keeps the value the record was created with.
    const char* text = e->Attribute(A_TWEEN_EASING);
    if (text == nullptr)
        return;
    // Has to be tested before the integer query: that query fails on this text and would leave the
    // easing unchanged instead of linear.
    if (std::strcmp(text, FL_NAN) == 0)
    {
        easing = TWEEN_LINEAR;
        return;
    }
    int value = 0;
    // A 2 is stored as 3 and a 5 stays 5; text that is no integer leaves the easing alone.
    if (e->QueryIntAttribute(A_TWEEN_EASING, &value) == tinyxml2::XML_SUCCESS)
        easing = static_cast<CCTweenType>(value == 2 ? 3 : value);
}

// Position attributes go by other names from tool version 2.0 on. decodeFrame uses this pair for a
// frame and for its parent frame, so both are read from the same kind of attribute.
const char* xmlX(_DataInfo* d) { return d->toolVersion >= 2.0f ? A_LANTERN_X : A_X; }
const char* xmlY(_DataInfo* d) { return d->toolVersion >= 2.0f ? A_LANTERN_Y : A_Y; }

// The armature an animation animates: one of its own file first; on the main thread also one
// registered earlier. The loading thread keeps to its own file, since the main thread may purge
// the manager meanwhile.
CCArmatureData* pendingArmature(_DataInfo* dataInfo, const char* name)
{
    // Searched from the back, so when a file repeats an armature name the one decoded last is
    // found.
    for (auto it = dataInfo->armatures.rbegin(); it != dataInfo->armatures.rend(); ++it)
    {
        if (it->first == name)
            return it->second;
    }
    // loadingThread sets asyncStruct before it decodes, so a non-null value here means that the
    // code runs on that thread.
    if (dataInfo->asyncStruct != nullptr)
        return nullptr;
    CCArmatureDataManager* manager = CCArmatureDataManager::sharedArmatureDataManager();
    return manager != nullptr ? manager->getArmatureData(name) : nullptr;
}

}  // namespace

// Runs on the main thread or on the loading thread, so a parse error is only noted in failure;
// registerDecoded reports it later on the main thread.
void CCDataReaderHelper::addDataFromCache(const char* pFileContent, _DataInfo* dataInfo)
{
    // Owns every XMLElement handed to the decoders below; those pointers end with this call.
    tinyxml2::XMLDocument document;
    if (pFileContent == nullptr || document.Parse(pFileContent) != tinyxml2::XML_SUCCESS
        || document.RootElement() == nullptr)
    {
        dataInfo->failure = "XML error  or  XML is empty.";
        return;
    }
    XMLElement* root = document.RootElement();
    // Must precede the sections, since the names of position and pivot attributes depend on it. As
    // with the other tinyxml2 queries here, a missing or malformed attribute leaves the target at
    // its earlier value.
    root->QueryFloatAttribute(VERSION, &dataInfo->toolVersion);

    if (XMLElement* armatures = root->FirstChildElement(ARMATURES))
    {
        for (XMLElement* e = armatures->FirstChildElement(ARMATURE); e; e = e->NextSiblingElement(ARMATURE))
        {
            // Null means a skipped armature. Otherwise the reference from decodeArmature moves
            // into the list without a further retain, and releaseAll gives it back.
            if (CCArmatureData* data = decodeArmature(e, dataInfo))
                dataInfo->armatures.push_back({data->name, data});
        }
    }
    // Comes after the armatures because pendingArmature searches the list filled above; on the
    // loading thread that list is its sole source.
    if (XMLElement* animations = root->FirstChildElement(ANIMATIONS))
    {
        for (XMLElement* e = animations->FirstChildElement(ANIMATION); e; e = e->NextSiblingElement(ANIMATION))
        {
            if (CCAnimationData* data = decodeAnimation(e, dataInfo))
                dataInfo->animations.push_back({data->name, data});
        }
    }
    if (XMLElement* atlas = root->FirstChildElement(TEXTURE_ATLAS))
    {
        for (XMLElement* e = atlas->FirstChildElement(SUB_TEXTURE); e; e = e->NextSiblingElement(SUB_TEXTURE))
        {
            // Unlike armatures and animations, a texture without a name attribute is not skipped.
            CCTextureData* data = decodeTexture(e, dataInfo);
            dataInfo->textures.push_back({data->name, data});
        }
    }
}

// Decodes the bones in document order and returns null if the armature has no name. A bone that
// cannot be decoded is left out and the others stay.
CCArmatureData* CCDataReaderHelper::decodeArmature(XMLElement* armatureXML, _DataInfo* dataInfo)
{
    const char* name = armatureXML->Attribute(A_NAME);
    if (name == nullptr)
    {
        CCLog("Armature file %s: an armature without a name is skipped", dataInfo->filename.c_str());
        return nullptr;
    }
    CCScopedRef<CCArmatureData> armatureData = ccScopedIfInit<CCArmatureData>([](CCArmatureData* p) { return p->init(); });
    armatureData->name = name;
    // Collected before the loop so that a bone can name a parent that stands later in the
    // document.
    const std::unordered_map<std::string, XMLElement*> bones = childrenByName(armatureXML, BONE);
    for (XMLElement* b = armatureXML->FirstChildElement(BONE); b; b = b->NextSiblingElement(BONE))
    {
        const char* parentName = b->Attribute(A_PARENT);
        XMLElement* parentXML = parentName != nullptr ? childNamed(bones, parentName) : nullptr;
        if (CCBoneData* boneData = decodeBone(b, parentXML, dataInfo))
        {
            armatureData->addBoneData(boneData);
            // Gives back the decoder's reference; from here on the armature is what keeps the
            // bone.
            boneData->release();
        }
    }
    return armatureData.handOver();
}

CCBoneData* CCDataReaderHelper::decodeBone(XMLElement* boneXML, XMLElement* parentXML, _DataInfo* dataInfo)
{
    CC_UNUSED_PARAM(parentXML);
    const char* name = boneXML->Attribute(A_NAME);
    if (name == nullptr)
    {
        CCLog("Armature file %s: a bone without a name is skipped", dataInfo->filename.c_str());
        return nullptr;
    }
    CCScopedRef<CCBoneData> boneData = ccScopedIfInit<CCBoneData>([](CCBoneData* p) { return p->init(); });
    boneData->name = name;
    // The parent link is kept as a name, not a pointer. decodeMovement later uses it to find the
    // parent's track, and takes an empty parentName for a root bone.
    if (const char* parent = boneXML->Attribute(A_PARENT))
        boneData->parentName = parent;
    boneXML->QueryIntAttribute(A_Z, &boneData->zOrder);
    for (XMLElement* d = boneXML->FirstChildElement(DISPLAY); d; d = d->NextSiblingElement(DISPLAY))
    {
        CCDisplayData* displayData = decodeBoneDisplay(d, dataInfo);
        boneData->addDisplayData(displayData);
        displayData->release();
    }
    return boneData.handOver();
}

// A missing or zero flag gives a sprite display, and a nonzero number gives a nested armature
// display. The caller owns the returned reference.
CCDisplayData* CCDataReaderHelper::decodeBoneDisplay(XMLElement* displayXML, _DataInfo* dataInfo)
{
    CC_UNUSED_PARAM(dataInfo);
    int isArmature = 0;
    displayXML->QueryIntAttribute(A_IS_ARMATURE, &isArmature);
    CCDisplayData* displayData = isArmature != 0 ? static_cast<CCDisplayData*>(new CCArmatureDisplayData())
                                                 : static_cast<CCDisplayData*>(new CCSpriteDisplayData());
    if (const char* name = displayXML->Attribute(A_NAME))
        displayData->displayName = name;
    return displayData;
}

// An animation is decoded only against its armature, because decodeMovement checks each track's
// bone name there. Without a name or a matching armature the result is null and addDataFromCache
// skips it.
CCAnimationData* CCDataReaderHelper::decodeAnimation(XMLElement* animationXML, _DataInfo* dataInfo)
{
    const char* name = animationXML->Attribute(A_NAME);
    // Borrowed: the load's own list or the manager holds the reference, so it is not released
    // here.
    CCArmatureData* armatureData = name != nullptr ? pendingArmature(dataInfo, name) : nullptr;
    if (armatureData == nullptr)
    {
        // A missing name also ends here, and passing a null pointer for %s would be undefined,
        // hence the fallback.
        CCLog("Armature file %s: animation %s has no armature and is skipped", dataInfo->filename.c_str(),
              name != nullptr ? name : "");
        return nullptr;
    }
    CCAnimationData* aniData = new CCAnimationData();
    aniData->name = name;
    for (XMLElement* m = animationXML->FirstChildElement(MOVEMENT); m; m = m->NextSiblingElement(MOVEMENT))
    {
        if (CCMovementData* movementData = decodeMovement(m, armatureData, dataInfo))
        {
            aniData->addMovement(movementData);
            movementData->release();
        }
    }
    return aniData;
}

// Pairs each bone track with the armature's bone of that name and with the parent bone's track in
// the same movement, then leaves the frames to decodeMovementBone. Returns null for a movement
// without a name.
CCMovementData* CCDataReaderHelper::decodeMovement(XMLElement* movementXML, CCArmatureData* armatureData,
                                                   _DataInfo* dataInfo)
{
    const char* name = movementXML->Attribute(A_NAME);
    if (name == nullptr)
    {
        CCLog("Armature file %s: a movement without a name is skipped", dataInfo->filename.c_str());
        return nullptr;
    }
    CCMovementData* movementData = new CCMovementData();
    movementData->name = name;
    movementXML->QueryIntAttribute(A_DURATION, &movementData->duration);
    movementXML->QueryIntAttribute(A_DURATION_TO, &movementData->durationTo);
    movementXML->QueryIntAttribute(A_DURATION_TWEEN, &movementData->durationTween);
    // Read through an int so that an absent attribute keeps the record's default and any nonzero
    // number counts as true.
    int loop = 0;
    if (movementXML->QueryIntAttribute(A_LOOP, &loop) == tinyxml2::XML_SUCCESS)
        movementData->loop = loop != 0;
    readXmlEasing(movementXML, movementData->tweenEasing);

    const std::unordered_map<std::string, XMLElement*> bones = childrenByName(movementXML, BONE);
    for (XMLElement* b = movementXML->FirstChildElement(BONE); b; b = b->NextSiblingElement(BONE))
    {
        const char* boneName = b->Attribute(A_NAME);
        // The first track of a bone wins and later ones are passed over. childrenByName keeps the
        // first as well, so a child is measured against the same parent track that is stored.
        if (boneName == nullptr || movementData->getMovementBoneData(boneName) != nullptr)
            continue;
        CCBoneData* boneData = armatureData->getBoneData(boneName);
        if (boneData == nullptr)
        {
            CCLog("Armature file %s: movement %s names no bone %s; skipped", dataInfo->filename.c_str(), name,
                  boneName);
            continue;
        }
        // Null for a root bone and also when the parent has no track in this movement; the frames
        // then keep their values as read.
        XMLElement* parentXml = boneData->parentName.empty()
                                    ? nullptr
                                    : childNamed(bones, boneData->parentName.c_str());
        CCMovementBoneData* movBoneData = decodeMovementBone(b, parentXml, boneData, dataInfo);
        movementData->addMovementBoneData(movBoneData);
        movBoneData->release();
    }
    return movementData;
}

// Walks the bone's own frames and the parent's frames side by side in time, so that each frame is
// decoded against the parent frame covering its start. With parent lengths 5 and 10, own frames
// starting at 0 and 5 get the first and the second parent frame.
CCMovementBoneData* CCDataReaderHelper::decodeMovementBone(XMLElement* movBoneXml, XMLElement* parentXml,
                                                           CCBoneData* boneData, _DataInfo* dataInfo)
{
    CCScopedRef<CCMovementBoneData> movBoneData = ccScopedIfInit<CCMovementBoneData>([](CCMovementBoneData* p) { return p->init(); });
    movBoneXml->QueryFloatAttribute(A_MOVEMENT_SCALE, &movBoneData->scale);
    // Only a positive delay is lowered by one: 0.25 is stored as -0.75, while 0 stays 0.
    if (movBoneXml->QueryFloatAttribute(A_MOVEMENT_DELAY, &movBoneData->delay) == tinyxml2::XML_SUCCESS
        && movBoneData->delay > 0)
        movBoneData->delay -= 1;
    // The attribute cannot be null here, since decodeMovement skips tracks without a name before
    // calling.
    movBoneData->name = movBoneXml->Attribute(A_NAME);

    std::vector<XMLElement*> parentFrames;
    if (parentXml != nullptr)
    {
        for (XMLElement* f = parentXml->FirstChildElement(FRAME); f; f = f->NextSiblingElement(FRAME))
            parentFrames.push_back(f);
    }
    size_t i = 0;
    XMLElement* parentFrame = nullptr;
    // Start times are summed in 64 bits, so adding up many int durations does not overflow.
    long long parentStart = 0;
    int parentLength = 0;
    long long t = 0;
    for (XMLElement* f = movBoneXml->FirstChildElement(FRAME); f; f = f->NextSiblingElement(FRAME))
    {
        // Moves on while t lies outside the current parent frame, which passes over parent frames
        // of zero length. Once the list is used up, the last parent frame serves all remaining
        // frames.
        while (i < parentFrames.size()
               && (parentFrame == nullptr || t < parentStart || t >= parentStart + parentLength))
        {
            parentFrame = parentFrames[i];
            // The start advances by the length of the frame being left, so this has to come before
            // the new length is read.
            parentStart += parentLength;
            parentFrames[i]->QueryIntAttribute(A_DURATION, &parentLength);
            ++i;
        }
        CCFrameData* frameData = decodeFrame(f, parentFrame, boneData, dataInfo);
        movBoneData->addFrameData(frameData);
        frameData->release();
        // Uses the decoded duration, so a frame without the attribute counts with the record's
        // default.
        t += frameData->duration;
    }
    // 0.1 lies below both limits in arrangeFrames (0.3 and 1.0), so all its steps run: starts are
    // summed, skews unwrapped and a closing frame added. It needs the complete list, with the
    // skews already relative to the parent.
    arrangeFrames(movBoneData.get(), 0.1f);
    return movBoneData.handOver();
}

// Fills a frame from its attributes, keeping the record's default where one is absent, and last
// turns it from the file's coordinates into the parent's space. The caller owns the returned
// reference.
CCFrameData* CCDataReaderHelper::decodeFrame(XMLElement* frameXML, XMLElement* parentFrameXml, CCBoneData* boneData,
                                             _DataInfo* dataInfo)
{
    CC_UNUSED_PARAM(boneData);
    CCFrameData* frameData = new CCFrameData();
    if (const char* text = frameXML->Attribute(A_MOVEMENT))
        frameData->movementName = text;
    if (const char* text = frameXML->Attribute(A_EVENT))
        frameData->eventName = text;
    if (const char* text = frameXML->Attribute(A_SOUND))
        frameData->soundName = text;
    if (const char* text = frameXML->Attribute(A_SOUND_EFFECT))
        frameData->soundEffectName = text;
    frameXML->QueryBoolAttribute(A_TWEEN_FRAME, &frameData->isTween);

    // Shared by several queries, so each use is guarded by the query's success; otherwise an
    // absent attribute would take over the number read before it.
    float value = 0;
    // The vertical axis is flipped on reading: with a read scale of 2, x 10 and y 20 become 20 and
    // -40.
    if (frameXML->QueryFloatAttribute(xmlX(dataInfo), &value) == tinyxml2::XML_SUCCESS)
        frameData->x = value * s_PositionReadScale;
    if (frameXML->QueryFloatAttribute(xmlY(dataInfo), &value) == tinyxml2::XML_SUCCESS)
        frameData->y = -value * s_PositionReadScale;
    frameXML->QueryFloatAttribute(A_SCALE_X, &frameData->scaleX);
    frameXML->QueryFloatAttribute(A_SCALE_Y, &frameData->scaleY);
    // Skews turn from degrees into radians and skewY changes sign as y does: 90 in both gives
    // about 1.5708 and -1.5708.
    if (frameXML->QueryFloatAttribute(A_SKEW_X, &value) == tinyxml2::XML_SUCCESS)
        frameData->skewX = value * kDegToRad;
    if (frameXML->QueryFloatAttribute(A_SKEW_Y, &value) == tinyxml2::XML_SUCCESS)
        frameData->skewY = -value * kDegToRad;
    frameXML->QueryIntAttribute(A_DURATION, &frameData->duration);
    frameXML->QueryIntAttribute(A_DISPLAY_INDEX, &frameData->displayIndex);
    frameXML->QueryIntAttribute(A_Z, &frameData->zOrder);
    frameXML->QueryFloatAttribute(A_TWEEN_ROTATION, &frameData->tweenRotate);
    int blendType = 0;
    // Without the attribute the record's default blend stays. Any integer other than 3, 5 and 8
    // selects GL_ONE with GL_ONE_MINUS_SRC_ALPHA, the usual blend for premultiplied alpha.
    if (frameXML->QueryIntAttribute(A_BLEND_TYPE, &blendType) == tinyxml2::XML_SUCCESS)
    {
        switch (blendType)
        {
        case 3: frameData->blendFunc = ccBlendFunc{GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA}; break;
        case 5: frameData->blendFunc = ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_COLOR}; break;
        case 8: frameData->blendFunc = ccBlendFunc{GL_SRC_ALPHA, GL_ONE}; break;
        default: frameData->blendFunc = ccBlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}; break;
        }
    }
    readXmlEasing(frameXML, frameData->tweenEasing);

    // hasColorInfo is set only when this child exists, which tells a frame with a color from one
    // left at its defaults.
    if (XMLElement* color = frameXML->FirstChildElement(A_COLOR_TRANSFORM))
    {
        int alpha = 100, red = 100, green = 100, blue = 100;
        int alphaOffset = 0, redOffset = 0, greenOffset = 0, blueOffset = 0;
        color->QueryIntAttribute(A_ALPHA, &alpha);
        color->QueryIntAttribute(A_RED, &red);
        color->QueryIntAttribute(A_GREEN, &green);
        color->QueryIntAttribute(A_BLUE, &blue);
        color->QueryIntAttribute(A_ALPHA_OFFSET, &alphaOffset);
        color->QueryIntAttribute(A_RED_OFFSET, &redOffset);
        color->QueryIntAttribute(A_GREEN_OFFSET, &greenOffset);
        color->QueryIntAttribute(A_BLUE_OFFSET, &blueOffset);
        // The offset figure is the one scaled by 2.55, and the plain figure is added as it is:
        // offset 50 and value 10 give 137.5, stored as 137.
        frameData->a = clampToInt(2.55 * alphaOffset + alpha);
        frameData->r = clampToInt(2.55 * redOffset + red);
        frameData->g = clampToInt(2.55 * greenOffset + green);
        frameData->b = clampToInt(2.55 * blueOffset + blue);
        frameData->hasColorInfo = true;
    }

    // Has to be the last step, because transformFromParent changes the frame in place and needs
    // its position and skews already filled in.
    if (parentFrameXml != nullptr)
    {
        // Built from the parent's XML attributes, not from its decoded frame, which may already
        // have been made relative to its own parent. The signs of y and skewY are turned as for
        // the frame above.
        CCBaseData parent;
        if (parentFrameXml->QueryFloatAttribute(xmlX(dataInfo), &value) == tinyxml2::XML_SUCCESS)
            parent.x = value;
        if (parentFrameXml->QueryFloatAttribute(xmlY(dataInfo), &value) == tinyxml2::XML_SUCCESS)
            parent.y = -value;
        if (parentFrameXml->QueryFloatAttribute(A_SKEW_X, &value) == tinyxml2::XML_SUCCESS)
            parent.skewX = value * kDegToRad;
        if (parentFrameXml->QueryFloatAttribute(A_SKEW_Y, &value) == tinyxml2::XML_SUCCESS)
            parent.skewY = -value * kDegToRad;
        CCTransformHelp::transformFromParent(*frameData, parent);
    }
    return frameData;
}

// Turns the pivot from pixels into fractions of the size, measured from the bottom: in a 100 by 50
// texture a pivot at 25, 10 becomes 0.25 and (50 - 10) / 50 = 0.8.
CCTextureData* CCDataReaderHelper::decodeTexture(XMLElement* textureXML, _DataInfo* dataInfo)
{
    CCScopedRef<CCTextureData> textureData = ccScopedIfInit<CCTextureData>([](CCTextureData* p) { return p->init(); });
    if (const char* name = textureXML->Attribute(A_NAME))
        textureData->name = name;
    float px = 0, py = 0, width = 0, height = 0;
    const bool v2 = dataInfo->toolVersion >= 2.0f;
    textureXML->QueryFloatAttribute(v2 ? A_LANTERN_PIVOT_X : A_PIVOT_X, &px);
    textureXML->QueryFloatAttribute(v2 ? A_LANTERN_PIVOT_Y : A_PIVOT_Y, &py);
    textureXML->QueryFloatAttribute(A_WIDTH, &width);
    textureXML->QueryFloatAttribute(A_HEIGHT, &height);
    // Keeps the division from meeting a zero size; without a positive width and height the
    // record's default pivot stays.
    if (width > 0 && height > 0)
    {
        textureData->pivotX = px / width;
        textureData->pivotY = (height - py) / height;
    }
    for (XMLElement* c = textureXML->FirstChildElement(CONTOUR); c; c = c->NextSiblingElement(CONTOUR))
    {
        CCContourData* contourData = decodeContour(c, dataInfo);
        textureData->addContourData(contourData);
        contourData->release();
    }
    return textureData.handOver();
}

CCContourData* CCDataReaderHelper::decodeContour(XMLElement* contourXML, _DataInfo* dataInfo)
{
    CC_UNUSED_PARAM(dataInfo);
    CCScopedRef<CCContourData> contourData = ccScopedIfInit<CCContourData>([](CCContourData* p) { return p->init(); });
    // Vertex order follows the document.
    for (XMLElement* v = contourXML->FirstChildElement(CONTOUR_VERTEX); v; v = v->NextSiblingElement(CONTOUR_VERTEX))
    {
        // Starts at 0, 0, so a missing coordinate counts as zero.
        CCPoint vertex;
        v->QueryFloatAttribute(A_X, &vertex.x);
        v->QueryFloatAttribute(A_Y, &vertex.y);
        // The same flip of the vertical axis as for frame positions: 12 becomes -12.
        vertex.y = -vertex.y;
        contourData->addVertex(&vertex);
    }
    return contourData.handOver();
}

NS_CC_EXT_END
