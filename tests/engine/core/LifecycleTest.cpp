/*
 * Checks when the engine calls a behaviour's methods and what becomes of objects, components and
 * handles on destruction. Recorders write each call into one shared journal, which the tests
 * compare whole and clear between steps, so an extra or misplaced call fails as surely as a
 * missing one. Most steps need World::Frame, since Start, updates and destruction happen there and
 * not at the call that asks for them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

std::vector<std::string> journal;

class Recorder : public Behaviour {
  public:
    // The tag tells several recorders apart in the shared journal.
    explicit Recorder(std::string tag = "r") : tag_(std::move(tag)) {}
    void Awake() override { journal.push_back(tag_ + ".Awake"); }
    void OnEnable() override { journal.push_back(tag_ + ".OnEnable"); }
    void Start() override { journal.push_back(tag_ + ".Start"); }
    void Update() override { journal.push_back(tag_ + ".Update"); }
    void LateUpdate() override { journal.push_back(tag_ + ".LateUpdate"); }
    void OnDisable() override { journal.push_back(tag_ + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(tag_ + ".OnDestroy"); }

  private:
    std::string tag_;
};

// Adds a Recorder from inside its own Update, once.
class Spawner : public Behaviour {
  public:
    void Update() override {
        // Without this guard a further Recorder would be added each frame and its calls would mix
        // with those under test.
        if (!done_) {
            done_ = true;
            gameObject().AddComponent<Recorder>("late");
        }
    }

  private:
    bool done_ = false;
};

class Lifecycle : public ::testing::Test {
  protected:
    void SetUp() override {
        // Reset comes before the clearing, so anything a leftover Recorder writes while it is torn
        // down is dropped too.
        World::Reset();
        journal.clear();
    }
};

} // namespace

TEST_F(Lifecycle, OrderOverFramesAndRemoval) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Recorder>();
    // Awake and OnEnable run inside AddComponent; Start waits for the first frame.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    journal.clear();
    World::Get().Frame(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Start", "r.Update", "r.LateUpdate"}));
    journal.clear();
    World::Get().Frame(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Update", "r.LateUpdate"}));
    journal.clear();
    go->SetActive(false);
    // The frame shows that an inactive object gets no updates: OnDisable stays the only entry.
    World::Get().Frame(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable"}));
    journal.clear();
    go->SetActive(true);
    // Activating again repeats OnEnable but not Awake, and the last frame below shows that Start
    // is not repeated either.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnEnable"}));
    journal.clear();
    Destroy(go);
    EXPECT_TRUE(journal.empty()) << "destruction waits for the end of the frame";
    World::Get().Frame(0.016f);
    // The doomed object still gets its full last frame, and only then is it disabled and
    // destroyed, in that order.
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Update", "r.LateUpdate", "r.OnDisable", "r.OnDestroy"}));
}

TEST_F(Lifecycle, ComponentCreatedDuringFrameStartsNextFrame) {
    GameObject* go = GameObject::Create("a");
    go->AddComponent<Spawner>();
    World::Get().Frame(0.016f);
    // Awake and OnEnable come at once, even in the middle of an Update pass. Start and the
    // updates, LateUpdate included, are held back to the next frame, so a new component never
    // joins a frame halfway.
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Awake", "late.OnEnable"}));
    journal.clear();
    World::Get().Frame(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(Lifecycle, InactiveObjectWaitsForActivationAndDisabledBehaviourForEnable) {
    GameObject* parent = GameObject::Create("p");
    GameObject* child = GameObject::Create("c", &parent->transform());
    parent->SetActive(false);
    // Added under an inactive parent, the component does not even get Awake. That call is owed
    // until the parent is activated.
    auto* r = child->AddComponent<Recorder>();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    World::Get().Frame(0.016f);
    EXPECT_TRUE(journal.empty());
    parent->SetActive(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.Awake", "r.OnEnable"}));
    journal.clear();
    // Disabled before its first frame, so Start has not run yet. It stays due and comes in the
    // first frame after enabling, ahead of Update.
    r->set_enabled(false);
    World::Get().Frame(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnDisable"})) << "no Start while disabled";
    journal.clear();
    r->set_enabled(true);
    World::Get().Frame(0.016f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r.OnEnable", "r.Start", "r.Update", "r.LateUpdate"}));
}

TEST_F(Lifecycle, TemplateAwakesOnceWholeTreeIsBuilt) {
    // Added before the Recorder on purpose: if Awake ran right at AddComponent, as it does on a
    // live object, the sibling would not exist yet and the flag would stay false.
    struct NeedsSibling : Behaviour {
        bool sawSibling = false;
        void Awake() override { sawSibling = GetComponent<Recorder>() != nullptr; }
    };
    Resources::Register("Test/Pair", [] {
        GameObject* go = GameObject::Create("pair");
        go->AddComponent<NeedsSibling>();
        go->AddComponent<Recorder>();
        return go;
    });
    GameObject* go = Instantiate(Resources::Load("Test/Pair"), Vector3(1, 2, 3), Quaternion(1, 0, 0, 0));
    ASSERT_NE(go, nullptr);
    EXPECT_TRUE(go->GetComponent<NeedsSibling>()->sawSibling);
    EXPECT_EQ(go->transform().position(), Vector3(1, 2, 3));
    // A name that was never registered ends in a null object, not in a failure, so callers have to
    // check.
    EXPECT_EQ(Instantiate(Resources::Load("Test/Missing")), nullptr);
}

TEST_F(Lifecycle, HandlesReadEmptyAfterDestruction) {
    GameObject* go = GameObject::Create("a");
    GameObject* child = GameObject::Create("b", &go->transform());
    auto* r = child->AddComponent<Recorder>();
    Ref<GameObject> goRef(go), childRef(child);
    Ref<Recorder> rRef(r);
    // A handle to the base class made from another handle follows the same target and must empty
    // along with it.
    Ref<Behaviour> asBase = rRef;
    // Only the parent is destroyed, yet the child and the child's component go with it.
    Destroy(go);
    EXPECT_TRUE(goRef && childRef && rRef) << "alive until the end of the frame";
    World::Get().Frame(0.016f);
    EXPECT_FALSE(goRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(rRef);
    EXPECT_FALSE(asBase);
    // A fresh object in the reused slot is not mistaken for the old one.
    GameObject* fresh = GameObject::Create("c");
    EXPECT_FALSE(goRef);
    EXPECT_TRUE(Ref<GameObject>(fresh));
}

// The test build keeps assert() on: following a dead Ref stops the program instead of reading null.
TEST_F(Lifecycle, FollowingADeadRefAsserts) {
    // The threadsafe style runs the test program anew for the dying child instead of going on from
    // a bare fork, which is unreliable once other threads exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    GameObject* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    Destroy(go);
    World::Get().Frame(0.016f);
    EXPECT_DEATH(ref->name(), "Ref used after its target was destroyed");
}

TEST_F(Lifecycle, DestroyComponentAloneAndAfterDelay) {
    GameObject* go = GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Ref<Recorder> ref(r);
    World::Get().Frame(0.016f);
    journal.clear();
    // The delay runs over frames: 0.02 + 0.02 = 0.04 s is still short of 0.05, and the third
    // frame, at 0.06, passes it.
    Destroy(r, 0.05f);
    World::Get().Frame(0.02f);
    World::Get().Frame(0.02f);
    EXPECT_TRUE(ref);
    World::Get().Frame(0.02f);
    EXPECT_FALSE(ref);
    // Destroying a component leaves its object alive; only the component is gone from it.
    EXPECT_NE(GameObject::Find("a"), nullptr);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(journal.back(), "r.OnDestroy");
}

TEST_F(Lifecycle, FindByNameTagTypeAndChildPath) {
    GameObject* a = GameObject::Create("Castle");
    a->set_tag("Player Castle");
    GameObject* b = GameObject::Create("Tower", &a->transform());
    GameObject* c = GameObject::Create("Flag", &b->transform());
    c->AddComponent<Recorder>();
    EXPECT_EQ(GameObject::Find("Tower"), b);
    EXPECT_EQ(GameObject::FindWithTag("Player Castle"), a);
    EXPECT_EQ(a->transform().Find("Tower/Flag"), &c->transform());
    // A path starts at the direct children, so a grandchild is not found by its bare name.
    EXPECT_EQ(a->transform().Find("Flag"), nullptr);
    EXPECT_NE(FindObjectOfType<Recorder>(), nullptr);
    // The flag itself is not switched off; it is inactive only through its parent. Searches over
    // the world skip it all the same, unless FindObjectOfType is told to include inactive objects.
    b->SetActive(false);
    EXPECT_EQ(GameObject::Find("Flag"), nullptr) << "inactive objects are not found by name";
    EXPECT_EQ(a->transform().Find("Tower/Flag"), &c->transform()) << "child lookup sees inactive children";
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(FindObjectOfType<Recorder>(true), nullptr);
}
