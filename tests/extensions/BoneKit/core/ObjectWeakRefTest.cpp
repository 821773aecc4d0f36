// Weak references to the runtime objects: they read null once the object is destroyed, follow
// reassignment and copies, and the census counts the objects by class while they live.

#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "cocoa/CCObjectCensus.h"
#include "extensions/BoneKit/Bone.h"
#include "extensions/BoneKit/Slot.h"
#include "extensions/BoneKit/animation/Animation.h"
#include "extensions/BoneKit/animation/AnimationState.h"
#include "extensions/BoneKit/core/Armature.h"
#include "extensions/BoneKit/core/ObjectWeakRef.h"

using namespace boneKit;

namespace {

int live(const char* className)
{
    const std::map<std::string, int> counts = lantern::CCObjectCensus::counts();
    const auto found = counts.find(className);
    return found == counts.end() ? 0 : found->second;
}

/** Makes an object of the class, checks a weak reference and the census while it lives, deletes
 *  it and checks both again. */
template <typename T>
void expectWeakAndCounted(const char* className, const std::function<T*()>& make)
{
    SCOPED_TRACE(className);
    lantern::CCObjectCensus::enable();
    const int before = live(className);
    T* object = make();
    ObjectWeakRef<T> weak = object;
    ObjectWeakRef<T> copy = weak;
    EXPECT_EQ(object, weak.get());
    EXPECT_EQ(before + 1, live(className));
    delete object;
    EXPECT_EQ(nullptr, weak.get());
    EXPECT_EQ(nullptr, static_cast<T*>(copy));
    EXPECT_EQ(before, live(className));
}

}  // namespace

TEST(ObjectWeakRefTest, ReadsNullOnceTheObjectIsDestroyedAndTheCensusCountsItMeanwhile)
{
    expectWeakAndCounted<Bone>("Bone", [] { return new Bone(); });
    expectWeakAndCounted<Slot>("Slot", [] { return new Slot(nullptr); });
    expectWeakAndCounted<Armature>("Armature", [] { return new Armature(nullptr); });
    expectWeakAndCounted<Animation>("Animation", [] { return new Animation(nullptr); });
    expectWeakAndCounted<AnimationState>("AnimationState", [] { return new AnimationState(); });
}

TEST(ObjectWeakRefTest, FollowsReassignmentAndIsNotFooledByANewObjectAtTheSameAddress)
{
    Bone* first = new Bone();
    Bone* second = new Bone();
    ObjectWeakRef<Bone> weak = first;
    weak = second;
    delete second;
    EXPECT_EQ(nullptr, weak.get()) << "it follows the object it was given last";
    weak = first;
    ObjectWeakRef<Bone> other;
    other = weak;
    weak = nullptr;
    EXPECT_EQ(first, other.get());
    delete first;
    EXPECT_EQ(nullptr, other.get());
    // A new object, maybe at the freed address, is not the old one.
    Bone* next = new Bone();
    EXPECT_EQ(nullptr, other.get());
    other = next;
    EXPECT_EQ(next, other.get());
    delete next;
}

TEST(ObjectWeakRefTest, AnAnimationOutlivesItsArmatureAndStillReturnsItsStates)
{
    Armature* armature = new Armature(nullptr);
    Animation* second = new Animation(armature);
    AnimationState* state = AnimationState::borrowObject();
    second->addLayer(0);
    second->addState(state);
    delete armature;
    EXPECT_EQ(nullptr, second->armature.get());
    second->advanceTime(0.1f);
    EXPECT_EQ(nullptr, second->gotoAndPlay("walk"));
    const size_t idle = AnimationState::poolSize();
    delete second;
    EXPECT_EQ(idle + 1, AnimationState::poolSize()) << "the state left on a layer goes back to the pool";
    EXPECT_EQ(nullptr, state->holder);
}
