// The frame's surfaces gathered by kind from the scene's typed lists, culled, placed in their
// groups and sorted into drawing order.
#include "engine/render/RenderSystem.h"

#include "engine/render/Camera.h"
#include "engine/core/ConvexHull.h"
#include "engine/core/Engine.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OverlayBuilder.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

namespace engine {

namespace {

/// The six planes of a view-projection's frustum, each (normal, distance) with the inside positive.
std::array<Vec4, 6> frustumPlanes(const Mat4& vp) {
  const Mat4 m = glm::transpose(vp);
  std::array<Vec4, 6> p{m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
  for (Vec4& plane : p) {
    plane /= glm::length(Vec3{plane});
  }
  return p;
}

bool sphereVisible(const std::array<Vec4, 6>& planes, const Vec3& c, float r) {
  return std::all_of(planes.begin(), planes.end(), [&](const Vec4& p) { return glm::dot(Vec3{p}, c) + p.w >= -r; });
}

float maxScale(const Mat4& m) {
  return std::max({glm::length(Vec3{m[0]}), glm::length(Vec3{m[1]}), glm::length(Vec3{m[2]})});
}

Color scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

std::shared_ptr<const Material> defaultMaterial(Shader shader, BlendMode blend) {
  static const auto lit = std::make_shared<const Material>("Default", Shader::Lit, BlendMode::Opaque);
  static const auto unlit = std::make_shared<const Material>("Default Sprite", Shader::Unlit, BlendMode::Alpha);
  return shader == Shader::Lit && blend == BlendMode::Opaque ? lit : unlit;
}

/// What `r` draws with: its material, or the default one of its kind.
std::shared_ptr<const Material> materialOf(const Renderer& r, Shader shader, BlendMode blend) {
  const MaterialPtr& m = r.sharedMaterial();
  return m ? std::shared_ptr<const Material>(m) : defaultMaterial(shader, blend);
}

}  // namespace

RenderSystem::RenderSystem(std::unique_ptr<RenderBackend> backend)
    : m_backend(std::move(backend)), m_quad(share(MeshFactory::quadXY("quad"))) {}

RenderSystem::~RenderSystem() = default;

void RenderSystem::setFont(std::unique_ptr<FontAtlas> font) {
  if (font) {
    m_font = std::move(font);
    m_fontTried = true;
  }
}

Camera* RenderSystem::mainCamera(Scene& scene) {
  Camera* best = nullptr;
  scene.forEachActiveOf<Camera>([&](Camera& cam) {
    if (best == nullptr || cam.depth > best->depth) {
      best = &cam;
    }
  });
  return best;
}

RenderSystem::Bounds& RenderSystem::boundsOf(const MeshPtr& mesh) {
  auto it = m_bounds.find(mesh.get());
  if (it != m_bounds.end() && it->second.mesh.lock() == mesh) {
    return it->second;
  }
  if (m_bounds.size() > 4096) {
    std::erase_if(m_bounds, [](const auto& kv) { return kv.second.mesh.expired(); });
  }
  Bounds b;
  b.mesh = mesh;
  if (!mesh->positions.empty()) {
    Vec3 lo = mesh->positions.front();
    Vec3 hi = lo;
    for (const Vec3& p : mesh->positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    b.centre = (lo + hi) * 0.5f;
    b.lo = lo;
    b.hi = hi;
    for (const Vec3& p : mesh->positions) {
      b.radius = std::max(b.radius, glm::length(p - b.centre));
    }
  }
  return m_bounds[mesh.get()] = b;
}

const std::vector<OcclusionGrid::Face>& RenderSystem::solidFaces(const std::vector<Vec3>& corners) {
  // Renderers made from one template share their solid: a few solids serve a whole column.
  for (const SolidFaces& known : m_solidFaces) {
    if (known.corners == corners) {
      return known.faces;
    }
  }
  if (m_solidFaces.size() >= kKeptSolids) {
    m_solidFaces.pop_front();
  }
  m_solidFaces.push_back({corners, OcclusionGrid::facesOf(corners)});
  return m_solidFaces.back().faces;
}

const MeshPtr& RenderSystem::sheetOf(const MeshPtr& mesh, int axis, bool positive) {
  boundsOf(mesh);
  MeshPtr& slot = m_bounds[mesh.get()].sheets[static_cast<std::size_t>(axis * 2 + (positive ? 1 : 0))];
  if (slot) {
    return slot;
  }
  auto sheet = std::make_shared<Mesh>();
  sheet->name = mesh->name + " (flat)";
  sheet->positions = mesh->positions;
  sheet->normals = mesh->normals;
  sheet->uvs = mesh->uvs;
  sheet->colors = mesh->colors;
  const auto k = static_cast<glm::length_t>(axis);
  for (std::size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
    const Vec3& a = mesh->positions[mesh->indices[t]];
    const Vec3 n = glm::cross(mesh->positions[mesh->indices[t + 1]] - a, mesh->positions[mesh->indices[t + 2]] - a);
    const float along = positive ? n[k] : -n[k];
    if (along > 0.3f * glm::length(n)) {
      sheet->indices.insert(sheet->indices.end(), {mesh->indices[t], mesh->indices[t + 1], mesh->indices[t + 2]});
    }
  }
  slot = std::move(sheet);
  return slot;
}

void RenderSystem::render(Engine& engine) {
  const Graphics& g = engine.graphics();
  FrameProfile& profile = engine.profile();
  DrawList list;
  {
    FrameProfile::Span span(profile, "render_build");
    list = build(engine.scene(), g, g.screenWidth(), g.screenHeight());
  }
  profile.addCount("draw_items", static_cast<double>(list.items.size()));
  if (m_backend) {
    FrameProfile::Span span(profile, "render_draw");
    m_backend->draw(list);
  }
  if (m_backend && profile.enabled()) {
    m_backend->reportFrame(profile);
  }
}

DrawList RenderSystem::build(Scene& scene, const Graphics& graphics, int width, int height) {
  m_stats = {};
  const QualityLevel& quality = graphics.quality();
  DrawList list;
  list.width = std::max(width, 1);
  list.height = std::max(height, 1);
  list.msaaSamples = quality.msaaSamples;
  list.smoothEdges = quality.smoothEdges;
  list.renderScale = quality.renderScale;
  list.perPixelLighting = quality.perPixelLighting;

  // Gathering: the view, then the lights (which decide the shadows), then every kind of surface,
  // each placed in its group as it is found; then each group sorted into drawing order.
  const View view = placeCamera(mainCamera(scene), list);
  gatherLights(scene, quality, view, list);
  Groups groups;
  groups.covered.reset(list.width, list.height);
  groups.occluders.reset(list.width, list.height);
  gatherMeshes(scene, quality, view, list.cameraPosition, groups);
  gatherSprites(scene, view, list.cameraPosition, groups);
  gatherEffects(scene, view, list.cameraPosition, groups);
  hideOccluded(view, groups);
  hideFromLight(list, groups);
  sortInto(groups, list);
  list.covered = std::move(groups.covered);

  // The interface over everything; the font is read the first time a label shows.
  if (!m_fontTried && OverlayBuilder::hasText(scene)) {
    m_fontTried = true;
    std::string error;
    m_font = FontAtlas::load(FontAtlas::defaultFontFile(), error);
    if (!m_font) {
      scene.engine().log().error("render: {}; text labels stay blank", error);
    }
  }
  {
    FrameProfile::Span span(scene.engine().profile(), "render_overlay");
    OverlayBuilder::build(scene, list.width, list.height, m_font.get(), list.overlay);
  }
  prepareInterface(scene, list.width, list.height);

  m_stats.items = list.items.size();
  m_stats.triangles = list.triangleCount();
  return list;
}

void RenderSystem::prepareInterface(Scene& scene, int width, int height) {
  // Not before the first frame is shown, whose time counts on its own; after it, a share of each
  // frame while anything is not ready, then a look every kReadyCheckFrames frames for new text.
  if (!m_font || ++m_framesBuilt < 2 || (m_readyWait > 0 && --m_readyWait > 0)) {
    return;
  }
  FrameProfile::Span span(scene.engine().profile(), "render_prepare");
  const double budget =
      std::max(kPrepareMillis, kPrepareShare * 1000.0 * static_cast<double>(scene.engine().time().deltaTime()));
  const auto start = std::chrono::steady_clock::now();
  // One picture an animation will show, then characters while the frame's share lasts (those
  // of one atlas together, so an atlas in view is remade once rather than at every character).
  // An atlas's texture is made when it is first drawn: a copy of its alpha, a fraction of a
  // millisecond, where one made ahead for a screen not yet shown would wait in memory.
  const bool picture = OverlayBuilder::preparePicture(scene, width, height);
  bool more = true;
  do {
    more = OverlayBuilder::prepareText(scene, width, height, *m_font);
  } while (more && std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() < budget);
  if (!picture && !more) {
    m_readyWait = kReadyCheckFrames;
  }
}

RenderSystem::View RenderSystem::placeCamera(const Camera* camera, DrawList& list) {
  View view;
  view.camera = camera;
  const float aspect = static_cast<float>(list.width) / static_cast<float>(list.height);
  if (camera != nullptr) {
    list.hasCamera = true;
    list.view = camera->viewMatrix();
    list.projection = camera->projectionMatrix(aspect);
    list.cameraPosition = camera->object().position();
    list.clearColor = camera->backgroundColor;
    list.fogColor = camera->backgroundColor;
    list.fogStart = camera->fogStart;
    list.fogEnd = camera->fogEnd;
  }
  const Mat4 invView = glm::inverse(list.view);
  view.right = glm::normalize(Vec3{invView[0]});
  view.up = glm::normalize(Vec3{invView[1]});
  view.forward = -glm::normalize(Vec3{invView[2]});
  view.planes = frustumPlanes(list.projection * list.view);
  view.viewMatrix = list.view;
  view.projection = list.projection;
  view.width = list.width;
  view.height = list.height;
  return view;
}

bool RenderSystem::View::culls(const Vec3& centre, float radius) const {
  return camera != nullptr && !sphereVisible(planes, centre, radius);
}

void RenderSystem::gatherLights(Scene& scene, const QualityLevel& quality, const View& view, DrawList& list) {
  const Light* shadowLight = nullptr;
  bool ambientSet = false;
  scene.forEachActiveOf<Light>([&](Light& light) {
    if (light.type == Light::Type::Ambient) {
      if (!ambientSet) {
        list.ambientSky = scaled(light.color, light.intensity);
        list.ambientGround = scaled(light.groundColor, light.intensity);
        ambientSet = true;
      }
    } else if (list.lights.size() < DrawList::kMaxLights) {
      list.lights.push_back({light.direction(), scaled(light.color, light.intensity)});
      if (light.castsShadows && shadowLight == nullptr) {
        shadowLight = &light;
      }
    }
  });
  if (list.lights.empty()) {
    list.lights.push_back({glm::normalize(Vec3{-0.3f, -1.0f, -0.5f}), Color::white()});
  }
  list.shadows = quality.shadows && shadowLight != nullptr && view.camera != nullptr;
  if (list.shadows) {
    // A square the light sees, centred a little in front of the camera where the play happens.
    const Vec3 dir = shadowLight->direction();
    const Vec3 centre = list.cameraPosition + view.forward * shadowLight->shadowCentreDistance;
    const Vec3 up = std::abs(dir.y) > 0.95f ? Vec3{0.0f, 0.0f, -1.0f} : Vec3{0.0f, 1.0f, 0.0f};
    const float e = shadowLight->shadowHalfExtent;
    const Mat4 lightView = glm::lookAt(centre - dir * (4.0f * e), centre, up);
    list.shadowViewProjection = glm::ortho(-e, e, -e, e, 0.0f, 8.0f * e) * lightView;
  }
}

void RenderSystem::Groups::place(DrawItem&& item) {
  const int q = item.material->renderQueue;
  if (item.fullScreen) {
    behind.push_back(std::move(item));
  } else if (q < Material::kQueueGeometry) {
    backdrops.push_back(std::move(item));
  } else if (item.material->blend == BlendMode::Opaque && q < Material::kQueueTransparent) {
    opaque.push_back(std::move(item));
  } else {
    blended.push_back(std::move(item));
  }
}

namespace {

/// The part of the convex polygon `poly` (clip coordinates) on the inner side of `plane`
/// (dot(plane, c) >= 0 inside).
std::vector<Vec4> clipped(const std::vector<Vec4>& poly, const Vec4& plane) {
  std::vector<Vec4> out;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const Vec4& a = poly[i];
    const Vec4& b = poly[(i + 1) % poly.size()];
    const float da = glm::dot(plane, a);
    const float db = glm::dot(plane, b);
    if (da >= 0.0f) {
      out.push_back(a);
    }
    if ((da >= 0.0f) != (db >= 0.0f)) {
      out.push_back(a + (b - a) * (da / (da - db)));
    }
  }
  return out;
}

/// Where the horizontal line at height `y` enters and leaves the convex polygon `pts` (lo > hi:
/// it misses).
std::pair<float, float> spanAt(const std::vector<Vec2>& pts, float y) { return convexSpanAt(pts.data(), pts.size(), y); }

/// The convex hull of `pts`, counter-clockwise.
std::vector<Vec2> hullOf(std::vector<Vec2> pts) {
  std::vector<Vec2> hull(pts.size() * 2);
  hull.resize(convexHull(pts.data(), pts.size(), hull.data()));
  return hull;
}

/// Whether a solid `away` world units from the eye at its nearest lies beyond the near plane of
/// `projection` along every line of sight in the view (the slantest reaches the near plane
/// soonest), so every surface of it in the view is drawn.
bool beyondNearPlane(const Mat4& projection, float away) {
  const float nearDistance = projection[3][2] / (projection[2][2] - 1.0f);
  const float tanX = 1.0f / projection[0][0];
  const float tanY = 1.0f / projection[1][1];
  return away * (1.0f / std::sqrt(1.0f + tanX * tanX + tanY * tanY)) > nearDistance;
}

}  // namespace

void RenderSystem::Groups::cover(const Vec4& rect, int width, int height) {
  if (!(rect.x < rect.z && rect.y < rect.w)) {
    return;
  }
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  const float y0 = (rect.y + 1.0f) * 0.5f * h;
  const float y1 = (rect.w + 1.0f) * 0.5f * h;
  for (int row = 0; row < covered.rows; ++row) {
    const auto bottom = static_cast<float>(row * DrawList::Cover::kRowHeight);
    if (bottom >= y0 && bottom + static_cast<float>(DrawList::Cover::kRowHeight) <= y1) {
      covered.mark(row, (rect.x + 1.0f) * 0.5f * w, (rect.z + 1.0f) * 0.5f * w);
    }
  }
}

void RenderSystem::Groups::cover(const std::vector<Vec2>& outline) {
  if (outline.size() < 3) {
    return;
  }
  float ymin = std::numeric_limits<float>::max();
  float ymax = std::numeric_limits<float>::lowest();
  for (const Vec2& p : outline) {
    ymin = std::min(ymin, p.y);
    ymax = std::max(ymax, p.y);
  }
  constexpr int kRow = DrawList::Cover::kRowHeight;
  const int first = std::max(static_cast<int>(std::ceil(ymin / static_cast<float>(kRow))), 0);
  const int end = std::min(static_cast<int>(std::floor(ymax / static_cast<float>(kRow))), covered.rows);
  // The outline is convex: a row's band lies within it wherever both its edges do.
  for (int row = first; row < end; ++row) {
    const auto [lo0, hi0] = spanAt(outline, static_cast<float>(row * kRow));
    const auto [lo1, hi1] = spanAt(outline, static_cast<float>((row + 1) * kRow));
    covered.mark(row, std::max(lo0, lo1), std::min(hi0, hi1));
  }
}

std::vector<Vec2> RenderSystem::coveredHull(const Mat4& viewProjection, const Mat4& projection, const Vec3& eye,
                                            const Mat4& model, const std::vector<Vec3>& corners, const Vec3& centre,
                                            float reach, int width, int height) {
  if (corners.size() < 4 || width < 1 || height < 1 || projection[2][3] == 0.0f) {
    return {};
  }
  // Every line of sight through the solid's outline meets the mesh's surface (or something
  // nearer) first; that surface is drawn as long as it lies beyond the near plane, so the whole
  // mesh must be at least the near distance away along any line of sight in the view.
  if (!beyondNearPlane(projection, glm::length(centre - eye) - reach)) {
    return {};
  }
  std::vector<Vec2> pts;
  pts.reserve(corners.size());
  const Mat4 toClip = viewProjection * model;
  for (const Vec3& corner : corners) {
    const Vec4 c = toClip * Vec4{corner, 1.0f};
    // Wholly within the depth range, or the far plane could cut what is drawn.
    if (!(c.w > 0.0f && c.z > -c.w && c.z < c.w)) {
      return {};
    }
    pts.emplace_back((c.x / c.w + 1.0f) * 0.5f * static_cast<float>(width),
                     (c.y / c.w + 1.0f) * 0.5f * static_cast<float>(height));
  }
  return hullOf(std::move(pts));
}

std::vector<Vec4> RenderSystem::coreSection(const Mat4& view, const Mat4& projection, const Vec3& eye,
                                            const Mat4& model, const MeshRenderer::SolidCore& core) {
  if (core.radius <= 0.0f || core.top <= core.bottom || projection[2][3] == 0.0f) {
    return {};
  }
  const Vec3 p0{model * Vec4{0.0f, core.bottom, 0.0f, 1.0f}};
  const Vec3 p1{model * Vec4{0.0f, core.top, 0.0f, 1.0f}};
  const float radius = core.radius * std::min(glm::length(Vec3{model[0]}), glm::length(Vec3{model[2]}));
  const Vec3 axis = p1 - p0;
  const float length = glm::length(axis);
  // Across the axis, square to the line of sight to it.
  const Vec3 across = glm::cross(axis, eye - p0);
  if (length <= 0.0f || radius <= 0.0f || glm::length(across) <= 1e-4f * length * glm::length(eye - p0)) {
    return {};
  }
  const Vec3 side = across * (radius / glm::length(across));
  // Every line of sight through the section of the core along its axis and across it enters the
  // solid at or before that section, so the surface it meets first (or something nearer) is
  // drawn there, as long as that surface lies beyond the near plane: the solid must be at least
  // the near distance away along any line of sight in the view.
  const float t = std::clamp(glm::dot(eye - p0, axis) / (length * length), 0.0f, 1.0f);
  if (!beyondNearPlane(projection, glm::length(eye - (p0 + axis * t)) - radius)) {
    return {};
  }
  const Mat4 viewProj = projection * view;
  std::vector<Vec4> poly{viewProj * Vec4{p0 - side, 1.0f}, viewProj * Vec4{p0 + side, 1.0f},
                         viewProj * Vec4{p1 + side, 1.0f}, viewProj * Vec4{p1 - side, 1.0f}};
  // What lies outside the view volume is not drawn.
  for (const Vec4& plane : {Vec4{1, 0, 0, 1}, Vec4{-1, 0, 0, 1}, Vec4{0, 1, 0, 1}, Vec4{0, -1, 0, 1},
                            Vec4{0, 0, 1, 1}, Vec4{0, 0, -1, 1}}) {
    poly = clipped(poly, plane);
  }
  if (poly.size() < 3) {
    return {};
  }
  return poly;
}

Vec4 RenderSystem::coveredRect(const Mat4& view, const Mat4& projection, const Vec3& eye, const Mat4& model,
                               const MeshRenderer::SolidCore& core, int width, int height) {
  const Vec4 none{0.0f};
  if (width < 1 || height < 1) {
    return none;
  }
  const std::vector<Vec4> poly = coreSection(view, projection, eye, model, core);
  if (poly.empty()) {
    return none;
  }
  std::vector<Vec2> pts;
  float ymin = std::numeric_limits<float>::max();
  float ymax = std::numeric_limits<float>::lowest();
  for (const Vec4& c : poly) {
    if (c.w <= 0.0f) {
      return none;
    }
    pts.emplace_back(c.x / c.w, c.y / c.w);
    ymin = std::min(ymin, pts.back().y);
    ymax = std::max(ymax, pts.back().y);
  }
  // The polygon is convex: an upright rectangle whose bottom and top lie within its spans at two
  // heights lies within it. A few heights near its ends are tried, the largest rectangle kept.
  Vec4 best = none;
  float bestArea = 0.0f;
  for (const float f0 : {0.0f, 0.02f, 0.1f, 0.25f}) {
    for (const float f1 : {0.0f, 0.02f, 0.1f, 0.25f}) {
      const float y0 = ymin + (ymax - ymin) * f0;
      const float y1 = ymax - (ymax - ymin) * f1;
      const auto [lo0, hi0] = spanAt(pts, y0);
      const auto [lo1, hi1] = spanAt(pts, y1);
      const Vec4 r{std::max(lo0, lo1), y0, std::min(hi0, hi1), y1};
      const float area = (r.z - r.x) * (r.w - r.y);
      if (r.x < r.z && r.y < r.w && area > bestArea) {
        best = r;
        bestArea = area;
      }
    }
  }
  if (bestArea <= 0.0f) {
    return none;
  }
  // Shrunk to whole blocks of four pixels: a software renderer shades a block at a time.
  const auto w = static_cast<float>(width);
  const auto h = static_cast<float>(height);
  const auto inward = [](float clip, float size, bool up) {
    const float px = (clip + 1.0f) * 0.5f * size / 4.0f;
    return (up ? std::ceil(px) : std::floor(px)) * 4.0f / size * 2.0f - 1.0f;
  };
  const Vec4 snapped{inward(best.x, w, true), inward(best.y, h, true), inward(best.z, w, false), inward(best.w, h, false)};
  return snapped.x < snapped.z && snapped.y < snapped.w ? snapped : none;
}

void RenderSystem::gatherMeshes(Scene& scene, const QualityLevel& quality, const View& view, const Vec3& cameraPos,
                                Groups& groups) {
  scene.forEachActiveOf<MeshRenderer>([&](MeshRenderer& mr) {
    if (!mr.mesh || (mr.isDetail && !quality.details)) {
      return;
    }
    const Mat4 model = mr.object().localToWorld();
    const Bounds& b = boundsOf(mr.mesh);
    const Vec3 centre = Vec3{model * Vec4{b.centre, 1.0f}};
    if (view.culls(centre, b.radius * maxScale(model))) {
      ++m_stats.culled;
      return;
    }
    DrawItem item;
    item.distance = glm::length(centre - cameraPos);
    item.mesh = mr.meshAt(item.distance, quality.lodBias);
    if (const MeshRenderer::Pieced* cut = mr.piecedFor(item.mesh)) {
      item.pieced = cut->mesh;
      item.pieceEnds = &cut->ends;
    }
    // A mesh squashed flat (a cast shadow, a decal sheet): only the faces towards the camera.
    const float sx = glm::length(Vec3{model[0]});
    const float sy = glm::length(Vec3{model[1]});
    const float sz = glm::length(Vec3{model[2]});
    const float largest = std::max({sx, sy, sz});
    const int flat = sy < 0.02f * largest ? 1 : (sx < 0.02f * largest ? 0 : (sz < 0.02f * largest ? 2 : -1));
    if (flat >= 0 && item.mesh) {
      const Vec3 axisWorld = glm::transpose(glm::inverse(glm::mat3(model)))[flat];
      const bool towardsCamera = glm::dot(cameraPos - centre, axisWorld) >= 0.0f;
      item.mesh = sheetOf(item.mesh, flat, towardsCamera);
      item.pieced.reset();
      item.pieceEnds = nullptr;
    }
    item.material = materialOf(mr, Shader::Lit, BlendMode::Opaque);
    item.model = model;
    // A see-through sheet (a figure's shadow copy, which lies mostly under its own figure) is
    // tested two triangles at a time.
    if (flat >= 0 && item.mesh && item.material->blend != BlendMode::Opaque) {
      Bounds& sheet = boundsOf(item.mesh);
      if (sheet.pairEnds.empty()) {
        for (std::size_t end = 6; end < item.mesh->indices.size(); end += 6) {
          sheet.pairEnds.push_back(static_cast<std::uint32_t>(end));
        }
        sheet.pairEnds.push_back(static_cast<std::uint32_t>(item.mesh->indices.size()));
      }
      item.pieced = item.mesh;
      item.pieceEnds = &sheet.pairEnds;
    }
    const int queue = item.material->renderQueue;
    if (flat < 0 && view.camera != nullptr && item.material->blend == BlendMode::Opaque &&
        queue >= Material::kQueueGeometry && queue < Material::kQueueTransparent) {
      if (mr.solidCore.radius > 0.0f) {
        item.fillsSolid = true;
        groups.cover(coveredRect(view.viewMatrix, view.projection, cameraPos, model, mr.solidCore, view.width,
                                 view.height),
                     view.width, view.height);
        // The section lies inside the core: the surface drawn over it is at least as near. It is
        // flat, so whichever way round it winds on screen is its front.
        if (item.material->depthTest && item.material->depthWrite) {
          const std::vector<Vec4> section =
              coreSection(view.viewMatrix, view.projection, cameraPos, model, mr.solidCore);
          OcclusionGrid::Face around(section.size());
          for (std::size_t k = 0; k < around.size(); ++k) {
            around[k] = static_cast<std::uint8_t>(k);
          }
          groups.occluders.addSolid(section, {around, OcclusionGrid::Face(around.rbegin(), around.rend())});
        }
      }
      if (!mr.solidHull.empty() && item.mesh) {
        item.fillsSolid = true;
        const Bounds& drawn = boundsOf(item.mesh);
        const Mat4 viewProjection = view.projection * view.viewMatrix;
        const std::vector<Vec2> outline =
            coveredHull(viewProjection, view.projection, cameraPos, model, mr.solidHull,
                        Vec3{model * Vec4{drawn.centre, 1.0f}}, drawn.radius * maxScale(model), view.width, view.height);
        groups.cover(outline);
        // A surface that writes depth as it is drawn hides what lies farther behind it.
        if (!outline.empty() && item.material->depthTest && item.material->depthWrite) {
          const Mat4 toClip = viewProjection * model;
          std::vector<Vec4> corners;
          corners.reserve(mr.solidHull.size());
          for (const Vec3& c : mr.solidHull) {
            corners.push_back(toClip * Vec4{c, 1.0f});
          }
          groups.occluders.addSolid(corners, solidFaces(mr.solidHull));
        }
      }
    }
    item.castShadows = mr.castShadows;
    item.receiveShadows = mr.receiveShadows;
    item.lightProbes = mr.useLightProbes;
    item.reflectionProbes = mr.useReflectionProbes;
    item.sortingOrder = mr.sortingOrder;
    item.source = &mr;
    groups.place(std::move(item));
  });
}

void RenderSystem::gatherSprites(Scene& scene, const View& view, const Vec3& cameraPos, Groups& groups) {
  scene.forEachActiveOf<SpriteRenderer>([&](SpriteRenderer& sr) {
    DrawItem item;
    item.mesh = m_quad;
    item.material = materialOf(sr, Shader::Unlit, BlendMode::Alpha);
    item.tint = sr.color;
    item.fullScreen = sr.fullScreen;
    item.sortingOrder = sr.sortingOrder;
    item.castShadows = false;
    item.source = &sr;
    if (sr.sprite && sr.sprite->texture && sr.sprite->texture->width > 0 && sr.sprite->texture->height > 0) {
      const Sprite& s = *sr.sprite;
      const auto tw = static_cast<float>(s.texture->width);
      const auto th = static_cast<float>(s.texture->height);
      const Vec4 r = (s.rect.z > 0.0f && s.rect.w > 0.0f) ? s.rect : Vec4{0.0f, 0.0f, tw, th};
      item.uvRect = {r.x / tw, r.y / th, r.z / tw, r.w / th};
    }
    if (sr.flipX) {
      item.uvRect.x += item.uvRect.z;
      item.uvRect.z = -item.uvRect.z;
    }
    if (sr.flipY) {
      item.uvRect.y += item.uvRect.w;
      item.uvRect.w = -item.uvRect.w;
    }
    if (!item.fullScreen) {
      const Vec2 size = sr.drawnSize();
      const Vec2 pivot = sr.sprite ? sr.sprite->pivot : Vec2{0.5f, 0.5f};
      item.model = sr.object().localToWorld() *
                   glm::translate(Mat4{1.0f}, Vec3{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0.0f}) *
                   glm::scale(Mat4{1.0f}, Vec3{size.x, size.y, 1.0f});
      const Vec3 centre = Vec3{item.model * Vec4{0.0f, 0.0f, 0.0f, 1.0f}};
      if (view.culls(centre, 0.75f * maxScale(item.model))) {
        ++m_stats.culled;
        return;
      }
      item.distance = glm::length(centre - cameraPos);
    }
    groups.place(std::move(item));
  });
}

void RenderSystem::gatherEffects(Scene& scene, const View& view, const Vec3& cameraPos, Groups& groups) {
  scene.forEachActiveOf<ParticleSystem>([&](ParticleSystem& ps) {
    if (!ps.particles().empty()) {
      groups.place(particleItem(ps, view.right, view.up, cameraPos));
    }
  });
  scene.forEachActiveOf<TrailRenderer>([&](TrailRenderer& trail) {
    if (auto item = trailItem(trail, cameraPos)) {
      groups.place(std::move(*item));
    }
  });
}

void RenderSystem::hideOccluded(const View& view, Groups& groups) {
  if (view.camera == nullptr || !groups.occluders.any()) {
    return;
  }
  const Mat4 viewProjection = view.projection * view.viewMatrix;
  for (DrawItem& item : groups.opaque) {
    // Only surfaces whose pixels the depth test decides: what an occluder hides of them fails it
    // wherever they come in the order, and leaves the depth buffer as it would be.
    const Material& mat = *item.material;
    if (item.dynamic || !item.mesh || !mat.depthTest || mat.depthOffset) {
      continue;
    }
    const Bounds& b = boundsOf(item.mesh);
    const Mat4 toClip = viewProjection * item.model;
    item.hidden = boxHidden(groups.occluders, toClip, b.lo, b.hi);
    if (item.hidden || !item.pieced) {
      continue;
    }
    // Piece by piece: the runs of those that may show, drawn as few runs as the order allows.
    const std::vector<Piece>& pieces = piecesOf(item.pieced, *item.pieceEnds);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
    for (const Piece& piece : pieces) {
      // A piece as large as the whole mesh's box would only repeat the box's test, which failed.
      if (!piece.wholeBox) {
        std::array<Vec4, 8> corners{};
        const std::size_t points = std::clamp<std::size_t>(piece.points, 1, corners.size());
        for (std::size_t k = 0; k < corners.size(); ++k) {
          corners[k] = k < points ? toClip * Vec4{piece.hull[k], 1.0f} : corners[points - 1];
        }
        if (groups.occluders.hides(corners)) {
          continue;
        }
      }
      if (!runs.empty() && runs.back().first + runs.back().second == piece.first) {
        runs.back().second += piece.count;
      } else {
        runs.emplace_back(piece.first, piece.count);
      }
    }
    // The pieces where some of them are hidden; where none is, the mesh itself, which is the
    // same surface in fewer triangles.
    std::size_t shown = 0;
    for (const auto& run : runs) {
      shown += run.second;
    }
    if (runs.empty()) {
      item.hidden = true;
    } else if (shown < item.pieced->indices.size()) {
      item.shownRuns = std::move(runs);
    }
  }
  hideBlendedPieces(view, groups);
}

void RenderSystem::hideBlendedPieces(const View& view, Groups& groups) {
  // A see-through surface is drawn after every solid one; a piece of it whose every fragment
  // fails the depth test against those changes nothing, blended or not, written or not. One
  // drawn nearer by a depth offset is taken nearer, piece by piece, by the most the offset
  // moves its triangles.
  const Mat4 viewProjection = view.projection * view.viewMatrix;
  for (DrawItem& item : groups.blended) {
    const Material& mat = *item.material;
    if (item.dynamic || !item.mesh || !item.pieced || !mat.depthTest) {
      continue;
    }
    const Mat4 toClip = viewProjection * item.model;
    const std::vector<Piece>& pieces = piecesOf(item.pieced, *item.pieceEnds);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> runs;
    std::size_t shown = 0;
    for (const Piece& piece : pieces) {
      const double nearer = mat.depthOffset ? offsetReach(*item.pieced, piece, toClip, view.width, view.height) : 0.0;
      bool hidden = nearer >= 0.0;
      if (hidden) {
        std::array<Vec4, 8> corners{};
        for (std::size_t k = 0; k < corners.size(); ++k) {
          corners[k] = k < piece.points ? toClip * Vec4{piece.hull[k], 1.0f} : corners[piece.points - 1];
          // Window depth z / w * 0.5 + 0.5 moved nearer by `nearer`.
          corners[k].z -= static_cast<float>(2.0 * nearer) * corners[k].w;
        }
        hidden = groups.occluders.hides(corners);
      }
      if (hidden) {
        continue;
      }
      shown += piece.count;
      if (!runs.empty() && runs.back().first + runs.back().second == piece.first) {
        runs.back().second += piece.count;
      } else {
        runs.emplace_back(piece.first, piece.count);
      }
    }
    if (runs.empty()) {
      item.hidden = true;
    } else if (shown < item.pieced->indices.size()) {
      item.shownRuns = std::move(runs);
    }
  }
}

double RenderSystem::offsetReach(const Mesh& mesh, const Piece& piece, const Mat4& toClip, int width, int height) {
  // Each triangle's window depth is affine over its pixels; the driver offsets it by its
  // steepest slope across or up, plus a few steps of the depth buffer (24 bits). Both are taken
  // twice over, for the rounding of the driver's own slope and of projecting the corners here.
  double steepest = 0.0;
  const std::uint32_t end = std::min<std::uint32_t>(piece.first + piece.count, static_cast<std::uint32_t>(mesh.indices.size()));
  for (std::uint32_t t = piece.first; t + 3 <= end; t += 3) {
    std::array<glm::dvec3, 3> w{};
    for (std::size_t k = 0; k < 3; ++k) {
      const glm::dvec4 c{toClip * Vec4{mesh.positions[mesh.indices[t + k]], 1.0f}};
      if (!(c.w > 0.0)) {
        return -1.0;
      }
      w[k] = {(c.x / c.w * 0.5 + 0.5) * width, (c.y / c.w * 0.5 + 0.5) * height, c.z / c.w * 0.5 + 0.5};
    }
    const glm::dvec3 e1 = w[1] - w[0];
    const glm::dvec3 e2 = w[2] - w[0];
    const double det = e1.x * e2.y - e2.x * e1.y;
    if (!(std::abs(det) > 1e-3)) {
      return -1.0;  // edge on: its slope is unbounded
    }
    const double across = (e1.z * e2.y - e2.z * e1.y) / det;
    const double up = (e1.x * e2.z - e2.x * e1.z) / det;
    steepest = std::max({steepest, std::abs(across), std::abs(up)});
  }
  return 2.0 * (static_cast<double>(Material::kOffsetSlopes) * steepest +
                static_cast<double>(Material::kOffsetUnits) / 16777215.0);
}

bool RenderSystem::boxHidden(const OcclusionGrid& occluders, const Mat4& toClip, const Vec3& lo, const Vec3& hi) {
  // The box in clip coordinates: one corner and its three edges, the rest by adding.
  const Vec3 size = hi - lo;
  const std::array<Vec4, 3> edge{toClip[0] * size.x, toClip[1] * size.y, toClip[2] * size.z};
  std::array<Vec4, 8> corners{};
  corners[0] = toClip * Vec4{lo, 1.0f};
  for (std::size_t k = 1; k < corners.size(); ++k) {
    corners[k] = corners[0] + ((k & 1) != 0 ? edge[0] : Vec4{0.0f}) + ((k & 2) != 0 ? edge[1] : Vec4{0.0f}) +
                 ((k & 4) != 0 ? edge[2] : Vec4{0.0f});
  }
  return occluders.hides(corners);
}

const std::vector<RenderSystem::Piece>& RenderSystem::piecesOf(const MeshPtr& mesh,
                                                              const std::vector<std::uint32_t>& ends) {
  Bounds& b = boundsOf(mesh);
  if (b.pieceEnds == ends) {
    return b.pieces;
  }
  b.pieceEnds = ends;
  b.pieces.clear();
  // Whatever the ends leave over is one more piece, so that nothing goes undrawn.
  std::vector<std::uint32_t> cuts = ends;
  const auto count = static_cast<std::uint32_t>(mesh->indices.size());
  cuts.push_back(count);
  std::uint32_t first = 0;
  for (const std::uint32_t end : cuts) {
    const std::uint32_t last = std::min(end, count);
    if (last <= first) {
      continue;
    }
    Piece piece;
    piece.first = first;
    piece.count = last - first;
    std::vector<std::uint32_t> corners(mesh->indices.begin() + first, mesh->indices.begin() + last);
    std::sort(corners.begin(), corners.end());
    corners.erase(std::unique(corners.begin(), corners.end()), corners.end());
    if (corners.size() <= piece.hull.size()) {
      piece.points = corners.size();
      for (std::size_t k = 0; k < piece.hull.size(); ++k) {
        piece.hull[k] = mesh->positions[corners[std::min(k, corners.size() - 1)]];
      }
    } else {
      Vec3 lo = mesh->positions[corners.front()];
      Vec3 hi = lo;
      for (const std::uint32_t v : corners) {
        lo = glm::min(lo, mesh->positions[v]);
        hi = glm::max(hi, mesh->positions[v]);
      }
      for (std::size_t k = 0; k < piece.hull.size(); ++k) {
        piece.hull[k] = {(k & 1) != 0 ? hi.x : lo.x, (k & 2) != 0 ? hi.y : lo.y, (k & 4) != 0 ? hi.z : lo.z};
      }
      piece.wholeBox = lo == b.lo && hi == b.hi;
    }
    b.pieces.push_back(piece);
    first = last;
  }
  return b.pieces;
}

void RenderSystem::hideFromLight(const DrawList& list, Groups& groups) {
  if (!list.shadows) {
    return;
  }
  // The opaque casters as the shadow pass draws them (front faces culled, depth tested and
  // written): those whose drawn mesh fills a solid say how near the map certainly is, and each
  // caster is tested against what those found before it say. A caster left out is one whose
  // fragments all lie strictly beyond some other caster's over every texel it reaches, so the
  // nearest fragment of every texel belongs to a caster still drawn (one left out has a nearer
  // one over it), and the map is the same texel for texel.
  const auto casts = [](const DrawItem& item) { return item.castShadows && !item.dynamic && !item.fullScreen && item.mesh; };
  // Each caster's prism in the light's view, those reaching nearest the light first: what can
  // hide a caster reaches nearer than all of it over at least one of its cells, so most of what
  // hides it comes before it; and one found hidden adds nothing to the grid, which holds nearer
  // depths over all its cells already.
  m_lightOrder.clear();
  if (m_lightPrisms.size() < groups.opaque.size()) {
    m_lightPrisms.resize(groups.opaque.size());
  }
  for (std::size_t i = 0; i < groups.opaque.size(); ++i) {
    const DrawItem& item = groups.opaque[i];
    if (!casts(item)) {
      continue;
    }
    Bounds& b = boundsOf(item.mesh);
    if (b.prism.empty()) {
      b.prism = ShadowCasterGrid::prismAround(item.mesh->positions);
    }
    std::vector<glm::dvec3>& prism = m_lightPrisms[i];
    ShadowCasterGrid::toClip(list.shadowViewProjection * item.model, b.prism, prism);
    double nearest = std::numeric_limits<double>::max();
    for (const glm::dvec3& c : prism) {
      nearest = std::min(nearest, c.z);
    }
    m_lightOrder.emplace_back(nearest, i);
  }
  std::sort(m_lightOrder.begin(), m_lightOrder.end());
  groups.casters.reset();
  std::vector<Vec3> core;
  std::vector<glm::dvec3> solid;
  for (const auto& caster : m_lightOrder) {
    DrawItem& item = groups.opaque[caster.second];
    const std::vector<glm::dvec3>& prism = m_lightPrisms[caster.second];
    item.shadowHidden = groups.casters.hides(prism);
    if (item.shadowHidden || !item.fillsSolid) {
      continue;
    }
    const auto& mr = static_cast<const MeshRenderer&>(*item.source);
    const Mat4 toClip = list.shadowViewProjection * item.model;
    if (!mr.solidHull.empty()) {
      ShadowCasterGrid::toClip(toClip, mr.solidHull, solid);
      groups.casters.addCaster(solid, prism);
    }
    if (mr.solidCore.radius > 0.0f) {
      coreWithinDepth(mr.solidCore, toClip, core);
      ShadowCasterGrid::toClip(toClip, core, solid);
      groups.casters.addCaster(solid, prism);
    }
  }
}

void RenderSystem::coreWithinDepth(const MeshRenderer::SolidCore& core, const Mat4& toClip, std::vector<Vec3>& corners) {
  corners.clear();
  // An eight-sided prism with its corners on the core's circle lies inside the core; it is cut
  // along the axis to where all of it lies within the map's depth range (clip z -1 .. 1, which
  // is affine along the axis), as a long pole reaches out of it at both ends.
  const Vec4 bottom = toClip * Vec4{0.0f, core.bottom, 0.0f, 1.0f};
  const Vec4 top = toClip * Vec4{0.0f, core.top, 0.0f, 1.0f};
  // How far in depth the circle reaches from the axis.
  const float across = core.radius * (std::abs(toClip[0].z) + std::abs(toClip[2].z));
  const float lo = -1.0f + across + 1e-3f;
  const float hi = 1.0f - across - 1e-3f;
  const float dz = top.z - bottom.z;
  float t0 = 0.0f;
  float t1 = 1.0f;
  if (std::abs(dz) < 1e-9f) {
    if (!(bottom.z > lo && bottom.z < hi)) {
      return;
    }
  } else {
    const float a = (lo - bottom.z) / dz;
    const float b = (hi - bottom.z) / dz;
    t0 = std::max(t0, std::min(a, b));
    t1 = std::min(t1, std::max(a, b));
  }
  if (!(t1 > t0)) {
    return;
  }
  constexpr int kSides = 8;
  for (const float t : {t0, t1}) {
    const float y = core.bottom + (core.top - core.bottom) * t;
    for (int k = 0; k < kSides; ++k) {
      const float a = 6.2831853f * static_cast<float>(k) / static_cast<float>(kSides);
      corners.emplace_back(core.radius * std::cos(a), y, core.radius * std::sin(a));
    }
  }
}

void RenderSystem::sortInto(Groups& groups, DrawList& list) {
  const auto byQueueThenOrder = [](const DrawItem& a, const DrawItem& b) {
    return a.material->renderQueue != b.material->renderQueue ? a.material->renderQueue < b.material->renderQueue
                                                              : a.sortingOrder < b.sortingOrder;
  };
  std::stable_sort(groups.backdrops.begin(), groups.backdrops.end(), byQueueThenOrder);
  // Full-view backdrops go first: each covers every pixel once with no depth test, which costs
  // less than testing them against the solid surfaces (a software renderer pays for every pixel
  // tested, shaded or not), and the backend may draw a picture over a gradient in one pass.
  std::stable_sort(groups.behind.begin(), groups.behind.end(), byQueueThenOrder);
  // The far end of the view fades into the backdrop's lower colour.
  for (const DrawItem& b : groups.behind) {
    if (b.material->shader == Shader::Gradient) {
      list.fogColor = b.material->getColor("_Color1");
      break;
    }
  }
  // Opaque: by queue, then front to back, so the nearer surfaces fill the depth buffer first and
  // the farther pixels they hide fail the depth test before they are shaded.
  std::stable_sort(groups.opaque.begin(), groups.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material->renderQueue != b.material->renderQueue) {
      return a.material->renderQueue < b.material->renderQueue;
    }
    return a.distance < b.distance;
  });
  // See-through: by queue, then by sorting order, then back to front so each blends over what
  // lies behind it.
  std::stable_sort(groups.blended.begin(), groups.blended.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.material->renderQueue != b.material->renderQueue) {
      return a.material->renderQueue < b.material->renderQueue;
    }
    if (a.sortingOrder != b.sortingOrder) {
      return a.sortingOrder < b.sortingOrder;
    }
    return a.distance > b.distance;
  });
  list.items.reserve(groups.behind.size() + groups.backdrops.size() + groups.opaque.size() + groups.blended.size());
  for (auto* group : {&groups.behind, &groups.backdrops, &groups.opaque, &groups.blended}) {
    for (DrawItem& i : *group) {
      list.items.push_back(std::move(i));
    }
  }
}

DrawItem RenderSystem::particleItem(ParticleSystem& ps, const Vec3& right, const Vec3& up, const Vec3& cameraPos) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "particles";
  const bool world = ps.simulationSpace == ParticleSystem::Space::World;
  const Mat4 toWorld = world ? Mat4{1.0f} : ps.object().localToWorld();
  const float sizeScale = world ? 1.0f : maxScale(toWorld);
  const auto& particles = ps.particles();
  mesh->positions.reserve(particles.size() * 4);
  mesh->uvs.reserve(particles.size() * 4);
  mesh->colors.reserve(particles.size() * 4);
  mesh->indices.reserve(particles.size() * 6);
  Vec3 sum{0.0f};
  for (const auto& p : particles) {
    const float t = std::clamp(p.progress(), 0.0f, 1.0f);
    const float half = 0.5f * p.size * sizeScale * (1.0f + (ps.endSize - 1.0f) * t);
    Color col = p.color;
    col.a *= 1.0f + (ps.endAlpha - 1.0f) * t;
    const Vec3 c = Vec3{toWorld * Vec4{p.position, 1.0f}};
    sum += c;
    const float cs = std::cos(p.rotation);
    const float sn = std::sin(p.rotation);
    const Vec3 r = (right * cs + up * sn) * half;
    const Vec3 u = (up * cs - right * sn) * half;
    const auto base = static_cast<std::uint32_t>(mesh->positions.size());
    mesh->positions.insert(mesh->positions.end(), {c - r - u, c + r - u, c + r + u, c - r + u});
    mesh->uvs.insert(mesh->uvs.end(), {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 1.0f}});
    mesh->colors.insert(mesh->colors.end(), {col, col, col, col});
    mesh->indices.insert(mesh->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  DrawItem item;
  item.mesh = mesh;
  item.dynamic = true;
  item.material = materialOf(ps, Shader::Unlit, BlendMode::Alpha);
  item.sortingOrder = ps.sortingOrder;
  item.source = &ps;
  if (!particles.empty()) {
    item.distance = glm::length(sum / static_cast<float>(particles.size()) - cameraPos);
  }
  return item;
}

std::optional<DrawItem> RenderSystem::trailItem(TrailRenderer& trail, const Vec3& cameraPos) {
  // The recorded points, oldest first, then the object itself as the head.
  std::vector<Vec3> pts;
  pts.reserve(trail.points().size() + 1);
  for (const auto& p : trail.points()) {
    pts.push_back(p.position);
  }
  const Vec3 head = trail.object().position();
  if (pts.empty() || glm::length(head - pts.back()) > 1e-4f) {
    pts.push_back(head);
  }
  if (pts.size() < 2) {
    return std::nullopt;
  }
  auto mesh = std::make_shared<Mesh>();
  mesh->name = "trail";
  const std::size_t n = pts.size();
  for (std::size_t i = 0; i < n; ++i) {
    // 0 at the head, 1 at the oldest point.
    const float t = 1.0f - static_cast<float>(i) / static_cast<float>(n - 1);
    const Vec3 along = i + 1 < n ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1];
    Vec3 side = glm::cross(along, cameraPos - pts[i]);
    const float len = glm::length(side);
    side = len > 1e-6f ? side / len : Vec3{1.0f, 0.0f, 0.0f};
    const float half = 0.5f * (trail.startWidth + (trail.endWidth - trail.startWidth) * t);
    const Color col = lerp(trail.startColor, trail.endColor, t);
    mesh->positions.insert(mesh->positions.end(), {pts[i] - side * half, pts[i] + side * half});
    mesh->uvs.insert(mesh->uvs.end(), {{t, 0.0f}, {t, 1.0f}});
    mesh->colors.insert(mesh->colors.end(), {col, col});
    if (i + 1 < n) {
      const auto a = static_cast<std::uint32_t>(i * 2);
      mesh->indices.insert(mesh->indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
  }
  DrawItem item;
  item.mesh = mesh;
  item.dynamic = true;
  item.material = materialOf(trail, Shader::Unlit, BlendMode::Alpha);
  item.sortingOrder = trail.sortingOrder;
  item.source = &trail;
  item.distance = glm::length(head - cameraPos);
  return item;
}

}  // namespace engine
