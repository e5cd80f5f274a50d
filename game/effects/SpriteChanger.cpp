/*
 * Draws a random texture index at each enable and puts that texture on the material, using
 * previous and last to reject repeats.
 */
#include "game/effects/SpriteChanger.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Random.h"

namespace ish {

ISH_COMPONENT(SpriteChanger)

void SpriteChanger::Bind(TypeBuilder<SpriteChanger>& b) {
  b.Field("sprites", &SpriteChanger::sprites)
      .Field("mat", &SpriteChanger::mat)
      .Field("last", &SpriteChanger::last)
      .Field("previous", &SpriteChanger::previous);
}

void SpriteChanger::OnEnable() {
  const int n = static_cast<int>(sprites.size());
  if (!mat || n == 0) {
    engine().log().Error("SpriteChanger: {}: needs a material and textures", gameObject()->Path());
    return;
  }
  int pick = 0;
  // One texture cannot avoid itself: it is simply shown every time.
  if (n > 1) {
    auto taken = [&](int i) { return i == last || std::find(previous.begin(), previous.end(), i) != previous.end(); };
    do {
      // A full list would reject every index and the loop would never end. With n = 3, previous
      // {0, 2, 1} is cleared; last is still 1, so only 0 or 2 can open the new round.
      if (static_cast<int>(previous.size()) >= n) previous.clear();
      pick = engine().random().Range(0, n);
    } while (taken(pick));
  }
  previous.push_back(pick);
  last = pick;
  mat->mainTexture = sprites[pick];
}

}  // namespace ish
