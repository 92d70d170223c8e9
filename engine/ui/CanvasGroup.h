#pragma once

#include <cstdint>

#include "engine/object/Component.h"

namespace engine {

// Settings shared by every UI element under an object: an alpha multiplied
// into their drawing, whether their controls react, and whether they can be
// hit by the pointer. Groups nest (alphas multiply, any false wins) unless a
// group ignores the groups above it.
class CanvasGroup : public Component {
  public:
    float Alpha() const { return alpha; }
    void SetAlpha(float value);
    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    bool BlocksRaycasts() const { return blocksRaycasts; }
    void SetBlocksRaycasts(bool value) { blocksRaycasts = value; }
    bool IgnoreParentGroups() const { return ignoreParentGroups; }
    void SetIgnoreParentGroups(bool value);

    void OnEnable() override;
    void OnDisable() override;

    // Moves on whenever any group's alpha could have changed what it adds to
    // the elements below: its alpha, its ignoring the groups above, its
    // being enabled or disabled.
    static std::uint64_t AlphaStamp() { return alphaStamp; }

  private:
    static inline std::uint64_t alphaStamp = 0;

    void NotifyControls();  // controls below refresh their look

    float alpha = 1.f;  // 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
};

// The combined effect of the enabled groups on `t` and its ancestors.
struct GroupState {
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState InheritedGroupState(const Transform& t);

}  // namespace engine
