#pragma once
// Surface look, as plain data: a colour, a main texture with offset and tiling, and named
// float and colour properties ("_Exposure", "_EmissionColor", ...). Materials are shared:
// renderers naming the same material hold the same instance, so changing it changes them all;
// Renderer::material() makes a renderer's own copy first.
//
// In data a material is a name from the material library ("RobotPaint") or an inline record
// ({"color": "#ff0000", "mainTexture": "Road", "floats": {"_Exposure": 1.2}}).
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Reflection.h"

namespace ish {

struct Material {
  std::string name;
  std::string shader;            ///< informative; empty: the standard look
  Color color;                   ///< default white
  std::string mainTexture;       ///< texture asset name; empty: none
  Vec2 mainTextureOffset;        ///< in texture widths; default 0
  Vec2 mainTextureScale{1, 1};   ///< tiling; default 1 x 1
  std::map<std::string, float> floats;
  std::map<std::string, Color> colors;
  // Named but not yet looked up in the library (set when read from data as a plain name).
  bool pending = false;

  void SetFloat(const std::string& prop, float v) { floats[prop] = v; }
  float GetFloat(const std::string& prop) const;  // 0 when unset
  void SetColor(const std::string& prop, Color c);
  Color GetColor(const std::string& prop) const;  // "_Color" is `color`; others black when unset
  bool HasProperty(const std::string& prop) const;
  void SetTextureOffset(Vec2 o) { mainTextureOffset = o; }
  void SetTextureScale(Vec2 s) { mainTextureScale = s; }
};

using MaterialPtr = std::shared_ptr<Material>;

// Reads the fields of a material record into `m`. Empty string, or what was wrong.
std::string MaterialFromJson(Material& m, const Json& j);
Json MaterialToJson(const Material& m);

template <>
struct FieldTraits<MaterialPtr> {
  static constexpr bool kHasRefs = false;
  static std::string Name() { return "material"; }
  static Json ToJson(const MaterialPtr& m, const RefContext*);
  static std::string FromJson(MaterialPtr& m, const Json& j, RefContext&);
};

}  // namespace ish
