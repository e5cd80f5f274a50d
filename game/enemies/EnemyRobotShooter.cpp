/*
 * Decides once a second, in WalkingWayPoints, whether the robot patrols, chases or shoots, while
 * Update refreshes the aim point and counts the phase timer every frame. The trigger callbacks set
 * isTarget, which hands the tick over to AttackPlayer. AttackPlayer fires nothing itself: it sets
 * animator bools, and the EnemyShoot methods and DoubleGallop spawn the shots when called by name.
 * Most references are optional and are checked at each use.
 */
#include "game/enemies/EnemyRobotShooter.h"

#include <string_view>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyFireGroundedRobot.h"
#include "game/enemies/EnemyRobotMover.h"
#include "game/gameplay/GameManager.h"
#include "platform/weapons/PoolManager.h"

namespace ish {

ISH_COMPONENT(EnemyRobotShooter)

void EnemyRobotShooter::Bind(TypeBuilder<EnemyRobotShooter>& b) {
  b.Field("rgb", &EnemyRobotShooter::rgb)
      .Field("wayPoint", &EnemyRobotShooter::wayPoint)
      .Field("bulletParticle", &EnemyRobotShooter::bulletParticle)
      .Field("bulletSpawnPoint", &EnemyRobotShooter::bulletSpawnPoint)
      .Field("bulletDoubleSpawnPoint", &EnemyRobotShooter::bulletDoubleSpawnPoint)
      .Field("bulletSpeed", &EnemyRobotShooter::bulletSpeed)
      .Field("targetOther", &EnemyRobotShooter::targetOther)
      .Field("playerTarget", &EnemyRobotShooter::playerTarget)
      .Field("isShoot", &EnemyRobotShooter::isShoot)
      .Field("isWalker", &EnemyRobotShooter::isWalker)
      .Field("agent", &EnemyRobotShooter::agent)
      .Field("eRM", &EnemyRobotShooter::eRM)
      .Field("random", &EnemyRobotShooter::random)
      .Field("isTarget", &EnemyRobotShooter::isTarget)
      .Field("eFG", &EnemyRobotShooter::eFG)
      .Field("timer", &EnemyRobotShooter::timer)
      .Field("reloading", &EnemyRobotShooter::reloading)
      .Field("timetrack", &EnemyRobotShooter::timetrack)
      .Field("distancevalue", &EnemyRobotShooter::distancevalue)
      .Method("WalkingWayPoints", &EnemyRobotShooter::WalkingWayPoints)
      .Method("AttackPlayer", &EnemyRobotShooter::AttackPlayer)
      .Method("EnemyShoot", &EnemyRobotShooter::EnemyShoot)
      .Method("EnemyShoot_Left", &EnemyRobotShooter::EnemyShoot_Left)
      .Method("EnemyShoot_Right", &EnemyRobotShooter::EnemyShoot_Right)
      .Method("DoubleGallop", &EnemyRobotShooter::DoubleGallop)
      .Method("DisableThings", &EnemyRobotShooter::DisableThings);
}

// Returns null only for a null form, and AttackPlayer then skips its turn. Names must match
// exactly: "Bus" gives child 2 and "Wolf" child 3, while an unlisted name gives the form itself.
GameObject* EnemyRobotShooter::AimPointOf(GameObject* form) {
  if (!form) return nullptr;
  int child = -1;
  using namespace std::string_view_literals;
  const std::string_view n = form->name;  // compared by length first, then bytes
  if (n == "RobotPlayer"sv) child = 0;
  else if (n == "Car"sv || n == "Truck"sv || n == "Bus"sv) child = 2;
  else if (n == "Lion"sv || n == "Elephant"sv || n == "Wolf"sv) child = 3;
  if (child < 0) return form;
  // A form built without that child is aimed at as a whole rather than not at all.
  Transform* t = form->transform().GetChild(child);
  return t ? t->gameObject() : form;
}

void EnemyRobotShooter::Awake() {
  reloading = false;
  timetrack = false;
  once = false;
  // The list is rebuilt from the children of spawnPoints, replacing anything loaded from data.
  // Without a GameManager or spawn points it stays empty and the robot does not patrol.
  wayPoint.wP.clear();
  if (GameManager* gm = GameManager::instance.get(); gm && gm->spawnPoints) {
    Transform& points = gm->spawnPoints->transform();
    for (int i = 0; i < points.childCount(); ++i) wayPoint.wP.emplace_back(points.GetChild(i)->gameObject());
  }
  Invoke("WalkingWayPoints", 4);
  InvokeRepeating("WalkingWayPoints", 1, 1);
  timer = 0;
}

void EnemyRobotShooter::Update() {
  GameManager* gm = GameManager::instance.get();
  playerTarget = AimPointOf(gm ? gm->activePlayer.get() : nullptr);
  // The timer stands still during a chase, so a robot that comes back into range resumes its
  // shooting or reloading phase where it left off.
  if (!timetrack) timer += time().deltaTime;
}

void EnemyRobotShooter::SetBool(const char* name, bool v) {
  if (EnemyRobotMover* m = eRM.get(); m && m->animator) m->animator->SetBool(name, v);
}
void EnemyRobotShooter::SetFloat(const char* name, float v) {
  if (EnemyRobotMover* m = eRM.get(); m && m->animator) m->animator->SetFloat(name, v);
}
bool EnemyRobotShooter::GetBool(const char* name) const {
  EnemyRobotMover* m = eRM.get();
  return m && m->animator && m->animator->GetBool(name);
}

// Ignores a missing agent, an empty target or an agent off the navigation mesh, so callers can
// pass a waypoint without checking it.
void EnemyRobotShooter::SendAgent(GameObject* to) {
  NavMeshAgent* a = agent.get();
  if (a && to && a->isOnNavMesh()) a->SetDestination(to->transform().position());
}

void EnemyRobotShooter::WalkingWayPoints() {
  // Comes before the early returns so that the health component gets its tick even when the robot
  // has no agent or is attacking.
  if (EnemyFireGroundedRobot* h = eFG.get()) h->MyUpdate();
  NavMeshAgent* a = agent.get();
  if (!a) return;
  if (isTarget) {
    AttackPlayer();
    return;
  }
  SetBool("Shoot", false);
  SetBool("StartWalk", false);
  int count = static_cast<int>(wayPoint.wP.size());
  // A robot that is no walker stands idle here until OnTriggerEnter sees the player and sets
  // isWalker, which nothing in this class clears again.
  if (count == 0 || !isWalker) return;
  a->acceleration = 8;
  SetBool("StartWalk", true);
  a->speed = 5;
  // The index can come from data and may not fit the list: with 5 waypoints, 9 becomes 4.
  random = std::clamp(random, 0, count - 1);
  SendAgent(wayPoint.wP[random].get());
  GameObject* at = wayPoint.wP[random].get();
  if (at && Distance(transform().position(), at->transform().position()) < distancevalue) {
    if (count > 1) {
      int previous = random;
      // Draws until the index changes, so the robot does not pick the spot it has just reached.
      // With a single waypoint this loop would never end, hence the count check.
      do random = engine().random().Range(0, count);
      while (random == previous);
    } else {
      // A single waypoint leaves nowhere else to walk: the robot stands guard there.
      SetBool("StartWalk", false);
      a->ResetPath();
      return;
    }
  }
  // Needed when arrival has just picked a new index; otherwise it repeats the order given above.
  SendAgent(wayPoint.wP[random].get());
}

// One attack step, run on each tick while isTarget is set. Beyond distancevalue the robot runs at
// the aim point with the phase timer frozen; inside it the agent stops and shooting alternates
// with reloading. At exactly that distance neither branch runs and the previous orders stand.
void EnemyRobotShooter::AttackPlayer() {
  if (GetBool("Electricuted")) {
    SetBool("Shoot", false);
    return;
  }
  GameObject* aim = playerTarget.get();
  if (!aim) return;
  NavMeshAgent* a = agent.get();
  Vec3 at = aim->transform().position();
  float d = Distance(transform().position(), at);
  if (d > distancevalue) {
    timetrack = true;
    if (a && a->isOnNavMesh()) {
      a->SetDestination(at);
      // Undoes the stop set by the in-range branch; a new destination alone need not set a halted
      // agent moving.
      a->isStopped = false;
    }
    SetBool("StartWalk", true);
    SetBool("Shoot", false);
    SetFloat("Move", 1);
    if (a) {
      a->speed = 10;
      a->acceleration = 8;
    }
  } else if (d < distancevalue) {
    if (a && a->isOnNavMesh()) {
      a->isStopped = true;
      // The high value brakes the agent hard instead of letting it glide on; the chase branch puts
      // 8 back.
      a->acceleration = 100;
    }
    EnemyFireGroundedRobot* h = eFG.get();
    // A robot without a health component, or with none left, halts in range but starts no new
    // burst.
    if (h && h->enemyHealth > 0) {
      if (reloading) {
        timetrack = false;
        // The timer is read only on the tick: after a reset it shows about 1, 2 and then 3
        // seconds, so a 2.5 second phase really lasts about 3.
        if (timer > 2.5f) {
          timer = 0;
          reloading = false;
        }
        SetBool("Shoot", false);
        SetBool("Reloading", true);
      } else {
        SetBool("StartWalk", false);
        SetFloat("Move", 0);
        SetBool("Shoot", true);
        // Face the aim point upright: a robot leaning at a player on a roof would fall over.
        Vec3 flat{at.x, transform().position().y, at.z};
        // With the aim point straight above or below, the flattened direction has no length and
        // LookAt would have nothing to turn to.
        if (Distance(flat, transform().position()) > 1e-4f) transform().LookAt(flat);
        timetrack = false;
        if (timer > 2.5f) {
          timer = 0;
          reloading = true;
        }
      }
    }
  }
  // Must stay last, since it overrides a "Shoot" that the branches above may just have set.
  if (GameManager* gm = GameManager::instance.get(); gm && gm->gameOver) SetBool("Shoot", false);
}

void EnemyRobotShooter::Fire(const Ref<GameObject>& muzzle) {
  GameObject* m = muzzle.get();
  GameObject* shot = bulletParticle.get();
  if (!m || !shot) {
    engine().log().Error("EnemyRobotShooter on {}: a shot needs bulletParticle and its muzzle", gameObject()->Path());
    return;
  }
  GameObject* b = PoolManager::Spawn(engine(), shot, m->transform().position(), m->transform().rotation());
  // The velocity is assigned rather than added, so a reused shot keeps no speed from its previous
  // flight.
  if (Rigidbody* rb = b ? b->GetComponent<Rigidbody>() : nullptr) rb->velocity = m->transform().forward() * bulletSpeed;
}

void EnemyRobotShooter::EnemyShoot() { Fire(bulletSpawnPoint); }
void EnemyRobotShooter::EnemyShoot_Left() {
  // With too few muzzles an empty reference is passed, so Fire logs the error instead of the index
  // running past the end.
  Fire(bulletDoubleSpawnPoint.size() > 0 ? bulletDoubleSpawnPoint[0] : Ref<GameObject>{});
}
void EnemyRobotShooter::EnemyShoot_Right() {
  Fire(bulletDoubleSpawnPoint.size() > 1 ? bulletDoubleSpawnPoint[1] : Ref<GameObject>{});
}
void EnemyRobotShooter::DoubleGallop() {
  EnemyShoot_Left();
  EnemyShoot_Right();
}

void EnemyRobotShooter::OnTriggerEnter(Collider& other) {
  GameObject* o = other.gameObject();
  if (o->CompareTag("Player")) {
    isTarget = true;
    playerTarget = AimPointOf(o);
    isWalker = true;
    // Switches off the trigger spheres only; solid sphere colliders keep working as the robot's
    // body.
    for (SphereCollider* sphere : gameObject()->GetComponents<SphereCollider>())
      if (sphere->isTrigger) sphere->SetEnabled(false);
  } else if (targetOther) {
    isTarget = true;
  }
}

void EnemyRobotShooter::OnTriggerExit(Collider& other) {
  if (other.gameObject()->CompareTag("Player")) isTarget = false;
}

// Knocks the robot back and up in equal parts, about 45 degrees. The agent goes off first, as it
// would otherwise fight the physics for the transform, and the body must stop being kinematic
// before an impulse can move it.
void EnemyRobotShooter::DisableThings() {
  if (NavMeshAgent* a = agent.get()) a->SetEnabled(false);
  if (Rigidbody* rb = rgb.get()) {
    rb->isKinematic = false;
    rb->AddForce(-transform().forward() * 5 + transform().up() * 5, ForceMode::Impulse);
  }
  // Five times the default enemyHealth of 100.
  if (EnemyFireGroundedRobot* h = eFG.get()) h->ReduceEnemyHealth(500);
}

}  // namespace ish
