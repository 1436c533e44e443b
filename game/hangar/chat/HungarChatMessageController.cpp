/*
 * Stacks messages in a growing pool of rows and switches rows on or off as the list scrolls. Show
 * puts message i into row i, adds up the heights and stretches the rows' parent to fit; OnScroll
 * relies on the count and heights it leaves behind. Init runs once, on the first Show, and caches
 * the colours as text, so a colour changed later does not reach the labels.
 */
#include "game/hangar/chat/HungarChatMessageController.h"

#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/hangar/chat/HungarChatMessage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

ENGINE_REGISTER_COMPONENT(HungarChatMessageController)

HungarChatMessageController::HungarChatMessageController(const HungarChatMessageController&) = default;

std::string HungarChatMessageController::ColorHex(const engine::Color& color) {
    // Values outside 0 to 1 are clamped so that each channel fits two hex digits: 0.5 becomes
    // 127.5, rounds to 128 and prints as 80.
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
    return text;
}

// A type without its own case gets the ordinary name colour. The strings are empty until Init has
// run.
const std::string& HungarChatMessageController::NameColorHex(int32_t type) const {
    switch (type) {
        case -1:
            return _run->systemNameColorHex;
        case 1:
            return _run->playerNameColorHex;
        case 2:
            return _run->clanColorHex;
        default:
            return _run->nameColorHex;
    }
}

void HungarChatMessageController::Init() {
    _run->messagesObjects.clear();
    for (HungarChatMessage* row : GetNode()->GetComponentsInChildren<HungarChatMessage>(true))
        _run->messagesObjects.emplace_back(row);
    if (!_run->messagesObjects.empty())
        if (engine::Node* parent = _run->messagesObjects.front()->GetNode()->Parent()) {
            auto& rect = engine::ui::RectTransform::Of(*parent);
            _run->messagesParentTransform.Reset(&rect);
            // Has to be read before Show stretches this same parent; after that its height is that
            // of the whole list.
            _run->viewportHeight = rect.Size().y;
        }
    _run->timeColorHex = ColorHex(timeColor);
    _run->nameColorHex = ColorHex(nameColor);
    _run->playerNameColorHex = ColorHex(playerNameColor);
    _run->textColorHex = ColorHex(textColor);
    _run->clanColorHex = ColorHex(clanColor);
    _run->systemNameColorHex = ColorHex(systemNameColor);
    _run->initialized = true;
}

void HungarChatMessageController::Show(const std::vector<HungarChatData::ChatMessage>& messages) {
    if (!_run->initialized) Init();
    auto& rows = _run->messagesObjects;
    // The first row is also the template for copies, so nothing can be drawn without it.
    if (rows.empty() || !rows.front()) return;
    float position = 10.0f;
    for (size_t i = 0; i < messages.size(); ++i) {
        if (i >= rows.size()) {
            engine::Node* templateRow = rows.front()->GetNode();
            engine::Node* copy = engine::Instantiate(templateRow, templateRow->Parent());
            rows.emplace_back(copy->GetComponent<HungarChatMessage>());
        }
        HungarChatMessage* row = rows[i].Get();
        if (!row) continue;
        const auto& held = row->Message();
        // A row the scroll switched off keeps its message and its height: it is drawn again only for another one.
        if (!held || held->Id != messages[i].Id)
            row->Show(messages[i], _run->timeColorHex, NameColorHex(messages[i].Type), _run->textColorHex, position);
        position += row->Height();
    }
    // Hiding also drops the message, so a spare row is drawn afresh when the list grows again.
    for (size_t i = messages.size(); i < rows.size(); ++i)
        if (rows[i]) rows[i]->Hide();
    _run->messagesCount = static_cast<int32_t>(messages.size());
    // position is now the 10 units of top margin plus the height of each row drawn or kept.
    if (auto* parent = _run->messagesParentTransform.Get()) parent->SetSizeDelta({parent->SizeDelta().x, position});
}

void HungarChatMessageController::OnScroll(const engine::Vector2& position) {
    if (_run->messagesCount <= 0 || !_run->messagesParentTransform) return;
    const float a = _run->messagesParentTransform->Size().y;
    // The range reaches a viewport height and 100 units beyond the scroll point on both sides.
    // With a list of 2000 and a viewport of 600, the top (y = 1) gives -700 to 700 and the end (y
    // = 0) gives -2700 to -1300; row positions are negative downwards.
    const float min = (1.0f - position.y) * -a - _run->viewportHeight - 100.0f;
    const float max = min + 2.0f * _run->viewportHeight + 200.0f;
    for (int32_t i = 0; i < _run->messagesCount && i < static_cast<int32_t>(_run->messagesObjects.size()); ++i)
        if (HungarChatMessage* row = _run->messagesObjects[static_cast<size_t>(i)].Get()) row->OnScroll(min, max);
}
