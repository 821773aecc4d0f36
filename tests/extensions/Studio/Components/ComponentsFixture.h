#ifndef LANTERN_TESTS_EXTENSIONS_STUDIO_COMPONENTS_COMPONENTSFIXTURE_H
#define LANTERN_TESTS_EXTENSIONS_STUDIO_COMPONENTS_COMPONENTSFIXTURE_H

#include <string>
#include <vector>

#include "LanternAudio/SimpleAudioEngine.h"
#include "base_nodes/CCNode.h"
#include "extensions/Studio/Armature/utils/CCArmatureDataManager.h"
#include "extensions/Studio/Reader/GUIReader.h"
#include "extensions/Studio/Reader/SceneFileWriter.h"
#include "extensions/Studio/Reader/SceneReader.h"
#include "extensions/Studio/Trigger/TriggerMng.h"
#include "sprite_nodes/CCSpriteFrameCache.h"
#include "support/CsbWriter.h"
#include "support/DirectorFixture.h"

namespace lantern {
namespace test {

/** A director, a scene reader, and scenes of one game object (tag 1) whose component entries
 *  a test gives, loaded in either form. */
class ComponentsFixture : public DirectorFixture
{
protected:
    void SetUp() override
    {
        DirectorFixture::SetUp();
        reader = new extension::SceneReader();
    }
    void TearDown() override
    {
        delete reader;
        extension::TriggerMng::destroyInstance();
        LanternAudio::SimpleAudioEngine::end();
        extension::GUIReader::purge();
        extension::CCArmatureDataManager::purge();
        CCSpriteFrameCache::purgeSharedSpriteFrameCache();
        DirectorFixture::TearDown();
    }

    /** Loads the scene of one game object with these entries, from JSON or from its binary
     *  twin, and returns the game object (null when the scene was not built). */
    CCNode* loadObject(const std::vector<std::string>& entries, bool binary,
                       extension::AttachComponentType attach = extension::ATTACH_EMPTY_NODE)
    {
        SceneObj root;
        SceneObj object;
        object.tag = 1;
        object.components = entries;
        root.children = {object};
        const std::string json = sceneRoot(root);
        const std::string name = "scene" + std::to_string(++m_files) + (binary ? ".csb" : ".json");
        const std::string path = dir.write(name, binary ? CsbWriter::fromJson(json) : json);
        CCNode* scene = reader->createNodeWithSceneFile(path.c_str(), attach);
        return scene != nullptr ? reader->getNodeByTag(1) : nullptr;
    }

    static const char* form(bool binary) { return binary ? "binary" : "JSON"; }

    extension::SceneReader* reader = nullptr;

private:
    int m_files = 0;
};

}  // namespace test
}  // namespace lantern

#endif
