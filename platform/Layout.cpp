/*
 * Works out where interface elements land on the screen and whether a screen point hits one. The
 * canvas is first fitted into the safe area and becomes the root rectangle; each child is then
 * placed in its parent's rectangle and its map multiplied onto the parent's. The hit test goes the
 * other way, taking the point back through the inverse map into the element's own coordinates, so
 * rotation and scale need no special case.
 */
#include "platform/Layout.h"

#include <algorithm>
#include <cmath>

namespace zorblent {

Affine2 Affine2::operator*(const Affine2& o) const {
    Affine2 r;
    r.a = a * o.a + c * o.b;
    r.b = b * o.a + d * o.b;
    r.c = a * o.c + c * o.d;
    r.d = b * o.c + d * o.d;
    // The offset of `o` passes through this map's linear part before this offset is added: scale 2
    // with tx 10, after a shift of 5, gives 2 * 5 + 10 = 20.
    r.tx = a * o.tx + c * o.ty + tx;
    r.ty = b * o.tx + d * o.ty + ty;
    return r;
}

bool Affine2::Invert(Affine2* out) const {
    const float det = a * d - b * c;
    if (std::fabs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    out->a = d * inv;
    out->b = -b * inv;
    out->c = -c * inv;
    out->d = a * inv;
    // Built from the inverse's linear part stored just above. `out` must not be this same map,
    // whose a to d are still read while out's are written.
    out->tx = -(out->a * tx + out->c * ty);
    out->ty = -(out->b * tx + out->d * ty);
    return true;
}

CanvasMetrics CanvasMetrics::For(int screenWidth, int screenHeight, SafeArea safe) {
    CanvasMetrics m;
    m.screenWidth = screenWidth;
    m.screenHeight = screenHeight;
    m.safeArea = safe;
    // At least one pixel is kept, so the scale stays above zero and can be divided by below.
    const float usableW = std::max(1.0f, static_cast<float>(screenWidth) - safe.left - safe.right);
    const float usableH = std::max(1.0f, static_cast<float>(screenHeight) - safe.top - safe.bottom);
    m.scale = std::min(usableW / Scene::kCanvasWidth, usableH / Scene::kCanvasHeight);
    // On a 1080 x 2400 screen the scale is min(1, 1.25) = 1 and the canvas grows to 2400 units. At
    // 1920 x 1080 it is 0.5625, the height stays 1920, and the 607.5 pixel wide canvas starts at x
    // = 656.25.
    m.size = {Scene::kCanvasWidth, std::max(Scene::kCanvasHeight, usableH / m.scale)};
    const float pixelW = m.size.x * m.scale;
    const float pixelH = m.size.y * m.scale;
    m.originPixels = {safe.left + (usableW - pixelW) * 0.5f, safe.bottom + (usableH - pixelH) * 0.5f};
    return m;
}

namespace {

// Places one element inside its parent's rectangle (given as min/max in the parent's own
// coordinates) and returns the map from the element's coordinates to the parent's.
Affine2 LocalToParent(const Element& e, Vec2 parentMin, Vec2 parentMax, Vec2* outSize) {
    const Vec2 parentSize = {parentMax.x - parentMin.x, parentMax.y - parentMin.y};
    const RectPlacement& p = e.rect;
    const Vec2 anchorLo = {parentMin.x + parentSize.x * p.anchorMin.x, parentMin.y + parentSize.y * p.anchorMin.y};
    const Vec2 anchorHi = {parentMin.x + parentSize.x * p.anchorMax.x, parentMin.y + parentSize.y * p.anchorMax.y};
    // With equal anchors the size is sizeDelta alone; with anchors 0 and 1 it is added to the
    // parent's size, so -100 in a 1080 wide parent gives 980.
    const Vec2 size = {anchorHi.x - anchorLo.x + p.sizeDelta.x, anchorHi.y - anchorLo.y + p.sizeDelta.y};
    // The anchored position is measured from the pivot-weighted point of the anchors.
    const Vec2 reference = {anchorLo.x + (anchorHi.x - anchorLo.x) * p.pivot.x,
                            anchorLo.y + (anchorHi.y - anchorLo.y) * p.pivot.y};
    const Vec2 origin = {reference.x + p.anchoredPosition.x + e.localPosition.x,
                         reference.y + p.anchoredPosition.y + e.localPosition.y};
    const float radians = e.localEulerDegrees.z * 3.14159265f / 180.0f;
    const float cs = std::cos(radians), sn = std::sin(radians);
    Affine2 m;
    // Scale applies along the element's own axes first, then the rotation, so an unevenly scaled
    // element turns without shear.
    m.a = cs * e.localScale.x;
    m.b = sn * e.localScale.x;
    m.c = -sn * e.localScale.y;
    m.d = cs * e.localScale.y;
    m.tx = origin.x;
    m.ty = origin.y;
    *outSize = size;
    return m;
}

}  // namespace

ElementGeometry CanvasGeometry(const CanvasMetrics& canvas) {
    ElementGeometry g;
    g.localToScreen.a = canvas.scale;
    g.localToScreen.d = canvas.scale;
    g.localToScreen.tx = canvas.originPixels.x;
    g.localToScreen.ty = canvas.originPixels.y;
    g.rectMin = {0.0f, 0.0f};
    g.rectMax = canvas.size;
    g.size = canvas.size;
    return g;
}

ElementGeometry ChildGeometry(const Element& child, const ElementGeometry& parent) {
    ElementGeometry g;
    g.localToScreen = parent.localToScreen * LocalToParent(child, parent.rectMin, parent.rectMax, &g.size);
    // Puts the pivot at the local origin, the point rotation and scale turn about: width 200 with
    // pivot 0.5 spans -100 to 100.
    g.rectMin = {-g.size.x * child.rect.pivot.x, -g.size.y * child.rect.pivot.y};
    g.rectMax = {g.rectMin.x + g.size.x, g.rectMin.y + g.size.y};
    return g;
}

ElementGeometry ComputeGeometry(const Element& element, const CanvasMetrics& canvas) {
    // Walk from the root down; interface trees are shallow, so a small fixed stack is enough.
    constexpr int kMaxDepth = 32;
    const Element* chain[kMaxDepth];
    int depth = 0;
    for (const Element* e = &element; e != nullptr && depth < kMaxDepth; e = e->parent) chain[depth++] = e;
    ElementGeometry g = CanvasGeometry(canvas);
    // The chain was filled from the element upwards, so it is read backwards: a child needs its
    // parent's finished rectangle.
    for (int i = depth - 1; i >= 0; --i) g = ChildGeometry(*chain[i], g);
    return g;
}

bool GeometryContainsScreenPoint(const ElementGeometry& g, Vec2 screenPoint) {
    Affine2 inverse;
    // An element scaled to nothing on either axis has no inverse and contains no point.
    if (!g.localToScreen.Invert(&inverse)) return false;
    const Vec2 local = inverse.Apply(screenPoint);
    return local.x >= g.rectMin.x && local.x <= g.rectMax.x && local.y >= g.rectMin.y && local.y <= g.rectMax.y;
}

bool RectangleContainsScreenPoint(const Element& element, Vec2 screenPoint, const CanvasMetrics& canvas) {
    return GeometryContainsScreenPoint(ComputeGeometry(element, canvas), screenPoint);
}

}  // namespace zorblent
