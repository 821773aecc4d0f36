#ifndef LANTERN_EXTENSIONS_STUDIO_COMPONENTS_CCCOMRENDER_H
#define LANTERN_EXTENSIONS_STUDIO_COMPONENTS_CCCOMRENDER_H

#include <string>

#include <rapidjson/document.h>

#include "base_nodes/CCOwned.h"
#include "platform/CCPlatformMacros.h"
#include "support/component/CCComponent.h"

NS_CC_BEGIN
class CCNode;
NS_CC_END

NS_CC_EXT_BEGIN

class CCArmature;
class ComponentEntry;

/**
 * The component that carries a scene object's visible node (a sprite, tile map, particle
 * system, armature or widget tree), held (retained) while set. While attached, the node is a
 * child of the owner.
 */
class CCComRender : public CCComponent
{
public:
    CCComRender();
    CCComRender(CCNode* node, const char* comName);
    virtual ~CCComRender();

    static CCComRender* create();
    static CCComRender* create(CCNode* pNode, const char* comName);
    static CCObject* createInstance();

    /** Adds the node to the owner as a child. */
    virtual void onEnter() override;
    /** Removes the node from the owner, with cleanup. */
    virtual void onExit() override;
    /** Builds the node from a scene entry (a SerData record); false when nothing is built. */
    virtual bool serialize(void* r) override;
    virtual CCNode* getNode();
    /** Holds the new node (retained) and releases the one held so far; null holds nothing. */
    virtual void setNode(CCNode* pNode);

    /** Reads a JSON file, resolved through the file utilities, into the document. */
    bool readJson(const char* pszFileName, rapidjson::Document& doc);

private:
    CCNode* nodeFromFile(const ComponentEntry& entry, const std::string& filePath);
    CCNode* armatureFromJson(const ComponentEntry& entry, const std::string& filePath);
    CCNode* armatureFromBinary(const ComponentEntry& entry, const std::string& filePath);
    CCNode* widgetTree(const std::string& filePath, bool binary);
    CCNode* frameSprite(const ComponentEntry& entry, const std::string& filePath, const std::string& plistPath);
    /** Plays the entry's selected movement, when it names one, on a new armature. */
    void playSelectedMovement(const ComponentEntry& entry, CCArmature* armature);

protected:
    CCOwned<CCNode> m_pRender{this};
};

NS_CC_EXT_END

#endif
