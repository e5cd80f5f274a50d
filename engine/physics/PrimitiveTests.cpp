#include "engine/physics/PrimitiveTests.h"

#include <cmath>
#include <utility>

#include "engine/physics/LaneTransforms.h"

namespace ish {

namespace {

// A ray that starts inside a shape, or this close to it (metres), passes it by: the car ahead
// touching a bumper is not in the way of the ray from it, as with Bullet's own test.
constexpr btScalar kSkin = 0.01f;

bool RayBox(const btVector3& half, const btVector3& o, const btVector3& d, btScalar& t, btVector3& n) {
  if (std::fabs(o.x()) < half.x() + kSkin && std::fabs(o.y()) < half.y() + kSkin && std::fabs(o.z()) < half.z() + kSkin)
    return false;
  btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    if (d[i] == 0) {
      if (o[i] < -half[i] || o[i] > half[i]) return false;
      continue;
    }
    btScalar inv = 1 / d[i];
    btScalar a = (-half[i] - o[i]) * inv, b = (half[i] - o[i]) * inv;
    if (a > b) std::swap(a, b);
    if (a > enter) {
      enter = a;
      axis = i;
    }
    if (b < exit) exit = b;
  }
  if (axis < 0 || enter > exit || enter < 0 || enter > 1) return false;  // inside, or missed
  t = enter;
  n = btVector3(0, 0, 0);
  n[axis] = d[axis] > 0 ? -1 : 1;
  return true;
}

// First entry into the sphere of radius r at c; false from inside or within `skin` of it.
bool RaySphere(const btVector3& c, btScalar r, const btVector3& o, const btVector3& d, btScalar& t, btScalar skin) {
  btVector3 m = o - c;
  if (m.length2() < (r + skin) * (r + skin)) return false;
  btScalar cc = m.dot(m) - r * r;
  btScalar a = d.dot(d), b = m.dot(d);
  if (a == 0 || b >= 0) return false;  // standing still, or moving away
  btScalar disc = b * b - a * cc;
  if (disc < 0) return false;
  t = (-b - std::sqrt(disc)) / a;
  return t >= 0 && t <= 1;
}

bool RayCapsule(int up, btScalar r, btScalar h, const btVector3& o, const btVector3& d, btScalar& t, btVector3& n,
                btScalar skin) {
  // Inside: no hit (the nearest point of the axis segment is within the radius).
  btVector3 nearest(0, 0, 0);
  nearest[up] = btClamped(o[up], -h, h);
  if ((o - nearest).length2() < (r + skin) * (r + skin)) return false;
  bool found = false;
  btScalar best = BT_LARGE_FLOAT;
  // The side: the ray seen across the axis.
  btVector3 op = o, dp = d;
  op[up] = 0;
  dp[up] = 0;
  btScalar ts;
  if (RaySphere(btVector3(0, 0, 0), r, op, dp, ts, 0)) {
    btScalar along = o[up] + d[up] * ts;
    if (along >= -h && along <= h) {
      best = ts;
      found = true;
      n = op + dp * ts;
    }
  }
  for (btScalar end : {-h, h}) {
    btVector3 c(0, 0, 0);
    c[up] = end;
    if (RaySphere(c, r, o, d, ts, 0) && ts < best) {
      best = ts;
      found = true;
      n = o + d * ts - c;
    }
  }
  if (found) t = best;
  return found;
}

// First touch of a sphere of radius r whose centre moves o -> o + d with the box of half extents
// h about the origin: the box grown by r, its edges and corners rounded. Entering the grown box
// over a face is a touch there; over an edge or a corner, the touch is with the rounded edges
// met there, or none (the sweep passes the corner).
bool SphereBox(const btVector3& h, btScalar r, const btVector3& o, const btVector3& d, btScalar& t, btVector3& n) {
  btScalar enter = 0, exit = 1;
  for (int i = 0; i < 3; ++i) {
    const btScalar grown = h[i] + r;
    if (d[i] == 0) {
      if (std::fabs(o[i]) > grown) return false;
      continue;
    }
    const btScalar inv = 1 / d[i];
    btScalar a = (-grown - o[i]) * inv, b = (grown - o[i]) * inv;
    if (a > b) std::swap(a, b);
    if (a > enter) enter = a;
    if (b < exit) exit = b;
    if (enter > exit) return false;
  }
  const btVector3 p = o + d * enter;
  int outside[3], count = 0;
  for (int i = 0; i < 3; ++i)
    if (std::fabs(p[i]) > h[i]) outside[count++] = i;
  if (count <= 1) {
    // A face; with none outside (rounding on the grown face), the axis it is farthest along.
    int axis = 0;
    if (count == 1) {
      axis = outside[0];
    } else {
      for (int i = 1; i < 3; ++i)
        if (std::fabs(p[i]) - h[i] > std::fabs(p[axis]) - h[axis]) axis = i;
    }
    t = enter;
    n = btVector3(0, 0, 0);
    n[axis] = p[axis] < 0 ? -1 : 1;
    return true;
  }
  // The edges through the corner (or the one edge) nearest the entry point.
  btVector3 corner(p.x() < 0 ? -h.x() : h.x(), p.y() < 0 ? -h.y() : h.y(), p.z() < 0 ? -h.z() : h.z());
  bool found = false;
  btScalar best = BT_LARGE_FLOAT;
  for (int along = 0; along < 3; ++along) {
    bool edge = count == 3 || (along != outside[0] && along != outside[1]);
    if (!edge) continue;
    btVector3 centre = corner;
    centre[along] = 0;
    btScalar te;
    btVector3 ne;
    if (RayCapsule(along, r, h[along], o - centre, d, te, ne, 0) && te < best) {
      best = te;
      n = ne;
      found = true;
    }
  }
  if (found) t = best;
  return found;
}

}  // namespace

bool RayPrimitive(const btCollisionShape& shape, const btTransform& pose, const btVector3& from, const btVector3& to,
                  btScalar& fraction, btVector3& normal, bool& known) {
  known = true;
  switch (shape.getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      btVector3 o = lanes::InvXform(pose, from), d = lanes::InvXform(pose, to) - o, n(0, 0, 0);
      if (!RayBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), o, d, fraction, n)) return false;
      normal = lanes::Vector(lanes::Place(pose).Turn(n));
      return true;
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btVector3 c = pose.getOrigin();
      if (!RaySphere(c, static_cast<const btSphereShape&>(shape).getRadius(), from, to - from, fraction, kSkin)) return false;
      normal = from + (to - from) * fraction - c;
      return true;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto& k = static_cast<const btCapsuleShape&>(shape);
      btVector3 o = lanes::InvXform(pose, from), d = lanes::InvXform(pose, to) - o, n(0, 0, 0);
      if (!RayCapsule(k.getUpAxis(), k.getRadius(), k.getHalfHeight(), o, d, fraction, n, kSkin)) return false;
      normal = lanes::Vector(lanes::Place(pose).Turn(n));
      return true;
    }
    default:
      known = false;
      return false;
  }
}


bool SpherePrimitive(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                     const btVector3& to, btScalar radius, btScalar& fraction, btVector3& normal, btVector3& point,
                     bool& known) {
  known = true;
  const int type = shape.getShapeType();
  if (type != BOX_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE && type != CAPSULE_SHAPE_PROXYTYPE) {
    known = false;
    return false;
  }
  // In the shape's frame; a sphere is the same turned or not.
  const btVector3 o = lanes::InvXform(pose, from), d = lanes::InvXform(pose, to) - o;
  btVector3 n(0, 0, 0), surface;
  // Touching at the start: struck at once, pushed out along the way from the nearest point.
  if (type == BOX_SHAPE_PROXYTYPE) {
    const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
    surface = btVector3(btClamped(o.x(), -h.x(), h.x()), btClamped(o.y(), -h.y(), h.y()), btClamped(o.z(), -h.z(), h.z()));
    if ((o - surface).length2() <= radius * radius) {
      fraction = 0;
      n = o - surface;
      if (n.length2() == 0) {  // the centre inside: out by the nearest face
        int axis = 0;
        for (int i = 1; i < 3; ++i)
          if (h[i] - std::fabs(o[i]) < h[axis] - std::fabs(o[axis])) axis = i;
        n[axis] = o[axis] < 0 ? -1 : 1;
      }
    } else if (!SphereBox(h, radius, o, d, fraction, n)) {
      return false;
    }
  } else {
    btScalar r;
    int up = 1;
    btScalar half = 0;
    if (type == SPHERE_SHAPE_PROXYTYPE) {
      r = static_cast<const btSphereShape&>(shape).getRadius();
    } else {
      const auto& k = static_cast<const btCapsuleShape&>(shape);
      r = k.getRadius();
      up = k.getUpAxis();
      half = k.getHalfHeight();
    }
    btVector3 nearest(0, 0, 0);
    nearest[up] = btClamped(o[up], -half, half);
    const btScalar reach = r + radius;
    if ((o - nearest).length2() <= reach * reach) {
      fraction = 0;
      n = o - nearest;
      if (n.length2() == 0) n[up] = 1;
    } else if (!RayCapsule(up, reach, half, o, d, fraction, n, 0)) {
      return false;
    }
  }
  const btVector3 unit = n.normalized();
  const lanes::Place place(pose);
  normal = lanes::Vector(place.Turn(unit));
  point = lanes::Vector(place(o + d * fraction - unit * radius));
  return true;
}

}  // namespace ish
