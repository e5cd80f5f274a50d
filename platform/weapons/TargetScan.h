#pragma once
// The live objects carrying any of a list of tags, gathered at most once per physics step
// and shared by every homing shot that asks for the same tags. A later step gathers again only
// when a tagged object came, went, switched on or off, objects moved in the tree, or a tag
// changed.
#include <string>
#include <vector>

namespace ish {

class Engine;
class GameObject;

// Valid until the next physics step; the objects were active when gathered.
const std::vector<GameObject*>& TaggedObjects(Engine& engine, const std::vector<std::string>& tags);

}  // namespace ish
