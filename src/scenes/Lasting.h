#pragma once
// The objects that last across scenes. Every scene brings them; the first
// copies made stay and later copies remove themselves, so whichever scene a
// run starts in, the scene changer, the sound and music players and the ad controller exist.
namespace engine {
class World;
}

namespace scenes {
void AddLastingObjects(engine::World& w);
}
