/*
 * Checks the rules of a world of land tiles and build objects: numbering, offers, unlocking,
 * markers, stages, saving and queries. SetUp loads a small scene, and InitWorld then starts the
 * world, which reads any saved values a test has put into LocalDataBuffer beforehand. Most tests
 * then unlock objects by name and look at what follows. Some effects are there as soon as the
 * unlock returns, such as payment, experience, markers and the stage index, while growth, diamonds
 * and the build effect's return to the pool need stepped time.
 */
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "GameBootFixture.h"
#include "assets/ObjectPool.h"
#include "boot/GameApp.h"
#include "engine/object/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "game/BoatProxy.h"
#include "game/BuildObj.h"
#include "game/BuildTip.h"
#include "game/GameMgr.h"
#include "game/World.h"
#include "persistence/LocalDataBuffer.h"
#include "support/GameFixture.h"

namespace island {
namespace {

using engine::GameObject;

// A hand-made world of 13 objects (ids in brackets):
//   Start  L0a [0], L0b [1]            land, stage 0, unlocked by default
//   Stage1 L1a [2] sand 30, T1 [3] Tree wood 20, L1b [4] sand 40, C1 [5] Crops stone 10
//   Stage2 L2a [6] sand 50 stone 10, B2 [7] Bonfire wood 30
//   Stage3 L3a [8] sand 60, A3 [9] Arbor wood 10 sand 10
//   Late   L5a [10] sand 10, H5 [11] Building wood 5, L11 [12] land of stage 11 sand 1
// Stage 4 has no objects: the offer order stops there.
class WorldTest : public testing_support::GameTest {
  protected:
    // Points the engine at the test data, so that the scene and templates come from there and not
    // from the game's own resources.
    std::filesystem::path ResourceRoot() const override {
        return std::filesystem::path(ISLAND_TEST_DATA_DIR) / "resources";
    }
    // The log is cleared once the managers have started, because later tests count errors and
    // warnings exactly. The scene is loaded here but the world is not yet initialised, which
    // leaves a test room to write saved values first.
    void SetUp() override {
        GameTest::SetUp();
        ObjectPool::Instance().Init();
        GameMgr::Instance()->Init();
        // The test resources have no windows: the control window's missing
        // template is not what these tests are about.
        engine::Log::ClearMemory();
        ASSERT_TRUE(Eng().GetResources().LoadSceneObjects("scenes/TinyIsland"));
    }
    // Sets the world up, as the scene manager does at boot.
    World& InitWorld() {
        // Obj, Marked and Unlock all go through this pointer, so InitWorld has to run before any
        // of them.
        world = GetScene().Find("SceneMgr/World0")->GetComponent<World>();
        world->Init(0);
        return *world;
    }
    // Finds an object by its name in the scene. A reference has to refer to something, so an
    // unknown name marks the test as failed and yields the first object.
    BuildObj& Obj(const std::string& name) {
        for (BuildObj* b : world->BuildList()) {
            if (b->gameObject().Name() == name)
                return *b;
        }
        ADD_FAILURE() << "no object " << name;
        return *world->BuildList().front();
    }
    // Overwrites all three stocks, so nothing an earlier unlock has spent carries over.
    void SetResources(int wood, int stone, int sand) {
        GameMgr::Instance()->Wood->SetValue(wood);
        GameMgr::Instance()->Stone->SetValue(stone);
        GameMgr::Instance()->Sand->SetValue(sand);
    }
    // 1000 of each is well above the highest need in the scene (sand 60), so after this call only
    // the stage rule or an earlier unlock can refuse an object.
    void Rich() { SetResources(1000, 1000, 1000); }
    // Refills before paying, so a long chain of unlocks cannot run dry. It steps no frame: the
    // caller sees the state right after the unlock, before any growth or diamonds.
    void Unlock(const std::string& name) {
        Rich();
        ASSERT_TRUE(Obj(name).TryUnlock()) << name;
    }
    // Collects the names of the objects that have a marker, and on the way checks the link from
    // the other side: each marker must point back at its object and be active.
    std::set<std::string> Marked() {
        std::set<std::string> names;
        for (BuildObj* b : world->BuildList()) {
            if (BuildTip* tip = b->Tip()) {
                EXPECT_EQ(tip->build.Get(), b);
                EXPECT_TRUE(tip->gameObject().ActiveSelf());
                names.insert(b->gameObject().Name());
            }
        }
        return names;
    }
    // Turns a null result into "none", so a query that finds nothing fails with a readable
    // comparison instead of a crash.
    static std::string NameOf(const BuildObj* b) { return b ? b->gameObject().Name() : "none"; }
    // Converts seconds to frames at 60 per second. The added 0.5 rounds to the nearest frame: 1.3
    // s gives 78 frames even if the product falls slightly short of 78.
    void RunFor(float seconds) { Step(static_cast<int>(seconds * 60.f + 0.5f)); }

    World* world = nullptr;
};

TEST_F(WorldTest, ObjectsAreNumberedGroupByGroupAndOnlyUnlockedOnesShow) {
    InitWorld();
    ASSERT_EQ(world->BuildList().size(), 13u);
    // Ids are also part of the save keys: L1a is id 2 and is saved as UnlockState_world0_id2.
    // Another numbering would attach saved unlocks to other objects.
    for (int i = 0; i < 13; ++i) {
        EXPECT_EQ(world->BuildList()[i]->Id, i);
        EXPECT_EQ(world->BuildList()[i]->World, world);
    }
    EXPECT_EQ(Obj("L1b").Id, 4);
    EXPECT_EQ(Obj("H5").Id, 11);
    EXPECT_TRUE(Obj("L0a").gameObject().ActiveSelf());
    EXPECT_FALSE(Obj("L1a").gameObject().ActiveSelf());
    EXPECT_FALSE(Obj("T1").gameObject().ActiveSelf());
    EXPECT_EQ(world->LastUnlockIndex->Value(), 1);
    EXPECT_EQ(world->BuildDic().at(1).size(), 4u);
    EXPECT_FALSE(world->BuildDic().contains(4));
    // The argument true counts land and false counts the other objects. Land is L0a, L0b, L1a,
    // L1b, L2a, L3a, L5a and L11, of which the first two are unlocked, hence the progress of 2 /
    // 8.
    EXPECT_EQ(world->GetUnlockCount(true), 2);
    EXPECT_EQ(world->GetUnlockCount(false), 0);
    EXPECT_FLOAT_EQ(world->GetLandUnlockProgress(), 2.f / 8.f);
    EXPECT_EQ(Marked(), (std::set<std::string>{"L1a", "T1", "L1b", "C1"}));
    const glm::vec3 tip = Obj("L1a").Tip()->transform().Position();
    EXPECT_FLOAT_EQ(tip.x, 6.f);
    EXPECT_FLOAT_EQ(tip.y, -0.56f);
    EXPECT_FLOAT_EQ(tip.z, 0.f);
}

TEST_F(WorldTest, OffersFollowStageAndHierarchyOrderAndStopAtAGap) {
    InitWorld();
    EXPECT_EQ(NameOf(world->GetNextBuildObj(1, true)), "L1a");
    EXPECT_EQ(NameOf(world->GetNextBuildObj(1, false)), "T1");
    EXPECT_EQ(NameOf(world->GetNextBuildObj(0, true)), "L1a") << "stage 0 is all unlocked";
    Unlock("L1a");
    EXPECT_EQ(NameOf(world->GetNextBuildObj(1, true)), "L1b");
    // The order matters for the build objects: B2 needs all of stage 1, so T1 and C1 come before
    // it, and A3 needs all of stage 2, so B2 comes before A3.
    for (const char* name : {"L1b", "L2a", "L3a", "T1", "C1", "B2", "A3"})
        Unlock(name);
    // Stage 5 still has locked objects, but no search starting below 4 reaches them.
    EXPECT_EQ(world->GetNextBuildObj(1, true), nullptr);
    EXPECT_EQ(world->GetNextBuildObj(1, false), nullptr);
    EXPECT_EQ(NameOf(world->GetNextBuildObj(5, true)), "L5a");
    EXPECT_EQ(NameOf(world->GetNextBuildObj(5, false)), "H5");
    // L11 is still locked in stage 11, but the search starts at stage 6, which has no objects, and
    // ends there.
    EXPECT_EQ(world->GetNextBuildObj(6, true), nullptr);
}

TEST_F(WorldTest, UnlockRule) {
    InitWorld();
    // The rows sit on the limits. T1 needs wood 20: 20 is enough, 19 is not, even with 1000 of the
    // rest. L2a has its sand but 9 stone of the 10 it needs. L0a is refused because it is already
    // unlocked.
    struct Case {
        const char* name;
        int wood, stone, sand;
        bool can;
    };
    // Stage 1 needs nothing before it; only the resources an object needs count.
    for (const Case c :
         {Case{"T1", 20, 0, 0, true}, Case{"T1", 19, 1000, 1000, false}, Case{"C1", 0, 10, 0, true},
          Case{"L1a", 0, 0, 30, true}, Case{"L1a", 1000, 1000, 29, false},
          Case{"L2a", 0, 9, 50, false}, Case{"L0a", 1000, 1000, 1000, false}}) {
        SCOPED_TRACE(c.name);
        SetResources(c.wood, c.stone, c.sand);
        EXPECT_EQ(Obj(c.name).CanUnlock(), c.can);
    }
    // A build object of stage 3 waits for all of stage 2, whatever it owns.
    Rich();
    EXPECT_FALSE(Obj("A3").CanUnlock());
    EXPECT_FALSE(Obj("B2").CanUnlock()) << "stage 1 is not done";
    // Land has no stage condition: stage 5 land goes before stage 2.
    EXPECT_TRUE(Obj("L5a").CanUnlock());
    Unlock("L2a");
    EXPECT_FALSE(Obj("A3").CanUnlock()) << "B2 of stage 2 is still locked";
    for (const char* name : {"L1a", "T1", "L1b", "C1", "B2"})
        Unlock(name);
    // Paying for B2 left 970 wood and the full 1000 sand, far more than the 10 of each that A3
    // needs, so the finished stage 2 is what changed the answer.
    EXPECT_TRUE(Obj("A3").CanUnlock());
}

TEST_F(WorldTest, AFailedUnlockChangesNothing) {
    InitWorld();
    // One wood short of the 20 that T1 needs.
    SetResources(19, 10, 5);
    MessageLog unlocks(SendType::BuildUnlock);
    EXPECT_FALSE(Obj("T1").TryUnlock());
    EXPECT_FALSE(Obj("T1").Unlocked());
    EXPECT_EQ(GameMgr::Instance()->Wood->Value(), 19);
    EXPECT_EQ(GameMgr::Instance()->Exp->Value(), 0);
    EXPECT_EQ(unlocks.Count(), 0u);
    // Diamonds from a successful unlock arrive after 1.4 s, so 2 s is long enough to show that
    // none were sent.
    RunFor(2.f);
    EXPECT_EQ(GameMgr::Instance()->Diamond->Value(), 0);
}

TEST_F(WorldTest, UnlockingPaysConsumesAndAnnounces) {
    InitWorld();
    struct Case {
        const char* name;
        int exp, diamonds;
    };
    for (const Case c : {Case{"L1a", 20, 5}, Case{"T1", 40, 8}}) {
        SCOPED_TRACE(c.name);
        SetResources(100, 100, 100);
        // Both start from zero in each row, so the 40 and 8 of T1 do not include the 20 and 5 of
        // L1a.
        GameMgr::Instance()->Exp->SetValue(0);
        GameMgr::Instance()->Diamond->SetValue(0);
        BuildObj& b = Obj(c.name);
        // Made inside the loop and before the unlock, so it counts the messages of this row alone.
        MessageLog unlocks(SendType::BuildUnlock);
        ASSERT_TRUE(b.TryUnlock());
        // L1a takes 30 sand and leaves 70. T1 takes 20 wood and leaves 80. The stock an object
        // does not need stays at 100.
        EXPECT_EQ(GameMgr::Instance()->Wood->Value(), 100 - b.WoodNeed);
        EXPECT_EQ(GameMgr::Instance()->Sand->Value(), 100 - b.SandNeed);
        EXPECT_TRUE(b.Unlocked());
        EXPECT_TRUE(LocalDataBuffer::Bools().at(fmt::format("UnlockState_world0_id{}", b.Id)));
        ASSERT_EQ(unlocks.Count(), 1u);
        EXPECT_EQ(unlocks.First<BuildObj*>(0), &b);
        EXPECT_EQ(GameMgr::Instance()->Exp->Value(), c.exp) << "at once";
        // The diamonds are handed over after 0.2 s and arrive 1.2 s later.
        RunFor(1.3f);
        EXPECT_EQ(GameMgr::Instance()->Diamond->Value(), 0);
        // Together with the 1.3 s before, this makes 1.5 s, just past the arrival at 0.2 + 1.2 =
        // 1.4 s.
        RunFor(0.2f);
        EXPECT_EQ(GameMgr::Instance()->Diamond->Value(), c.diamonds);
        RunFor(4.f);
        EXPECT_EQ(GameMgr::Instance()->Diamond->Value(), c.diamonds) << "once";
    }
}

TEST_F(WorldTest, TheBuildEffectStandsAboveTheObjectAndGoesBackAfterFiveSeconds) {
    InitWorld();
    Unlock("L1a");
    GameObject* effect = GetScene().Find("Pool/BuildOver(Clone)");
    ASSERT_NE(effect, nullptr);
    const glm::vec3 p = effect->transform().Position();
    EXPECT_FLOAT_EQ(p.x, 6.f);
    EXPECT_FLOAT_EQ(p.y, 0.3f);
    // Its particles play, its children's too.
    EXPECT_TRUE(effect->GetComponent<engine::ParticleSystem>()->IsPlaying());
    EXPECT_TRUE(effect->transform()
                    .Find("Sparks")
                    ->gameObject()
                    .GetComponent<engine::ParticleSystem>()
                    ->IsPlaying());
    RunFor(4.9f);
    EXPECT_TRUE(effect->ActiveSelf());
    // The two waits enclose the five seconds: still active at 4.9 s, gone at 5.1 s.
    RunFor(0.2f);
    EXPECT_FALSE(effect->ActiveSelf());
    // Unlocked only after the first effect has gone inactive, so that the pool has one to hand
    // out. Comparing the pointers shows that it is the same object and not a new copy.
    Unlock("L1b");
    EXPECT_EQ(GetScene().Find("Pool/BuildOver(Clone)"), effect) << "reused from the pool";
}

TEST_F(WorldTest, AnUnlockedObjectGrowsFromNothingToItsSize) {
    InitWorld();
    BuildObj& b = Obj("L1a");
    Unlock("L1a");
    EXPECT_TRUE(b.gameObject().ActiveSelf());
    // No frame has run since the unlock, so the scale is exactly zero although the object is
    // already active.
    EXPECT_EQ(b.transform().LocalScale(), glm::vec3(0.f));
    RunFor(0.25f);
    const glm::vec3 half = b.transform().LocalScale();
    EXPECT_GT(half.x, 0.5f);
    EXPECT_LT(half.x, 2.f);
    // 0.55 s after the unlock the growth is over. The exact comparison requires it to end on the
    // object's own scale, not merely near it.
    RunFor(0.3f);
    EXPECT_EQ(b.transform().LocalScale(), glm::vec3(2.f, 1.f, 2.f));
}

TEST_F(WorldTest, ASavedUnlockShowsAtFullSizeWithoutGrowing) {
    // Written before InitWorld, because Init reads the saved state. Id 2 is L1a.
    LocalDataBuffer::SetBool("UnlockState_world0_id2", true);
    LocalDataBuffer::SetInt("LastUnlock_id0", 1);
    InitWorld();
    BuildObj& b = Obj("L1a");
    EXPECT_TRUE(b.gameObject().ActiveSelf());
    EXPECT_EQ(b.transform().LocalScale(), glm::vec3(2.f, 1.f, 2.f));
    EXPECT_FALSE(engine::tween::IsTweening(&b.transform()));
    EXPECT_EQ(b.Tip(), nullptr);
    EXPECT_FALSE(Obj("T1").gameObject().ActiveSelf());
}

TEST_F(WorldTest, TheStageAdvancesWhenItsLandIsUnlockedAndMarkersFollow) {
    InitWorld();
    Unlock("L1a");
    // L1b, the other land tile of stage 1, is still locked, so the index stays.
    EXPECT_EQ(world->LastUnlockIndex->Value(), 1);
    EXPECT_EQ(Marked(), (std::set<std::string>{"T1", "L1b", "C1"}));
    Unlock("L1b");
    // Locked build objects of stage 1 do not hold the stage back, and keep
    // their markers.
    EXPECT_EQ(world->LastUnlockIndex->Value(), 2);
    EXPECT_EQ(LocalDataBuffer::Ints().at("LastUnlock_id0"), 2);
    EXPECT_EQ(Marked(), (std::set<std::string>{"T1", "C1", "L2a", "B2"}));
    // Taken while T1 is still locked: once it is unlocked, T1 no longer has a marker to ask for.
    GameObject* t1Marker = &Obj("T1").Tip()->gameObject();
    Unlock("T1");
    EXPECT_EQ(Marked(), (std::set<std::string>{"C1", "L2a", "B2"}));
    EXPECT_EQ(world->LastUnlockIndex->Value(), 2) << "build objects never move the stage";
    // Markers go back to the pool and are taken again for the next stage.
    EXPECT_FALSE(t1Marker->ActiveSelf());
    // A marker in the pool must let go of its object, or it would still point at T1 when it is
    // next handed out.
    EXPECT_EQ(t1Marker->GetComponent<BuildTip>()->build.Get(), nullptr);
    Unlock("L2a");
    EXPECT_EQ(world->LastUnlockIndex->Value(), 3);
    // The pointer saved earlier shows that this very marker is in use again, which the names alone
    // could not tell.
    EXPECT_TRUE(t1Marker->ActiveSelf());
    EXPECT_EQ(Marked(), (std::set<std::string>{"C1", "B2", "L3a", "A3"}));
}

TEST_F(WorldTest, TheStageMovesOnByOnePerLandChange) {
    InitWorld();
    // Stage 2's land is done first: stage 1 still holds the index.
    Unlock("L2a");
    EXPECT_EQ(world->LastUnlockIndex->Value(), 1);
    Unlock("L1a");
    Unlock("L1b");
    EXPECT_EQ(world->LastUnlockIndex->Value(), 2) << "one step, though stage 2 is done too";
    // A land change moves the index past the current stage if that stage's land is done, whichever
    // tile changed. L3a moves it past stage 2, finished long before, and L11 then moves it past
    // stage 3.
    Unlock("L3a");
    EXPECT_EQ(world->LastUnlockIndex->Value(), 3);
    Unlock("L11");
    EXPECT_EQ(world->LastUnlockIndex->Value(), 4);
    Unlock("L5a");
    EXPECT_EQ(world->LastUnlockIndex->Value(), 4) << "stage 4 has no objects: the index stays";
}

TEST_F(WorldTest, UnlockAllFloorWritesEveryTileAndStepsTheStageOncePerWrite) {
    InitWorld();
    int writes = 0;
    // Passing false keeps the listener from being called on registration, so the count holds only
    // the writes made by UnlockAllFloor.
    Obj("L0a").IsUnlock->AddListener(LocalBindBoolValue::Handler([&](bool) { ++writes; }), false);
    world->UnlockAllFloor();
    EXPECT_EQ(writes, 1) << "already unlocked tiles are written too";
    EXPECT_EQ(world->GetUnlockCount(true), 8);
    EXPECT_EQ(world->GetUnlockCount(false), 0);
    EXPECT_FLOAT_EQ(world->GetLandUnlockProgress(), 1.f);
    // L1b moves the stage to 2, L2a to 3, L3a to 4; L5a and L11 find no stage 4.
    EXPECT_EQ(world->LastUnlockIndex->Value(), 4);
}

TEST_F(WorldTest, QueriesByTypeDistanceAndRest) {
    InitWorld();
    EXPECT_EQ(world->GetBuildObj(EnumBuildType::Sand).size(), 8u);
    EXPECT_EQ(world->GetBuildObjUnlock(EnumBuildType::Sand).size(), 2u);
    EXPECT_EQ(world->GetBuildObj(EnumBuildType::Tree).size(), 1u);
    EXPECT_TRUE(world->GetBuildObjUnlock(EnumBuildType::Tree).empty());
    // (1.5, 0, 0) is as far from L0a as from L0b: the earlier one wins.
    EXPECT_EQ(NameOf(world->GetClosestUnlockBuildObj(EnumBuildType::Sand, {1.5f, -0.7f, 0.f})),
              "L0a");
    EXPECT_EQ(NameOf(world->GetClosestUnlockBuildObj(EnumBuildType::Sand, {2.f, -0.7f, 0.f})),
              "L0b");
    EXPECT_EQ(world->GetClosestUnlockBuildObj(EnumBuildType::Tree, {0.f, 0.f, 0.f}), nullptr);
    // Workers rest on default land or land of stage 10 or less.
    Unlock("L11");
    Unlock("L1a");
    std::set<std::string> rest;
    // GetRestObj picks among several tiles, so one call proves little. With an even draw among
    // three tiles, 200 calls practically cannot miss one, and the set comparison also rules out
    // L11.
    for (int i = 0; i < 200; ++i)
        rest.insert(NameOf(world->GetRestObj()));
    EXPECT_EQ(rest, (std::set<std::string>{"L0a", "L0b", "L1a"}));
}

TEST_F(WorldTest, AWorldWithoutRestingLandSaysSoOnce) {
    // The first two tiles are unlocked by default. A saved false overrides that and leaves the
    // world with no unlocked land.
    LocalDataBuffer::SetBool("UnlockState_world0_id0", false);
    LocalDataBuffer::SetBool("UnlockState_world0_id1", false);
    InitWorld();
    EXPECT_EQ(world->GetRestObj(), nullptr);
    EXPECT_EQ(world->GetRestObj(), nullptr);
    // Two calls, one error: the repeated call still returns null but does not log again.
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error), 1u);
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Error, "no unlocked land"));
}

TEST_F(WorldTest, BadBuildFieldsAreLoggedAndReadAsDefaults) {
    // Three fields are bad: an unknown type name, a negative need and a text where a vector
    // belongs. Each falls back to its default with one warning, which makes the count of 3 below.
    // The good fields beside them keep their values.
    const auto node = nlohmann::json::parse(R"({"name": "Odd", "components": [
        {"type": "BuildObj", "buildType": "Castle", "unlockIndex": 2, "woodNeed": -5, "sandNeed": 7},
        {"type": "BoatProxy", "offsetXYZ": "wide"}]})");
    GameObject* o = Eng().GetResources().BuildTree(node, "odd.json", nullptr, false);
    ASSERT_NE(o, nullptr);
    const BuildObj& b = *o->GetComponent<BuildObj>();
    EXPECT_EQ(b.BuildType, EnumBuildType::Sand);
    EXPECT_EQ(b.UnlockIndex, 2);
    EXPECT_EQ(b.WoodNeed, 0);
    EXPECT_EQ(b.SandNeed, 7);
    EXPECT_EQ(o->GetComponent<BoatProxy>()->offsetXYZ, glm::vec3(0.2f, 0.1f, 0.2f));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "\"buildType\""));
    EXPECT_TRUE(engine::Log::Contains(engine::LogLevel::Warning, "\"woodNeed\" -5"));
    EXPECT_EQ(engine::Log::Count(engine::LogLevel::Warning), 3u);
    // The type may also be given as a number, and 6 reads as Building.
    const auto numbered = nlohmann::json::parse(
        R"({"name": "N", "components": [{"type": "BuildObj", "buildType": 6}]})");
    EXPECT_EQ(Eng()
                  .GetResources()
                  .BuildTree(numbered, "n.json", nullptr, false)
                  ->GetComponent<BuildObj>()
                  ->BuildType,
              EnumBuildType::Building);
}

}  // namespace
}  // namespace island
