#pragma once

#include <cstddef>

namespace engine::sdl {

// What the renderer did in one frame.
struct FrameStats {
    int meshDraws = 0;         // draw calls of the 3D passes
    int meshesMerged = 0;      // meshes merged into this frame's buffer
    int meshesBatched = 0;     // meshes drawn from static chunks
    int chunksDrawn = 0;       // static chunk draws
    int chunksCulled = 0;      // static chunks outside a camera's view
    int batchUploads = 0;      // static chunks rebuilt and uploaded this frame
    int layersReused = 0;      // static chunks shown by copying in their kept picture
    int meshesCulled = 0;      // outside every camera's view
    int meshesDrawn = 0;       // renderers drawn, merged or not
    std::size_t vertices = 0;  // of the meshes drawn
    int particles = 0;
    int seaTriangles = 0;          // of the sea's grid blocks in view
    int coastTriangles = 0;        // of the shallow water and foam along the coast
    int batchDraws = 0;            // draw calls of quads (sky, particles, labels, UI)
    std::size_t uploads = 0;       // textures and meshes uploaded this frame
    int uiRedrawn = 0;             // the screen-space UI's kept pictures drawn again
    int uiReused = 0;              // those laid over as they were
    std::size_t uiQuadsDrawn = 0;  // screen-space UI quads drawn straight into the frame
    std::size_t uiPixelsLaid = 0;  // pixels the kept pictures were laid over (counted per picture)
};

}  // namespace engine::sdl
