#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/object/Color.h"
#include "engine/render/MeshBuilder.h"

// Low-poly building blocks for the game's models. Every shape is a closed
// solid whose faces point outwards (each face is turned to look away from the
// shape's centre), so models shade correctly from every side and the tests
// can check them for holes. Corners are carried by the matrix `m`.
namespace island::art {

using engine::Color;
using engine::MeshBuilder;

// The art's own dice: the same numbers with every compiler and standard
// library, so a model looks the same on the desktop and on a phone.
class ArtRandom {
  public:
    explicit ArtRandom(std::uint32_t seed) : state(seed * 2654435761u + 0x9e3779b9u) {}
    float Next01();                   // [0, 1)
    float Range(float lo, float hi);  // [lo, hi)
    float Signed(float amount) { return Range(-amount, amount); }

  private:
    std::uint32_t state;
};

// Colour arithmetic (rgb; alpha kept).
Color Shade(const Color& c, float factor);
Color Mix(const Color& a, const Color& b, float t);
// Brightened or darkened by up to `amount` (0.04 is 4 %).
Color Vary(const Color& c, ArtRandom& rng, float amount);

glm::mat4 At(const glm::vec3& position, const glm::vec3& eulerDegrees = glm::vec3(0.f),
             const glm::vec3& scale = glm::vec3(1.f));
// A frame at `from` whose +Y points at `to` (unscaled; lengths stay lengths).
glm::mat4 Along(const glm::vec3& from, const glm::vec3& to);

// One flat convex polygon, fanned from its first corner and turned to face
// away from `inside` (a point inside the solid, before `m`).
void Face(MeshBuilder& b, const glm::mat4& m, std::span<const glm::vec3> corners,
          const glm::vec3& inside, const Color& c);
void Face(MeshBuilder& b, const glm::mat4& m, std::initializer_list<glm::vec3> corners,
          const glm::vec3& inside, const Color& c);
// The same with a colour per corner (gradients down a beach or a hull).
void Face(MeshBuilder& b, const glm::mat4& m, std::span<const glm::vec3> corners,
          std::span<const Color> colors, const glm::vec3& inside);

// Eight corners: the bottom four going round, then the top four above them.
struct Corners8 {
    glm::vec3 p[8];
};
void Hexahedron(MeshBuilder& b, const glm::mat4& m, const Corners8& k, const Color& side,
                const Color& top, const Color& bottom);

// A box tapered from a bottom rectangle (half sizes in x and z) at y = 0 to
// a top rectangle at y = height, the top shifted sideways by `lean`.
void Block(MeshBuilder& b, const glm::mat4& m, glm::vec2 bottomHalf, glm::vec2 topHalf,
           float height, const Color& side, const Color& top, glm::vec2 lean = glm::vec2(0.f));
void Block(MeshBuilder& b, const glm::mat4& m, glm::vec2 bottomHalf, glm::vec2 topHalf,
           float height, const Color& c);
// A box centred on the origin of `m`.
void Box(MeshBuilder& b, const glm::mat4& m, const glm::vec3& size, const Color& c);
void Box(MeshBuilder& b, const glm::mat4& m, const glm::vec3& size, const Color& side,
         const Color& top);

// Rings around +Y, bottom first. A ring's colour paints the band from it up
// to the next ring; the bottom cap takes the first ring's `cap`, the top cap
// the last ring's. A ring of radius 0 is a point and gets no cap.
struct Ring {
    float y = 0.f;
    float radius = 0.f;
    Color color{1.f};
    Color cap{1.f};
    Ring() = default;
    Ring(float y_, float r, const Color& c) : y(y_), radius(r), color(c), cap(c) {}
    Ring(float y_, float r, const Color& c, const Color& capColor)
        : y(y_), radius(r), color(c), cap(capColor) {}
};
struct LatheStyle {
    float phase = 0.f;   // turns the corners, in segments
    float jitter = 0.f;  // moves each corner by up to this fraction of its radius
    float vary = 0.f;    // varies each face's colour by up to this much
    std::uint32_t seed = 1;
    bool flatBase = false;  // the bottom ring keeps its height under jitter
};
void Lathe(MeshBuilder& b, const glm::mat4& m, std::span<const Ring> rings, int segments,
           const LatheStyle& style = {});
void Lathe(MeshBuilder& b, const glm::mat4& m, std::initializer_list<Ring> rings, int segments,
           const LatheStyle& style = {});

// A prism of `segments` sides along +Y from 0 to `length` (a log, a post),
// its two ends in `end` colour.
void Rod(MeshBuilder& b, const glm::mat4& m, float radius, float length, int segments,
         const Color& side, const Color& end);
// A rod from one point to another.
void RodBetween(MeshBuilder& b, const glm::vec3& from, const glm::vec3& to, float radius,
                int segments, const Color& side, const Color& end);

// A pointed spike of `sides` faces from `base` to `tip` (grass, thatch, fins).
void Spike(MeshBuilder& b, const glm::vec3& base, const glm::vec3& tip, float radius, int sides,
           const Color& c);

// A rough lump: a low sphere of `segments` x `rings` with radii `radii`, its
// corners pushed about by up to `jitter` (a fraction), standing on y = 0 when
// `onGround`, else centred (rocks, bushes, sacks, canopies).
void Lump(MeshBuilder& b, const glm::mat4& m, glm::vec3 radii, int segments, int rings,
          float jitter, std::uint32_t seed, const Color& c, float vary = 0.05f,
          bool onGround = true);

// A thin plate from a convex outline in the XZ plane (either winding), from
// y = 0 up to `thickness`: planks of odd shape, fins, sails, star fish.
void Plate(MeshBuilder& b, const glm::mat4& m, std::span<const glm::vec2> outline, float thickness,
           const Color& top, const Color& bottom, const Color& edge);

// A leaf: a flat diamond from `root` to `tip`, `width` across along `side`,
// its midrib raised by `ridge` on the side `up` points to; closed, with an
// upper and a lower colour.
void Leaf(MeshBuilder& b, const glm::vec3& root, const glm::vec3& tip, const glm::vec3& side,
          const glm::vec3& up, float width, float ridge, const Color& upper, const Color& lower);

// A soft dark patch on the ground under an object (there are no cast
// shadows): a thin plate of `sides` corners just above y = 0.
void GroundShadow(MeshBuilder& b, const glm::vec3& centre, glm::vec2 radii, int sides = 10);

// Moves a finished mesh sideways so its footprint is centred on the origin.
void CentreOnOrigin(engine::Mesh& mesh);

// Scales a finished mesh about its origin (normals stay: the scale is uniform).
void ScaleMesh(engine::Mesh& mesh, float factor);

}  // namespace island::art
