// The drawing components as the game uses them without a window: shared and instanced materials,
// mesh combining and shapes, particle systems that play and finish, trails, decals, camera.
#include "engine/render/Camera.h"
#include "engine/render/DecalProjector.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace engine;

// Builds small scenes and meshes in code and checks the state the components expose instead of
// pixels. Tests of behaviour over time set up an object, step the engine with runFrames by this
// fixed frame length, then read counts and flags. Their frame numbers are worked out from
// durations and lifetimes, so changing this constant shifts what they see. Shape tests measure the
// geometry itself, with signedVolume for size and winding and facesOutwards for agreement between
// winding and normals.
constexpr double kFrame = 1.0 / 60.0;

// Time advances by a fixed step and not by the clock, so 30 frames are half a second of game time
// however fast the test runs.
void runFrames(Engine& e, int n) {
  for (int i = 0; i < n; ++i) {
    e.frame(kFrame);
  }
}

void expectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

/// Signed volume of a closed mesh (divergence theorem); positive when faces wind outwards.
float signedVolume(const Mesh& m) {
  double v = 0.0;
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Vec3& a = m.positions[m.indices[t]];
    const Vec3& b = m.positions[m.indices[t + 1]];
    const Vec3& c = m.positions[m.indices[t + 2]];
    // Each triangle and the origin span a tetrahedron of volume a . (b x c) / 6, signed by the
    // winding. Over a closed mesh the parts outside the solid cancel, wherever the origin lies.
    // The corners (1,0,0), (0,1,0), (0,0,1) give 1/6. The sum is kept in double so that the
    // cancelling loses little.
    v += static_cast<double>(glm::dot(a, glm::cross(b, c))) / 6.0;
  }
  return static_cast<float>(v);
}

/// Every triangle turns the way its vertices' normals point.
bool facesOutwards(const Mesh& m) {
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const auto a = m.indices[t];
    const auto b = m.indices[t + 1];
    const auto c = m.indices[t + 2];
    const Vec3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // A triangle with no area has no direction to compare, so it is passed over instead of counted
    // as wrong.
    if (glm::length(face) < 1e-9f) {
      continue;
    }
    // The three normals are summed because on a smooth shape they differ from the flat face; only
    // their common side matters. The mesh must have one normal for each position, or these reads
    // run past the end.
    if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) <= 0.0f) {
      return false;
    }
  }
  return true;
}

// -- Materials

TEST(Material, NamedColoursStartWhiteAndKeepWhatIsSet) {
  Material m("Backdrop", Shader::Gradient);
  EXPECT_FALSE(m.hasColor("_Color0"));
  EXPECT_EQ(m.getColor("_Color0"), Color::white());
  m.setColor("_Color0", Color::red());
  m.setColor("_Color1", Color::black());
  // Setting a name again replaces its colour instead of adding an entry, which is why the size
  // below is 2 after three calls.
  m.setColor("_Color0", {0.0f, 1.0f, 0.0f, 1.0f});
  EXPECT_EQ(m.getColor("_Color0"), (Color{0.0f, 1.0f, 0.0f, 1.0f}));
  EXPECT_EQ(m.getColor("_Color1"), Color::black());
  EXPECT_EQ(m.colors().size(), 2u);
  // The queue was never set here: it follows from the Gradient shader given at construction.
  EXPECT_EQ(m.renderQueue, Material::kQueueBackground);
}

TEST(Material, AnInstanceColourShowsOnlyOnItsOwnRenderer) {
  Engine e;
  auto shared = makeMaterial("Part");
  auto& a = e.scene().create("a").addComponent<MeshRenderer>(nullptr, shared);
  auto& b = e.scene().create("b").addComponent<MeshRenderer>(nullptr, shared);

  // Asking for material() is what gives this renderer a copy of its own; drawnMaterial() only
  // reports the one in use. Without the copy, red would show on b and on the shared material too.
  a.material().setColor(Color::red());
  EXPECT_TRUE(a.hasOwnMaterial());
  EXPECT_EQ(a.drawnMaterial()->color(), Color::red());
  EXPECT_EQ(b.drawnMaterial()->color(), Color::white());
  EXPECT_EQ(shared->color(), Color::white());

  // A change to the shared material reaches only the renderers still drawing it.
  shared->setColor(Color::black());
  EXPECT_EQ(b.drawnMaterial()->color(), Color::black());
  EXPECT_EQ(a.drawnMaterial()->color(), Color::red());
  EXPECT_EQ(&a.material(), a.drawnMaterial()) << "a second material() call keeps the same instance";
}

TEST(Material, CopiesOfATemplateShareItsMaterialUntilTheyTakeTheirOwn) {
  Engine e;
  SceneObject& tpl = e.scene().create("Puff", &e.scene().templates());
  auto& r = tpl.addComponent<ParticleSystem>();
  r.setSharedMaterial(makeMaterial("Puff", Shader::Unlit, BlendMode::Alpha));
  // The copies below are made after this, so they have to pick up the red instance and not the
  // material that was set first.
  r.material().setColor(Color::red());  // the template's own instance

  SceneObject& c1 = e.scene().instantiate(tpl);
  SceneObject& c2 = e.scene().instantiate(tpl);
  auto* r1 = c1.getComponent<ParticleSystem>();
  auto* r2 = c2.getComponent<ParticleSystem>();
  EXPECT_EQ(r1->drawnMaterial(), r.drawnMaterial());
  EXPECT_EQ(r1->drawnMaterial()->color(), Color::red());

  // The instance r2 draws is still shared with r1 and the template, so this call must split off
  // another copy before the colour is written.
  r2->material().setColor(Color::black());
  EXPECT_EQ(r1->drawnMaterial()->color(), Color::red());
  EXPECT_EQ(r2->drawnMaterial()->color(), Color::black());
}

// -- Meshes

TEST(MeshFactory, CombinePlacesEachMeshAndKeepsFacesOutward) {
  auto cube = share(MeshFactory::box("cube", Vec3{1.0f}));
  // The right-hand factor applies first: the cube is turned about its own centre and then moved 3
  // along x.
  const Mat4 moved = glm::translate(Mat4{1.0f}, Vec3{3.0f, 0.0f, 0.0f}) *
                     glm::toMat4(eulerDegrees(0.0f, 90.0f, 0.0f));
  // The negative x scale makes the determinant -2, which turns the triangles inside out. Combining
  // has to reverse their corner order for facesOutwards and the volume to hold.
  const Mat4 mirrored = glm::scale(Mat4{1.0f}, Vec3{-1.0f, 2.0f, 1.0f});
  // The entry with no mesh is skipped and takes up no vertices, so the results count three cubes
  // from four entries.
  const Mesh m = MeshFactory::combine({{cube, Mat4{1.0f}}, {nullptr, Mat4{1.0f}}, {cube, moved}, {cube, mirrored}},
                                      "new ModuleComponent");

  EXPECT_EQ(m.name, "new ModuleComponent");
  EXPECT_EQ(m.vertexCount(), 3 * cube->vertexCount());
  EXPECT_EQ(m.triangleCount(), 3 * cube->triangleCount());
  EXPECT_EQ(m.uvs.size(), m.vertexCount());
  const std::size_t n = cube->vertexCount();
  // Vertices keep the order of the entries: the moved cube starts at n and the mirrored one at 2n.
  expectNear(m.positions[n], Vec3{moved * Vec4{cube->positions[0], 1.0f}});
  expectNear(m.positions[2 * n], cube->positions[0] * Vec3{-1.0f, 2.0f, 1.0f});
  // A scale of 2 along y stretches normals as well, so they must be brought back to unit length
  // after the transform.
  for (const Vec3& nrm : m.normals) {
    EXPECT_NEAR(glm::length(nrm), 1.0f, 1e-5f);
  }
  EXPECT_TRUE(facesOutwards(m));
  // Three cubes, one of them twice as tall: 1 + 1 + 2.
  EXPECT_NEAR(signedVolume(m), 4.0f, 1e-3f);
}

// A stream that only some meshes have is filled in for the others, here with white for the three
// bare vertices. One that no mesh has stays empty, as the normals do. The second mesh's indices 0,
// 1, 2 become 3, 4, 5.
TEST(MeshFactory, CombineFillsWhatSomeMeshesLack) {
  Mesh bare;
  bare.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  bare.indices = {0, 1, 2};
  Mesh coloured = bare;
  coloured.colors = {Color::red(), Color::red(), Color::red()};
  const Mesh m = MeshFactory::combine({{share(bare), Mat4{1.0f}}, {share(coloured), Mat4{1.0f}}}, "mix");
  ASSERT_EQ(m.colors.size(), 6u);
  EXPECT_EQ(m.colors[0], Color::white());
  EXPECT_EQ(m.colors[3], Color::red());
  EXPECT_TRUE(m.normals.empty());
  EXPECT_EQ((std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5}), m.indices);
}

TEST(MeshFactory, ShapesAreClosedAndFaceOutwards) {
  struct Case {
    Mesh mesh;
    float volume;
    float tolerance;
  };
  // A ring part's volume is half the difference of the squared radii, times the angle in radians,
  // times the height: 0.5 x (4 - 1) x 0.628 x 0.4 is about 0.377. Each bevel removes a triangle
  // swept along the arc at its centroid's radius, about 1.98.
  const float sweep = 36.0f * kDegToRad;
  const Case cases[] = {
      {MeshFactory::box("box", {1.0f, 2.0f, 3.0f}), 6.0f, 1e-4f},
      {MeshFactory::sphere("ball", 0.5f, 32), 4.0f / 3.0f * kPi * 0.125f, 0.02f},
      {MeshFactory::cylinder("pole", 0.5f, 2.0f, 32), kPi * 0.25f * 2.0f, 0.02f},
      {MeshFactory::ringSector("part", 1.0f, 2.0f, 0.4f, 10.0f, 36.0f, 16, 0.0f),
       0.5f * (4.0f - 1.0f) * sweep * 0.4f, 0.01f},
      // A bevel only trims the two outer edges: two small triangles of the cross-section.
      {MeshFactory::ringSector("bevelled", 1.0f, 2.0f, 0.4f, 10.0f, 36.0f, 16, 0.05f),
       0.5f * 3.0f * sweep * 0.4f - 2.0f * 0.5f * 0.05f * 0.05f * sweep * 1.98f, 0.01f},
      // Its top cut in two along its own plane: the same solid.
      {MeshFactory::ringSector("cut", 1.0f, 2.0f, 0.4f, 10.0f, 36.0f, 16, 0.05f, 1.4f, 1.4f),
       0.5f * 3.0f * sweep * 0.4f - 2.0f * 0.5f * 0.05f * 0.05f * sweep * 1.98f, 0.01f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mesh.name);
    EXPECT_TRUE(facesOutwards(c.mesh));
    // The tolerance is a share of the volume. Round shapes need it because flat sides cut inside
    // the true curve: a 32-sided prism fills about 99.4% of its cylinder.
    EXPECT_NEAR(signedVolume(c.mesh), c.volume, c.volume * c.tolerance);
    EXPECT_EQ(c.mesh.normals.size(), c.mesh.vertexCount());
  }
}

TEST(MeshFactory, FewerSegmentsMakeACoarserRingPart) {
  const Mesh fine = MeshFactory::ringSector("fine", 1.0f, 2.0f, 0.4f, 0.0f, 36.0f, 12, 0.05f);
  const Mesh coarse = MeshFactory::ringSector("coarse", 1.0f, 2.0f, 0.4f, 0.0f, 36.0f, 3, 0.05f);
  EXPECT_LT(coarse.triangleCount() * 3, fine.triangleCount());
  MeshRenderer r(share(fine));
  // The coarse mesh takes over past a distance of 8. The factor 2 in the last check makes 5 count
  // like 10, which is over that limit.
  r.lods = {{8.0f, share(coarse)}};
  EXPECT_EQ(r.meshAt(5.0f)->name, "fine");
  EXPECT_EQ(r.meshAt(9.0f)->name, "coarse");
  EXPECT_EQ(r.meshAt(5.0f, 2.0f)->name, "coarse") << "a lower quality level picks the coarse mesh sooner";
}

// -- Particles

/// A puff as the author makes one: set up on an inactive object, created when activated.
ParticleSystem& puff(Engine& e) {
  SceneObject& o = e.scene().create("Puff");
  // The component must be added while the object is inactive, so that its fields, playOnAwake
  // above all, are set before it wakes.
  o.setActive(false);
  auto& ps = o.addComponent<ParticleSystem>();
  ps.playOnAwake = false;
  // Emission ends at 0.2 s, before the shortest lifetime of 0.3 s, so there is a span in which the
  // system plays without emitting. The last particle is gone by about 0.5 s.
  ps.duration = 0.2f;
  ps.startLifetime = {0.3f, 0.5f};
  ps.bursts = {{0.0f, 20}};
  o.setActive(true);
  return ps;
}

TEST(ParticleSystem, ABurstPlaysAndFinishesOnItsOwn) {
  Engine e;
  auto& ps = puff(e);
  EXPECT_FALSE(ps.isPlaying());
  ps.play();
  runFrames(e, 1);
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(ps.particleCount(), 20u);
  runFrames(e, 20);  // 0.33 s: the cycle is over but some particles are still in flight
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_FALSE(ps.isEmitting());
  runFrames(e, 15);  // 0.6 s: every particle has died
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_FALSE(ps.isAlive());
  EXPECT_EQ(ps.playCount(), 1);
}

TEST(ParticleSystem, SystemsPlayedTogetherAtOneSpotScatterApart) {
  Engine e;
  // Two sibling objects at the same place, and a second system on the first of them.
  ParticleSystem& a = puff(e);
  ParticleSystem& b = puff(e);
  // This one shares both the object and the place with a, so neither of those alone is enough to
  // tell their random draws apart.
  ParticleSystem& c = a.object().addComponent<ParticleSystem>();
  c.playOnAwake = false;
  c.bursts = a.bursts;
  c.startLifetime = a.startLifetime;
  for (ParticleSystem* ps : {&a, &b, &c}) {
    ps->play();
  }
  runFrames(e, 1);
  // Compares the particles in order and exactly, without a tolerance: two systems drawing the same
  // random numbers would match to the bit.
  const auto samePieces = [](const ParticleSystem& x, const ParticleSystem& y) {
    return x.particleCount() == y.particleCount() &&
           std::equal(x.particles().begin(), x.particles().end(), y.particles().begin(),
                      [](const ParticleSystem::Particle& p, const ParticleSystem::Particle& q) {
                        return p.position == q.position && p.velocity == q.velocity;
                      });
  };
  ASSERT_EQ(a.particleCount(), 20u);
  EXPECT_FALSE(samePieces(a, b)) << "sibling objects";
  EXPECT_FALSE(samePieces(a, c)) << "two systems on one object";
}

TEST(ParticleSystem, StoppingALoopLetsItsParticlesLiveOut) {
  Engine e;
  auto& ps = puff(e);
  ps.looping = true;
  ps.bursts.clear();
  ps.rateOverTime = 60.0f;
  // With 60 particles a second each living 0.5 s, the count settles near 30, and the 2 s run below
  // is long enough to get there.
  ps.startLifetime = {0.5f, 0.5f};
  ps.play();
  runFrames(e, 120);
  EXPECT_TRUE(ps.isPlaying()) << "a loop plays on past its duration";
  EXPECT_GT(ps.particleCount(), 20u);
  // Stopping ends isPlaying() at once, while isAlive() holds until the last particle dies. The 41
  // frames that follow are 0.68 s, longer than the 0.5 s lifetime.
  ps.stop();
  EXPECT_FALSE(ps.isPlaying());
  EXPECT_TRUE(ps.isAlive());
  const std::size_t before = ps.particleCount();
  runFrames(e, 1);
  EXPECT_LE(ps.particleCount(), before) << "no emission after stop";
  runFrames(e, 40);
  EXPECT_FALSE(ps.isAlive());
}

TEST(ParticleSystem, DestroyStopActionRemovesTheObjectOnceFinished) {
  Engine e;
  auto& ps = puff(e);
  ps.stopAction = ParticleSystem::StopAction::Destroy;
  // The handle turns false when the object is destroyed, so it can still be asked afterwards. The
  // reference ps refers to a removed component by then and must not be used.
  Handle<SceneObject> obj(&ps.object());
  ps.play();
  runFrames(e, 10);
  EXPECT_TRUE(obj);
  runFrames(e, 30);
  EXPECT_FALSE(obj);
}

TEST(ParticleSystem, LowerQualityEmitsFewerParticles) {
  Engine e;
  auto& ps = puff(e);
  // The level is set before play() so that it is in force when the burst is emitted.
  e.graphics().setQualityLevel(0);
  ps.play();
  runFrames(e, 1);
  const auto expected = static_cast<std::size_t>(std::lround(20.0f * e.graphics().quality().particleShare));
  EXPECT_EQ(ps.particleCount(), expected);
  EXPECT_LT(ps.particleCount(), 20u);
}

TEST(ParticleSystem, WorldSpaceParticlesStayBehindAMovingEmitter) {
  Engine e;
  auto& ps = puff(e);
  ps.simulationSpace = ParticleSystem::Space::World;
  // With no speed and a single point to start from, the particles stay exactly where they were
  // born. Only following the emitter's jump from y = 5 to y = -5 could move them.
  ps.startSpeed = {0.0f, 0.0f};
  ps.shape = ParticleSystem::Shape::Point;
  ps.object().setPosition({0.0f, 5.0f, 0.0f});
  ps.play();
  runFrames(e, 1);
  ps.object().setPosition({0.0f, -5.0f, 0.0f});
  runFrames(e, 1);
  for (const auto& p : ps.particles()) {
    expectNear(p.position, {0.0f, 5.0f, 0.0f});
  }
}

// -- Trails

TEST(TrailRenderer, KeepsTheRecentPathAndForgetsItWhenShownAgain) {
  Engine e;
  SceneObject& ball = e.scene().create("Ball");
  auto& trail = ball.addComponent<TrailRenderer>();
  trail.time = 0.25f;
  // Each frame moves the ball 0.1 and leaves one point. Ten frames take 0.17 s, less than the
  // trail's 0.25 s, so none has expired when they are counted. After ten more the oldest are 0.33
  // s old and gone.
  for (int i = 0; i < 10; ++i) {
    ball.setPosition({0.0f, -0.1f * static_cast<float>(i), 0.0f});
    e.frame(kFrame);
  }
  EXPECT_EQ(trail.positionCount(), 10u);
  runFrames(e, 10);  // standing still: no new points; the old ones age out
  EXPECT_LT(trail.positionCount(), 10u);
  EXPECT_FLOAT_EQ(trail.points().back().position.y, -0.9f);

  // No frame runs between hiding and showing, so the points must be cleared by the switch itself
  // and not by ageing.
  ball.setActive(false);
  ball.setActive(true);
  EXPECT_EQ(trail.positionCount(), 0u) << "no streak from where the ball was when hidden";
}

// -- Decals, camera, quality

TEST(DecalProjector, LaysTheMarkOnTheSurfaceAndMovesWithTheReceiver) {
  Engine e;
  SceneObject& tpl = e.scene().create("Splash", &e.scene().templates());
  tpl.setLocalScale(Vec3{0.4f});
  e.scene().create("PROC_PLANE", &tpl).addComponent<MeshRenderer>(share(MeshFactory::quadXZ("decal")));

  SceneObject& part = e.scene().create("Part");
  part.setPosition({1.0f, -2.0f, 0.0f});
  // An uneven scale on the receiver would squash a child. The mark must undo it to keep the
  // template's world scale of 0.4, as lossyScale() checks below.
  part.setLocalScale({2.0f, 0.5f, 2.0f});
  const Vec3 normal = glm::normalize(Vec3{0.0f, 1.0f, 1.0f});
  SceneObject& mark = DecalProjector::project(e.scene(), tpl, part, {0.5f, -1.8f, 0.1f}, normal);

  EXPECT_EQ(mark.parent(), &part);
  EXPECT_NE(mark.find("PROC_PLANE"), nullptr);
  // The mark sits kLift off the surface along the normal, not straight up, which the slanted
  // normal tells apart.
  expectNear(mark.position(), Vec3{0.5f, -1.8f, 0.1f} + normal * DecalProjector::kLift);
  expectNear(mark.transformDirection({0.0f, 1.0f, 0.0f}), normal);
  expectNear(mark.lossyScale(), Vec3{0.4f});

  // No second projection is made: the mark follows because it is a child of the part, from y =
  // -1.8 to -0.8.
  part.translate({0.0f, 1.0f, 0.0f});
  expectNear(mark.position(), Vec3{0.5f, -0.8f, 0.1f} + normal * DecalProjector::kLift);
}

TEST(Camera, ProjectsWhatItLooksAtToTheMiddleOfTheView) {
  Engine e;
  SceneObject& o = e.scene().create("Camera");
  o.setPosition({0.0f, 2.0f, 10.0f});
  auto& cam = o.addComponent<Camera>();
  const float aspect = 540.0f / 960.0f;
  // The third value is the depth: the point lies 10 in front of the camera.
  expectNear(cam.worldToViewportPoint({0.0f, 2.0f, 0.0f}, aspect), {0.5f, 0.5f, 10.0f});
  // Viewport y grows downwards, so a point higher in the world gets a smaller y.
  const Vec3 above = cam.worldToViewportPoint({0.0f, 3.0f, 0.0f}, aspect);
  EXPECT_LT(above.y, 0.5f) << "up in the world is up on the screen";
  cam.fieldOfView = 30.0f;
  EXPECT_LT(cam.worldToViewportPoint({0.0f, 3.0f, 0.0f}, aspect).y, above.y) << "a narrower view magnifies";
}

TEST(Graphics, QualityLevelsStepDownInCostAndClamp) {
  Graphics g;
  ASSERT_GE(g.qualityLevelCount(), 3);
  EXPECT_EQ(g.qualityLevel(), g.qualityLevelCount() - 1) << "starts at the best level";
  const auto& levels = g.qualityLevels();
  // Levels run from cheapest to best. No setting listed may drop from one to the next, and at
  // least one of samples, particle share or shadows must change, so that no step is without
  // effect.
  for (std::size_t i = 1; i < levels.size(); ++i) {
    SCOPED_TRACE(levels[i].name);
    EXPECT_GE(levels[i].msaaSamples, levels[i - 1].msaaSamples);
    EXPECT_GE(levels[i].smoothEdges, levels[i - 1].smoothEdges);
    EXPECT_GE(levels[i].particleShare, levels[i - 1].particleShare);
    EXPECT_TRUE(levels[i].msaaSamples != levels[i - 1].msaaSamples ||
                levels[i].particleShare != levels[i - 1].particleShare || levels[i].shadows != levels[i - 1].shadows);
  }
  g.setQualityLevel(-1);
  EXPECT_EQ(g.qualityLevel(), 0);
  g.setQualityLevel(99);
  EXPECT_EQ(g.qualityLevel(), g.qualityLevelCount() - 1);
  // A size of zero is held at 1, which keeps a width-to-height ratio from dividing by zero.
  g.setScreenSize(0, 0);
  EXPECT_EQ(g.screenWidth(), 1);
}

}  // namespace
