/*
 * Paints a frame in two layers with GL ES 2.0, a triangle mesh and then a batch of interface quads
 * over it. Start-up has three steps: the atlas is filled without GL, then the buffers and texture
 * are made, and the shader programs are linked last, at the latest by the first frame that needs
 * them. Each frame builds the quad batch before anything else, because a quad covering the window
 * makes the mesh and the clear unnecessary. Otherwise the mesh is planned next, and its plan says
 * whether a clear is needed. Both layers find blending on and the vertex attribute arrays off, and
 * leave them so.
 */
#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

#include "engine/render/FieldView.h"
#include "engine/render/Matrix4.h"

namespace zorblent {

namespace {

// Starting sizes, not limits: UploadGrowing enlarges the GL buffers for a bigger mesh. 1536
// indices are 512 triangles.
constexpr int kInitialMeshVertices = 640;
constexpr int kInitialMeshIndices = 1536;

// Link gives every program these same locations, so one set of glVertexAttribPointer calls in
// DrawInterface serves all three interface programs.
enum Attribute : GLuint { kPosition = 0, kColor = 1, kUv = 2, kSharpness = 3 };

constexpr const char* kMeshVertexShader = R"(
attribute vec3 a_position;
attribute vec4 a_color;
uniform mat4 u_mvp;
varying vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = u_mvp * vec4(a_position, 1.0);
}
)";

// The vertex colour alone: the field's triangles, plain rectangles and the insides of sprites.
constexpr const char* kVertexColorFragmentShader = R"(
precision mediump float;
varying vec4 v_color;
void main() { gl_FragColor = v_color; }
)";

// Positions are window pixels counted from the bottom left: in a window 720 wide, x = 180 becomes
// 180 / 720 * 2 - 1 = -0.5. Texture coordinates arrive in texels and are divided here, so
// u_atlasSize has to match the atlas as last uploaded.
constexpr const char* kUiVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_uv;
attribute float a_sharpness;
uniform vec2 u_screen;
uniform vec2 u_atlasSize;
varying vec4 v_color;
varying vec2 v_uv;
varying float v_sharpness;
void main() {
    v_color = a_color;
    v_uv = a_uv / u_atlasSize;
    v_sharpness = a_sharpness;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texel is coverage: glyphs.
constexpr const char* kUiCoverageFragmentShader = R"(
precision mediump float;
uniform sampler2D u_atlas;
varying vec4 v_color;
varying vec2 v_uv;
void main() { gl_FragColor = vec4(v_color.rgb, v_color.a * texture2D(u_atlas, v_uv).a); }
)";

// The texel is a distance field and the sharpness says how many pixels its edge spans: sprites.
constexpr const char* kUiFieldFragmentShader = R"(
precision mediump float;
uniform sampler2D u_atlas;
varying vec4 v_color;
varying vec2 v_uv;
varying float v_sharpness;
void main() {
    float t = texture2D(u_atlas, v_uv).a;
    float edge = clamp((t - 0.5) * v_sharpness + 0.5, 0.0, 1.0);
    gl_FragColor = vec4(v_color.rgb, v_color.a * edge);
}
)";

// Rewrites a GL buffer in place; only data larger than any before makes it grow.
template <typename T>
void UploadGrowing(GLenum target, GLuint buffer, std::span<const T> data, std::size_t* bytes) {
    glBindBuffer(target, buffer);
    // `bytes` is the buffer's capacity, not the size of the data in it. With room for 3072 bytes,
    // 600 16-bit indices rewrite the first 1200 and leave the rest stale, so draws must stay
    // within the current data.
    if (data.size_bytes() > *bytes) {
        *bytes = data.size_bytes();
        // The null pointer only reserves storage; the contents follow in the next call.
        glBufferData(target, static_cast<GLsizeiptr>(*bytes), nullptr, GL_DYNAMIC_DRAW);
    }
    if (!data.empty()) glBufferSubData(target, 0, static_cast<GLsizeiptr>(data.size_bytes()), data.data());
}

// Returns 0 on failure, which is never a valid shader name. `error` may be null, as it is when
// Render compiles the programs itself.
GLuint Compile(GLenum kind, const char* source, std::string* error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_FALSE) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        if (error != nullptr) *error = std::string("shader does not compile: ") + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

GLuint Link(const char* vertexSource, const char* fragmentSource, std::string* error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    // The fragment shader is compiled only if the vertex shader was, so `error` keeps the message
    // of the first failure.
    const GLuint fs = vs != 0 ? Compile(GL_FRAGMENT_SHADER, fragmentSource, error) : 0;
    if (fs == 0) {
        if (vs != 0) glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Locations take effect only at the next link, so these calls must come before glLinkProgram.
    // Binding a name the shader lacks, such as a_uv in the mesh program, is allowed and does
    // nothing.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kColor, "a_color");
    glBindAttribLocation(program, kUv, "a_uv");
    glBindAttribLocation(program, kSharpness, "a_sharpness");
    glLinkProgram(program);
    // An attached shader is only marked here; GL frees it when the program is deleted.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_FALSE) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        if (error != nullptr) *error = std::string("shaders do not link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

}  // namespace

// Only a reference to the font library is kept, so it must outlive the renderer. The batch is
// built from m_atlas and m_sprites, which must therefore stay declared before it in the class.
Renderer::Renderer(const FontLibrary& fonts) : m_fonts(fonts), m_batch(fonts, m_atlas, m_sprites) {}

Renderer::~Renderer() {
    // Init makes no GL object until preparing has succeeded, so without m_ready there is nothing
    // to delete. Otherwise the context must still be current. Programs never linked are 0, which
    // glDeleteProgram ignores.
    if (!m_ready) return;
    glDeleteProgram(m_meshProgram);
    for (const UiProgram& p : m_uiPrograms) glDeleteProgram(p.program);
    const GLuint buffers[] = {m_meshVertexBuffer, m_meshIndexBuffer, m_uiVertexBuffer, m_uiIndexBuffer};
    glDeleteBuffers(4, buffers);
    glDeleteTextures(1, &m_atlasTexture);
}

bool Renderer::Prepare(std::string* error) {
    // The result is remembered, so Init does not draw the sprites again after a success and tries
    // once more after a failure.
    m_prepared = m_sprites.Build(m_atlas, m_fonts.FindFace("icons"));
    if (!m_prepared && error != nullptr) *error = "the sprites do not fit the atlas";
    return m_prepared;
}

bool Renderer::Init(std::string* error) {
    if (!m_prepared && !Prepare(error)) return false;
    GLuint buffers[4] = {};
    glGenBuffers(4, buffers);
    m_meshVertexBuffer = buffers[0], m_meshIndexBuffer = buffers[1];
    m_uiVertexBuffer = buffers[2], m_uiIndexBuffer = buffers[3];
    m_mesh.Reserve(kInitialMeshVertices, kInitialMeshIndices);
    // These blank arrays only carry a size: the capacities start at 0, so the uploads below
    // allocate the storage, and a first mesh within it needs no growth.
    const std::vector<MeshBuffers::Vertex> noVertices(kInitialMeshVertices);
    const std::vector<std::uint16_t> noIndices(kInitialMeshIndices);
    UploadGrowing(GL_ARRAY_BUFFER, m_meshVertexBuffer, std::span(noVertices), &m_meshVertexBytes);
    UploadGrowing(GL_ELEMENT_ARRAY_BUFFER, m_meshIndexBuffer, std::span(noIndices), &m_meshIndexBytes);

    // Every interface quad is two triangles of its four corners; the index list never changes.
    std::vector<unsigned short> quads(UiBatch::kMaxQuads * 6);
    for (std::size_t q = 0; q < UiBatch::kMaxQuads; ++q) {
        // Indices are 16 bits wide, so kMaxQuads * 4 must not exceed 65536. Quad 2 has corners 8
        // to 11 and gets the indices 8, 9, 10 and 8, 10, 11.
        const auto base = static_cast<unsigned short>(q * 4);
        const unsigned short pattern[6] = {
            base, static_cast<unsigned short>(base + 1), static_cast<unsigned short>(base + 2),
            base, static_cast<unsigned short>(base + 2), static_cast<unsigned short>(base + 3)};
        std::copy(pattern, pattern + 6, quads.begin() + static_cast<std::ptrdiff_t>(q * 6));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads.size() * sizeof(unsigned short)), quads.data(),
                 GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVertexBuffer);
    // Room for the largest batch at once. DrawInterface rewrites this buffer without checking its
    // size, so a batch must never hold more than kMaxQuads quads.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(UiBatch::kMaxQuads * 4 * sizeof(UiVertex)), nullptr,
                 GL_DYNAMIC_DRAW);

    glGenTextures(1, &m_atlasTexture);
    glBindTexture(GL_TEXTURE_2D, m_atlasTexture);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete and sample as black. Clamping also keeps sizes that are not powers of two legal
    // in ES 2. The texture gets its storage in the first UploadAtlas.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m_ready = true;
    return true;
}

// The driver's shader compiler sets itself up on the first compile (about ten milliseconds on a
// software renderer), which is why the first frame goes without.
bool Renderer::FinishStart(std::string* error) {
    if (!m_ready) return false;
    if (m_programsReady) return true;
    // Programs already linked are kept, so a call after a failure resumes with the one that
    // failed.
    if (m_meshProgram == 0) m_meshProgram = Link(kMeshVertexShader, kVertexColorFragmentShader, error);
    if (m_meshProgram == 0) return false;
    m_meshMvp = glGetUniformLocation(m_meshProgram, "u_mvp");
    // In the order of UiFill.
    const char* const uiShaders[][2] = {{kUiVertexShader, kVertexColorFragmentShader},
                                        {kUiVertexShader, kUiCoverageFragmentShader},
                                        {kUiVertexShader, kUiFieldFragmentShader}};
    for (std::size_t i = 0; i < m_uiPrograms.size(); ++i) {
        UiProgram& p = m_uiPrograms[i];
        if (p.program == 0) p.program = Link(uiShaders[i][0], uiShaders[i][1], error);
        if (p.program == 0) return false;
        // A uniform the program does not use is reported as -1. The plain colour program has no
        // u_atlas, for instance, which is why DrawInterface tests the two atlas locations before
        // setting them.
        p.screen = glGetUniformLocation(p.program, "u_screen");
        p.atlasSize = glGetUniformLocation(p.program, "u_atlasSize");
        p.atlas = glGetUniformLocation(p.program, "u_atlas");
    }
    m_programsReady = true;
    // Every program is linked: the driver may drop its compiler's state (the GLSL built-ins it
    // parsed for the first compile, some megabytes of heap).
    glReleaseShaderCompiler();
    // Icons still pending after this are tried again by Render on later frames.
    if (m_sprites.IconsPending()) m_sprites.WriteIcons(m_atlas, false);
    return true;
}

std::vector<std::string> Renderer::CheckScene(const Scene& scene) const {
    std::vector<std::string> problems = m_sprites.CheckScene(scene);
    for (const auto& e : scene.Elements()) {
        if (e->text && m_fonts.Find(e->text->font) == nullptr)
            problems.push_back("element \"" + e->name + "\": no font named \"" + e->text->font + "\"");
    }
    return problems;
}

Renderer::MeshPlan Renderer::PlanMesh(const Scene& scene, const CanvasMetrics& canvas, int width, int height) {
    const Mesh& mesh = scene.meshHolder.mesh;
    // Only a changed uploadCount brings the mesh in again; edits that leave the count alone are
    // not seen. m_meshUpload starts at the largest unsigned value, so the first mesh counts as
    // new.
    if (mesh.uploadCount != m_meshUpload) {
        m_meshUpload = mesh.uploadCount;
        m_mesh.Prepare(mesh);
        m_occlusion.Reserve(m_mesh.Indices().size() / 3);
        UploadMesh();
    }
    MeshPlan plan;
    // With no runs the default plan goes back: nothing to draw and the window not covered, so
    // Render still clears to the background.
    if (m_mesh.Runs().empty()) return plan;
    // Worked out every frame, since the view can change while the mesh stays the same.
    plan.mvp = FieldTransform(scene, canvas, width, height);
    plan.draw = true;
    if (m_culling) {
        m_occlusion.Plan(m_mesh, plan.mvp, width, height);
    } else {
        m_occlusion.PlanAll(m_mesh);
    }
    plan.coversWindow = m_occlusion.CoversWindow();
    return plan;
}

// Draws the ranges the last PlanMesh left in m_occlusion, so it must run in the same frame. With
// no depth test, their order alone decides what ends up on top.
void Renderer::DrawMesh(const MeshPlan& plan) {
    if (!plan.draw) return;
    glUseProgram(m_meshProgram);
    // ES 2 accepts no transposing, so the matrix must already be stored column by column.
    glUniformMatrix4fv(m_meshMvp, 1, GL_FALSE, plan.mvp.m.data());
    glBindBuffer(GL_ARRAY_BUFFER, m_meshVertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_meshIndexBuffer);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kColor);
    using Vertex = MeshBuffers::Vertex;
    // The pointer calls record whichever array buffer is bound at that moment, so the binding
    // above has to come first. Colour bytes are normalised, 255 becoming 1.0.
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    for (const MeshOcclusion::Range& range : m_occlusion.Visible()) {
        if (range.opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
        }
        // The last argument is an offset in bytes into the bound index buffer: a range starting at
        // index 300 starts at byte 600.
        glDrawElements(
            GL_TRIANGLES, range.indexCount, GL_UNSIGNED_SHORT,
            reinterpret_cast<const void*>(static_cast<std::size_t>(range.firstIndex) * sizeof(std::uint16_t)));
    }
    glEnable(GL_BLEND);
    glDisableVertexAttribArray(kPosition);
    glDisableVertexAttribArray(kColor);
}

void Renderer::UploadMesh() {
    UploadGrowing(GL_ARRAY_BUFFER, m_meshVertexBuffer, m_mesh.Vertices(), &m_meshVertexBytes);
    UploadGrowing(GL_ELEMENT_ARRAY_BUFFER, m_meshIndexBuffer, m_mesh.Indices(), &m_meshIndexBytes);
}

void Renderer::UploadAtlas() {
    glBindTexture(GL_TEXTURE_2D, m_atlasTexture);
    // Atlas rows are one byte per texel with no padding. The default alignment of 4 would skew the
    // picture at any width that is not a multiple of 4.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // A changed size needs new storage and the whole image. m_atlasSizeGeneration starts at the
    // largest unsigned value so that the first upload comes this way.
    if (m_atlas.SizeGeneration() != m_atlasSizeGeneration) {
        m_atlasSizeGeneration = m_atlas.SizeGeneration();
        glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, m_atlas.Width(), m_atlas.Height(), 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                     m_atlas.Pixels());
    } else if (m_atlas.DirtyFirstRow() < m_atlas.DirtyLastRow()) {
        const int first = m_atlas.DirtyFirstRow();
        // Sends whole rows, the last one excluded: with a width of 1024, dirty rows 100 to 140 are
        // 40 rows read from byte 102400. ES 2 cannot skip part of a source row, so a narrower
        // rectangle would need a copy.
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, m_atlas.Width(), m_atlas.DirtyLastRow() - first, GL_ALPHA,
                        GL_UNSIGNED_BYTE,
                        m_atlas.Pixels() + static_cast<std::size_t>(first) * static_cast<std::size_t>(m_atlas.Width()));
    }
    m_atlas.MarkUploaded();
}

// Draws the batch from `firstQuad` on; the quads before it lie under the covering one that Render
// turned into a clear.
void Renderer::DrawInterface(int width, int height, int firstQuad) {
    const auto vertices = m_batch.Vertices();
    // Nothing samples the atlas: what changed in it is uploaded when something does.
    if (static_cast<std::size_t>(firstQuad) >= m_batch.QuadCount()) return;
    UploadAtlas();
    // Uniform values belong to a program, so each one is given the window and atlas sizes. This
    // follows UploadAtlas so that the size matches the texture.
    for (const UiProgram& p : m_uiPrograms) {
        glUseProgram(p.program);
        glUniform2f(p.screen, static_cast<float>(width), static_cast<float>(height));
        if (p.atlas >= 0) glUniform1i(p.atlas, 0);
        if (p.atlasSize >= 0)
            glUniform2f(p.atlasSize, static_cast<float>(m_atlas.Width()), static_cast<float>(m_atlas.Height()));
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, m_atlasTexture);
    glBindBuffer(GL_ARRAY_BUFFER, m_uiVertexBuffer);
    // Skipped quads are uploaded too, because the fixed index list finds a quad's corners by its
    // number in the whole batch.
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_uiIndexBuffer);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kColor);
    glEnableVertexAttribArray(kUv);
    glEnableVertexAttribArray(kSharpness);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
    glVertexAttribPointer(kUv, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, r)));
    glVertexAttribPointer(kSharpness, 1, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<const void*>(offsetof(UiVertex, sharpness)));
    GLuint current = 0;
    for (const UiRun& run : m_batch.Runs()) {
        // A run may straddle `firstQuad`. With quads 0 to 4 in the run and firstQuad 3, from is 3
        // and end is 5: two quads, 12 indices, starting at index 18. A run wholly below gives from
        // >= end and is skipped.
        const auto from = std::max(static_cast<int>(run.firstQuad), firstQuad);
        const auto end = static_cast<int>(run.firstQuad + run.quadCount);
        if (from >= end) continue;
        const GLuint program = m_uiPrograms[static_cast<std::size_t>(run.fill)].program;
        // 0 is never a linked program, so the first run drawn always selects its own, whatever the
        // uniform loop left in use.
        if (program != current) glUseProgram(current = program);
        if (run.opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
        }
        const std::size_t firstIndex = static_cast<std::size_t>(from) * 6;
        glDrawElements(GL_TRIANGLES, (end - from) * 6, GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(firstIndex * sizeof(unsigned short)));
    }
    glEnable(GL_BLEND);
    glDisableVertexAttribArray(kPosition);
    glDisableVertexAttribArray(kColor);
    glDisableVertexAttribArray(kUv);
    glDisableVertexAttribArray(kSharpness);
}

void Renderer::ClearTo(const UiVertex& covering) const {
    Fill({static_cast<float>(covering.r) / 255.0f, static_cast<float>(covering.g) / 255.0f,
          static_cast<float>(covering.b) / 255.0f, 1.0f});
}

void Renderer::Render(const Scene& scene, const CanvasMetrics& canvas, const UiPointer* pointer, int width,
                      int height) {
    if (!m_ready) return;
    glViewport(0, 0, width, height);
    if (m_programsReady && m_sprites.IconsPending()) m_sprites.WriteIcons(m_atlas, false);
    m_batch.Build(scene, canvas, pointer);
    // Under a window-covering interface quad, neither the clear nor the field shows. The quad is
    // opaque and plain, so clearing to its colour gives the very pixels drawing it would.
    const int coveringQuad = m_culling ? m_batch.CoveringQuad(width, height) : -1;
    // A mesh changed while it is covered is not lost: m_meshUpload stays behind, and the next
    // uncovered frame uploads it.
    const MeshPlan mesh = coveringQuad < 0 ? PlanMesh(scene, canvas, width, height) : MeshPlan{};
    const int firstQuad = coveringQuad + 1;
    const bool drawsQuads = static_cast<std::size_t>(firstQuad) < m_batch.QuadCount();
    // A frame that is nothing but a clear gets through without programs. If linking fails, the
    // frame ends before the clear, leaving the framebuffer as it was, and the next frame that
    // draws tries again.
    if ((mesh.draw || drawsQuads) && !FinishStart(nullptr)) return;
    if (coveringQuad >= 0) {
        // A quad has four vertices and this one is plain, so its first corner gives the colour of
        // all.
        ClearTo(m_batch.Vertices()[static_cast<std::size_t>(coveringQuad) * 4]);
    } else if (!mesh.coversWindow) {
        // Nor does the clear under a mesh that paints every pixel.
        Fill(scene.camera.background);
    }
    // Depth comes from painting order alone, and triangles show whichever way they wind.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha has its own factors so that the framebuffer stays opaque: alpha 0.5 over 1 gives 0.5 +
    // 1 * 0.5 = 1. With the colour factors it would fall to 0.75, and a window composited by its
    // alpha would show what is behind it.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawMesh(mesh);
    DrawInterface(width, height, firstQuad);
}

void Renderer::Fill(Color color) const {
    // The colour's own alpha is ignored, so the framebuffer starts out opaque for the blending
    // above.
    glClearColor(color.r, color.g, color.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
}

bool Renderer::Capture(RgbImage* out) const {
    // The size is that of the current viewport, which Render sets, so nothing may change the
    // viewport in between. On failure `out` is left untouched.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    const int w = viewport[2], h = viewport[3];
    if (w <= 0 || h <= 0) return false;
    std::vector<unsigned char> rgba(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // RGBA bytes are the one format ES 2 guarantees for reading this kind of framebuffer, so alpha
    // is read too and dropped in the copy below.
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    out->width = w;
    out->height = h;
    out->pixels.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 3);
    // GL's rows start at the bottom; images start at the top.
    for (int y = 0; y < h; ++y) {
        // With h = 3, image row 0 comes from GL row 2 and image row 2 from GL row 0.
        const unsigned char* src = &rgba[static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) * 4];
        unsigned char* dst = &out->pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) * 3];
        for (int x = 0; x < w; ++x) {
            dst[x * 3] = src[x * 4];
            dst[x * 3 + 1] = src[x * 4 + 1];
            dst[x * 3 + 2] = src[x * 4 + 2];
        }
    }
    return true;
}

}  // namespace zorblent
