// The render system: each frame it gathers what the scene shows (the active camera, lights, mesh
// renderers, sprites, particle systems, trails and the interface) into a draw list, culled to the
// camera's view and sorted, and hands it to the graphics backend. Without a backend (headless) it
// can still build the list, which is how tests see what would be drawn.
#pragma once

#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OcclusionGrid.h"
#include "engine/render/ShadowCasterGrid.h"
#include "engine/core/EngineSystem.h"
#include "engine/render/RenderBackend.h"

#include <array>
#include <deque>
#include <memory>
#include <optional>
#include <unordered_map>

namespace engine {

class Camera;
class Engine;
class FontAtlas;
class Graphics;
class Scene;
class ParticleSystem;
class TrailRenderer;
struct QualityLevel;

class RenderSystem : public EngineSystem {
 public:
  explicit RenderSystem(std::unique_ptr<RenderBackend> backend = nullptr);
  ~RenderSystem() override;

  /// The frame as it would be drawn into a width x height target.
  DrawList build(Scene& scene, const Graphics& graphics, int width, int height);
  /// Builds the frame for the engine's screen size and draws it with the backend, if any. The
  /// program calls it after each Engine::frame().
  void render(Engine& engine);

  /// The active camera that draws: the highest depth, then the first created.
  static Camera* mainCamera(Scene& scene);

  /// The largest upright rectangle of a width x height view (clip coordinates x0, y0, x1, y1,
  /// on whole four-pixel blocks) that `core`, placed by `model` (turned and scaled, not sheared)
  /// and drawn opaque, certainly paints over, seen from `eye` through `view` and `projection`
  /// (a perspective one). Empty (x0 >= x1) when there is none.
  static Vec4 coveredRect(const Mat4& view, const Mat4& projection, const Vec3& eye, const Mat4& model,
                          const MeshRenderer::SolidCore& core, int width, int height);

  /// The section of `core` along its axis and square to the line of sight from `eye`, clipped
  /// to the view volume (clip coordinates, a convex polygon): every line of sight through it
  /// meets the core's surface first. Empty when the core is seen along its axis or could come
  /// closer than the near plane.
  static std::vector<Vec4> coreSection(const Mat4& view, const Mat4& projection, const Vec3& eye, const Mat4& model,
                                       const MeshRenderer::SolidCore& core);

  /// The outline on screen (pixels of a width x height view from the bottom left, a convex
  /// polygon in order) of the convex solid with `corners`, placed by `model`, that a mesh
  /// reaching no further than `reach` from `centre` fills, drawn opaque: what it certainly
  /// paints over. Empty when that cannot be known: part of the solid outside the depth range,
  /// or the mesh coming closer than the near plane along some line of sight in the view.
  static std::vector<Vec2> coveredHull(const Mat4& viewProjection, const Mat4& projection, const Vec3& eye,
                                       const Mat4& model, const std::vector<Vec3>& corners, const Vec3& centre,
                                       float reach, int width, int height);

  RenderBackend* backend() const { return m_backend.get(); }
  /// The interface text's font, baked ahead (on another thread while the window opens, say).
  /// Without one, the default font is baked the first time text shows.
  void setFont(std::unique_ptr<FontAtlas> font);
  /// Releases the backend and what it holds on the device; call while its context is still
  /// current (before the window closes). Later frames are built but not drawn.
  void shutdown() { m_backend.reset(); }

  struct Stats {
    std::size_t items = 0;      ///< Surfaces drawn.
    std::size_t triangles = 0;
    std::size_t culled = 0;     ///< Surfaces outside the view.
  };
  /// Figures of the last frame built.
  const Stats& stats() const { return m_stats; }

 private:
  /// Where the frame is seen from: the camera (none: nothing is culled), its axes in the world,
  /// and its view's frustum.
  struct View {
    const Camera* camera = nullptr;
    Vec3 right{1.0f, 0.0f, 0.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    Vec3 forward{0.0f, 0.0f, -1.0f};
    std::array<Vec4, 6> planes{};
    Mat4 viewMatrix{1.0f};
    Mat4 projection{1.0f};
    int width = 1;  ///< Pixels of the target.
    int height = 1;
    /// Whether a sphere lies wholly outside the view.
    bool culls(const Vec3& centre, float radius) const;
  };
  /// The frame's surfaces by how they are drawn, each group sorted on its own.
  struct Groups {
    std::vector<DrawItem> behind;     ///< Full-view backdrops.
    std::vector<DrawItem> backdrops;  ///< The background queue.
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> blended;
    /// The view's cells that opaque surfaces found so far certainly cover.
    DrawList::Cover covered;
    /// How near those surfaces certainly are over the view, for leaving out what lies behind.
    OcclusionGrid occluders;
    /// What the shadow map's casters certainly write, for leaving out those that change nothing.
    ShadowCasterGrid casters;
    /// Puts `item` in its group, by its material's queue and blending.
    void place(DrawItem&& item);
    /// Marks the cells wholly inside `rect` (clip coordinates x0, y0, x1, y1) of a width x
    /// height view.
    void cover(const Vec4& rect, int width, int height);
    /// Marks the cells wholly inside the convex polygon `outline` (pixels).
    void cover(const std::vector<Vec2>& outline);
  };

  // The steps of build(), in order.
  /// The view, projection and fog from `camera` into `list`.
  static View placeCamera(const Camera* camera, DrawList& list);
  /// Ambient and directional lights (at most DrawList::kMaxLights), and the shadow map's box.
  static void gatherLights(Scene& scene, const QualityLevel& quality, const View& view, DrawList& list);
  void gatherMeshes(Scene& scene, const QualityLevel& quality, const View& view, const Vec3& cameraPos,
                    Groups& groups);
  void gatherSprites(Scene& scene, const View& view, const Vec3& cameraPos, Groups& groups);
  /// Particle systems and trails.
  void gatherEffects(Scene& scene, const View& view, const Vec3& cameraPos, Groups& groups);
  /// Leaves out each opaque surface that lies certainly behind the occluders found, and of a
  /// surface in pieces the pieces that do.
  void hideOccluded(const View& view, Groups& groups);
  /// Of each see-through surface in pieces, leaves out the pieces that lie certainly behind the
  /// occluders found, by its depth offset if it has one.
  void hideBlendedPieces(const View& view, Groups& groups);
  /// Marks the opaque casters that change no texel of the shadow map (see ShadowCasterGrid).
  void hideFromLight(const DrawList& list, Groups& groups);
  /// The corners (the mesh's units) of a solid inside `core` that `toClip` takes within the
  /// depth range; none where no part of it is.
  static void coreWithinDepth(const MeshRenderer::SolidCore& core, const Mat4& toClip, std::vector<Vec3>& corners);
  /// The shadow pass's hiding, kept between frames for their storage: each opaque surface's
  /// prism in the light's view (by its place in the opaque group), and the casters by how near
  /// the light they reach.
  std::vector<std::vector<glm::dvec3>> m_lightPrisms;
  std::vector<std::pair<double, std::size_t>> m_lightOrder;
  /// Each group in drawing order, then the groups into `list`: backdrops, solids, see-through.
  static void sortInto(Groups& groups, DrawList& list);

  /// Bakes ahead characters of interface labels that are not ready yet (see
  /// OverlayBuilder::prepareText) and paints the pictures animations will ask for (see
  /// OverlayBuilder::preparePicture), so that a screen's first showing or an animation's first
  /// run does not bake or paint them.
  void prepareInterface(Scene& scene, int width, int height);
  /// Frames between looks for labels to bake ahead once all were ready.
  static constexpr int kReadyCheckFrames = 30;
  /// What a frame spends baking characters ahead (at least one character): this many
  /// milliseconds, or this share of the frame's time where frames are long (a large window on a
  /// software renderer), so that the labels are ready within the first seconds either way.
  static constexpr double kPrepareMillis = 0.5;
  static constexpr double kPrepareShare = 0.05;

  /// A run of a mesh's indices and eight points whose hull holds every position it reaches: its
  /// own corners where it has no more than eight (a quad's four, tighter than any box round a
  /// slanted quad), or else its box's.
  struct Piece {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    std::array<Vec3, 8> hull{};
    std::size_t points = 8;  ///< How many of `hull` differ; the rest repeat the last of them.
    bool wholeBox = false;   ///< `hull` is the box of the whole mesh, whose own test came first.
  };
  struct Bounds {
    std::weak_ptr<const Mesh> mesh;
    Vec3 centre{0.0f};
    float radius = 0.0f;
    Vec3 lo{0.0f};  ///< The box of every position.
    Vec3 hi{0.0f};
    std::array<MeshPtr, 6> sheets;  ///< By axis * 2 + (positive ? 1 : 0), made when first needed.
    /// Where its runs of two triangles end, for a see-through sheet tested in pieces; made when
    /// first needed.
    std::vector<std::uint32_t> pairEnds;
    /// An upright prism around every position (ShadowCasterGrid::prismAround), made when first
    /// needed.
    std::vector<Vec3> prism;
    std::vector<std::uint32_t> pieceEnds;  ///< What `pieces` were cut at.
    std::vector<Piece> pieces;
  };
  Bounds& boundsOf(const MeshPtr& mesh);
  /// The mesh in the pieces that end at `ends` (and one more for any indices after the last),
  /// found once for each mesh.
  const std::vector<Piece>& piecesOf(const MeshPtr& mesh, const std::vector<std::uint32_t>& ends);
  /// Whether the box from `lo` to `hi`, taken to clip space by `toClip`, lies certainly behind
  /// `occluders` (or wholly beside the view).
  static bool boxHidden(const OcclusionGrid& occluders, const Mat4& toClip, const Vec3& lo, const Vec3& hi);
  /// The most window depth (0..1) a depth offset (Material::depthOffset) moves any of the
  /// triangles of `piece` of `mesh`, taken to clip space by `toClip`, nearer in a width x height
  /// view; below 0 where that cannot be known (a triangle seen edge on, or behind the eye).
  static double offsetReach(const Mesh& mesh, const Piece& piece, const Mat4& toClip, int width, int height);
  /// The faces of the solid with `corners`, found once for each solid.
  const std::vector<OcclusionGrid::Face>& solidFaces(const std::vector<Vec3>& corners);
  /// Solids whose faces are kept, the oldest let go first.
  static constexpr std::size_t kKeptSolids = 32;
  struct SolidFaces {
    std::vector<Vec3> corners;
    std::vector<OcclusionGrid::Face> faces;
  };
  /// For a mesh squashed flat along local `axis` (0..2) by its transform, only the faces that
  /// face along +axis (`positive`) or -axis: the rest are edge-on or lie behind them.
  const MeshPtr& sheetOf(const MeshPtr& mesh, int axis, bool positive);
  /// Camera-facing cards for every live particle, in world space.
  static DrawItem particleItem(ParticleSystem& ps, const Vec3& right, const Vec3& up, const Vec3& cameraPos);
  /// A camera-facing strip through the trail's points; none with fewer than two.
  static std::optional<DrawItem> trailItem(TrailRenderer& trail, const Vec3& cameraPos);

  std::unique_ptr<RenderBackend> m_backend;
  std::unique_ptr<FontAtlas> m_font;
  bool m_fontTried = false;
  std::uint64_t m_framesBuilt = 0;
  int m_readyWait = 0;  ///< Frames until the next look for labels and pictures to make ahead.
  std::unordered_map<const Mesh*, Bounds> m_bounds;
  std::deque<SolidFaces> m_solidFaces;
  MeshPtr m_quad;
  Stats m_stats;
};

}  // namespace engine
