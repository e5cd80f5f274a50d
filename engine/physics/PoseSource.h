#pragma once
// Private to the physics module: what an object's world pose was last made from.
#include <cstdint>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/LocalBits.h"
#include "engine/core/Math.h"

namespace ish {

// Nonzero where an object's local values differ in their bits from `kept` (as SameBits field
// by field). The locals lead a Transform, 40 bytes.
inline uint64_t LocalsDiffer(const Transform& x, const uint64_t (&kept)[5]) { return LocalsDiffer(&x, kept); }

template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// The local values of an object and of each parent up to its root when its pose was last read.
// While they all hold, under the same parents, the pose is the same to the bit, and the step
// need not walk the products again.
class PoseSource {
 public:
  // In line: every sleeper asks it at every step.
  bool Holds(const Transform& t) const {
    const Level* l = levels_.data();
    const Level* const end = l + levels_.size();
    for (const GameObject* g = t.gameObject(); g; g = g->parent(), ++l) {
      if (l == end) return false;
      const Transform& x = g->transform();
      if (l->transform != &x || LocalsDiffer(x, l->local)) return false;
    }
    return l == end && !levels_.empty();
  }
  void Note(const Transform& t);
  void Forget() { levels_.clear(); }

 private:
  // A Transform's local position, rotation and scale lead it, 40 bytes in a row: a level keeps
  // them as they are and compares them as five words.
  static constexpr size_t kLocalBytes = 40;
  struct Level {
    const Transform* transform;
    uint64_t local[kLocalBytes / 8];
  };
  std::vector<Level> levels_;
};

// PoseSource for many objects at once, their parents' levels shared: most still shapes hang under
// a few parents (a building's walls and triggers), and a parent is checked once a pass, however
// many shapes lie below it. Between passes nothing may be written that a pass should see.
class PoseTree {
  struct Node;

 public:
  class Source {
   public:
    void Forget() { transform_ = nullptr; }

   private:
    friend class PoseTree;
    const Transform* transform_ = nullptr;  // null: nothing noted
    uint64_t local_[5];
    Node* parent_ = nullptr;  // null at a root
    uint64_t parentStamp_ = 0;      // the parent's stamp when noted
  };

  // A new pass: what was checked in the last one is checked again.
  void NewPass() { ++pass_; }
  bool Holds(const Source& s, const Transform& t) {
    return s.transform_ == &t && !LocalsDiffer(t, s.local_) && ParentHolds(s.parent_, s.parentStamp_, t);
  }
  void Note(Source& s, const Transform& t);
  size_t size() const { return nodes_.size(); }
  void Clear() { nodes_.clear(); }

 private:
  // A parent's local values as last noted, under its own parent's node as it was then. Its stamp
  // is new whenever they are noted again.
  struct Node {
    const Transform* transform = nullptr;  // whose
    uint64_t local[5];
    Node* parent = nullptr;
    uint64_t parentStamp = 0;
    uint64_t stamp = 0;  // 0: never noted
    uint64_t pass = 0;   // the pass `held` was found in
    bool held = false;
  };
  // The node is the one noted for the live parent of `child`, unchanged since `stamp`.
  bool ParentHolds(Node* n, uint64_t stamp, const Transform& child) {
    const GameObject* p = child.gameObject()->parent();
    if (!p) return n == nullptr;
    return n && n->transform == &p->transform() && n->stamp == stamp && (n->pass == pass_ ? n->held : Check(*n));
  }
  // The node of its transform still holds what that and the levels above hold now.
  bool Check(Node& n);
  bool Valid(Node& n) { return n.pass == pass_ ? n.held : Check(n); }
  Node& Refresh(const Transform& t);
  std::unordered_map<const Transform*, std::unique_ptr<Node>> nodes_;
  uint64_t pass_ = 1, stamps_ = 0;
};

}  // namespace ish
