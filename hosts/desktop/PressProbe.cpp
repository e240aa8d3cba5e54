/*
 * Counts presses in an SDL event watch and shows whether the count is odd or even as a square in
 * the frame. The counter is atomic because SDL may run a watch on whichever thread adds the event,
 * while Draw reads it on the rendering thread.
 */
#include "hosts/desktop/PressProbe.h"

#include <GLES2/gl2.h>

#include <cstdlib>
#include <string_view>

#include "hosts/desktop/FramePacer.h"

namespace zorblent {

namespace {

constexpr int kSquarePixels = 8;

}  // namespace

PressProbe::~PressProbe() {
    // SDL keeps the bare pointer to this object and would call Watch on it after its end.
    if (m_installed) SDL_DelEventWatch(&PressProbe::Watch, this);
}

void PressProbe::InstallWhenAsked() {
    const char* asked = std::getenv("ZORBLENT_PRESS_PROBE");
    if (m_installed || asked == nullptr || std::string_view(asked) != "1") return;
    SDL_AddEventWatch(&PressProbe::Watch, this);
    m_installed = true;
}

int PressProbe::Watch(void* self, SDL_Event* event) {
    if (FramePacer::IsPress(*event)) static_cast<PressProbe*>(self)->m_presses.fetch_add(1);
    return 1;
}

void PressProbe::Draw(int pixelHeight) const {
    if (!m_installed) return;
    GLfloat clear[4];
    glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
    const GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLint box[4];
    glGetIntegerv(GL_SCISSOR_BOX, box);
    const float shade = (m_presses.load() & 1u) != 0 ? 1.0f : 0.0f;
    glEnable(GL_SCISSOR_TEST);
    // GL measures from the bottom edge, so at a height of 720 the square starts at 712 to touch
    // the top.
    glScissor(0, pixelHeight - kSquarePixels, kSquarePixels, kSquarePixels);
    glClearColor(shade, shade, shade, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glScissor(box[0], box[1], box[2], box[3]);
    if (scissor == GL_FALSE) glDisable(GL_SCISSOR_TEST);
    glClearColor(clear[0], clear[1], clear[2], clear[3]);
}

}  // namespace zorblent
