#include "engine/render/gl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LiveList.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/gl/GlText.h"
#include "engine/sdk/SimulatedAdNetwork.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

namespace eng {

namespace {

constexpr const char* kMeshVs = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_mvp;
uniform mat3 u_normalMat;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform float u_lit;
out vec3 v_light;
out vec2 v_uv;
void main() {
    vec3 n = normalize(u_normalMat * a_normal);
    float d = max(dot(n, u_lightDir), 0.0);
    v_light = mix(vec3(1.0), u_ambient + u_lightColor * d, u_lit);
    v_uv = a_uv;
    gl_Position = u_mvp * vec4(a_pos, 1.0);
}
)";

constexpr const char* kMeshFs = R"(#version 300 es
precision mediump float;
in vec3 v_light;
in vec2 v_uv;
uniform vec4 u_color;
uniform sampler2D u_tex;
out vec4 o_color;
void main() {
    vec4 c = u_color * texture(u_tex, v_uv);
    o_color = vec4(c.rgb * v_light, c.a);
}
)";

constexpr const char* kQuadVs = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_mvp;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_mvp * vec4(a_pos, 1.0);
}
)";

constexpr const char* kQuadFs = R"(#version 300 es
precision mediump float;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_tex;
out vec4 o_color;
void main() {
    o_color = v_color * texture(u_tex, v_uv);
}
)";

// Without a light in the scene: one warm key light from the upper left, in front of the scene,
// plus a cool ambient.
const Vec3 kLightDir = Vec3{-0.4f, 0.8f, -0.45f}.Normalized();  // towards the light
constexpr Vec3 kLightColor{1.0f, 0.93f, 0.8f};
constexpr Vec3 kAmbient{0.32f, 0.34f, 0.4f};

// The simulated ads' look.
constexpr Rgba kAdStripColor{0.09f, 0.09f, 0.1f, 1};
constexpr Rgba kAdBannerColor{0.96f, 0.85f, 0.3f, 1};
constexpr Rgba kAdInkColor{0.2f, 0.16f, 0.1f, 1};
constexpr Rgba kAdAccentColor{0.1f, 0.55f, 0.85f, 1};
constexpr Rgba kAdBackdropColor{0.05f, 0.05f, 0.06f, 1};
constexpr Rgba kAdVideoColor{0.02f, 0.02f, 0.02f, 1};
constexpr Rgba kAdBarColor{0.3f, 0.3f, 0.3f, 1};
constexpr Rgba kAdCloseColor{0.0f, 0.0f, 0.0f, 0.75f};

constexpr size_t kMaxBatchQuads = 2048;
constexpr int kTextureSweepFrames = 120;

GLuint Compile(GLenum type, const char* src, std::string& error) {
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader compile failed: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("program link failed: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

GLuint MakeTexture(int w, int h, const uint8_t* rgba, bool smooth) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

Rgba Clamp(Rgba c) {
    return {Clamp01(c.r), Clamp01(c.g), Clamp01(c.b), Clamp01(c.a)};
}
Rgba Mul(Rgba a, Rgba b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

bool InScene(const Component& c, Engine& engine) {
    return &c.gameObject().scene() == &engine.scene();
}

// The inverse transpose of the upper 3x3, column-major, for normals under any scale.
void NormalMatrix(const Mat4& model, float out[9]) {
    Mat4 inv = model.Inverse();
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            out[c * 3 + r] = inv.at(c, r);
}

// Whether a box in model space lies wholly outside one clip plane of `mvp`.
bool OutsideView(const Mat4& mvp, Vec3 min, Vec3 max) {
    int outside[6] = {};
    for (int i = 0; i < 8; ++i) {
        Vec3 p{i & 1 ? max.x : min.x, i & 2 ? max.y : min.y, i & 4 ? max.z : min.z};
        float c[4];
        for (int r = 0; r < 4; ++r)
            c[r] = mvp.at(r, 0) * p.x + mvp.at(r, 1) * p.y + mvp.at(r, 2) * p.z + mvp.at(r, 3);
        outside[0] += c[0] < -c[3];
        outside[1] += c[0] > c[3];
        outside[2] += c[1] < -c[3];
        outside[3] += c[1] > c[3];
        outside[4] += c[2] < -c[3];
        outside[5] += c[2] > c[3];
    }
    for (int n : outside)
        if (n == 8) return true;
    return false;
}

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(const GlRendererConfig& config, std::string& error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    if (!r->Init(config, error)) return nullptr;
    return r;
}

bool GlRenderer::Init(const GlRendererConfig& config, std::string& error) {
    noCameraColor_ = config.noCameraColor;
    meshProgram_ = Link(kMeshVs, kMeshFs, error);
    if (!meshProgram_) return false;
    quadProgram_ = Link(kQuadVs, kQuadFs, error);
    if (!quadProgram_) return false;
    mu_.mvp = glGetUniformLocation(meshProgram_, "u_mvp");
    mu_.normalMat = glGetUniformLocation(meshProgram_, "u_normalMat");
    mu_.color = glGetUniformLocation(meshProgram_, "u_color");
    mu_.lit = glGetUniformLocation(meshProgram_, "u_lit");
    mu_.lightDir = glGetUniformLocation(meshProgram_, "u_lightDir");
    mu_.lightColor = glGetUniformLocation(meshProgram_, "u_lightColor");
    mu_.ambient = glGetUniformLocation(meshProgram_, "u_ambient");
    mu_.tex = glGetUniformLocation(meshProgram_, "u_tex");
    qu_.mvp = glGetUniformLocation(quadProgram_, "u_mvp");
    qu_.tex = glGetUniformLocation(quadProgram_, "u_tex");

    // The built-in shader names map onto the two programs.
    Shader::RegisterBuiltins();
    for (std::string_view name : Shader::BuiltinNames())
        if (const Shader* s = Shader::Find(name))
            s->backendHandle = name == Shader::kStandard ? meshProgram_ : quadProgram_;

    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, white, false);
    // A soft round dot for sparks.
    constexpr int kSpark = 16;
    std::vector<uint8_t> dot(kSpark * kSpark * 4, 255);
    for (int y = 0; y < kSpark; ++y)
        for (int x = 0; x < kSpark; ++x) {
            float dx = (x + 0.5f) / kSpark * 2 - 1, dy = (y + 0.5f) / kSpark * 2 - 1;
            float a = Clamp01(1.0f - std::sqrt(dx * dx + dy * dy));
            dot[(y * kSpark + x) * 4 + 3] = static_cast<uint8_t>(a * 255.0f);
        }
    spark_ = MakeTexture(kSpark, kSpark, dot.data(), true);

    glGenVertexArrays(1, &quadVao_);
    glGenBuffers(1, &quadVbo_);
    glGenBuffers(1, &quadIbo_);
    glBindVertexArray(quadVao_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferData(GL_ARRAY_BUFFER, kMaxBatchQuads * 4 * sizeof(QuadVertex), nullptr,
                 GL_DYNAMIC_DRAW);
    std::vector<uint16_t> idx;
    idx.reserve(kMaxBatchQuads * 6);
    for (size_t q = 0; q < kMaxBatchQuads; ++q) {
        auto b = static_cast<uint16_t>(q * 4);
        for (uint16_t i :
             {uint16_t(0), uint16_t(1), uint16_t(2), uint16_t(0), uint16_t(2), uint16_t(3)})
            idx.push_back(static_cast<uint16_t>(b + i));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint16_t)),
                 idx.data(), GL_STATIC_DRAW);
    auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, r)));
    glBindVertexArray(0);
    batch_.reserve(kMaxBatchQuads * 4);

    text_ = std::make_unique<GlText>(config.fontDir);
    return true;
}

GlRenderer::~GlRenderer() {
    for (auto& [k, m] : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [k, t] : textures_) {
        if (auto owner = t.owner.lock()) owner->backendHandle = 0;
        glDeleteTextures(1, &t.id);
    }
    text_.reset();
    glDeleteTextures(1, &white_);
    glDeleteTextures(1, &spark_);
    glDeleteVertexArrays(1, &quadVao_);
    glDeleteBuffers(1, &quadVbo_);
    glDeleteBuffers(1, &quadIbo_);
    glDeleteProgram(meshProgram_);
    glDeleteProgram(quadProgram_);
}

size_t GlRenderer::CachedTexts() const {
    return text_ ? text_->Cached() : 0;
}

const GlRenderer::GpuMesh* GlRenderer::MeshFor(const std::shared_ptr<const Mesh>& mesh) {
    auto it = meshes_.find(mesh.get());
    // A new mesh at the address of a dropped one is not the same mesh.
    if (it != meshes_.end() && it->second.owner.lock() == mesh)
        return it->second.count > 0 ? &it->second : nullptr;
    size_t n = mesh->vertices.size();
    bool broken = mesh->indices.empty() || mesh->indices.size() % 3 != 0;
    for (uint32_t i : mesh->indices)
        broken = broken || i >= n;
    if (broken) {
        // Remembered as empty, so it is reported once and never drawn.
        Log("GlRenderer::MeshFor(): mesh '" + mesh->name + "' has bad indices; not drawn");
        GpuMesh& bad = meshes_[mesh.get()];
        bad.owner = mesh;
        bad.count = 0;
        return nullptr;
    }
    std::vector<float> data;
    data.reserve(n * 8);
    for (size_t i = 0; i < n; ++i) {
        Vec3 p = mesh->vertices[i];
        Vec3 nn = i < mesh->normals.size() ? mesh->normals[i] : Vec3{0, 1, 0};
        Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2{};
        data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y});
    }
    GpuMesh g;
    if (it != meshes_.end()) {
        g = it->second;
    } else {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    g.owner = mesh;
    g.count = static_cast<int32_t>(mesh->indices.size());
    mesh->Bounds(g.min, g.max);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    return &(meshes_[mesh.get()] = g);
}

uint32_t GlRenderer::TextureFor(const std::shared_ptr<const Texture>& texture) {
    if (!texture) return white_;
    auto it = textures_.find(texture.get());
    if (it != textures_.end() && it->second.owner.lock() == texture)
        return it->second.id ? it->second.id : white_;
    if (it != textures_.end()) {
        glDeleteTextures(1, &it->second.id);
        textures_.erase(it);
    }
    if (!texture->Valid()) {
        // Remembered as broken, so it is reported once.
        Log("GlRenderer::TextureFor(): texture '" + texture->name +
            "' has no valid pixels; drawn white");
        textures_[texture.get()] = {texture, 0};
        return white_;
    }
    GLuint id =
        MakeTexture(texture->width, texture->height, texture->pixels.data(), texture->smooth);
    texture->backendHandle = id;
    textures_[texture.get()] = {texture, id};
    return id;
}

// Drops the GPU copies of meshes and textures nobody holds any more.
void GlRenderer::Sweep() {
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.owner.expired()) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.owner.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlRenderer::Render(Engine& engine, int width, int height) {
    ++frame_;
    meshesDrawn_ = 0;
    glViewport(0, 0, width, height);
    Camera* cam = Camera::Main();
    if (cam) {
        Rgba c = cam->clearColor;
        glClearColor(c.r, c.g, c.b, c.a);
    } else {
        Rgba c = noCameraColor_;
        glClearColor(c.r, c.g, c.b, c.a);
    }
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (cam) {
        Mat4 view = cam->ViewMatrix();
        Mat4 viewProj = cam->ProjectionMatrix() * view;
        DrawMeshes(engine, viewProj);
        DrawSprites(engine, view, viewProj);
        DrawParticles(engine, *cam, viewProj);
    }
    DrawUi(engine, width, height);
    DrawAds(engine, width, height);
    if (frame_ % kTextureSweepFrames == 0) Sweep();
    text_->EndFrame(frame_);
}

void GlRenderer::DrawMeshes(Engine& engine, const Mat4& viewProj) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // our outward faces wind clockwise on screen
    glDisable(GL_BLEND);
    glUseProgram(meshProgram_);
    Vec3 towards = kLightDir, color = kLightColor, ambient = kAmbient;
    for (Light* light : LiveList<Light>::All()) {
        if (!InScene(*light, engine) || !light->IsActiveAndEnabled()) continue;
        Vec3 d = light->Direction();
        if (d.SqrLength() > 0) towards = -d;
        float k = std::max(light->intensity, 0.0f);
        color = Vec3{light->color.r, light->color.g, light->color.b} * k;
        ambient = {light->ambient.r, light->ambient.g, light->ambient.b};
        break;
    }
    glUniform3f(mu_.lightDir, towards.x, towards.y, towards.z);
    glUniform3f(mu_.lightColor, color.x, color.y, color.z);
    glUniform3f(mu_.ambient, ambient.x, ambient.y, ambient.z);
    glUniform1i(mu_.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    auto draw = [&](const MeshRenderer& mr, const GpuMesh& g, const Mat4& model, const Mat4& mvp) {
        const Material* mat = mr.sharedMaterial.get();
        Rgba color = mat ? mat->color : Rgba::White();
        bool lit = !mat || !mat->shader || mat->shader->Name() == Shader::kStandard;
        ++meshesDrawn_;
        float nm[9];
        NormalMatrix(model, nm);
        glUniformMatrix4fv(mu_.mvp, 1, GL_FALSE, mvp.m);
        glUniformMatrix3fv(mu_.normalMat, 1, GL_FALSE, nm);
        glUniform4f(mu_.color, color.r, color.g, color.b, color.a);
        glUniform1f(mu_.lit, lit ? 1.0f : 0.0f);
        glBindTexture(GL_TEXTURE_2D, TextureFor(mat ? mat->mainTexture : nullptr));
        glBindVertexArray(g.vao);
        glDrawElements(GL_TRIANGLES, g.count, GL_UNSIGNED_INT, nullptr);
    };
    // Opaque meshes first; see-through ones (a material alpha below 1: visors, lenses) after
    // them, far to near, blended over what is behind.
    translucent_.clear();
    for (Renderer* r : LiveList<Renderer>::All()) {
        auto* mr = dynamic_cast<MeshRenderer*>(r);
        if (!mr || !mr->mesh || !InScene(*mr, engine) || !mr->IsActiveAndEnabled()) continue;
        const GpuMesh* g = MeshFor(mr->mesh);
        if (!g) continue;
        Mat4 model = mr->transform().LocalToWorldMatrix();
        Mat4 mvp = viewProj * model;
        if (OutsideView(mvp, g->min, g->max)) continue;
        const Material* mat = mr->sharedMaterial.get();
        if (mat && mat->color.a < 0.999f) {
            translucent_.push_back({mr, mvp.at(3, 3)});  // clip w of the origin: its depth
            continue;
        }
        draw(*mr, *g, model, mvp);
    }
    if (!translucent_.empty()) {
        std::stable_sort(translucent_.begin(), translucent_.end(),
                         [](const MeshItem& a, const MeshItem& b) { return a.depth > b.depth; });
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (const MeshItem& it : translucent_) {
            Mat4 model = it.r->transform().LocalToWorldMatrix();
            if (const GpuMesh* g = MeshFor(it.r->mesh)) draw(*it.r, *g, model, viewProj * model);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
}

void GlRenderer::BeginQuads(const Mat4& mvp) {
    glUseProgram(quadProgram_);
    glUniformMatrix4fv(qu_.mvp, 1, GL_FALSE, mvp.m);
    glUniform1i(qu_.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(quadVao_);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    batch_.clear();
    batchTexture_ = 0;
}

// Screen pixels, origin bottom-left, blended over what is there.
void GlRenderer::BeginScreenQuads(int width, int height) {
    Mat4 screen;
    screen.at(0, 0) = 2.0f / static_cast<float>(std::max(1, width));
    screen.at(1, 1) = 2.0f / static_cast<float>(std::max(1, height));
    screen.at(0, 3) = -1;
    screen.at(1, 3) = -1;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    BeginQuads(screen);
}

void GlRenderer::ScreenRect(float x, float y, float w, float h, Rgba color, float angle) {
    if (w <= 0 || h <= 0) return;
    const float cx = x + w * 0.5f, cy = y + h * 0.5f, c = std::cos(angle), s = std::sin(angle);
    const float hx[4] = {-w * 0.5f, w * 0.5f, w * 0.5f, -w * 0.5f};
    const float hy[4] = {-h * 0.5f, -h * 0.5f, h * 0.5f, h * 0.5f};
    Vec3 corners[4];
    for (int i = 0; i < 4; ++i)
        corners[i] = {cx + hx[i] * c - hy[i] * s, cy + hx[i] * s + hy[i] * c, 0};
    const float uv[4] = {0, 0, 1, 1};
    Quad(white_, corners, uv, Clamp(color));
}

void GlRenderer::Quad(uint32_t texture, const Vec3 c[4], const float uv[4], Rgba color) {
    if (texture != batchTexture_ || batch_.size() >= kMaxBatchQuads * 4) {
        Flush();
        batchTexture_ = texture;
    }
    // uv: u0, v0, u1, v1 for corners in order bottom-left, bottom-right, top-right, top-left.
    const float us[4] = {uv[0], uv[2], uv[2], uv[0]};
    const float vs[4] = {uv[1], uv[1], uv[3], uv[3]};
    for (int i = 0; i < 4; ++i)
        batch_.push_back(
            {c[i].x, c[i].y, c[i].z, us[i], vs[i], color.r, color.g, color.b, color.a});
}

void GlRenderer::Flush() {
    if (batch_.empty()) return;
    glBindTexture(GL_TEXTURE_2D, batchTexture_);
    glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(batch_.size() * sizeof(QuadVertex)),
                    batch_.data());
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch_.size() / 4 * 6), GL_UNSIGNED_SHORT,
                   nullptr);
    batch_.clear();
}

void GlRenderer::DrawSprites(Engine& engine, const Mat4& view, const Mat4& viewProj) {
    using Item = SpriteItem;
    std::vector<Item>& items = sprites_;
    items.clear();
    for (Renderer* r : LiveList<Renderer>::All()) {
        auto* sr = dynamic_cast<SpriteRenderer*>(r);
        if (!sr || !sr->sprite || !InScene(*sr, engine) || !sr->IsActiveAndEnabled()) continue;
        // Eye space looks down -z, so the distance in front is -z.
        float depth = -view.MultiplyPoint3x4(sr->transform().Position()).z;
        items.push_back({sr, depth});
    }
    if (items.empty()) return;
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.r->sortingOrder != b.r->sortingOrder) return a.r->sortingOrder < b.r->sortingOrder;
        return a.depth > b.depth;  // far ones first
    });
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    BeginQuads(viewProj);
    for (const Item& it : items) {
        const SpriteRenderer& sr = *it.r;
        const Sprite& sp = *sr.sprite;
        Vec2 size = sp.Size();
        float x0 = -sp.pivot.x * size.x, y0 = -sp.pivot.y * size.y;
        Vec3 local[4] = {
            {x0, y0, 0}, {x0 + size.x, y0, 0}, {x0 + size.x, y0 + size.y, 0}, {x0, y0 + size.y, 0}};
        Mat4 model = sr.transform().LocalToWorldMatrix();
        Vec3 world[4];
        for (int i = 0; i < 4; ++i)
            world[i] = model.MultiplyPoint3x4(local[i]);
        TextureRect t = sp.texture && sp.texture->Valid() ? sp.UvRect() : TextureRect{0, 0, 1, 1};
        float uv[4] = {t.x, t.y, t.x + t.width, t.y + t.height};
        if (sr.flipX) std::swap(uv[0], uv[2]);
        if (sr.flipY) std::swap(uv[1], uv[3]);
        Rgba tint = sr.color;
        if (sr.sharedMaterial) tint = Mul(tint, sr.sharedMaterial->color);
        Quad(TextureFor(sp.texture), world, uv, Clamp(tint));
    }
    Flush();
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawParticles(Engine& engine, const Camera& cam, const Mat4& viewProj) {
    Quat rot = cam.transform().Rotation();
    Vec3 right = rot * Vec3::Right(), up = rot * Vec3::Up();
    bool any = false;
    for (ParticleEmitter* e : LiveList<ParticleEmitter>::All()) {
        if (!InScene(*e, engine) || !e->IsActiveAndEnabled() || e->Particles().empty()) continue;
        if (!any) {
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_FALSE);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE);  // sparks add light
            BeginQuads(viewProj);
            any = true;
        }
        Rgba tint = e->material ? e->material->color : Rgba::White();
        uint32_t tex =
            e->material && e->material->mainTexture ? TextureFor(e->material->mainTexture) : spark_;
        const float uv[4] = {0, 0, 1, 1};
        for (const Particle& p : e->Particles()) {
            float h = p.size * 0.5f;
            Vec3 r = right * h, u = up * h;
            Vec3 c[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                         p.position - r + u};
            Quad(tex, c, uv, Clamp(Mul(p.color, tint)));
        }
    }
    if (!any) return;
    Flush();
    glDepthMask(GL_TRUE);
}

void GlRenderer::DrawUi(Engine& engine, int width, int height) {
    ui::UiSystem* uiSys = ui::UiSystem::Of(engine);
    if (!uiSys) return;
    uiSys->Refresh();  // draw what this frame's behaviours left
    if (uiSys->DrawList().empty()) return;
    BeginScreenQuads(width, height);
    for (const Ref<ui::Graphic>& ref : uiSys->DrawList()) {
        ui::Graphic* g = ref.Get();
        if (!g) continue;
        if (auto* img = dynamic_cast<ui::Image*>(g)) {
            ui::Rect r = img->DrawnLocalRect();
            if (r.width <= 0 || r.height <= 0) continue;
            ui::RectLayout& lay = img->Layout();
            Vec2 p[4] = {lay.LocalToScreen({r.x, r.y}), lay.LocalToScreen({r.x + r.width, r.y}),
                         lay.LocalToScreen({r.x + r.width, r.y + r.height}),
                         lay.LocalToScreen({r.x, r.y + r.height})};
            Vec3 c[4];
            for (int i = 0; i < 4; ++i)
                c[i] = {p[i].x, p[i].y, 0};
            ui::Rect d = img->DrawnUv();
            TextureRect t{0, 0, 1, 1};
            uint32_t tex = white_;
            if (img->sprite && img->sprite->texture) {
                t = img->sprite->UvRect();
                tex = TextureFor(img->sprite->texture);
            }
            float uv[4] = {t.x + d.x * t.width, t.y + d.y * t.height,
                           t.x + (d.x + d.width) * t.width, t.y + (d.y + d.height) * t.height};
            Quad(tex, c, uv, Clamp(img->color));
        } else if (auto* text = dynamic_cast<ui::Text*>(g)) {
            text_->Draw(*this, *text, frame_);
        }
    }
    Flush();
    glDepthMask(GL_TRUE);
}

// The simulated network's ads, drawn the way a phone's ad views sit over the game. A network of
// another kind draws its own.
void GlRenderer::DrawAds(Engine& engine, int width, int height) {
    auto* ads = dynamic_cast<SimulatedAdNetwork*>(engine.Service<AdNetwork>());
    if (!ads) return;
    const bool banner = ads->BannerVisible();
    const bool interstitial = ads->InterstitialShowing();
    const bool video = ads->RewardedVideoShowing();
    if (!banner && !interstitial && !video) return;
    const SimulatedAdLayout l = SimulatedAdLayout::For(width, height);
    const float k = AdNetwork::AdScale(width, height);
    auto rect = [&](const AdRect& r, Rgba c) { ScreenRect(r.x, r.y, r.width, r.height, c); };
    auto inset = [](const AdRect& r, float by) {
        return AdRect{r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
    };
    BeginScreenQuads(width, height);
    if (banner) {
        rect(l.bannerStrip, kAdStripColor);
        rect(l.banner, kAdBannerColor);
        // A headline bar and a button, so the strip reads as an ad.
        const AdRect& b = l.banner;
        rect({b.x + b.width * 0.06f, b.y + b.height * 0.4f, b.width * 0.5f, b.height * 0.2f},
             kAdInkColor);
        rect({b.x + b.width * 0.7f, b.y + b.height * 0.25f, b.width * 0.24f, b.height * 0.5f},
             kAdAccentColor);
    }
    if (interstitial || video) {
        rect(l.screen, interstitial ? kAdBackdropColor : kAdVideoColor);
        if (interstitial) {
            const AdRect card = inset(l.screen, std::min(l.screen.width, l.screen.height) * 0.12f);
            rect(card, kAdBannerColor);
            rect({card.x + card.width * 0.1f, card.y + card.height * 0.62f, card.width * 0.8f,
                  card.height * 0.12f},
                 kAdInkColor);
            rect({card.x + card.width * 0.3f, card.y + card.height * 0.18f, card.width * 0.4f,
                  card.height * 0.18f},
                 kAdAccentColor);
        } else {
            rect(l.videoBar, kAdBarColor);
            AdRect done = l.videoBar;
            done.width *= ads->RewardedVideoProgress();
            rect(done, kAdAccentColor);
            rect(l.videoLink, kAdAccentColor);
        }
        // The close control: a dark square with a white cross.
        const AdRect& c = l.closeControl;
        rect(c, kAdCloseColor);
        const float bar = std::max(2.0f, std::round(3 * k));
        const float len = c.width * 0.7f;
        const float cx = c.x + c.width * 0.5f, cy = c.y + c.height * 0.5f;
        constexpr float kQuarter = 0.78539816f;
        ScreenRect(cx - len * 0.5f, cy - bar * 0.5f, len, bar, Rgba::White(), kQuarter);
        ScreenRect(cx - len * 0.5f, cy - bar * 0.5f, len, bar, Rgba::White(), -kQuarter);
    }
    Flush();
    glDepthMask(GL_TRUE);
}

}  // namespace eng
