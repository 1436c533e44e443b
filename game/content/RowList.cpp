/*
 * Builds a masked viewport with a taller content rectangle inside and a scroll component that
 * moves that content vertically. Callers add rows under the returned content, where the layout
 * group stacks them.
 */
#include "game/content/RowList.h"

#include "engine/core/Node.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/interface/TemplateLayout.h"

namespace Korvalde::Content {

engine::ui::RectTransform* RowList(engine::Node* parent, engine::Vector2 position, engine::Vector2 size,
                                   float contentHeight, const std::string& contentName) {
    using engine::ui::RectTransform;
    auto* viewport = Korvalde::UI::Layout::Centred("List", parent, position, size);
    viewport->GetNode()->AddComponent<engine::ui::RectMask>();
    auto* content = RectTransform::Create(contentName, viewport->GetNode());
    // Both anchors and the pivot sit at the top centre, so the size delta is the real size and any
    // extra height extends downwards.
    content->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({size.x, contentHeight});
    content->SetAnchoredPosition({0.0f, 0.0f});
    auto* layout = content->GetNode()->AddComponent<engine::ui::VerticalLayoutGroup>();
    layout->SetChildAlignment(engine::ui::TextAnchor::UpperCenter);
    layout->SetSpacing(6.0f);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    // Rows keep the sizes they were made with; the group only places them.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    auto* scroll = viewport->GetNode()->AddComponent<engine::ui::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetViewport(viewport);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    return content;
}

}  // namespace Korvalde::Content
