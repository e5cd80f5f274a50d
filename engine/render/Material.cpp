/*
 * Looks up material properties by name and converts materials to and from JSON. A JSON value
 * enters through FieldTraits<MaterialPtr>::FromJson: a string becomes a placeholder marked
 * pending, which Materials::Resolve later swaps for the library's instance, while an object is
 * parsed by MaterialFromJson into a new material. Errors travel as strings, empty on success, and
 * gain the key they arose under on the way out.
 */
#include "engine/render/Material.h"

namespace ish {

float Material::GetFloat(const std::string& prop) const {
  auto it = floats.find(prop);
  return it == floats.end() ? 0.0f : it->second;
}

void Material::SetColor(const std::string& prop, Color c) {
  // "_Color" lives in its own field, not in the map. GetColor makes the same test, so the two must
  // change together.
  if (prop == "_Color") color = c;
  else colors[prop] = c;
}

Color Material::GetColor(const std::string& prop) const {
  if (prop == "_Color") return color;
  auto it = colors.find(prop);
  // An unset colour has alpha 0 too, so it is not opaque black.
  return it == colors.end() ? Color{0, 0, 0, 0} : it->second;
}

bool Material::HasProperty(const std::string& prop) const {
  // The two built-in names count as present even when no texture is set; the others need an entry
  // in a map.
  return prop == "_Color" || prop == "_MainTex" || floats.count(prop) || colors.count(prop);
}

namespace {
// The field readers require a RefContext, and this one turns down any object lookup with an error.
struct NoRefs : RefContext {
  GameObject* ResolveObject(const std::string& ref, std::string& err) override {
    err = "a material cannot refer to objects";
    return nullptr;
  }
};
}  // namespace

// Fields are written into `m` as they are read, so a failure leaves the earlier ones changed, and
// keys that are absent keep the value `m` had. Pass a fresh Material and drop it on error, as the
// callers here do.
std::string MaterialFromJson(Material& m, const Json& j) {
  if (!j.is_object()) return detail::WrongType("material record", j);
  NoRefs ctx;
  for (auto& [k, v] : j.items()) {
    std::string err;
    if (k == "name") err = FieldTraits<std::string>::FromJson(m.name, v, ctx);
    else if (k == "shader") err = FieldTraits<std::string>::FromJson(m.shader, v, ctx);
    else if (k == "color") err = FieldTraits<Color>::FromJson(m.color, v, ctx);
    else if (k == "mainTexture") err = FieldTraits<std::string>::FromJson(m.mainTexture, v, ctx);
    else if (k == "mainTextureOffset") err = FieldTraits<Vec2>::FromJson(m.mainTextureOffset, v, ctx);
    else if (k == "mainTextureScale") err = FieldTraits<Vec2>::FromJson(m.mainTextureScale, v, ctx);
    else if (k == "floats" || k == "colors") {
      if (!v.is_object()) return k + ": " + detail::WrongType("object of name: value", v);
      for (auto& [p, pv] : v.items()) {
        if (k == "floats") err = FieldTraits<float>::FromJson(m.floats[p], pv, ctx);
        else err = FieldTraits<Color>::FromJson(m.colors[p], pv, ctx);
        // Returned from inside the loop to name both levels: a bad "_Exposure" gives
        // "floats._Exposure: ...".
        if (!err.empty()) return k + "." + p + ": " + err;
      }
    } else {
      return "unknown key " + k + " (a material has name, shader, color, mainTexture, mainTextureOffset, mainTextureScale, floats, colors)";
    }
    if (!err.empty()) return k + ": " + err;
  }
  return {};
}

Json MaterialToJson(const Material& m) {
  Json j{{"color", FieldTraits<Color>::ToJson(m.color, nullptr)},
         {"mainTextureOffset", FieldTraits<Vec2>::ToJson(m.mainTextureOffset, nullptr)},
         {"mainTextureScale", FieldTraits<Vec2>::ToJson(m.mainTextureScale, nullptr)}};
  // Empty members are left out; reading the record back into a new Material leaves them empty
  // again.
  if (!m.name.empty()) j["name"] = m.name;
  if (!m.shader.empty()) j["shader"] = m.shader;
  if (!m.mainTexture.empty()) j["mainTexture"] = m.mainTexture;
  if (!m.floats.empty()) j["floats"] = m.floats;
  if (!m.colors.empty()) {
    Json c = Json::object();
    for (auto& [k, v] : m.colors) c[k] = FieldTraits<Color>::ToJson(v, nullptr);
    j["colors"] = c;
  }
  return j;
}

Json FieldTraits<MaterialPtr>::ToJson(const MaterialPtr& m, const RefContext*) {
  if (!m) return nullptr;
  // An unresolved material goes out as the name it came in as. Writing the record instead would
  // store the placeholder's default look.
  if (m->pending) return m->name;
  return MaterialToJson(*m);
}

std::string FieldTraits<MaterialPtr>::FromJson(MaterialPtr& m, const Json& j, RefContext&) {
  if (j.is_null()) { m = nullptr; return {}; }
  if (j.is_string()) {
    if (j.get<std::string>().empty()) return "a material name cannot be empty";
    auto out = std::make_shared<Material>();
    out->name = j.get<std::string>();
    out->pending = true;
    m = out;
    return {};
  }
  // Parsed into a separate object, so `m` keeps its old material when the record is bad.
  auto out = std::make_shared<Material>();
  if (std::string err = MaterialFromJson(*out, j); !err.empty()) return err;
  m = out;
  return {};
}

}  // namespace ish
