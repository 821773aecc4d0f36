/*
 * Turns atlas data into an engine quad atlas, and answers look-ups by sub-texture name from the
 * data's rectangles and an index map filled along with the quads. The constructor does all the
 * building; dispose, which the destructor also runs, frees the data and drops the engine atlas.
 * Callers must check getTextureAtlas for null, which is how a failed image shows.
 */
#include "extensions/BoneKit/renderer/CCDBTextureAtlas.h"

#include "extensions/BoneKit/objects/TextureAtlasData.h"
#include "textures/CCTexture2D.h"
#include "textures/CCTextureAtlas.h"

namespace boneKit {

CCDBTextureAtlas::CCDBTextureAtlas(TextureAtlasData* data) : textureAtlasData(data), textureAtlas(nullptr)
{
    if (!textureAtlasData)
    {
        return;
    }
    textureAtlas = lantern::CCTextureAtlas::create(textureAtlasData->imagePath.c_str(),
                                                   static_cast<unsigned int>(textureAtlasData->rects.size()));
    if (!textureAtlas || !textureAtlas->getTexture())
    {
        textureAtlas = nullptr;
        return;
    }
    // Retained only after the texture check, so the early return above has nothing to release.
    textureAtlas->retain();
    const float pixelsWide = static_cast<float>(textureAtlas->getTexture()->getPixelsWide());
    const float pixelsHigh = static_cast<float>(textureAtlas->getTexture()->getPixelsHigh());
    uint32_t index = 0;
    for (const auto& entry : textureAtlasData->rects)
    {
        const Rectangle& rect = entry.second;
        // Pixels become fractions of the image: a rectangle at x 32, 64 wide, in an image 256 wide
        // gives left 0.125 and right 0.375.
        const float left = static_cast<float>(rect.x) / pixelsWide;
        const float right = (static_cast<float>(rect.x) + static_cast<float>(rect.width)) / pixelsWide;
        const float top = static_cast<float>(rect.y) / pixelsHigh;
        const float bottom = (static_cast<float>(rect.y) + static_cast<float>(rect.height)) / pixelsHigh;
        lantern::ccV3F_C4B_T2F_Quad quad = {};
        quad.tl.texCoords = {left, top};
        quad.bl.texCoords = {left, bottom};
        quad.tr.texCoords = {right, top};
        quad.br.texCoords = {right, bottom};
        const lantern::ccColor4B white = {255, 255, 255, 255};
        quad.tl.colors = white;
        quad.bl.colors = white;
        quad.tr.colors = white;
        quad.br.colors = white;
        // The map and the quad atlas must use the same index, or a name would show another
        // sub-texture's picture.
        quadIndexMap[entry.first] = index;
        textureAtlas->insertQuad(&quad, index);
        ++index;
    }
}

CCDBTextureAtlas::~CCDBTextureAtlas()
{
    // Named with its class because virtual dispatch does not reach a derived override from a
    // destructor.
    CCDBTextureAtlas::dispose();
}

std::string CCDBTextureAtlas::getName()
{
    return textureAtlasData ? textureAtlasData->name : std::string();
}

std::string CCDBTextureAtlas::getImagePath()
{
    return textureAtlasData ? textureAtlasData->imagePath : std::string();
}

void CCDBTextureAtlas::dispose()
{
    delete textureAtlasData;
    // Both pointers are nulled, so the destructor can follow an explicit dispose without freeing
    // twice.
    textureAtlasData = nullptr;
    if (textureAtlas)
    {
        textureAtlas->release();
        textureAtlas = nullptr;
    }
}

Rectangle CCDBTextureAtlas::getRegion(const std::string& name)
{
    if (!textureAtlasData)
    {
        return Rectangle();
    }
    const auto found = textureAtlasData->rects.find(name);
    // An unknown name gives a default Rectangle, the same answer as an atlas without data.
    return found == textureAtlasData->rects.end() ? Rectangle() : found->second;
}

uint32_t CCDBTextureAtlas::getQuadIndex(const std::string& name) const
{
    const auto found = quadIndexMap.find(name);
    return found == quadIndexMap.end() ? 0 : found->second;
}

}  // namespace boneKit
