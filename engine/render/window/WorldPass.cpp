/*
 * Renders the 3D scene for one camera with fixed-function OpenGL. DrawWorld loads the matrices,
 * sun and fog, fills the draw list from the scan, then runs the passes in a fixed order: solid
 * meshes, sky, blended surfaces, shadows, see-through items, lines, particles and world-space
 * panels. The order matters, because blending needs what lies behind to be drawn already, and the
 * sky relies on the depth left by the solid meshes. Passes share GL state and do not restore
 * everything they change, so DrawWorld sets some of it again between them.
 */
#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/window/DrawList.h"
#include "engine/render/window/GlDraw.h"
#include "engine/render/window/GlMeshes.h"
#include "engine/render/window/MeshPass.h"
#include "engine/render/window/SceneScan.h"
#include "engine/render/window/UiBatch.h"
#include "engine/render/window/Mat4.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace ish::gl {

namespace {

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
// Alpha is left out of the scaling, so brightness does not alter opacity.
Color Scaled(Color a, float k) { return {a.r * k, a.g * k, a.b * k, a.a}; }

bool Seen(const Camera& cam, const GameObject& g) {
  // The range test comes first because shifting by a negative or too large count is undefined.
  // Layer 3 is seen when the mask has bit 8 set.
  return g.layer >= 0 && g.layer <= 31 && ((cam.cullingMask >> g.layer) & 1);
}

// uv * tiling + offset, as materials mean it.
void LoadTextureMatrix(const Material* m) {
  glMatrixMode(GL_TEXTURE);
  glLoadIdentity();
  // Null leaves the identity, which is how passes undo a material's tiling.
  if (m) {
    glTranslatef(m->mainTextureOffset.x, m->mainTextureOffset.y, 0);
    glScalef(m->mainTextureScale.x, m->mainTextureScale.y, 1);
  }
  glMatrixMode(GL_MODELVIEW);
}

void BindTexture(unsigned id) {
  if (id) {
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, id);
  } else {
    glDisable(GL_TEXTURE_2D);
  }
}

Vec3 SunTravel(const RenderSettings* s) {
  Vec3 d = Quat::Euler(s ? s->sunRotation : Vec3{50, -30, 0}) * Vec3::Forward();
  // Unit length lets the -0.05 limit on y, in DrawWorld and DrawShadows, mean the same slope for
  // any sun.
  return d.Normalized();
}

// The sky: a dome around the camera, coloured from the sky material (its texture wrapped
// round, turned by "_Rotation" degrees, brightened by "_Exposure"). Drawn after the solid
// meshes at the far plane, so only the pixels nothing covers are filled.
void DrawSky(Engine& e, const Camera& cam, const Mat4& viewRot, Painter& p) {
  RenderSettings* s = RenderSettings::Current(e);
  // With no sky material this leaves before touching GL state, and the background stays as it was.
  if (!s || !s->skybox) return;
  const Material& m = *s->skybox;
  // A negative exposure is raised to 0, which gives black.
  const float exposure = m.HasProperty("_Exposure") ? std::max(m.GetFloat("_Exposure"), 0.0f) : 1.0f;
  const float rotation = m.GetFloat("_Rotation");
  const Color tint = m.HasProperty("_Tint") ? m.GetColor("_Tint") : Color{0.5f, 0.5f, 0.5f, 1};
  // The tint is doubled so that 0.5 is neutral: 0.5 * 2 = 1 leaves the colour as it is.
  const Color top = Scaled(Mul(m.color, Color{tint.r * 2, tint.g * 2, tint.b * 2, 1}), exposure);
  const Color ground = Scaled(m.HasProperty("_GroundColor") ? m.GetColor("_GroundColor") : Color{0.37f, 0.35f, 0.33f, 1}, exposure);
  const unsigned tex = p.textures.Get(m.mainTexture);
  // The dome's depth is pinned to 1, whatever its size. LEQUAL lets it pass where the buffer still
  // holds the far value 1; LESS would reject it there.
  glDepthRange(1, 1);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_CULL_FACE);
  if (!tex) glDisable(GL_BLEND);  // an untextured sky is opaque
  glPushMatrix();
  // This view has the camera's rotation without its position, so the dome stays centred on the
  // eye.
  glLoadMatrixf(viewRot.data());
  glRotatef(-rotation, 0, 1, 0);
  BindTexture(tex);
  LoadTextureMatrix(nullptr);
  constexpr int kLon = 32, kLat = 12;
  // Four times the near distance, but at least 1: near 0.5 gives 2, near 0.1 gives 1. The size
  // does not show, since the depth is pinned and the eye is at the centre.
  const float r = std::max(cam.nearClipPlane * 4, 1.0f);
  for (int i = 0; i < kLat; ++i) {
    glBegin(GL_TRIANGLE_STRIP);
    // Column 32 repeats the position of column 0 with u = 1 instead of 0, closing the seam without
    // running the texture backwards.
    for (int j = 0; j <= kLon; ++j)
      for (int k = 1; k >= 0; --k) {
        float v = static_cast<float>(i + k) / kLat;         // 0 at the nadir, 1 at the zenith
        // v = 0.75 gives a latitude of 45 degrees.
        float lat = (v - 0.5f) * kPi, lon = 2 * kPi * static_cast<float>(j) / kLon;
        // The row at v = 0.5 takes the sky colour, so the change from the ground colour is blended
        // across the strip just below the horizon.
        Color c = v < 0.5f ? ground : top;
        if (tex) c = v < 0.5f ? ground : Scaled(Mul(m.color, Color{tint.r * 2, tint.g * 2, tint.b * 2, 1}), exposure);
        glColor4f(c.r, c.g, c.b, 1);
        glTexCoord2f(static_cast<float>(j) / kLon, v);
        glVertex3f(std::cos(lat) * std::cos(lon) * r, std::sin(lat) * r, std::cos(lat) * std::sin(lon) * r);
      }
    glEnd();
    p.stats.drawCalls++;
    // Each strip has 33 columns of 2 vertices, which is 66 vertices and 64 triangles.
    p.stats.triangles += 2 * kLon;
  }
  glPopMatrix();
  BindTexture(0);
  // Blending and depth go back to what later passes expect. Culling, lighting and fog stay off,
  // and DrawWorld turns them on again.
  glEnable(GL_BLEND);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glDepthRange(0, 1);
}

// A ribbon through the points, turned to face the camera, its width running start to end;
// the texture runs along it (u in metres, so tiling is per metre and the offset scrolls it).
void DrawLines(const Camera& cam, Painter& p) {
  const Vec3 eye = cam.transform().position();
  glDisable(GL_LIGHTING);
  // Ribbons are tested against depth but do not write it, so their clear parts cannot hide what is
  // drawn later.
  glDepthMask(GL_FALSE);
  for (LineRenderer* l : p.scan->lines) {
    GameObject* g = l->gameObject();
    if (!l->enabled() || l->positions.size() < 2 || !Seen(cam, *g)) continue;
    // A copy, so closing the loop and moving to world space leave the component's points alone.
    // The closing point is added first and is therefore transformed with the rest.
    std::vector<Vec3> pts = l->positions;
    if (l->loop) pts.push_back(pts.front());
    if (!l->useWorldSpace) {
      Matrix4x4 m = LocalToWorldMatrix(g->transform());
      for (Vec3& q : pts) q = m.MultiplyPoint(q);
    }
    const std::vector<MaterialPtr>& mats = l->sharedMaterials();
    const Material* mat = mats.empty() ? nullptr : mats.front().get();
    unsigned tex = mat ? p.textures.Get(mat->mainTexture) : 0;
    BindTexture(tex);
    LoadTextureMatrix(mat);
    float total = 0;
    // The full length is needed beforehand, as the width, colour and texture at a point depend on
    // its share of it.
    for (size_t i = 1; i < pts.size(); ++i) total += Distance(pts[i], pts[i - 1]);
    glBegin(GL_TRIANGLE_STRIP);
    float along = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
      if (i > 0) along += Distance(pts[i], pts[i - 1]);
      // The last point has no next one and takes the direction of the segment before it. Index i -
      // 1 exists because lines with fewer than two points were skipped.
      Vec3 dir = (i + 1 < pts.size() ? pts[i + 1] - pts[i] : pts[i] - pts[i - 1]).Normalized();
      // Perpendicular to both the line and the direction to the eye, which turns the ribbon's flat
      // side to the camera.
      Vec3 side = Cross(dir, eye - pts[i]).Normalized();
      // Points at 0, 1 and 4 metres give k = 0, 0.25 and 1; widths 0.2 to 0.4 make 0.25 at the
      // middle one. When the points coincide the total is 0 and k stays 0.
      float k = total > 0 ? along / total : 0;
      float half = LerpF(l->startWidth, l->endWidth, k) * 0.5f;
      Color c = Mul(l->color, Color{LerpF(l->startColor.r, l->endColor.r, k), LerpF(l->startColor.g, l->endColor.g, k),
                                    LerpF(l->startColor.b, l->endColor.b, k), LerpF(l->startColor.a, l->endColor.a, k)});
      if (mat) c = Mul(c, mat->color);
      glColor4f(c.r, c.g, c.b, c.a);
      Vec3 a = pts[i] + side * half, b = pts[i] - side * half;
      // The texture is stretched over the whole line; the material's tiling says how often
      // it repeats end to end (the guiding line sets it from the distance left).
      glTexCoord2f(k, 0);
      glVertex3f(a.x, a.y, a.z);
      glTexCoord2f(k, 1);
      glVertex3f(b.x, b.y, b.z);
    }
    glEnd();
    p.stats.drawCalls++;
    // Two vertices per point make 2 * (n - 1) triangles: 5 points give 8.
    p.stats.triangles += 2 * (pts.size() - 1);
  }
  LoadTextureMatrix(nullptr);
  BindTexture(0);
  glDepthMask(GL_TRUE);
}

// Camera-facing quads; glowing systems add light, the others cover.
void DrawParticles(const Camera& cam, Painter& p) {
  // The camera's own axes span the quads, so one pair serves every particle.
  const Vec3 right = cam.transform().right(), up = cam.transform().up();
  std::vector<ParticleSystem::Particle> live;
  glDisable(GL_LIGHTING);
  glDepthMask(GL_FALSE);
  // Texturing stays on for the whole pass, since a system without a texture uses the Dot one. The
  // uvs rely on the identity texture matrix that DrawLines leaves.
  glEnable(GL_TEXTURE_2D);
  for (ParticleSystem* ps : p.scan->particles) {
    if (!ps->enabled() || !Seen(cam, *ps->gameObject())) continue;
    ps->LiveParticles(live);
    if (live.empty()) continue;
    unsigned tex = ps->texture.empty() ? 0 : p.textures.Get(ps->texture);
    glBindTexture(GL_TEXTURE_2D, tex ? tex : p.textures.Dot());
    // With a destination factor of ONE the particle's light is added to the picture; otherwise its
    // alpha covers what is behind.
    glBlendFunc(GL_SRC_ALPHA, ps->additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    glBegin(GL_QUADS);
    for (const auto& q : live) {
      Vec3 rx = right * (q.size * 0.5f), uy = up * (q.size * 0.5f);
      glColor4f(q.color.r, q.color.g, q.color.b, q.color.a);
      Vec3 c[4] = {q.position - rx - uy, q.position + rx - uy, q.position + rx + uy, q.position - rx + uy};
      const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int i = 0; i < 4; ++i) {
        glTexCoord2f(uv[i][0], uv[i][1]);
        glVertex3f(c[i].x, c[i].y, c[i].z);
      }
    }
    glEnd();
    p.stats.drawCalls++;
    p.stats.triangles += 2 * live.size();
  }
  // Additive systems may have changed the blend function, and the panels drawn next need ordinary
  // alpha blending.
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_TEXTURE_2D);
  glDepthMask(GL_TRUE);
}

// Panels standing in the scene (health bars over enemies), drawn in their canvas's units.
void DrawWorldCanvases(const Camera& cam, Painter& p) {
  glDisable(GL_LIGHTING);
  for (Canvas* c : p.scan->canvases) {
    if (c->renderMode != CanvasRenderMode::WorldSpace || !c->enabled() || !Canvas::Shown(c->gameObject()) ||
        !Seen(cam, *c->gameObject()))
      continue;
    std::vector<UiElement> elements = CollectWorldCanvas(*c);
    if (elements.empty()) continue;
    glPushMatrix();
    glMultMatrixf(LocalToWorldMatrix(c->transform()).data());
    // Both faces read the right way round: from behind the panel is seen mirrored otherwise.
    Vec3 toEye = c->transform().InverseTransformPoint(cam.transform().position());
    // An eye on the +z side sees the panel from behind, so x is mirrored to keep text readable.
    // Culling is off by now, so the reversed winding does not hide it.
    if (toEye.z > 0) glScalef(-1, 1, 1);
    glDepthMask(GL_FALSE);
    DrawUiElements(elements, p);
    // Flushed per canvas, before the matrix is popped, because the queued vertices are in this
    // canvas's units and GL applies the matrix at the draw.
    p.ui->Flush(p.stats.drawCalls, p.stats.triangles);
    glDepthMask(GL_TRUE);
    glPopMatrix();
  }
}

}  // namespace

void DrawWorld(Engine& e, const Camera& cam, int w, int h, Painter& p) {
  const Transform& ct = cam.transform();
  glMatrixMode(GL_PROJECTION);
  // Limits keep the projection usable: the angle within 1 to 179 degrees, a near plane above zero,
  // and a height of at least 1 so the aspect never divides by zero.
  glLoadMatrixf(Perspective(Clamp(cam.fieldOfView, 1.0f, 179.0f), static_cast<float>(w) / static_cast<float>(std::max(h, 1)),
                            std::max(cam.nearClipPlane, 1e-3f), std::max(cam.farClipPlane, 0.01f))
                    .data());
  // The world is left-handed (+z forward); GL looks down -z, so the view mirrors z.
  Mat4 flip;
  flip.at(2, 2) = -1;
  // The flip acts after the move into camera space: a point 5 ahead has z = 5 there and ends at
  // -5, where GL looks.
  const Mat4 view = flip * InverseRigid(ct.position(), ct.rotation());
  glMatrixMode(GL_MODELVIEW);
  const Mat4 skyView = flip * InverseRigid({}, ct.rotation());
  glLoadMatrixf(view.data());

  glEnable(GL_DEPTH_TEST);
  glEnable(GL_CULL_FACE);
  // Faces wind clockwise seen from outside; mirroring z for GL leaves the picture as it is.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  // Object matrices may carry scale, which would stretch the normals and change the brightness.
  glEnable(GL_NORMALIZE);
  glEnable(GL_COLOR_MATERIAL);
  // Lets the glColor4f calls of the mesh passes set the ambient and diffuse material colour.
  glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  const RenderSettings* settings = RenderSettings::Current(e);
  const Vec3 travel = SunTravel(settings);
  // The fourth component 0 makes it a direction instead of a position, so the sun has no distance.
  const float sun[4] = {-travel.x, -travel.y, -travel.z, 0};  // towards the light
  const Color amb = settings ? settings->ambientLight : Color{0.35f, 0.35f, 0.38f, 1};
  const Color sc = settings ? settings->sunColor : Color{1, 0.96f, 0.88f, 1};
  const float diffuse[4] = {sc.r * 0.85f, sc.g * 0.85f, sc.b * 0.85f, 1}, ambient[4] = {amb.r, amb.g, amb.b, 1};
  const float none[4] = {0, 0, 0, 1};
  // GL transforms the light by the modelview matrix current at this call, so the view must already
  // be loaded; otherwise the sun would turn with the camera.
  glLightfv(GL_LIGHT0, GL_POSITION, sun);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  // The light itself gives no ambient part; that comes from the light model below, so it is not
  // counted twice.
  glLightfv(GL_LIGHT0, GL_AMBIENT, none);
  glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
  if (settings && settings->fog) {
    const float fogColor[4] = {settings->fogColor.r, settings->fogColor.g, settings->fogColor.b, 1};
    glEnable(GL_FOG);
    glFogi(GL_FOG_MODE, GL_EXP2);
    // GL rejects a negative density, hence the floor at 0.
    glFogf(GL_FOG_DENSITY, std::max(settings->fogDensity, 0.0f));
    glFogfv(GL_FOG_COLOR, fogColor);
  }
  glEnableClientState(GL_VERTEX_ARRAY);
  glEnableClientState(GL_NORMAL_ARRAY);

  const float strength = settings ? settings->shadowStrength : 0.45f;
  // The last argument repeats DrawShadows' own limits, so casters are asked for just when shadows
  // can be drawn.
  p.list->Collect(p.scan->meshes, cam, static_cast<float>(w) / static_cast<float>(std::max(h, 1)), travel,
                  strength > 0 && travel.y <= -0.05f);
  DrawOpaque(p, Surfaces::Solid);
  glDisableClientState(GL_NORMAL_ARRAY);
  DrawSky(e, cam, skyView, p);
  // Puts back what the sky pass changed before lit meshes are drawn again.
  glLoadMatrixf(view.data());
  glEnable(GL_CULL_FACE);
  glEnable(GL_LIGHTING);
  if (settings && settings->fog) glEnable(GL_FOG);
  glEnableClientState(GL_NORMAL_ARRAY);
  DrawOpaque(p, Surfaces::Blended);
  DrawShadows(p, travel, strength);
  // DrawShadows leaves lighting off whenever it draws.
  glEnable(GL_LIGHTING);
  DrawSeeThrough(p);
  // Comes after the last pass that fetches mesh buffers.
  p.meshes->Sweep();
  glDisableClientState(GL_NORMAL_ARRAY);
  glDisableClientState(GL_VERTEX_ARRAY);
  glDisable(GL_LIGHTING);
  glDisable(GL_CULL_FACE);
  DrawLines(cam, p);
  DrawParticles(cam, p);
  // Panels are drawn without fog so they keep their own colours, but the depth test is still on,
  // so nearer objects can hide them.
  glDisable(GL_FOG);
  DrawWorldCanvases(cam, p);
  glDisable(GL_DEPTH_TEST);
}

}  // namespace ish::gl
