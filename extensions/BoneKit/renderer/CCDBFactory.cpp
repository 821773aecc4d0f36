/*
 * Loads skeleton and atlas XML into the factory's caches and builds the engine-side objects for
 * armatures, slots and displays. Both loaders skip a name that is already cached, read the file
 * through readDocument, and log a failure instead of letting the parser's invalid_argument out.
 * The generate methods wrap engine nodes in CCDBNode, so that the skeleton code handles them as
 * plain display objects. generateDisplay needs an atlas whose image has loaded, which
 * loadTextureAtlasFile checks before it caches one.
 */
#include "extensions/BoneKit/renderer/CCDBFactory.h"

#include <stdexcept>

#include <tinyxml2.h>

#include "base_nodes/CCNode.h"
#include "extensions/BoneKit/Slot.h"
#include "extensions/BoneKit/core/Armature.h"
#include "extensions/BoneKit/objects/SkeletonData.h"
#include "extensions/BoneKit/objects/TextureAtlasData.h"
#include "extensions/BoneKit/objects/XMLDataParser.h"
#include "extensions/BoneKit/renderer/CCDBAtlasNode.h"
#include "extensions/BoneKit/renderer/CCDBDisplayBridge.h"
#include "extensions/BoneKit/renderer/CCDBNode.h"
#include "extensions/BoneKit/renderer/CCDBTextureAtlas.h"
#include "extensions/BoneKit/utils/ConstValues.h"
#include "platform/CCCommon.h"
#include "platform/CCFileUtils.h"

namespace boneKit {

namespace {

/** Reads and parses the whole file; false (logged) when it is unreadable, does not parse or
 *  has no root element. */
bool readDocument(const std::string& path, tinyxml2::XMLDocument& document)
{
    unsigned long size = 0;
    unsigned char* bytes = lantern::CCFileUtils::sharedFileUtils()->getFileData(path.c_str(), "rb", &size);
    if (!bytes)
    {
        lantern::CCLog("BoneKit: cannot read %s", path.c_str());
        return false;
    }
    // Parse copies the text into the document's own buffer, so the file bytes can be freed right
    // after it, before the result is examined.
    const tinyxml2::XMLError result = document.Parse(reinterpret_cast<const char*>(bytes), size);
    delete[] bytes;
    if (result != tinyxml2::XML_SUCCESS || !document.RootElement())
    {
        lantern::CCLog("BoneKit: %s is not a readable XML document", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

void CCDBFactory::loadSkeletonFile(const std::string& skeletonFile, const std::string& name)
{
    if (existSkeletonDataInDic(name))
    {
        lantern::CCLogDebug("%s, name %s has already been in cache.", "loadSkeletonFile", name.c_str());
        return;
    }
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!readDocument(skeletonFile, document))
    {
        return;
    }
    // Declared outside the try so that the handler can free it. If parsing throws it is still null
    // and the delete does nothing; if adding throws, the parsed data is freed.
    SkeletonData* data = nullptr;
    try
    {
        XMLDataParser parser;
        data = parser.parseSkeletonData(document.RootElement());
        addSkeletonData(data, name);
    }
    catch (const std::invalid_argument& error)
    {
        lantern::CCLog("BoneKit: skeleton %s not loaded: %s", skeletonFile.c_str(), error.what());
        delete data;
    }
}

void CCDBFactory::loadTextureAtlasFile(const std::string& textureAtlasFile, const std::string& name)
{
    if (existTextureDataInDic(name))
    {
        lantern::CCLogDebug("%s, name %s has already been in cache.", "loadTextureAtlasFile", name.c_str());
        return;
    }
    TextureAtlasData* data = parseTextureAtlasFile(textureAtlasFile);
    if (!data)
    {
        return;
    }
    CCDBTextureAtlas* atlas = new CCDBTextureAtlas(data);
    if (!atlas->getTextureAtlas())
    {
        // The message takes the image path from the atlas, so it has to be logged before the
        // delete.
        lantern::CCLog("BoneKit: atlas %s not loaded: no image %s", textureAtlasFile.c_str(), atlas->getImagePath().c_str());
        delete atlas;
        return;
    }
    addTextureAtlas(atlas, "");
}

TextureAtlasData* CCDBFactory::parseTextureAtlasFile(const std::string& textureAtlasFile)
{
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    if (!readDocument(textureAtlasFile, document))
    {
        return nullptr;
    }
    tinyxml2::XMLElement* root = document.RootElement();
    // The image is found beside the atlas. Without one named, there is none: the parser
    // refuses an absent name, and an empty one names no file.
    const size_t slash = textureAtlasFile.rfind('/');
    const char* written = root->Attribute(ConstValues::A_IMAGE_PATH.c_str());
    if (slash != std::string::npos && written && *written)
    {
        // An atlas at skins/hero/atlas.xml naming hero.png gives skins/hero/hero.png. The
        // attribute is rewritten in the document because the parser reads it from there. A path
        // without a slash leaves the name as written.
        const std::string imagePath = textureAtlasFile.substr(0, slash + 1) + written;
        root->SetAttribute(ConstValues::A_IMAGE_PATH.c_str(), imagePath.c_str());
    }
    try
    {
        XMLDataParser parser;
        return parser.parseTextureAtlasData(root, 1);
    }
    catch (const std::invalid_argument& error)
    {
        lantern::CCLog("BoneKit: atlas %s not loaded: %s", textureAtlasFile.c_str(), error.what());
        return nullptr;
    }
}

// Nothing is generated here and the result is null; loadTextureAtlasFile constructs its atlas
// directly.
ITextureAtlas* CCDBFactory::generateTextureAtlas(Object*, TextureAtlasData*)
{
    return nullptr;
}

Armature* CCDBFactory::generateArmature()
{
    lantern::CCNode* root = lantern::CCNode::create();
    // Lets an opacity set on the armature's root, as CCBoneKit::setOpacity does, reach the slot
    // nodes below it.
    root->setCascadeOpacityEnabled(true);
    return new Armature(new CCDBNode(root));
}

Slot* CCDBFactory::generateSlot()
{
    return new Slot(new CCDBDisplayBridge());
}

// Returns null for an atlas of another kind, one without an image, or an unknown region. The pivot
// is in pixels from the region's top left, while the anchor is a fraction from the bottom left: in
// a 100 by 40 region, pivot (25, 10) gives the anchor (0.25, 0.75).
Object* CCDBFactory::generateDisplay(ITextureAtlas* textureAtlas, const std::string& fullName, float pivotX,
                                     float pivotY)
{
    CCDBTextureAtlas* atlas = dynamic_cast<CCDBTextureAtlas*>(textureAtlas);
    if (!atlas || !atlas->getTextureAtlas())
    {
        return nullptr;
    }
    if (!atlas->hasRegion(fullName))
    {
        // insert reports true only for a new key, so each missing region is logged once however
        // often it is requested. The line break keeps the pairs "ab", "c" and "a", "bc" from
        // forming the same key.
        if (_missingRegionsLogged.insert(atlas->getName() + "\n" + fullName).second)
        {
            lantern::CCLog("BoneKit: atlas %s has no sub-texture %s", atlas->getName().c_str(), fullName.c_str());
        }
        return nullptr;
    }
    const Rectangle region = atlas->getRegion(fullName);
    const float width = static_cast<float>(region.width);
    const float height = static_cast<float>(region.height);
    lantern::CCDBAtlasNode* node = lantern::CCDBAtlasNode::create(atlas->getTextureAtlas(), atlas->getQuadIndex(fullName),
                                                                  lantern::CCRect(0, 0, width, height));
    if (!node)
    {
        return nullptr;
    }
    node->setCascadeOpacityEnabled(true);
    // A sub-texture without area has no anchor to speak of.
    node->setAnchorPoint(lantern::CCPoint(width != 0 ? pivotX / width : 0, height != 0 ? (height - pivotY) / height : 0));
    node->setContentSize(lantern::CCSize(width, height));
    return new CCDBNode(node);
}

}  // namespace boneKit
