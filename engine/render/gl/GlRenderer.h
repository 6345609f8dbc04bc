#pragma once
// The OpenGL ES 3 renderer. The engine side (DrawListBuilder) makes the frame's draw list: lit
// meshes seen by the main camera, then sprites and particles blended back to front, then the UI
// canvases in screen pixels, then the simulated ad network's banner strip and full-screen ads
// over everything. This backend only draws that list: the meshes one call each, the quads
// uploaded once and drawn a batch a call, the labels' glyphs from the UI atlas pages the font
// source filled. Needs a current GL context for its whole life (creation, every Render,
// destruction).

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/DrawListCost.h"
#include "engine/render/Font.h"
#include "engine/render/ShownPicture.h"
#include "engine/render/gl/FrameRenderer.h"

namespace eng {

struct GlRendererConfig {
    // The labels' fonts (the window gives the SDL_ttf backend); none: labels are not drawn.
    std::shared_ptr<FontSource> fonts;
    Rgba noCameraColor{0.16f, 0.13f, 0.11f, 1.0f};  // the screen while no camera is live
    // Lets uploaded pictures' pixels go on the CPU where their maker allows it and the UI atlas
    // will not copy them (too big or crisp for it): for a front end with one renderer for its
    // whole run (the window); another renderer later would find them gone and draw white.
    bool freeUploadedArt = false;
};

class GlRenderer final : public FrameRenderer {
  public:
    // Null (and `error` set) when the shaders do not build on this context.
    static std::unique_ptr<GlRenderer> Create(const GlRendererConfig& config, std::string& error);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Render(Engine& engine, int width, int height) override;
    // With it on, Render draws only when the frame's list would draw another picture than the
    // one last drawn (the window keeps showing that one); off (the default), every frame.
    void SetSkipUnchanged(bool on);
    // The window's picture is gone (exposed, resized): the next Render draws whatever it is.
    void Invalidate() { shown_.Forget(); }
    // Whether the last Render drew, so the front end presents it; false: nothing changed.
    bool Drew() const { return drew_; }
    // The pixels and draws the last Render cost the GPU: nothing when it did not draw, one
    // screen for a reused backdrop (the scene behind a dialog, or the still 3D under a moving
    // interface, drawn once into a texture while it stays the same) and what is drawn over it.
    // Meshes count the pixels that pass the depth test in their drawing order (MeasureShaded).
    DrawListCost LastCost() const;
    // The same with every mesh pixel counted, hidden or not (MeasureDrawList): the most shaded.
    DrawListCost LastCovered() const;
    // Draws a list made elsewhere (Render makes one with its own builder).
    void Submit(const DrawList& list);

    // What the last frame took.
    struct FrameStats {
        int drawCalls = 0;
        int bufferUploads = 0;
        int textureUploads = 0;
        size_t textureUploadBytes = 0;  // a changed part of a texture counts its own bytes
    };
    const FrameStats& LastFrame() const { return stats_; }
    const DrawList& LastList() const { return list_; }

    // What the caches hold, for tests and diagnostics.
    size_t CachedMeshes() const { return meshes_.size(); }
    size_t CachedTextures() const { return textures_.size(); }
    size_t CachedTexts() const;
    // Meshes drawn by the last Render (those outside the camera's view are skipped).
    size_t MeshesDrawn() const { return meshesDrawn_; }

    // Frames the quads past the kept ones must hold still before the backdrop takes them too.
    static constexpr int kBackdropGrowFrames = 60;

  private:
    GlRenderer() = default;
    struct GpuMesh {
        std::weak_ptr<const Mesh> owner;
        uint32_t vao = 0, vbo = 0, ibo = 0;
        int32_t count = 0;
        Vec3 min, max;  // bounds, for skipping what the camera cannot see
    };
    struct GpuTexture {
        std::weak_ptr<const Texture> owner;
        uint32_t id = 0;
        uint32_t revision = 0;
    };

    bool Init(const GlRendererConfig& config, std::string& error);
    const GpuMesh* MeshFor(const std::shared_ptr<const Mesh>& mesh);
    uint32_t TextureFor(const std::shared_ptr<const Texture>& texture);
    void Sweep();

    void DrawMeshes(const DrawList& list);
    void DrawQuads(const DrawList& list);
    // Textures, indices and the frame's vertices, once a frame however many ranges are drawn.
    void PrepareQuads(const DrawList& list);
    void DrawQuadRange(const DrawList& list, uint32_t from, uint32_t to);
    void UploadQuads(const DrawList& list);
    // What the framebuffer holds into the backdrop texture; false when it cannot be.
    bool CopyBackdrop(const DrawList& list);
    void DrawBackdropTexture();
    void GrowQuadIndices(size_t quads);

    // The meshes' looks: plain (the light and colours only) and textured.
    static constexpr int kPlain = 0, kTextured = 1, kMeshLooks = 2;
    struct MeshProgram {
        uint32_t id = 0;
        int mvp = -1, normalMat = -1, color = -1, lit = -1, lightDir = -1, lightColor = -1,
            ambient = -1, tex = -1;
    };
    MeshProgram meshPrograms_[kMeshLooks];
    uint32_t meshProgram_ = 0, quadProgram_ = 0;  // the standard shader's: the textured look
    struct {
        int mvp, tex;
    } qu_{};
    // The frame's quad vertices go into one of a few buffers in turn, each kept at its
    // largest size and written in place: re-specifying a buffer every frame makes the driver
    // allocate new storage, and writing the one a frame in flight reads would wait for it.
    static constexpr int kQuadStreams = 3;
    struct QuadStream {
        uint32_t vao = 0, vbo = 0;
        size_t capacity = 0;  // bytes
    };
    QuadStream quadStreams_[kQuadStreams];
    int quadStream_ = 0;  // the one the last frame drew from
    uint32_t quadIbo_ = 0;
    uint32_t white_ = 0;
    size_t quadCapacity_ = 0;
    std::map<const Mesh*, GpuMesh> meshes_;
    std::map<const Texture*, GpuTexture> textures_;
    bool freeUploadedArt_ = false;
    std::shared_ptr<FontSource> fonts_;  // outlives the builder, which lays labels out with it
    std::unique_ptr<DrawListBuilder> builder_;
    DrawList list_;
    ShownPicture shown_;  // kept only while skipping unchanged frames
    // What held still from one frame to the next (the meshes and the first quads), copied into
    // a texture of the screen's size and laid down in its place while it stays so.
    enum class Behind : uint8_t { Direct, IntoTexture, Reused };
    mutable std::vector<float> costDepth_;  // LastCost's depth buffer
    ShownPicture lastShown_;                // the last frame's list, whole
    ShownPicture keptShown_;                // what the backdrop texture holds
    int64_t stillSince_ = -1;  // quads every one of the last stillFrames_ frames held still
    int stillFrames_ = 0;
    uint32_t backdropCut_ = 0;  // the quads the texture holds (0: the meshes alone)
    bool backdropValid_ = false;
    bool backdropBroken_ = false;  // this context cannot copy its framebuffer
    Behind behind_ = Behind::Direct;
    int coveredFrames_ = 0;    // frames drawn under a cover (the splash) so far
    bool covered_ = false;     // the last frame drew only a cover and what lies over it
    size_t droppedBytes_ = 0;  // pixels let go since the heap last gave memory back
    static constexpr size_t kReturnAfterDropping = 1u << 20;
    uint32_t backdropTex_ = 0;
    int backdropW_ = 0, backdropH_ = 0;
    uint32_t blitVao_ = 0, blitVbo_ = 0;
    int64_t quadsPrepared_ = -1;  // the frame whose quads are uploaded
    bool skipUnchanged_ = false;
    bool drew_ = false;
    FrameStats stats_;
    int64_t frame_ = 0;
    size_t meshesDrawn_ = 0;
};

}  // namespace eng
