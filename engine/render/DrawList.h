#pragma once
// One frame as the renderer backend draws it, made by the engine (DrawListBuilder): the clear
// colour, the lit meshes the main camera sees (culled), and every quad of the frame in one
// vertex array, cut into batches in drawing order (sprites back to front, sparks, the UI,
// the ads). A batch is a run of quads with one texture, one space and one blend; a backend
// uploads the vertices once and draws each batch with one call. Plain data, so it can be
// checked without a GPU.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"

namespace eng {

struct QuadVertex {
    float x, y, z, u, v, r, g, b, a;
};

struct DrawList {
    enum class Space : uint8_t { World, Screen };  // the camera's view, or screen pixels
    enum class Blend : uint8_t { Alpha, Additive };

    struct MeshDraw {
        std::shared_ptr<const Mesh> mesh;
        Mat4 mvp;
        Mat4 model;
        Rgba color;
        bool lit = true;
        bool translucent = false;  // blended over what is behind, after every opaque mesh
        // An enclosing part's (a room's floor and walls, StaticBatch::enclosingShare): drawn
        // after the other opaque meshes with a strict depth test (less, not less or equal), its
        // faces in reverse order, which makes the picture drawing it first with the usual test
        // made, while the depth test turns away what the others hide of it.
        bool late = false;
        std::shared_ptr<const Texture> texture;  // none: white
    };
    struct Batch {
        std::shared_ptr<const Texture> texture;  // none: white
        uint32_t firstQuad = 0, quadCount = 0;
        Space space = Space::Screen;
        Blend blend = Blend::Alpha;
        bool depthTest = false;  // world quads test against the meshes, never write depth
    };

    int width = 0, height = 0;
    Rgba clearColor;
    bool hasCamera = false;
    Mat4 viewProj;  // for the meshes and the world batches
    // The scene's light (or the default one): the direction towards it, its colour, ambient.
    Vec3 lightTowards, lightColor, ambient;
    // Opaque ones near to far, then the late ones, then see-through ones far to near.
    std::vector<MeshDraw> meshes;
    std::vector<QuadVertex> vertices;  // four a quad, corners counter-clockwise from bottom-left
    std::vector<Batch> batches;
    // Quads up to and including the last see-through plain backdrop over most of the screen (a
    // dialog's dimmer), 0 when there is none: what lies behind a dialog, which a backend may
    // draw once and reuse while it stays the same.
    uint32_t backdropQuads = 0;
    // Quads up to and including the last opaque plain rectangle over the whole screen (the
    // splash), 0 when there is none: it hides everything drawn before it, the meshes too.
    uint32_t coverQuads = 0;

    size_t QuadCount() const { return vertices.size() / 4; }
    void Clear() {
        meshes.clear();
        vertices.clear();
        batches.clear();
        hasCamera = false;
        backdropQuads = 0;
        coverQuads = 0;
    }
};

}  // namespace eng
