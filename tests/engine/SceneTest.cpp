// Scene graph: transforms, reparenting, lookup, template copies and delayed destruction.
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::ComponentOf;
using engine::Engine;
using engine::Handle;
using engine::SceneObject;
using engine::Vec3;

// Frame length handed to frame(); at 1/60 s it is shorter than the 0.02 s fixed step, so some
// frames owe no fixed step at all.
constexpr double kFrame = 1.0 / 60.0;

// Compares each axis with an absolute tolerance, which absorbs the float rounding of rotations at
// the few-unit coordinates used here. The margin does not grow with the values.
void expectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(SceneGraph, WorldPositionFollowsParentRotationAndScale) {
  Engine e;
  auto& parent = e.scene().create("p");
  parent.setLocalPosition({1.0f, 2.0f, 3.0f});
  parent.setLocalEulerAngles({0.0f, 90.0f, 0.0f});
  parent.setLocalScale(Vec3{2.0f});
  auto& child = e.scene().create("c", &parent);
  child.setLocalPosition({1.0f, 0.0f, 0.0f});
  // Yaw of +90 degrees turns +x into -z; the parent's scale doubles the offset.
  expectNear(child.position(), {1.0f, 2.0f, 1.0f});
  // setPosition takes a world position, so the local one has to be solved back through the parent:
  // the offset (-1, -2, -3), turned back by 90 degrees and halved, gives (1.5, -1, -0.5).
  child.setPosition({0.0f, 0.0f, 0.0f});
  expectNear(child.position(), {0.0f, 0.0f, 0.0f});
  expectNear(child.lossyScale(), Vec3{2.0f});
}

TEST(SceneGraph, ReparentingKeepsTheWorldPlacement) {
  Engine e;
  auto& a = e.scene().create("a");
  a.setLocalPosition({0.0f, -5.0f, 0.0f});
  a.setLocalEulerAngles({0.0f, 45.0f, 0.0f});
  auto& b = e.scene().create("b");
  b.setLocalPosition({3.0f, 1.0f, -2.0f});
  auto& o = e.scene().create("o", &a);
  o.setLocalPosition({1.0f, 1.0f, 0.0f});
  // World placement under a: (1, 1, 0) turned by 45 degrees and lowered by 5 is about (0.707, -4,
  // -0.707). To stay there under b, the local position has to become about (-2.293, -5, 1.293).
  const Vec3 before = o.position();
  const engine::Quat rotBefore = o.rotation();
  o.setParent(&b);
  expectNear(o.position(), before);
  // The dot product of two unit quaternions is 1 when they are equal. The negated quaternion is
  // the same rotation but would give -1, so this also pins the sign.
  EXPECT_NEAR(glm::dot(o.rotation(), rotBefore), 1.0f, 1e-5f);
  EXPECT_EQ(o.parent(), &b);
  EXPECT_EQ(a.childCount(), 0u);
  // A null parent moves the object to the top level, again without shifting it in the world.
  o.setParent(nullptr);
  expectNear(o.position(), before);
}

TEST(SceneGraph, FindsChildrenByNameAndPath) {
  Engine e;
  auto& root = e.scene().create("Root");
  auto& holder = e.scene().create("Holder", &root);
  auto& core = e.scene().create("Core", &holder);
  e.scene().create("Core", &root);  // a direct child of the same name is found first
  EXPECT_EQ(root.find("Holder/Core"), &core);
  // No reference to the second Core was kept, so its parent tells the two apart.
  EXPECT_EQ(root.find("Core")->parent(), &root);
  EXPECT_EQ(root.find("Missing"), nullptr);
  // A scene path starts with the name of the top object, while a path given to an object is
  // relative to it and leaves out its own name.
  EXPECT_EQ(e.scene().find("Root/Holder"), &holder);
}

TEST(SceneGraph, ChildIsActiveOnlyWhenEveryAncestorIs) {
  Engine e;
  auto& a = e.scene().create("a");
  auto& b = e.scene().create("b", &a);
  auto& c = e.scene().create("c", &b);
  b.setActive(false);
  EXPECT_FALSE(c.activeInHierarchy());
  EXPECT_TRUE(c.activeSelf());
  // c is switched off while b already keeps it inactive, so activating b next must not bring c
  // back: each object's own flag survives changes above it.
  c.setActive(false);
  b.setActive(true);
  EXPECT_FALSE(c.activeInHierarchy());
  c.setActive(true);
  EXPECT_TRUE(c.activeInHierarchy());
}

// A component that references a sibling object and an outside object, to check remapping.
class Linker : public ComponentOf<Linker> {
 public:
  SceneObject* inside = nullptr;
  SceneObject* outside = nullptr;
  int awakes = 0;
  void awake() override { ++awakes; }
  // Runs on the copy, whose pointers still name the template's objects. An object inside the
  // copied tree maps to its counterpart in the copy, and one outside it maps to itself.
  void remapReferences(const engine::CloneMap& map) override {
    inside = map.map(inside);
    outside = map.map(outside);
  }
};

TEST(TemplateCopy, CopiesChildrenComponentsAndRemapsInnerReferences) {
  Engine e;
  auto& outside = e.scene().create("outside");
  auto& tmpl = e.scene().create("Figure", &e.scene().templates());
  tmpl.setTag("Enemy");
  tmpl.setLayer(15);
  auto& part = e.scene().create("Part", &tmpl);
  part.setLocalPosition({0.0f, 1.0f, 0.0f});
  auto& hidden = e.scene().create("Hidden", &tmpl);
  hidden.setActive(false);
  auto& link = tmpl.addComponent<Linker>();
  link.inside = &part;
  link.outside = &outside;
  EXPECT_EQ(link.awakes, 0);  // nothing under the templates runs

  auto& column = e.scene().create("Column");
  column.setLocalPosition({0.0f, -2.0f, 0.0f});
  // The copy goes under a running object, so its components wake, unlike those of the template.
  SceneObject& copy = e.scene().instantiate(tmpl, &column);
  EXPECT_EQ(copy.parent(), &column);
  EXPECT_EQ(copy.tag(), "Enemy");
  EXPECT_EQ(copy.layer(), 15);
  ASSERT_EQ(copy.childCount(), 2u);
  EXPECT_FALSE(copy.find("Hidden")->activeSelf());
  auto* copied = copy.getComponent<Linker>();
  // Stops the test here if the component is missing, since the lines below dereference it.
  ASSERT_NE(copied, nullptr);
  EXPECT_NE(copied, &link);
  EXPECT_EQ(copied->inside, copy.find("Part"));
  EXPECT_EQ(copied->outside, &outside);
  EXPECT_EQ(copied->awakes, 1);
  // The column's -2 plus Part's local 1 gives -1, so the copy keeps its local placement under the
  // new parent.
  expectNear(copy.find("Part")->position(), {0.0f, -1.0f, 0.0f});
  // The template itself is untouched.
  EXPECT_EQ(link.inside, &part);
  EXPECT_EQ(tmpl.childCount(), 2u);
}

struct Tagged : ComponentOf<Tagged> {
  int id = 0;
};
// Derives from Tagged through the second template argument, so a walk over Tagged has to visit it
// too.
struct TaggedMore : ComponentOf<TaggedMore, Tagged> {};
struct Other : ComponentOf<Other> {};

// Collects ids in the order of the walk, so comparing the result checks the order as well as the
// membership.
std::vector<int> taggedIds(engine::Scene& scene) {
  std::vector<int> ids;
  scene.forEachActiveOf<Tagged>([&](Tagged& t) { ids.push_back(t.id); });
  return ids;
}

TEST(TypedWalk, FindsTheActiveComponentsOfATypeAndItsDerivedOnesAsTheyComeAndGo) {
  Engine e;
  engine::Scene& scene = e.scene();
  auto& a = scene.create("a");
  a.addComponent<Tagged>().id = 1;
  a.addComponent<Other>();
  EXPECT_EQ(taggedIds(scene), (std::vector<int>{1})) << "the first walk finds those made before it";
  auto& b = scene.create("b");
  b.addComponent<TaggedMore>().id = 2;
  auto& hidden = scene.create("hidden");
  hidden.addComponent<Tagged>().id = 3;
  hidden.setActive(false);
  auto& gone = scene.create("gone");
  gone.addComponent<Tagged>().id = 4;
  EXPECT_EQ(taggedIds(scene), (std::vector<int>{1, 2, 4})) << "added later, derived, in creation order";
  scene.destroy(gone);
  // The frame lets the pending destruction finish before the next walk.
  e.frame(kFrame);
  EXPECT_EQ(taggedIds(scene), (std::vector<int>{1, 2}));
  hidden.setActive(true);
  // Disables the component alone; its object stays active, yet the walk must drop id 1. Meanwhile
  // id 3 returns behind 2, at its place in creation order.
  a.getComponent<Tagged>()->setEnabled(false);
  EXPECT_EQ(taggedIds(scene), (std::vector<int>{2, 3}));
  // A copy of a template registers its components too.
  auto& original = scene.create("original", &scene.templates());
  original.addComponent<Tagged>().id = 5;
  EXPECT_EQ(taggedIds(scene), (std::vector<int>{2, 3})) << "templates never run";
  scene.instantiate(original, nullptr);
  EXPECT_EQ(taggedIds(scene), (std::vector<int>{2, 3, 5}));
}

TEST(Destroy, AfterADelayInSecondsOfGameTime) {
  Engine e;
  auto& o = e.scene().create("shortLived");
  // The handle turns false once the object is gone, where the plain reference would dangle.
  Handle<SceneObject> h(&o);
  e.scene().destroy(o, 0.5f);
  int frames = 0;
  // The cap makes the test fail instead of looping forever if the object is never destroyed.
  while (h && frames < 100) {
    e.frame(kFrame);
    ++frames;
  }
  EXPECT_EQ(frames, 30);  // 30 frames of 1/60 s
  EXPECT_EQ(e.scene().find("shortLived"), nullptr);
}

TEST(Destroy, ObjectDestroyedInsideAnUpdateIsSafeAndSkipped) {
  Engine e;
  struct Killer : ComponentOf<Killer> {
    SceneObject* victim = nullptr;
    void update() override {
      if (victim != nullptr) {
        scene().destroy(*victim);
        // Cleared at once, because the next frame's update would otherwise destroy through a
        // pointer to an object already gone.
        victim = nullptr;
      }
    }
  };
  struct Counter : ComponentOf<Counter> {
    // Points to a count outside the component, which can still be read after the component is
    // destroyed. It must be set before the first frame, as update() does not check it for null.
    int* n = nullptr;
    void update() override { ++*n; }
  };
  int updates = 0;
  auto& victim = e.scene().create("victim");
  auto& killer = e.scene().create("killer").addComponent<Killer>();
  victim.addComponent<Counter>().n = &updates;  // created after the killer: runs after it
  killer.victim = &victim;
  e.frame(kFrame);
  EXPECT_EQ(updates, 0);
  // A second frame shows that the update was dropped for good and not just put off.
  e.frame(kFrame);
  EXPECT_EQ(updates, 0);
}

// Sixty frames of 1/60 s make 1 s, which holds 50 steps of 0.02 s; every six frames bring 0.1 s,
// or five steps. The total is compared exactly, so rounding that left the last step owed would
// show as 49.
TEST(FrameTiming, FiftyFixedStepsInSixtyFramesOfASecond) {
  Engine e;
  struct Steps : ComponentOf<Steps> {
    int fixed = 0;
    void fixedUpdate() override { ++fixed; }
  };
  auto& s = e.scene().create("s").addComponent<Steps>();
  std::vector<int> perFrame;
  for (int i = 0; i < 60; ++i) {
    const int before = s.fixed;
    e.frame(kFrame);
    // Keeps the steps of each frame, since a total of 50 could also come from frames that bunch
    // several steps together.
    perFrame.push_back(s.fixed - before);
  }
  EXPECT_EQ(s.fixed, 50);
  EXPECT_NEAR(e.time().time(), 1.0f, 1e-6f);
  for (int n : perFrame) {
    EXPECT_LE(n, 1);  // 1/60 s never owes two steps of 0.02 s
  }
  EXPECT_EQ(e.time().fixedDeltaTime(), 0.02f);
}

TEST(FrameTiming, ALongStallIsClampedNotReplayed) {
  Engine e;
  // Calls the clock directly, without running a frame; the result is the number of fixed steps
  // this frame owes.
  EXPECT_EQ(e.time().beginFrame(5.0), 5);  // 0.1 s at most: five steps, not 250
}

}  // namespace
