#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/object/Component.h"

namespace engine {

// Position, rotation and scale of a GameObject relative to its parent, and the
// parent/child links in sibling order (non-owning: the Scene owns objects).
// Axes: +X right, +Y up, +Z forward. Euler angles are degrees, applied
// Z, then X, then Y (roll, pitch, yaw), and read back in [0, 360).
class Transform : public Component {
  public:
    Transform() = default;
    Transform(const Transform& other);  // local pose only; links are not copied
    ~Transform() override;

    glm::vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(const glm::vec3& p) {
        if (SameBits(p, localPosition))
            return;
        localPosition = p;
        TouchPosition();
    }
    glm::quat LocalRotation() const { return LocalRot(); }
    void SetLocalRotation(const glm::quat& q) {
        localRotation = glm::normalize(q);
        lookPending = false;
        Touch();
    }
    glm::vec3 LocalScale() const { return localScale; }
    void SetLocalScale(const glm::vec3& s) {
        localScale = s;
        Touch();
    }
    glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(const glm::vec3& degrees);

    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& p);
    glm::quat Rotation() const;
    void SetRotation(const glm::quat& q);
    glm::vec3 EulerAngles() const;
    void SetEulerAngles(const glm::vec3& degrees);
    glm::vec3 LossyScale() const;

    glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    glm::mat4 LocalMatrix() const;
    // Both kept until the chain moves: the reference holds until then.
    const glm::mat4& LocalToWorldMatrix() const;
    const glm::mat4& WorldToLocalMatrix() const;
    glm::vec3 TransformPoint(const glm::vec3& p) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
    glm::vec3 TransformDirection(const glm::vec3& d) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& d) const;

    void Translate(const glm::vec3& delta) { SetPosition(Position() + delta); }
    void Rotate(const glm::vec3& eulerDegrees);  // about local axes
    // Turns so that forward points at `target`. The turn is worked out when
    // the rotation is first read: fish and workers turn every frame, and most
    // of those turns are never looked at when nothing draws the world.
    void LookAt(const glm::vec3& target, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

    Transform* Parent() const { return parent; }
    // With worldPositionStays the world pose is kept; otherwise the local one.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* Root();
    bool IsChildOf(const Transform& other) const;

    std::size_t ChildCount() const { return children.size(); }
    Transform* GetChild(std::size_t i) const { return children[i]; }
    const std::vector<Transform*>& Children() const { return children; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Finds a descendant by a slash-separated path of child names ("Res/txtWood"),
    // inactive ones included; null when any step is missing.
    Transform* Find(std::string_view path) const;

    // Change stamps, so caches of world poses (colliders, renderers) can tell
    // what moved: every change of a local pose or of the parent link takes the
    // next value of one global counter. A world pose is unchanged since stamp
    // S when this transform and all its ancestors have ChangeStamp() <= S.
    std::uint64_t ChangeStamp() const { return changeStamp; }
    static std::uint64_t GlobalChangeStamp() { return globalChangeStamp; }
    // Moves on whenever any transform changes its parent or its place among
    // its siblings (or is replaced by one of another kind), so a cache of who
    // sits above whom, and in what order, can tell that no pose change
    // matters to it.
    static std::uint64_t HierarchyStamp() { return hierarchyStamp; }
    bool MovedSince(std::uint64_t stamp) const;

    // Layer watches, so a cache that only cares about objects of some layers
    // (the physics world's bodies) can tell that none of those moved without
    // looking at each: a transform is watched for the layers of the bodies
    // whose world pose follows it (on its own object or below it). Watching
    // marks the transform and every ancestor; it is never taken back, so a
    // watch can only make a cache look again, never miss a move.
    std::uint32_t WatchedLayers() const { return watchedLayers; }
    void WatchLayers(std::uint32_t layers);
    // The newest change stamp of any transform watched for one of `layers`
    // (or of a layer change on a watched object).
    static std::uint64_t WatchedChangeStamp(std::uint32_t layers);
    // The object of a watched transform moved from one layer to another: its
    // bodies left the first and now count for the second.
    void NoteLayerChange(int oldLayer, int newLayer);
    // The layer bits a body on an object of `layer` counts for: one bit, or
    // every bit for a layer outside 0..31.
    static std::uint32_t LayerBits(int layer) {
        return layer >= 0 && layer < 32 ? 1u << layer : ~0u;
    }

  protected:
    // After SetParent has moved this transform from `oldParent` (null: it was
    // a root) to its current parent, pose already adjusted.
    virtual void OnParentChanged(Transform* oldParent) { (void)oldParent; }
    // Something a subclass adds to the pose changed (a rect's size or
    // anchors) while the local position, rotation and scale stayed: it
    // counts as a change of this transform all the same.
    void NoteReshaped() { Touch(); }

  private:
    friend class GameObject;
    friend class Scene;

    std::vector<Transform*>& SiblingList();
    void Detach();
    void Touch() {
        changeStamp = ++globalChangeStamp;
        if (watchedLayers != 0)
            StampWatchedLayers(watchedLayers, changeStamp);
    }
    // A move of the local position (or of the parent link): the world
    // position is kept until one of these, or a move above.
    void TouchPosition() {
        Touch();
        positionStamp = changeStamp;
    }
    // Setting a position to the one it has, to the bit, changes nothing, so
    // it leaves every kept world pose standing.
    static bool SameBits(const glm::vec3& a, const glm::vec3& b) {
        return std::memcmp(&a, &b, sizeof a) == 0;
    }
    static void StampWatchedLayers(std::uint32_t layers, std::uint64_t stamp);
    // The local rotation, with a LookAt still owed worked out first.
    const glm::quat& LocalRot() const {
        if (lookPending)
            ResolveLook();
        return localRotation;
    }
    void ResolveLook() const;
    // The inverse of Rotation(), kept like it: children set their world
    // rotation through it.
    const glm::quat& InverseRotation() const;

    static inline std::uint64_t globalChangeStamp = 0;
    static inline std::uint64_t hierarchyStamp = 0;
    static inline std::array<std::uint64_t, 32> layerChangeStamps{};

    glm::vec3 localPosition{0.f};
    mutable glm::quat localRotation{1.f, 0.f, 0.f, 0.f};
    glm::vec3 localScale{1.f};
    // A LookAt owed to localRotation: the direction to the target, the up it
    // was given and the parent's inverse rotation at the time, so the turn
    // comes out as it would have then, to the bit.
    mutable bool lookPending = false;
    bool lookUnderParent = false;
    glm::vec3 lookDirection{0.f, 0.f, 1.f};
    glm::vec3 lookUp{0.f, 1.f, 0.f};
    glm::quat lookParentInverse{1.f, 0.f, 0.f, 0.f};
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    std::uint64_t changeStamp = ++globalChangeStamp;
    std::uint64_t positionStamp = changeStamp;  // see TouchPosition
    std::uint32_t watchedLayers = 0;            // see WatchLayers; a copy starts unwatched
    // The world matrix, its inverse, the world rotation and position as last
    // computed, each good while no transform of the chain has changed since
    // its stamp (0: not computed yet).
    mutable glm::mat4 worldMatrix{1.f};
    mutable glm::mat4 inverseWorldMatrix{1.f};
    mutable glm::quat worldRotation{1.f, 0.f, 0.f, 0.f};
    mutable glm::vec3 worldPosition{0.f};
    mutable std::uint64_t worldMatrixStamp = 0;
    mutable std::uint64_t inverseWorldMatrixStamp = 0;
    mutable std::uint64_t worldRotationStamp = 0;
    mutable std::uint64_t worldPositionStamp = 0;
    mutable glm::quat inverseRotation{1.f, 0.f, 0.f, 0.f};
    mutable std::uint64_t inverseRotationStamp = 0;
};

// Euler helpers shared by transforms and cameras.
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

}  // namespace engine
