#ifndef LANTERN_EXTENSIONS_BONEKIT_RENDERER_CCBONEKIT_H
#define LANTERN_EXTENSIONS_BONEKIT_RENDERER_CCBONEKIT_H

#include <cstdint>
#include <map>
#include <string>

#include "base_nodes/CCNode.h"
#include "extensions/BoneKit/utils/DBNaN.h"

namespace lantern {
class CCArray;
}

namespace boneKit {

class Animation;
class Armature;
class Event;

/** The node scripts create to show one skeleton: it owns the armature, shows its display node
 *  as its only child, advances it every frame while on stage and passes its events to one
 *  script handler per event type.
 *
 *  Handlers may remove the node, replay or unregister while an event is delivered: the node
 *  stays alive until the advance is over. A node that leaves the stage and enters it again
 *  goes on animating. Handler ids the node lets go of (replaced, unregistered, or held at
 *  destruction) are released to the script engine. */
class CCBoneKit : public lantern::CCNode
{
public:
    static CCBoneKit* create(Armature* armature);
    static CCBoneKit* createByName(const std::string& armatureName, const std::string& animationName = "",
                                   const std::string& skeletonName = "", const std::string& textureAtlasName = "",
                                   const std::string& skinName = "");
    static CCBoneKit* createByDir(const std::string& path, const std::string& armatureName,
                                  const std::string& animationName = "", const std::string& skeletonName = "",
                                  const std::string& textureAtlasName = "", const std::string& skinName = "");
    static CCBoneKit* createByFiles(const std::string& skeletonFile, const std::string& textureAtlasFile,
                                    const std::string& armatureName, const std::string& animationName = "",
                                    const std::string& skeletonName = "",
                                    const std::string& textureAtlasName = "", const std::string& skinName = "");

    CCBoneKit();
    virtual ~CCBoneKit();

    void initWithArmature(Armature* value);
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    lantern::CCNode* getDisplayNode();
    lantern::CCNode* getDBAtlasNode() { return getDisplayNode(); }
    Armature* getArmature() { return armature; }
    Animation* getAnimation();

    void gotoAndPlay(const std::string& animationName, float fadeInTime = -1, float duration = -1,
                     float loop = NaN, uint32_t layer = 0, const std::string& group = "",
                     const std::string& fadeOutMode = "sameLayerAndGroup", bool displayControl = true,
                     bool pauseFadeOut = true, bool pauseFadeIn = true);
    /** A new autoreleased array of CCString names. */
    lantern::CCArray* getAnimationList();
    void setBoneTexture(const char* boneName, const char* textureName, const char* textureAtlasName);

    void setColor(const lantern::ccColor3B& color) override;
    const lantern::ccColor3B& getColor() override;
    void setOpacity(uint8_t opacity) override;
    void setOpacityModifyRGB(bool value) override;
    bool isOpacityModifyRGB() override;

    void registerScriptHandler(int handler, const std::string& type);
    void unregisterScriptHandler(const std::string& type);
    void unregisterAllScriptHandler();
    void removeAllEventListener();
    bool hasScriptHandler(const std::string& type) const;
    int getScriptHandler(const std::string& type) const;
    static std::string funToString(int value);
    void lanternEventBridge(Event* event);

    /** Handler ids held now. */
    size_t scriptHandlerCount() const { return scriptHandlers.size(); }

private:
    void scheduleAdvance();
    static void releaseHandler(int handler);

    Armature* armature;  // owning
    std::map<std::string, int> scriptHandlers;
};

}  // namespace boneKit

#endif
