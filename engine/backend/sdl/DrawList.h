#pragma once

#include <optional>
#include <string>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/object/Color.h"
#include "engine/render/Mesh.h"
#include "engine/resources/Sprite.h"

namespace engine::sdl {

// A mesh the application adds to a frame, drawn like a MeshRenderer's.
struct MeshDraw {
    MeshPtr mesh;
    glm::mat4 model{1.f};
    Color color{1.f};
    SpritePtr texture;     // null: colours alone
    bool faceted = false;  // draw its faceted copy (one normal per face)
};

// A screen-space UI item in pixels of the drawable, origin at the top left.
struct UiDraw {
    enum class Kind { Sprite, Text } kind = Kind::Sprite;
    glm::vec2 position{0.f};  // top-left corner
    glm::vec2 size{0.f};      // the sprite's rectangle, or the text's box
    Color color{1.f};
    SpritePtr sprite;       // Sprite: null draws a plain rectangle
    std::string text;       // Text: UTF-8
    float fontSize = 24.f;  // Text: em size in pixels
    glm::vec2 align{0.5f};  // Text: 0 left/top, 0.5 centre, 1 right/bottom
    bool wrap = false;      // Text: break lines at the box's width
    Color outline{0.f};     // Text: an outline when alpha > 0
};

// Where the camera looks from, for pictures made without a scene camera.
struct CameraPose {
    glm::vec3 position{0.f, 12.f, -22.f};
    glm::vec3 target{0.f};
    float fieldOfView = 50.f;  // vertical, degrees
};

// Draws added to a frame by the application (the art showcase, overlays):
// meshes join the 3D pass of the world camera, UI items are drawn above the
// scene's UI. `camera` replaces the scene's cameras.
struct DrawList {
    std::optional<CameraPose> camera;
    std::vector<MeshDraw> meshes;
    std::vector<UiDraw> ui;
    bool drawSea = true;
    void Clear() {
        camera.reset();
        meshes.clear();
        ui.clear();
        drawSea = true;
    }
};

}  // namespace engine::sdl
