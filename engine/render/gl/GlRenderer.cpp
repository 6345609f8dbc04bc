#include "engine/render/gl/GlRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Check.h"
#include "engine/core/Log.h"
#include "engine/core/Memory.h"
#include "engine/render/Shader.h"

namespace eng {

namespace {

// The quad programs' inputs from the bound buffer of QuadVertex: position, uv, colour.
void PointQuadAttributes() {
    const auto stride = static_cast<GLsizei>(sizeof(QuadVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(QuadVertex, r)));
}

// The meshes are flat-shaded low-poly parts (every face its own vertices and normal), so the
// light is worked out once a face in the vertex shader and handed on flat: a pixel only reads
// its colour, and the texture where the part has one. One program per look: plain and textured.
constexpr const char* kMeshVs = R"(#version 300 es
layout(location = 0) in vec3 a_pos;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
uniform mat4 u_mvp;
uniform mat3 u_normalMat;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform float u_lit;
uniform vec4 u_color;
#ifdef TEXTURED
out vec2 v_uv;
#endif
flat out vec4 v_color;
void main() {
    vec3 n = normalize(u_normalMat * a_normal);
    float d = max(dot(n, u_lightDir), 0.0);
    vec3 light = mix(vec3(1.0), u_ambient + u_lightColor * d, u_lit);
    vec4 c = u_color * a_color;
    v_color = vec4(c.rgb * light, c.a);
#ifdef TEXTURED
    v_uv = a_uv;
#endif
    gl_Position = u_mvp * vec4(a_pos, 1.0);
}
)";

constexpr const char* kMeshFs = R"(#version 300 es
precision mediump float;
flat in vec4 v_color;
#ifdef TEXTURED
in vec2 v_uv;
uniform sampler2D u_tex;
#endif
out vec4 o_color;
void main() {
#ifdef TEXTURED
    vec4 t = texture(u_tex, v_uv);
    o_color = vec4(v_color.rgb * t.rgb, v_color.a * t.a);
#else
    o_color = v_color;
#endif
}
)";

// Serves both world and screen quads, as only u_mvp differs between them. The attribute locations
// must match the pointers set up in Init.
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

// A white texel leaves the vertex colour as it is, and a glyph texel adds its coverage through
// alpha, so rectangles, pictures and labels share this shader.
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

// Counted in quads: 4096 of them take 24576 indices.
constexpr size_t kFirstQuadCapacity = 4096;  // the index buffer grows past this when needed
constexpr int kTextureSweepFrames = 120;

// `defines` go in after the source's first line (its #version).
GLuint Compile(GLenum type, const char* src, const char* defines, std::string& error) {
    GLuint s = glCreateShader(type);
    const char* body = std::strchr(src, '\n');
    body = body ? body + 1 : src;
    const std::string version(src, static_cast<size_t>(body - src));
    const char* parts[3] = {version.c_str(), defines, body};
    glShaderSource(s, 3, parts, nullptr);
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

GLuint Link(const char* vs, const char* fs, std::string& error, const char* defines = "") {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, defines, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, defines, error);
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

// Leaves the new texture bound to the active unit, so callers must bind what they need afterwards.
GLuint MakeTexture(int w, int h, const uint8_t* rgba, bool smooth) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    // There are no mipmaps, so the minifying filter has to be set: GL's default expects them and
    // would leave the texture incomplete.
    GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

// The inverse transpose of the upper 3x3, column-major, for normals under any scale.
void NormalMatrix(const Mat4& model, float out[9]) {
    Mat4 inv = model.Inverse();
    // Swapping row and column while copying does the transpose. A model stretched by 2 along x
    // halves the normal's x, which keeps it perpendicular to the stretched surface; the shader
    // restores its length.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            out[c * 3 + r] = inv.at(c, r);
}

}  // namespace

// Gives null with error filled when a shader does not build. The renderer is then destroyed after
// a partial Init, so the destructor must cope with members not yet set up.
std::unique_ptr<GlRenderer> GlRenderer::Create(const GlRendererConfig& config, std::string& error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    if (!r->Init(config, error)) return nullptr;
    return r;
}

bool GlRenderer::Init(const GlRendererConfig& config, std::string& error) {
    for (int look = 0; look < kMeshLooks; ++look) {
        MeshProgram& m = meshPrograms_[look];
        m.id = Link(kMeshVs, kMeshFs, error, look == kTextured ? "#define TEXTURED 1\n" : "");
        if (!m.id) return false;
        m.mvp = glGetUniformLocation(m.id, "u_mvp");
        m.normalMat = glGetUniformLocation(m.id, "u_normalMat");
        m.color = glGetUniformLocation(m.id, "u_color");
        m.lit = glGetUniformLocation(m.id, "u_lit");
        m.lightDir = glGetUniformLocation(m.id, "u_lightDir");
        m.lightColor = glGetUniformLocation(m.id, "u_lightColor");
        m.ambient = glGetUniformLocation(m.id, "u_ambient");
        m.tex = glGetUniformLocation(m.id, "u_tex");
    }
    meshProgram_ = meshPrograms_[kTextured].id;
    quadProgram_ = Link(kQuadVs, kQuadFs, error);
    if (!quadProgram_) return false;
    qu_.mvp = glGetUniformLocation(quadProgram_, "u_mvp");
    qu_.tex = glGetUniformLocation(quadProgram_, "u_tex");

    // The built-in shader names map onto the two programs.
    Shader::RegisterBuiltins();
    for (std::string_view name : Shader::BuiltinNames())
        if (const Shader* s = Shader::Find(name))
            s->backendHandle = name == Shader::kStandard ? meshProgram_ : quadProgram_;

    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, white, false);

    glGenBuffers(1, &quadIbo_);
    for (QuadStream& q : quadStreams_) {
        glGenVertexArrays(1, &q.vao);
        glGenBuffers(1, &q.vbo);
        glBindVertexArray(q.vao);
        glBindBuffer(GL_ARRAY_BUFFER, q.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
        PointQuadAttributes();
    }
    // The backdrop texture over the whole screen, in clip space.
    const QuadVertex blit[4] = {{-1, -1, 0, 0, 0, 1, 1, 1, 1},
                                {1, -1, 0, 1, 0, 1, 1, 1, 1},
                                {1, 1, 0, 1, 1, 1, 1, 1, 1},
                                {-1, 1, 0, 0, 1, 1, 1, 1, 1}};
    glGenVertexArrays(1, &blitVao_);
    glGenBuffers(1, &blitVbo_);
    glBindVertexArray(blitVao_);
    glBindBuffer(GL_ARRAY_BUFFER, blitVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof blit, blit, GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
    PointQuadAttributes();
    glBindVertexArray(0);
    GrowQuadIndices(kFirstQuadCapacity);

    freeUploadedArt_ = config.freeUploadedArt;
    fonts_ = config.fonts;
    builder_ = std::make_unique<DrawListBuilder>(fonts_.get(), config.noCameraColor);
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
    builder_.reset();
    fonts_.reset();
    glDeleteTextures(1, &white_);
    for (QuadStream& q : quadStreams_) {
        glDeleteVertexArrays(1, &q.vao);
        glDeleteBuffers(1, &q.vbo);
    }
    glDeleteBuffers(1, &quadIbo_);
    glDeleteVertexArrays(1, &blitVao_);
    glDeleteBuffers(1, &blitVbo_);
    if (backdropTex_) glDeleteTextures(1, &backdropTex_);
    for (MeshProgram& m : meshPrograms_)
        glDeleteProgram(m.id);
    glDeleteProgram(quadProgram_);
}

size_t GlRenderer::CachedTexts() const {
    return builder_ ? builder_->Text().CachedPieces() : 0;
}

// Quad i uses vertices 4i .. 4i+3; the indices never change, so a batch is a range of them.
void GlRenderer::GrowQuadIndices(size_t quads) {
    std::vector<uint32_t> idx;
    idx.reserve(quads * 6);
    for (size_t q = 0; q < quads; ++q) {
        auto b = static_cast<uint32_t>(q * 4);
        // Two triangles sharing the diagonal from corner 0 to corner 2, so corners must go round
        // the quad in order. Quad 1 gives 4, 5, 6 and 4, 6, 7.
        for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
            idx.push_back(b + i);
    }
    // Every quad stream's vertex array names this buffer; its storage is replaced in place.
    glBindVertexArray(quadStreams_[0].vao);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)),
                 idx.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    quadCapacity_ = quads;
    ++stats_.bufferUploads;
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
        GS_LOG_HERE("mesh '" + mesh->name + "' has bad indices; not drawn");
        GpuMesh& bad = meshes_[mesh.get()];
        bad.owner = mesh;
        bad.count = 0;
        return nullptr;
    }
    // Position, normal, texture coordinate and colour (one per face: a merged mesh's parts).
    constexpr size_t kFloats = 12;
    std::vector<float> data;
    data.reserve(n * kFloats);
    for (size_t i = 0; i < n; ++i) {
        Vec3 p = mesh->vertices[i];
        Vec3 nn = i < mesh->normals.size() ? mesh->normals[i] : Vec3{0, 1, 0};
        Vec2 uv = i < mesh->uvs.size() ? mesh->uvs[i] : Vec2{};
        Rgba c = i < mesh->colors.size() ? mesh->colors[i] : Rgba::White();
        data.insert(data.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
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
    GLsizei stride = kFloats * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(8 * sizeof(float)));
    glBindVertexArray(0);
    return &(meshes_[mesh.get()] = g);
}

uint32_t GlRenderer::TextureFor(const std::shared_ptr<const Texture>& texture) {
    if (!texture) return white_;
    auto it = textures_.find(texture.get());
    if (it != textures_.end() && it->second.owner.lock() == texture &&
        (it->second.id || !texture->Valid())) {
        GpuTexture& g = it->second;
        if (g.id && g.revision != texture->revision && texture->Valid()) {
            // Changed since it was uploaded (an atlas page that took more pictures): the part
            // marked as changed since then, or all of it when something changed unmarked.
            const Texture::Changed& c = texture->changed;
            const bool part = !c.Empty() && c.from == g.revision && c.to == texture->revision;
            size_t bytes = texture->pixels.size();
            glBindTexture(GL_TEXTURE_2D, g.id);
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            if (part) {
                glPixelStorei(GL_UNPACK_ROW_LENGTH, texture->width);
                glTexSubImage2D(GL_TEXTURE_2D, 0, c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0, GL_RGBA,
                                GL_UNSIGNED_BYTE,
                                texture->pixels.data() +
                                    (static_cast<size_t>(c.y0) * texture->width + c.x0) * 4);
                glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
                bytes = static_cast<size_t>(c.x1 - c.x0) * (c.y1 - c.y0) * 4;
            } else {
                glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, texture->width, texture->height, GL_RGBA,
                                GL_UNSIGNED_BYTE, texture->pixels.data());
            }
            texture->changed = {};
            g.revision = texture->revision;
            ++stats_.textureUploads;
            stats_.textureUploadBytes += bytes;
        }
        return g.id ? g.id : white_;
    }
    if (it != textures_.end()) {
        glDeleteTextures(1, &it->second.id);
        textures_.erase(it);
    }
    if (!texture->Valid() && texture->pending) return white_;  // asked again once made
    if (!texture->Valid()) {
        // Remembered as broken, so it is reported once.
        GS_LOG_HERE("texture '" + texture->name + "' has no valid pixels; drawn white");
        textures_[texture.get()] = {texture, 0, 0};
        return white_;
    }
    GLuint id =
        MakeTexture(texture->width, texture->height, texture->pixels.data(), texture->smooth);
    texture->changed = {};
    ++stats_.textureUploads;
    stats_.textureUploadBytes += texture->pixels.size();
    // The atlas copies small smooth pictures (again after it starts afresh): those stay.
    const bool atlasMaterial = texture->smooth && texture->width <= UiAtlas::kMaxPicture &&
                               texture->height <= UiAtlas::kMaxPicture;
    if (freeUploadedArt_ && texture->dropPixelsOnUpload && !atlasMaterial) {
        droppedBytes_ += texture->pixels.size();
        texture->DropPixels();
    }
    texture->backendHandle = id;
    textures_[texture.get()] = {texture, id, texture->revision};
    return id;
}

// Drops the GPU copies of meshes and textures nobody holds any more.
void GlRenderer::Sweep() {
    // Deleting goes through the iterator that erase returns, as the erased one is no longer valid.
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
    builder_->Build(engine, width, height, list_);
    if (skipUnchanged_ && shown_.Same(list_)) {
        // The window still shows this very picture.
        stats_ = {};
        meshesDrawn_ = 0;
        drew_ = false;
        return;
    }
    Submit(list_);
    if (skipUnchanged_) shown_.Keep(list_);
}

void GlRenderer::SetSkipUnchanged(bool on) {
    skipUnchanged_ = on;
    shown_.Forget();
}

namespace {
// Whether every batch from quad `from` on is interface (screen space, no depth test), so it can
// be drawn over a backdrop texture that holds no depth.
bool OnlyInterfaceFrom(const DrawList& list, uint32_t from) {
    for (const DrawList::Batch& b : list.batches)
        if (b.firstQuad + b.quadCount > from && (b.space != DrawList::Space::Screen || b.depthTest))
            return false;
    return true;
}
}  // namespace

DrawListCost GlRenderer::LastCost() const {
    if (!drew_) return {};
    const double screen = static_cast<double>(list_.width) * list_.height;
    if (covered_) return MeasureQuadsFrom(list_, list_.coverQuads - 1);
    DrawListCost cost = behind_ == Behind::Reused ? MeasureQuadsFrom(list_, backdropCut_)
                                                  : MeasureShaded(list_, costDepth_);
    if (behind_ == Behind::Reused) {
        cost.quadPixels += screen;  // the backdrop texture laid over the screen
        ++cost.draws;
    }
    return cost;
}

DrawListCost GlRenderer::LastCovered() const {
    if (!drew_) return {};
    const double screen = static_cast<double>(list_.width) * list_.height;
    if (covered_) return MeasureQuadsFrom(list_, list_.coverQuads - 1);
    DrawListCost cost =
        behind_ == Behind::Reused ? MeasureQuadsFrom(list_, backdropCut_) : MeasureDrawList(list_);
    if (behind_ == Behind::Reused) {
        cost.quadPixels += screen;  // the backdrop texture laid over the screen
        ++cost.draws;
    }
    return cost;
}

void GlRenderer::Submit(const DrawList& list) {
    if (droppedBytes_ >= kReturnAfterDropping) {
        // The art let go last frame goes back to the system, not to an idle heap.
        ReturnFreedMemory();
        droppedBytes_ = 0;
    }
    ++frame_;
    drew_ = true;
    stats_ = {};
    meshesDrawn_ = 0;
    behind_ = Behind::Direct;
    // Under a cover (the splash) only it and what lies over it are drawn, so the first frame
    // costs little; the one after draws everything hidden too, once, so the meshes, the
    // textures and the driver's programs for them are ready before the splash goes (the
    // picture is the same: the cover is opaque).
    if (list.coverQuads > 0 && ++coveredFrames_ != 2) {
        lastShown_.Forget();
        stillSince_ = -1;
        stillFrames_ = 0;
        backdropValid_ = false;
        covered_ = true;
        PrepareQuads(list);
        glViewport(0, 0, list.width, list.height);
        glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, list.clearColor.a);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawQuadRange(list, list.coverQuads - 1, static_cast<uint32_t>(list.QuadCount()));
        if (frame_ % kTextureSweepFrames == 0) Sweep();
        return;
    }
    covered_ = false;
    // What held still since the last frame (the meshes and the quads up to the first that
    // moved) is kept in the backdrop texture and laid down in its place while it stays so; only
    // what moves is drawn over it. What is drawn over it must not need the depth buffer.
    const uint32_t all = static_cast<uint32_t>(list.QuadCount());
    const int64_t still = lastShown_.StillQuads(list);
    lastShown_.Keep(list);
    // The frames in a row that held at least stillSince_ quads still; it starts again at a
    // frame that held fewer, or more when what it counted is already in the texture.
    if (still < 0) {
        stillSince_ = -1;
        stillFrames_ = 0;
    } else if (stillFrames_ == 0 || still < stillSince_ ||
               (still > stillSince_ && stillSince_ <= backdropCut_)) {
        stillSince_ = still;
        stillFrames_ = 1;
    } else {
        ++stillFrames_;
    }
    // Laying the texture down shades a screen: worth it only for more than that.
    const double screen = static_cast<double>(list.width) * list.height;
    auto worthKeeping = [&](int64_t cut) {
        return cut >= 0 && OnlyInterfaceFrom(list, static_cast<uint32_t>(cut)) &&
               MeasureBehind(list, static_cast<uint32_t>(cut)).Pixels() > screen;
    };
    const bool keptStill = backdropValid_ && backdropCut_ <= all &&
                           OnlyInterfaceFrom(list, backdropCut_) &&
                           keptShown_.Same(list, backdropCut_);
    int64_t cut = -1;  // where a new backdrop is cut, -1: none
    if (!keptStill) {
        backdropValid_ = false;
        if (worthKeeping(still)) cut = still;
    } else if (stillSince_ > backdropCut_ && stillFrames_ >= kBackdropGrowFrames &&
               OnlyInterfaceFrom(list, static_cast<uint32_t>(stillSince_))) {
        // More has held still for a while (a dialog that came in and stopped): keep that too.
        cut = stillSince_;
    }
    if (cut >= 0) stillFrames_ = 0;
    glViewport(0, 0, list.width, list.height);
    if (keptStill && cut < 0) {
        PrepareQuads(list);
        behind_ = Behind::Reused;
        DrawBackdropTexture();
        DrawQuadRange(list, backdropCut_, all);
    } else if (cut >= 0) {
        // Drawn as ever, then kept: the next frames lay it down in one go.
        PrepareQuads(list);
        glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, list.clearColor.a);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawMeshes(list);
        DrawQuadRange(list, 0, static_cast<uint32_t>(cut));
        backdropValid_ = false;
        if (CopyBackdrop(list)) {
            behind_ = Behind::IntoTexture;
            backdropCut_ = static_cast<uint32_t>(cut);
            keptShown_.Keep(list, backdropCut_);
        }
        DrawQuadRange(list, static_cast<uint32_t>(cut), all);
    } else {
        glClearColor(list.clearColor.r, list.clearColor.g, list.clearColor.b, list.clearColor.a);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        DrawMeshes(list);
        DrawQuads(list);
    }
    glDepthMask(GL_TRUE);
    if (frame_ % kTextureSweepFrames == 0) Sweep();
}

void GlRenderer::DrawMeshes(const DrawList& list) {
    if (list.meshes.empty()) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // our outward faces wind clockwise on screen
    glDisable(GL_BLEND);
    for (MeshProgram& m : meshPrograms_) {
        glUseProgram(m.id);
        glUniform3f(m.lightDir, list.lightTowards.x, list.lightTowards.y, list.lightTowards.z);
        glUniform3f(m.lightColor, list.lightColor.x, list.lightColor.y, list.lightColor.z);
        glUniform3f(m.ambient, list.ambient.x, list.ambient.y, list.ambient.z);
        if (m.tex >= 0) glUniform1i(m.tex, 0);
    }
    glActiveTexture(GL_TEXTURE0);
    bool blending = false, strict = false;
    int look = -1;
    for (const DrawList::MeshDraw& d : list.meshes) {
        const GpuMesh* g = MeshFor(d.mesh);
        if (!g) continue;
        if (d.late != strict) {
            strict = d.late;
            glDepthFunc(strict ? GL_LESS : GL_LEQUAL);
        }
        if (d.translucent && !blending) {
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            blending = true;
        }
        ++meshesDrawn_;
        const int want = d.texture ? kTextured : kPlain;
        if (want != look) {
            look = want;
            glUseProgram(meshPrograms_[look].id);
        }
        const MeshProgram& m = meshPrograms_[look];
        float nm[9];
        NormalMatrix(d.model, nm);
        glUniformMatrix4fv(m.mvp, 1, GL_FALSE, d.mvp.m);
        glUniformMatrix3fv(m.normalMat, 1, GL_FALSE, nm);
        glUniform4f(m.color, d.color.r, d.color.g, d.color.b, d.color.a);
        glUniform1f(m.lit, d.lit ? 1.0f : 0.0f);
        if (d.texture) glBindTexture(GL_TEXTURE_2D, TextureFor(d.texture));
        glBindVertexArray(g->vao);
        glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
    }
    if (blending) {
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    if (strict) glDepthFunc(GL_LEQUAL);
    glBindVertexArray(0);
}

// The frame's quads into the next stream, grown (with room to spare) only when they outgrow it.
void GlRenderer::UploadQuads(const DrawList& list) {
    const size_t bytes = list.vertices.size() * sizeof(QuadVertex);
    // Taking the buffers in turn avoids writing into one the GPU may still be reading for the last
    // frame.
    quadStream_ = (quadStream_ + 1) % kQuadStreams;
    QuadStream& q = quadStreams_[quadStream_];
    // Left bound on return, because DrawQuads draws from it.
    glBindVertexArray(q.vao);
    glBindBuffer(GL_ARRAY_BUFFER, q.vbo);
    if (bytes > q.capacity) {
        // With room for 1000 bytes, a need of 1200 gives 2000 (twice the old size) and a need of
        // 3000 gives 4500 (half as much again).
        q.capacity = std::max(bytes + bytes / 2, q.capacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(q.capacity), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), list.vertices.data());
    ++stats_.bufferUploads;
}

void GlRenderer::DrawQuads(const DrawList& list) {
    if (list.batches.empty()) return;
    PrepareQuads(list);
    DrawQuadRange(list, 0, static_cast<uint32_t>(list.QuadCount()));
}

void GlRenderer::PrepareQuads(const DrawList& list) {
    if (quadsPrepared_ == frame_ || list.batches.empty()) return;
    quadsPrepared_ = frame_;
    // Textures first, so that no upload falls between the draws.
    for (const DrawList::Batch& b : list.batches)
        TextureFor(b.texture);
    if (list.QuadCount() > quadCapacity_) {
        size_t n = quadCapacity_;
        while (n < list.QuadCount())
            n *= 2;
        GrowQuadIndices(n);
    }
    UploadQuads(list);
}

void GlRenderer::DrawQuadRange(const DrawList& list, uint32_t from, uint32_t to) {
    if (list.batches.empty() || from >= to) return;
    Mat4 screen;
    screen.at(0, 0) = 2.0f / static_cast<float>(std::max(1, list.width));
    screen.at(1, 1) = 2.0f / static_cast<float>(std::max(1, list.height));
    screen.at(0, 3) = -1;
    screen.at(1, 3) = -1;
    glBindVertexArray(quadStreams_[quadStream_].vao);
    glUseProgram(quadProgram_);
    glUniform1i(qu_.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    int space = -1, blend = -1, depth = -1;
    for (const DrawList::Batch& b : list.batches) {
        const uint32_t first = std::max(b.firstQuad, from);
        const uint32_t end = std::min(b.firstQuad + b.quadCount, to);
        if (first >= end) continue;
        if (static_cast<int>(b.space) != space) {
            space = static_cast<int>(b.space);
            const Mat4& mvp = b.space == DrawList::Space::World ? list.viewProj : screen;
            glUniformMatrix4fv(qu_.mvp, 1, GL_FALSE, mvp.m);
        }
        if (static_cast<int>(b.blend) != blend) {
            blend = static_cast<int>(b.blend);
            glBlendFunc(GL_SRC_ALPHA,
                        b.blend == DrawList::Blend::Additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        }
        if (static_cast<int>(b.depthTest) != depth) {
            depth = static_cast<int>(b.depthTest);
            if (b.depthTest)
                glEnable(GL_DEPTH_TEST);
            else
                glDisable(GL_DEPTH_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, TextureFor(b.texture));
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>((end - first) * 6), GL_UNSIGNED_INT,
            reinterpret_cast<void*>(static_cast<uintptr_t>(first) * 6 * sizeof(uint32_t)));
        ++stats_.drawCalls;
    }
    glBindVertexArray(0);
}

// The framebuffer as drawn so far (what lies behind the dialog) into the backdrop texture.
bool GlRenderer::CopyBackdrop(const DrawList& list) {
    if (list.width <= 0 || list.height <= 0 || backdropBroken_) return false;
    while (glGetError() != GL_NO_ERROR) {
    }
    if (!backdropTex_ || backdropW_ != list.width || backdropH_ != list.height) {
        if (!backdropTex_) glGenTextures(1, &backdropTex_);
        glBindTexture(GL_TEXTURE_2D, backdropTex_);
        // No alpha: a window's framebuffer may have none to copy.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, list.width, list.height, 0, GL_RGB,
                     GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        backdropW_ = list.width;
        backdropH_ = list.height;
    }
    glBindTexture(GL_TEXTURE_2D, backdropTex_);
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, list.width, list.height);
    if (glGetError() != GL_NO_ERROR) {
        GS_LOG_HERE("the framebuffer cannot be copied into a texture; dialogs draw the scene");
        backdropBroken_ = true;
        return false;
    }
    ++stats_.textureUploads;
    backdropValid_ = true;
    return true;
}

// The backdrop texture over the whole target, as it is: no blending, no depth.
void GlRenderer::DrawBackdropTexture() {
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(quadProgram_);
    const Mat4 identity;
    glUniformMatrix4fv(qu_.mvp, 1, GL_FALSE, identity.m);
    glUniform1i(qu_.tex, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, backdropTex_);
    glBindVertexArray(blitVao_);
    glDrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    ++stats_.drawCalls;
}

}  // namespace eng
