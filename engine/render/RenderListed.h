#pragma once

#include "engine/render/RenderWorld.h"

namespace engine::detail {

// A component's place in its engine's RenderWorld list. Copies (Instantiate)
// start unlisted; the destructor leaves the list, so a freed component is
// never drawn.
template <class T>
class RenderListed {
  public:
    RenderListed() = default;
    RenderListed(const RenderListed&) {}
    RenderListed& operator=(const RenderListed&) { return *this; }
    ~RenderListed() { Leave(); }

    void Join(T* self) {
        if (world)
            return;
        world = RenderWorld::Current();
        if (world) {
            world->Add(self);
            listed = self;
        }
    }
    void Leave() {
        if (world)
            world->Remove(listed);
        world = nullptr;
        listed = nullptr;
    }
    bool IsListed() const { return world != nullptr; }
    RenderWorld* World() const { return world; }

  private:
    RenderWorld* world = nullptr;
    T* listed = nullptr;
};

}  // namespace engine::detail
