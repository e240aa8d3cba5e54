// Where interface elements land on the screen. The portrait reference canvas (1080 x 1920) is scaled
// to fit the window: it keeps its width of 1080 units and grows taller on tall phones; on wide
// windows it is letterboxed in the middle. The phone's safe area insets the canvas. The renderer
// draws with exactly these transforms, and the game's point-in-rectangle test uses them too, so a
// touch hits what is drawn.
#pragma once

#include "platform/Math.h"
#include "platform/Scene.h"

namespace zorblent {

// A 2-D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine2 {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Affine2 operator*(const Affine2& o) const;  // this after o
    bool Invert(Affine2* out) const;
};

struct SafeArea {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;  // screen pixels
};

// The canvas as placed on a screen of the given pixel size.
struct CanvasMetrics {
    int screenWidth = 1080;
    int screenHeight = 1920;
    SafeArea safeArea;

    float scale = 1.0f;  // screen pixels per canvas unit
    Vec2 size;           // canvas size in canvas units (width 1080, height at least 1920)
    Vec2 originPixels;   // screen position of the canvas's bottom-left corner

    static CanvasMetrics For(int screenWidth, int screenHeight, SafeArea safe = {});
};

struct ElementGeometry {
    Affine2 localToScreen;  // maps the element's own rectangle coordinates to screen pixels
    Vec2 rectMin;           // the element's rectangle in its own coordinates (pivot at the origin)
    Vec2 rectMax;
    Vec2 size;  // unscaled size in canvas units
};

// The canvas itself, as the parent of the scene's root elements.
ElementGeometry CanvasGeometry(const CanvasMetrics& canvas);
// One step down the tree: a child placed in its parent's rectangle. Walking the tree with this
// gives every element's geometry without recomputing its parents.
ElementGeometry ChildGeometry(const Element& child, const ElementGeometry& parent);
// Geometry of an element with all its parents' placements, positions, rotations and scales.
ElementGeometry ComputeGeometry(const Element& element, const CanvasMetrics& canvas);
// Screen point in pixels, origin bottom left, inside an element's rectangle of known geometry.
bool GeometryContainsScreenPoint(const ElementGeometry& geometry, Vec2 screenPoint);

// Screen point in pixels, origin bottom left.
bool RectangleContainsScreenPoint(const Element& element, Vec2 screenPoint, const CanvasMetrics& canvas);

}  // namespace zorblent
