/*
 * Finds the rectangle and the canvas a graphic belongs to, the canvas by climbing the parents and
 * checking isCanvas, which is what makes the static cast valid.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTypeInfo.h"

namespace engine::ui {

RectTransform& Graphic::GetRectTransform() const {
    return RectTransform::Of(*GetNode());
}

Canvas* Graphic::GetCanvas() const {
    for (const Node* n = GetNode(); n; n = n->Parent())
        for (const auto& c : n->Components())
            if (UiTypeInfo::Of(*c).isCanvas && c->Enabled()) return static_cast<Canvas*>(c.get());
    return nullptr;
}

}  // namespace engine::ui
