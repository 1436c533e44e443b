/*
 * Builds the hangar's chat panel as a tree of nodes: two tabs, a scrolling message list, an input
 * field with a send button, and an offline notice over the list. One HungarChat component on the
 * panel is the hub: the tabs and the send button call it, and its fields are filled with the parts
 * it works on. Scrolling goes to a separate message controller, which the chat also gets a
 * reference to. The chat component has to exist before the parts, since their listeners take it as
 * target.
 */
#include "game/content/ChatTemplates.h"

#include "engine/core/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/content/Palette.h"
#include "game/hangar/chat/HungarChat.h"
#include "game/hangar/chat/HungarChatMessage.h"
#include "game/hangar/chat/HungarChatMessageController.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/TemplateLayout.h"

namespace Korvalde::Content {

namespace {

using engine::Color;
using engine::Node;
using engine::ui::RectTransform;
using Korvalde::UI::Layout::Caption;
using Korvalde::UI::Layout::Centred;
using Korvalde::UI::Layout::Label;
using Korvalde::UI::Layout::Picture;
using Korvalde::UI::Layout::Stretched;

constexpr float kWidth = 760.0f;
// The list is centred at y 20, so it spans -370 to 410. That leaves 10 units below the tabs, whose
// strip ends at 420, and 20 above the input field, which starts at -390. A change here has to move
// those as well.
constexpr float kListHeight = 780.0f;

// The listener receives the chat as its argument and captures only the index, by value, so each
// tab keeps its own number after this function returns.
AnimatedButton* Tab(const char* name, Node* parent, float x, const char* key, HungarChat* chat, int32_t index) {
    AnimatedButton* tab =
        Korvalde::UI::Layout::Button(name, parent, {x, 0.0f}, {360.0f, 90.0f}, Palette::Blue, 0.6f, false);
    tab->OnClick.AddKeptListener(chat, [index](HungarChat& c) { c.ChooseChat(index); });
    Caption("Caption", tab->GetNode(), {0.0f, 0.0f}, {340.0f, 80.0f}, 34, key);
    return tab;
}

void MessageList(Node* panel, HungarChat* chat) {
    auto* viewport = Centred("Scroll", panel, {0.0f, 20.0f}, {kWidth - 20.0f, kListHeight});
    viewport->GetNode()->AddComponent<engine::ui::Image>()->SetColor({0.0f, 0.0f, 0.0f, 0.35f});
    viewport->GetNode()->AddComponent<engine::ui::RectMask>();
    auto* content = RectTransform::Create("Content", viewport->GetNode());
    // Anchored along the viewport's top edge with the pivot on top, so extra height extends
    // downwards and the first rows stay in place. A width delta of 0 means the full width of the
    // viewport, 740.
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({0.0f, kListHeight});
    content->SetAnchoredPosition({0.0f, 0.0f});
    auto* controller = content->GetNode()->AddComponent<HungarChatMessageController>();
    controller->timeColor = {0.6f, 0.65f, 0.7f, 1.0f};
    controller->nameColor = {0.55f, 0.8f, 1.0f, 1.0f};
    controller->playerNameColor = Palette::Gold;
    controller->textColor = Color::White();
    controller->clanColor = Palette::Experience;
    controller->systemNameColor = Palette::Red;

    // The first row is the pattern of the others; rows sit at the top and grow with their text.
    auto* row = RectTransform::Create("Message", content->GetNode());
    row->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    row->SetPivot({0.5f, 0.5f});
    // The row stretches with the content, less 20: 740 - 20 = 720 wide, which leaves 10 on either
    // side. With the pivot in the middle, a row 40 high that touches the top sits at y = -20.
    row->SetSizeDelta({-20.0f, 40.0f});
    auto* text = row->GetNode()->AddComponent<engine::ui::Text>();
    text->SetFontSize(30);
    text->SetAlignment(engine::ui::TextAnchor::UpperLeft);
    text->SetHorizontalOverflow(engine::ui::Text::HorizontalWrapMode::Wrap);
    text->SetRaycastTarget(false);
    row->GetNode()->AddComponent<HungarChatMessage>()->text.Reset(text);
    // The pattern stays hidden, so an empty chat shows no blank row.
    row->GetNode()->SetActive(false);

    auto* scroll = viewport->GetNode()->AddComponent<engine::ui::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetViewport(viewport);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    scroll->onValueChanged.AddKeptListener(controller, &HungarChatMessageController::OnScroll);
    chat->messageController.Reset(controller);
    chat->scrollrect.Reset(scroll);
}

}  // namespace

HungarChat* BuildChatPanel(Node* parent) {
    // Between the top bar and the fight button, beside the right bar's buttons.
    Node* panel = Picture("HungarChat", parent, {-60.0f, 20.0f}, {kWidth, 1060.0f}, Palette::Window)->GetNode();
    // Off until the right bar opens it, so its set-up waits for the first opening.
    panel->SetActive(false);
    auto* chat = panel->AddComponent<HungarChat>();

    // Tabs 360 wide at -185 and 185 span -365 to -5 and 5 to 365, which leaves 10 between them
    // inside the 760 of the panel.
    Node* tabs = Centred("Tabs", panel, {0.0f, 470.0f}, {kWidth, 100.0f})->GetNode();
    Tab("CommonTab", tabs, -185.0f, "chat_common", chat, 0);
    Tab("ClanTab", tabs, 185.0f, "chat_clan", chat, 1);
    chat->tabsParent.Reset(tabs);

    MessageList(panel, chat);

    Node* inputNode = Centred("InputField", panel, {-110.0f, -445.0f}, {520.0f, 110.0f})->GetNode();
    inputNode->AddComponent<engine::ui::Image>()->SetColor({1.0f, 1.0f, 1.0f, 0.15f});
    auto* input = inputNode->AddComponent<engine::ui::InputField>();
    auto* inputText = Label("Text", inputNode, {0.0f, 0.0f}, {490.0f, 100.0f}, 32, engine::ui::TextAnchor::MiddleLeft);
    // What the player types is shown as typed.
    inputText->SetSupportRichText(false);
    input->SetTextComponent(inputText);
    chat->inputField.Reset(input);
    AnimatedButton* send =
        Korvalde::UI::Layout::Button("SendButton", panel, {265.0f, -445.0f}, {200.0f, 110.0f}, Palette::Confirm);
    send->OnClick.AddKeptListener(chat, &HungarChat::SendMessage);
    Caption("Caption", send->GetNode(), {0.0f, 0.0f}, {190.0f, 100.0f}, 32, "chat_send");

    // Same place and size as the message list and created after it, so when switched on it covers
    // the list but leaves the tabs and the input field clear.
    Node* offline =
        Picture("OfflineMessage", panel, {0.0f, 20.0f}, {kWidth - 20.0f, kListHeight}, {0.0f, 0.0f, 0.0f, 0.7f}, false)
            ->GetNode();
    Korvalde::UI::Layout::Wrapped(
        Caption("Text", offline, {0.0f, 0.0f}, {kWidth - 80.0f, 300.0f}, 40, "chat_offline", false));
    offline->SetActive(false);
    chat->offlineMessage.Reset(offline);
    return chat;
}

}  // namespace Korvalde::Content
