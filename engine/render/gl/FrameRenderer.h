#pragma once
// What a front end calls once a frame to draw the current engine's scene and UI. The GL
// backend implements it; headless builds never create one, so they never touch GL.

namespace eng {

class Engine;

class FrameRenderer {
  public:
    virtual ~FrameRenderer() = default;
    // Draws into the bound framebuffer of `width` x `height` pixels.
    virtual void Render(Engine& engine, int width, int height) = 0;
};

}  // namespace eng
