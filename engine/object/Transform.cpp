/*
 * Keeps each object's pose relative to its parent, works out world poses on demand, and maintains
 * the parent and sibling links. A pose change takes the next value of one global counter, and most
 * world values are kept with the counter's value when computed, so they are rebuilt only once a
 * stamp they depend on is newer. LookAt stores its inputs and leaves the turn to the next read
 * through LocalRot(), so setters that replace the rotation must cancel it.
 */
#include "engine/object/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"

namespace engine {
namespace {

// fmod keeps the sign of its input, so a negative remainder is lifted by one turn: -90 gives 270,
// and 725 gives 5.
float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.f);
    if (d < 0.f)
        d += 360.f;
    // Values a hair under 360 read as 0, as a player would expect.
    if (d > 359.9995f)
        d = 0.f;
    return d;
}

// m * vec4(p, 1) without its fourth row, summed in the order glm's product
// sums it ((c0 x + c1 y) + (c2 z + c3 1)), so the result is the same to the
// bit: c3 times 1 is c3.
glm::vec3 AffinePoint(const glm::mat4& m, const glm::vec3& p) {
    return (glm::vec3(m[0]) * p.x + glm::vec3(m[1]) * p.y) +
           (glm::vec3(m[2]) * p.z + glm::vec3(m[3]));
}

}  // namespace

glm::quat QuatFromEuler(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    // Z first, then X, then Y: q = qy * qx * qz.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// The YXZ extraction matches the order QuatFromEuler multiplies in. The quaternion is normalized
// first because the cast to a matrix expects unit length.
glm::vec3 EulerFromQuat(const glm::quat& q) {
    float y = 0.f, x = 0.f, z = 0.f;
    glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

// LocalRot() settles a LookAt the source still owes, so the copy starts with a finished rotation
// and nothing pending.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition(other.localPosition),
      localRotation(other.LocalRot()),
      localScale(other.localScale) {}

Transform::~Transform() {
    // The scene detaches links before it frees an object; nothing to do here.
}

glm::vec3 Transform::LocalEulerAngles() const {
    return EulerFromQuat(LocalRot());
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation = QuatFromEuler(degrees);
    lookPending = false;
    Touch();
}

glm::mat4 Transform::LocalMatrix() const {
    // Translation x rotation x scale, written out: the rotation's columns
    // scaled, the position last.
    const glm::mat3 r = glm::mat3_cast(LocalRot());
    return glm::mat4(glm::vec4(r[0] * localScale.x, 0.f), glm::vec4(r[1] * localScale.y, 0.f),
                     glm::vec4(r[2] * localScale.z, 0.f), glm::vec4(localPosition, 1.f));
}

// Both matrices are kept between calls: the chain's change stamps say when
// they no longer hold, which is cheaper to check than to multiply out.
const glm::mat4& Transform::LocalToWorldMatrix() const {
    if (worldMatrixStamp != 0 && !MovedSince(worldMatrixStamp))
        return worldMatrix;
    worldMatrix = parent ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
    // Any later change gets a stamp above this one. Every transform takes a value when built, so
    // the counter is at least 1 here and 0 can mean not computed.
    worldMatrixStamp = globalChangeStamp;
    return worldMatrix;
}

const glm::mat4& Transform::WorldToLocalMatrix() const {
    if (inverseWorldMatrixStamp != 0 && !MovedSince(inverseWorldMatrixStamp))
        return inverseWorldMatrix;
    inverseWorldMatrix = glm::inverse(LocalToWorldMatrix());
    inverseWorldMatrixStamp = globalChangeStamp;
    return inverseWorldMatrix;
}

glm::vec3 Transform::Position() const {
    if (!parent)
        return localPosition;
    // A transform's own rotation and scale do not move its origin, so only positionStamp is
    // checked here, and the full stamps from the parent up.
    if (worldPositionStamp != 0 && positionStamp <= worldPositionStamp &&
        !parent->MovedSince(worldPositionStamp))
        return worldPosition;
    worldPosition = parent->TransformPoint(localPosition);
    worldPositionStamp = globalChangeStamp;
    return worldPosition;
}

void Transform::SetPosition(const glm::vec3& p) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(p) : p);
}

glm::quat Transform::Rotation() const {
    if (!parent)
        return LocalRot();
    if (worldRotationStamp != 0 && !MovedSince(worldRotationStamp))
        return worldRotation;
    worldRotation = glm::normalize(parent->Rotation() * LocalRot());
    worldRotationStamp = globalChangeStamp;
    return worldRotation;
}

void Transform::SetRotation(const glm::quat& q) {
    localRotation = glm::normalize(parent ? parent->InverseRotation() * q : q);
    lookPending = false;
    Touch();
}

const glm::quat& Transform::InverseRotation() const {
    if (inverseRotationStamp == 0 || MovedSince(inverseRotationStamp)) {
        inverseRotation = glm::inverse(Rotation());
        inverseRotationStamp = globalChangeStamp;
    }
    return inverseRotation;
}

glm::vec3 Transform::EulerAngles() const {
    return EulerFromQuat(Rotation());
}

void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(QuatFromEuler(degrees));
}

// Multiplies the scales axis by axis and ignores rotations in between, so under a turned parent
// with uneven scale it is only an approximation.
glm::vec3 Transform::LossyScale() const {
    return parent ? parent->LossyScale() * localScale : localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return AffinePoint(LocalToWorldMatrix(), p);
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return AffinePoint(WorldToLocalMatrix(), p);
}

glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return Rotation() * d;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(Rotation()) * d;
}

// The new turn goes on the right, which makes it act about the local axes. LocalRot() has settled
// any owed LookAt before the result is stored, so lookPending needs no reset.
void Transform::Rotate(const glm::vec3& eulerDegrees) {
    localRotation = glm::normalize(LocalRot() * QuatFromEuler(eulerDegrees));
    Touch();
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    const glm::vec3 dir = target - Position();
    // Closer than 1e-6 units there is no usable direction, so the present rotation stays.
    if (glm::dot(dir, dir) < 1e-12f)
        return;
    lookDirection = dir;
    lookUp = worldUp;
    lookUnderParent = parent != nullptr;
    if (parent)
        lookParentInverse = parent->InverseRotation();
    lookPending = true;
    // Stamped while the turn is still owed, so kept rotations and matrices count as stale at once
    // and ResolveLook needs no stamp of its own.
    Touch();
}

void Transform::ResolveLook() const {
    lookPending = false;
    const glm::vec3 dir = glm::normalize(lookDirection);
    // The usual up needs no normalizing (it would come out the same).
    const glm::vec3 yUp(0, 1, 0);
    glm::vec3 up = lookUp;
    // Within about 0.8 degrees of the up axis, either way, the sideways axis is ill-defined.
    // Looking straight down with +Y as up therefore uses +Z instead.
    if (std::abs(glm::dot(dir, up == yUp ? up : glm::normalize(up))) > 0.9999f)
        up = glm::vec3(0, 0, 1);
    const glm::quat q = glm::quatLookAtLH(dir, up);
    localRotation = glm::normalize(lookUnderParent ? lookParentInverse * q : q);
}

// An equal stamp does not count as moved: with 5 here and 9 on the parent, MovedSince(7) is true
// and MovedSince(9) is false.
bool Transform::MovedSince(std::uint64_t stamp) const {
    for (const Transform* t = this; t; t = t->parent) {
        if (t->changeStamp > stamp)
            return true;
    }
    return false;
}

// Stopping at the first transform that has all the bits relies on its ancestors having them too.
// SetParent keeps that so by passing the moved transform's bits to its new parent.
void Transform::WatchLayers(std::uint32_t layers) {
    for (Transform* t = this; t && (t->watchedLayers & layers) != layers; t = t->parent)
        t->watchedLayers |= layers;
}

void Transform::StampWatchedLayers(std::uint32_t layers, std::uint64_t stamp) {
    for (; layers != 0; layers &= layers - 1)
        layerChangeStamps[static_cast<std::size_t>(std::countr_zero(layers))] = stamp;
}

std::uint64_t Transform::WatchedChangeStamp(std::uint32_t layers) {
    std::uint64_t newest = 0;
    for (; layers != 0; layers &= layers - 1)
        newest =
            std::max(newest, layerChangeStamps[static_cast<std::size_t>(std::countr_zero(layers))]);
    return newest;
}

// Both layers are stamped, since one lost bodies and the other gained them. changeStamp stays as
// it is: the pose did not change, so kept matrices still hold.
void Transform::NoteLayerChange(int oldLayer, int newLayer) {
    if (watchedLayers == 0)
        return;
    WatchLayers(LayerBits(newLayer));
    StampWatchedLayers(LayerBits(oldLayer) | LayerBits(newLayer), ++globalChangeStamp);
}

Transform* Transform::Root() {
    Transform* t = this;
    while (t->parent)
        t = t->parent;
    return t;
}

// The walk starts at this transform, so it counts as its own child; SetParent thereby also refuses
// to make a transform its own parent.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent) {
        if (t == &other)
            return true;
    }
    return false;
}

std::vector<Transform*>& Transform::SiblingList() {
    if (parent)
        return parent->children;
    Scene& scene = gameObject().GetScene();
    return gameObject().IsAsset() ? scene.assetRoots : scene.roots;
}

int Transform::GetSiblingIndex() const {
    auto& list = const_cast<Transform*>(this)->SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end())
        return;
    const auto old = it - list.begin();
    list.erase(it);
    // The index counts places with this transform taken out: moving A to 2 in A B C D gives B C A
    // D. SetAsLastSibling passes one too many and relies on the clamp.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    // The order of siblings is part of who sits above whom: the UI draws and
    // hit-tests in it.
    if (index != old)
        ++hierarchyStamp;
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(SiblingList().size()));
}

void Transform::Detach() {
    // From the back: an object built under a parent was the newest root a
    // moment ago, so a scene of many objects loads in linear time.
    auto& list = SiblingList();
    auto it = std::find(list.rbegin(), list.rend(), this);
    if (it != list.rend())
        list.erase(std::next(it).base());
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent)
        return;
    if (newParent && newParent->IsChildOf(*this))
        return;  // would make a cycle
    GameObject& self = gameObject();
    // Activity and world pose follow the parent chain, so they are read while the old link stands.
    const bool wasActive = self.ActiveInHierarchy();
    const glm::vec3 worldPos = Position();
    const glm::quat worldRot = Rotation();
    const glm::vec3 worldScale = LossyScale();
    Transform* const oldParent = parent;

    // SiblingList() goes by the current parent link, so the old list is left before the link
    // changes and the new one joined after.
    Detach();
    parent = newParent;
    ++hierarchyStamp;
    SiblingList().push_back(this);
    if (parent && watchedLayers != 0)
        parent->WatchLayers(watchedLayers);
    // positionStamp must advance too, or Position() could return the point kept under the old
    // parent when the new one has not moved since.
    TouchPosition();

    if (worldPositionStays) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        const glm::vec3 ps = parent ? parent->LossyScale() : glm::vec3(1.f);
        // A world scale of 2 under a parent scale of 4 gives a local 0.5. Where the parent's scale
        // is 0, the world figure is used as the local one.
        localScale = glm::vec3(ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                               ps.y != 0 ? worldScale.y / ps.y : worldScale.y,
                               ps.z != 0 ? worldScale.z / ps.z : worldScale.z);
        Touch();
    }
    OnParentChanged(oldParent);
    if (!self.asset && wasActive != self.ActiveInHierarchy())
        self.GetScene().Refresh(self);
}

// Takes one name off the front of the path each round. An empty path returns this transform, and
// empty parts are skipped, so "Res//txtWood" works like "Res/txtWood". Only the first child with a
// matching name is followed; a later sibling of the same name is not tried.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty())
            continue;
        const Transform* next = nullptr;
        for (Transform* c : t->children) {
            if (c->gameObject().Name() == part) {
                next = c;
                break;
            }
        }
        if (!next)
            return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

}  // namespace engine
