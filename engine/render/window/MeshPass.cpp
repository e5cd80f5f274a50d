/*
 * Draws mesh items from GPU buffers in fixed-function OpenGL: lit sub-meshes through DrawLit, and
 * flattened shadows through DrawShadows. For a lit item, LookOf settles colour, texture and
 * material per sub-mesh, the caller's predicate accepts or rejects that look, and StateCache turns
 * the accepted look into GL calls. Every pass starts a fresh StateCache and ends with Reset, so
 * the GL state must match the cache's starting values when a pass begins. Draw calls and triangles
 * are added to the Painter's stats.
 */
#define GL_GLEXT_PROTOTYPES
#include "engine/render/window/MeshPass.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cstdint>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/window/DrawList.h"
#include "engine/render/window/GlDraw.h"
#include "engine/render/window/GlMeshes.h"
#include "engine/render/window/Mat4.h"

namespace ish::gl {

namespace {

Color Mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// While a buffer is bound, GL reads its pointer arguments as byte offsets into that buffer, hence
// the integer dressed up as a pointer.
const void* At(size_t bytes) { return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(bytes)); }

// What one sub-mesh is drawn with.
struct Look {
  Color color;
  unsigned texture = 0;
  const Material* material = nullptr;
  // Any texture counts as blended, whatever its pixels hold, because its clear parts have to show
  // what lies behind.
  bool Blended() const { return texture != 0 || color.a < 0.99f; }
};

// A sub-mesh beyond the end of the material list uses the last material: with 2 materials, k = 3
// gives min(3, 1) = 1. With no materials the renderer's own colour stands alone.
Look LookOf(const DrawItem& d, const MeshBuffer& b, int k, Painter& p) {
  const auto& mats = d.renderer->sharedMaterials();
  Look l;
  if (!mats.empty()) l.material = mats[static_cast<size_t>(std::min<int>(k, static_cast<int>(mats.size()) - 1))].get();
  l.color = d.renderer->color;
  if (l.material) l.color = Mul(l.color, l.material->color);
  // A mesh without uvs is drawn untextured even when its material names a texture, so Buffers
  // never points GL at missing coordinates.
  l.texture = l.material && b.hasUv ? p.textures.Get(l.material->mainTexture) : 0;
  return l;
}

// The state changes are the cost here, so each is made only when it differs from the last.
class StateCache {
 public:
  // Id 0 means texturing is off. A nonzero id needs a non-null material, which LookOf guarantees
  // by taking textures from materials alone.
  void Texture(unsigned id, const Material* m) {
    if (id != texture_) {
      if (id && !texture_) glEnable(GL_TEXTURE_2D);
      if (!id && texture_) glDisable(GL_TEXTURE_2D);
      if (id) glBindTexture(GL_TEXTURE_2D, id);
      texture_ = id;
    }
    // Checked apart from the id, since two materials can share a texture but tile it differently.
    // GL applies the later call first, so uv 0.5 with tiling 2 and offset 0.1 becomes 1.1.
    if (id && m != textureMatrixOf_) {  // uv * tiling + offset, as materials mean it
      glMatrixMode(GL_TEXTURE);
      glLoadIdentity();
      glTranslatef(m->mainTextureOffset.x, m->mainTextureOffset.y, 0);
      glScalef(m->mainTextureScale.x, m->mainTextureScale.y, 1);
      // DrawLit pushes and multiplies object matrices without naming a mode, so the modelview
      // stack must be current again.
      glMatrixMode(GL_MODELVIEW);
      textureMatrixOf_ = m;
    }
  }
  // No material, or one without the property, means black; this clears the glow left by the
  // previous sub-mesh.
  void Emission(const Material* m) {
    Color em{0, 0, 0, 1};
    if (m && m->HasProperty("_EmissionColor")) em = m->GetColor("_EmissionColor");
    if (em.r == emission_.r && em.g == emission_.g && em.b == emission_.b) return;
    const float emf[4] = {em.r, em.g, em.b, 1};
    glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, emf);
    emission_ = em;
  }
  void Blend(bool on) {
    if (on == blend_) return;
    if (on) glEnable(GL_BLEND);
    else glDisable(GL_BLEND);
    blend_ = on;
  }
  void FrontFace(bool mirrored) {
    if (mirrored == mirrored_) return;
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    mirrored_ = mirrored;
  }
  // A change of `normals` alone is not noticed. That holds because a pass uses one value
  // throughout: true in DrawLit, false in DrawShadows.
  void Buffers(const MeshBuffer& b, bool normals, bool uv) {
    if (&b == bound_ && uv == uvOn_) return;
    glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
    // Stride 0 means tightly packed: positions, normals and uvs lie in separate blocks of one
    // buffer, not interleaved.
    glVertexPointer(3, GL_FLOAT, 0, At(0));
    if (normals) glNormalPointer(GL_FLOAT, 0, At(b.normalsAt));
    if (uv != uvOn_) {
      if (uv) glEnableClientState(GL_TEXTURE_COORD_ARRAY);
      else glDisableClientState(GL_TEXTURE_COORD_ARRAY);
      uvOn_ = uv;
    }
    if (uv) glTexCoordPointer(2, GL_FLOAT, 0, At(b.uvAt));
    bound_ = &b;
  }
  // Leaves GL as the other passes expect it.
  void Reset() {
    Texture(0, nullptr);
    Emission(nullptr);
    FrontFace(false);
    if (uvOn_) glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    uvOn_ = false;
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    bound_ = nullptr;
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    textureMatrixOf_ = nullptr;
    glEnable(GL_BLEND);
    blend_ = true;
  }

 private:
  unsigned texture_ = 0;
  const Material* textureMatrixOf_ = nullptr;
  Color emission_{0, 0, 0, 1};
  // These starting values describe GL as a pass finds it: blending on, clockwise front faces, uv
  // array off. If they disagree with GL, the first change is wrongly skipped.
  bool blend_ = true, mirrored_ = false, uvOn_ = false;
  const MeshBuffer* bound_ = nullptr;
};

void Draw(const MeshBuffer& b, int k, Painter& p) {
  const MeshBuffer::Range& r = b.subMeshes[static_cast<size_t>(k)];
  if (r.count == 0) return;
  // The range counts indices while GL wants bytes: first = 6 starts at byte 24.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT, At(r.first * sizeof(uint32_t)));
  p.stats.drawCalls++;
  p.stats.triangles += r.count / 3;
}

// Draws the sub-meshes of `items` that `want` picks (null: all), lit.
template <class Want>
void DrawLit(const std::vector<size_t>& which, Painter& p, Want want) {
  StateCache st;
  for (size_t i : which) {
    const DrawItem& d = p.list->items()[i];
    const MeshBuffer& b = p.meshes->Get(d.mesh);
    bool pushed = false;
    for (int k = 0; k < static_cast<int>(b.subMeshes.size()); ++k) {
      Look look = LookOf(d, b, k, p);
      if (!want(look)) continue;
      // The matrix is pushed at the first accepted sub-mesh, so an item with none costs no matrix
      // work.
      if (!pushed) {
        glPushMatrix();
        glMultMatrixf(d.world.data());
        st.FrontFace(d.mirrored);  // a mirrored object turns its faces inside out; cull the other side
        pushed = true;
      }
      st.Blend(look.Blended());
      st.Buffers(b, true, look.texture != 0);
      st.Texture(look.texture, look.material);
      st.Emission(look.material);
      // With colour material enabled by DrawWorld, this sets the ambient and diffuse response
      // under lighting.
      glColor4f(look.color.r, look.color.g, look.color.b, look.color.a);
      Draw(b, k, p);
    }
    if (pushed) glPopMatrix();
  }
  st.Reset();
}

}  // namespace

// A mesh with both kinds of sub-mesh is split between the two calls, as the test is made per
// sub-mesh.
void DrawOpaque(Painter& p, Surfaces which) {
  const bool blended = which == Surfaces::Blended;
  DrawLit(p.list->opaque(), p, [blended](const Look& l) { return l.Blended() == blended; });
}

void DrawSeeThrough(Painter& p) {
  DrawLit(p.list->seeThrough(), p, [](const Look&) { return true; });
}

void DrawShadows(Painter& p, Vec3 travel, float strength) {
  // A sun near or above the horizon casts nothing; this also keeps the divisions by travel.y away
  // from zero.
  if (strength <= 0 || travel.y > -0.05f || p.list->shadowCasters().empty()) return;
  Mat4 flatten;  // P' = P - travel * (P.y / travel.y)
  // With travel (0.5, -0.5, 0) this entry is 1, so a point 2 high moves 2 along x.
  flatten.at(0, 1) = -travel.x / travel.y;
  flatten.at(1, 1) = 0;
  flatten.at(2, 1) = -travel.z / travel.y;
  flatten.at(1, 3) = 0.02f;  // just over the ground, so it is not lost in it
  glDisable(GL_LIGHTING);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_STENCIL_TEST);
  glClear(GL_STENCIL_BUFFER_BIT);
  // The first fragment finds 0 and raises it to 1; later ones at that pixel fail the test. A
  // fragment that fails the depth test leaves the count alone.
  glStencilFunc(GL_EQUAL, 0, 0xFF);
  glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
  glDepthMask(GL_FALSE);
  glColor4f(0.02f, 0.03f, 0.06f, Clamp01(strength));
  glDisableClientState(GL_NORMAL_ARRAY);
  StateCache st;
  for (size_t i : p.list->shadowCasters()) {
    const DrawItem& d = p.list->items()[i];
    const MeshBuffer& b = p.meshes->Get(d.mesh);
    st.Buffers(b, false, false);
    glPushMatrix();
    // Flatten is multiplied in before the world matrix, so vertices reach world space first and
    // are then pressed onto the ground.
    glMultMatrixf(flatten.data());
    glMultMatrixf(d.world.data());
    // One colour for every sub-mesh, and their triangles lie end to end: one call draws them all.
    if (b.subMeshes.empty()) {
      glPopMatrix();
      continue;
    }
    const MeshBuffer::Range& last = b.subMeshes.back();
    // The end of the last range is the total: ranges (0, 6) and (6, 12) give 18 indices, 6
    // triangles.
    const size_t count = last.first + last.count;
    if (count > 0) {
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, At(0));
      p.stats.drawCalls++;
      p.stats.triangles += count / 3;
    }
    glPopMatrix();
  }
  st.Reset();
  // The lit pass that follows needs normals again. Lighting stays off here, and DrawWorld turns it
  // back on.
  glEnableClientState(GL_NORMAL_ARRAY);
  glDepthMask(GL_TRUE);
  glDisable(GL_STENCIL_TEST);
}

}  // namespace ish::gl
