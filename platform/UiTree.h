// The one walk over the interface that both drawing and pointer hit-testing use: every shown
// element in drawing order (parents before children, siblings in scene order), each with its
// geometry. Later elements are drawn over earlier ones, so the topmost element under a point is
// the last one the walk finds there.
#pragma once

#include "platform/Layout.h"
#include "platform/Scene.h"

namespace zorblent {

template <typename Visit>
void VisitShown(const Element& element, const ElementGeometry& parent, Visit& visit) {
    if (!element.ActiveSelf()) return;
    const ElementGeometry g = ChildGeometry(element, parent);
    visit(element, g);
    for (const Element* child : element.children) VisitShown(*child, g, visit);
}

// Calls visit(const Element&, const ElementGeometry&) for every shown element in drawing order.
template <typename Visit>
void ForEachShownElement(const Scene& scene, const CanvasMetrics& canvas, Visit&& visit) {
    const ElementGeometry root = CanvasGeometry(canvas);
    for (const Element* e : scene.Roots()) VisitShown(*e, root, visit);
}

}  // namespace zorblent
