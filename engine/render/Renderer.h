// The frame as the player sees it, drawn with OpenGL ES 2.0 (the same calls serve WebGL 1):
//   1. clear to the camera's background colour;
//   2. the play field: the scene's mesh seen through a perspective camera at the camera's position,
//      turned by the mesh holder's rotation, vertex colours unlit, triangles in the order emitted
//      (blended only where a vertex is translucent);
//   3. the interface over it: one batch of quads from the shared sprite and glyph atlas, drawn in
//      runs by how their pixels take coverage (plain colour, glyph coverage, distance field).
// Buffers and the atlas texture are made once; a frame only rewrites them in place, so drawing
// allocates nothing once every glyph in use has been rasterised.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/render/Matrix4.h"
#include "engine/render/MeshBuffers.h"
#include "engine/render/MeshOcclusion.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Sprites.h"
#include "engine/render/UiBatch.h"
#include "engine/render/UiPointer.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"

namespace zorblent {

class Renderer {
public:
    explicit Renderer(const FontLibrary& fonts);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the sprites into the atlas. It touches no GL, so it may run on another thread while
    // the window and context are made (nothing else may use the renderer meanwhile). False with
    // the reason.
    bool Prepare(std::string* error);
    // Creates the buffers and the atlas texture (preparing first if that was not done); a GL ES 2
    // context must be current. False with the reason.
    bool Init(std::string* error);
    // Compiles the shader programs and writes the icons drawn by now into the atlas. The first
    // frame, the splash screen's plain cover, is drawn as a clear and needs neither, so the host
    // does this once that frame is shown; a frame that needs the programs sooner compiles them
    // itself. False with the reason.
    bool FinishStart(std::string* error);
    // Problems of a scene this renderer cannot draw as written: unknown sprites and fonts.
    std::vector<std::string> CheckScene(const Scene& scene) const;

    // Draws one frame into the current framebuffer of `width` x `height` pixels.
    void Render(const Scene& scene, const CanvasMetrics& canvas, const UiPointer* pointer, int width, int height);
    // Reads back the frame just drawn (before the buffers are swapped).
    bool Capture(RgbImage* out) const;
    // Off: the clear, every mesh triangle and every interface quad are drawn, whatever hides them,
    // so that a check can compare a frame with the same frame drawn as usual.
    void SetCulling(bool on) { m_culling = on; }
    // Off: the interface's texts are left out (a check compares the frame with and without them).
    void SetTextsDrawn(bool on) { m_batch.SetTextsDrawn(on); }
    // Fills the window with one colour: a check draws over it to see that every pixel gets drawn.
    void Fill(Color color) const;

    const GlyphAtlas& Atlas() const { return m_atlas; }
    const UiBatch& Batch() const { return m_batch; }

private:
    // The frame's view of the mesh: its transform; what of it shows is in m_occlusion.
    struct MeshPlan {
        Matrix4 mvp;
        bool draw = false;
        bool coversWindow = false;
    };
    MeshPlan PlanMesh(const Scene& scene, const CanvasMetrics& canvas, int width, int height);
    void DrawMesh(const MeshPlan& plan);
    void DrawInterface(int width, int height, int firstQuad);
    void ClearTo(const UiVertex& covering) const;
    void UploadMesh();
    void UploadAtlas();

    const FontLibrary& m_fonts;
    // A whole 1024 texels wide from the start: the sprites are reserved first, on shelves as wide
    // as the image is then, and glyphs never share their shelves. Begun narrower, the image grew
    // down and then wide, leaving the sprites' shelves half empty, and had to grow to 1024 x 2048;
    // at 1024 x 1024 every screen of a session in English fits.
    GlyphAtlas m_atlas{1024};
    SpriteSet m_sprites;
    UiBatch m_batch;

    MeshBuffers m_mesh;
    MeshOcclusion m_occlusion;
    std::size_t m_meshVertexBytes = 0, m_meshIndexBytes = 0;  // of the GL buffers
    unsigned m_meshUpload = ~0u;
    bool m_culling = true;

    struct UiProgram {
        unsigned program = 0;
        int screen = -1, atlasSize = -1, atlas = -1;
    };
    unsigned m_meshProgram = 0;
    std::array<UiProgram, 3> m_uiPrograms{};  // by UiFill
    unsigned m_meshVertexBuffer = 0, m_meshIndexBuffer = 0;
    unsigned m_uiVertexBuffer = 0, m_uiIndexBuffer = 0;
    unsigned m_atlasTexture = 0;
    unsigned m_atlasSizeGeneration = ~0u;
    int m_meshMvp = -1;
    bool m_prepared = false;
    bool m_ready = false;
    bool m_programsReady = false;
};

}  // namespace zorblent
