#include "engine/nav/Navigation.h"

namespace ish {
struct Navigation::Impl {};
Navigation::Navigation() : impl_(std::make_unique<Impl>()) {}
Navigation::~Navigation() = default;
std::vector<Vec3> Navigation::CalculatePath(Vec3, Vec3) { return {}; }
bool Navigation::SamplePosition(Vec3, Vec3&, float) { return false; }
bool Navigation::hasMesh() const { return false; }
void Navigation::Bake(Engine&) {}
void Navigation::SceneLoaded(Engine&, Scene&) {}
void Navigation::EnsureBaked() {}
}  // namespace ish
