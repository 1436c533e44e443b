/*
 * Builds the mission choice screen and registers it by its path. The mission table decides how
 * many cards there are, once, while the tree is built, so the table is initialised first. A card
 * gets its layout and references here but no mission data, and it handles its own tap; the tabs
 * call the window and Back calls the ScreenController. Fixed texts carry a LocalizeText with their
 * key rather than a finished string.
 */
#include "game/content/MissionChooseTemplates.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/Palette.h"
#include "game/content/SlidingScreen.h"
#include "game/core/common/LocalizeText.h"
#include "game/core/tables/MissionData.h"
#include "game/hangar/missions/MissionChooseField.h"
#include "game/hangar/missions/MissionChooseWindow.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/ScreenController.h"
#include "game/interface/TemplateLayout.h"

#include <string>

namespace Korvalde::Content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vector2;
using Korvalde::UI::Layout::Centred;
using Korvalde::UI::Layout::Label;
using Korvalde::UI::Layout::Picture;
using Align = engine::ui::TextAnchor;

// A hangar screen: the hangar's windows and popups draw over it.
constexpr int kMissionChooseOrder = 20;
constexpr float kCardHeight = 230.0f;
constexpr float kCardGap = 20.0f;
// Each card stands 230 + 20 = 250 below the one before: 520, 270, 20, -230, -480. The fifth ends
// at -595, above the offline warning, which begins at -675. A sixth would reach into it, as the
// cards don't scroll.
constexpr float kFirstCardY = 520.0f;

const Color kCard{0.20f, 0.27f, 0.33f, 1.0f};
const Color kHighlight{1.0f, 0.85f, 0.20f, 0.35f};

// Returns the text it was given, so it can be wrapped round the call that makes the label.
engine::ui::Text* Key(engine::ui::Text* text, const char* key) {
    text->GetNode()->AddComponent<LocalizeText>(key, false);
    return text;
}

// The mission cards and tabs darken more than other buttons while pressed, and stay pressed until released over.
AnimatedButton* Button(const std::string& name, Node* parent, Vector2 position, Vector2 size, const Color& color) {
    return Korvalde::UI::Layout::Button(name, parent, position, size, color, 0.6f, false);
}

// The index goes into the name and the height only; the card component isn't told which mission it
// stands for.
MissionChooseField* Card(Node* cards, int index) {
    const float y = kFirstCardY - static_cast<float>(index) * (kCardHeight + kCardGap);
    AnimatedButton* button = Button("Mission" + std::to_string(index), cards, {0.0f, y}, {940.0f, kCardHeight}, kCard);
    Node* node = button->GetNode();
    auto* card = node->AddComponent<MissionChooseField>();
    button->OnClick.AddKeptListener(card, &MissionChooseField::Click);
    // Mission icons are named sprites without pixels: they draw in a colour of their own.
    card->Icon.Reset(Korvalde::UI::Layout::Icon("Icon", node, {-340.0f, 0.0f}, {200.0f, 180.0f}, "mission_port",
                                                {0.5f, 0.56f, 0.45f, 1.0f}));
    card->Name.Reset(Label("Name", node, {40.0f, 40.0f}, {520.0f, 90.0f}, 56, Align::MiddleLeft));
    card->PriceImage.Reset(Picture("PriceImage", node, {-180.0f, -60.0f}, {60.0f, 60.0f}, Palette::Fuel, false));
    card->PriceText.Reset(Label("PriceText", node, {-40.0f, -60.0f}, {200.0f, 70.0f}, 44, Align::MiddleLeft));
    // The bonus text is a child of this field, so hiding the field hides both.
    Node* bonus = Picture("BonusField", node, {360.0f, 60.0f}, {170.0f, 80.0f}, Palette::Green, false)->GetNode();
    card->BonusField.Reset(bonus);
    card->BonusText.Reset(Label("BonusText", bonus, {0.0f, 0.0f}, {160.0f, 70.0f}, 40));
    // Covers the whole card and is made after the icon, name, price and bonus, with the block text
    // following it. Keep this order, so that the lock comes after what it covers and before its
    // own text.
    card->BlockImage.Reset(Picture("BlockImage", node, {0.0f, 0.0f}, {940.0f, kCardHeight}, Palette::Lock, false));
    card->BlockText.Reset(Label("BlockText", node, {0.0f, 0.0f}, {880.0f, 100.0f}, 48));
    return card;
}

void BuildMissionChooseWindow(Node& root) {
    SlidingScreen(root, kMissionChooseOrder);
    auto* window = root.AddComponent<MissionChooseWindow>();
    Key(Label("Title", &root, {0.0f, 850.0f}, {900.0f, 110.0f}, 64), "MissionChoose_Title");

    // The order of the keys must match the two listeners set after the loop: tab 0 shows
    // deathmatch, tab 1 team deathmatch.
    const char* tabKeys[] = {"MissionChoose_Deathmatch", "MissionChoose_TeamDeathmatch"};
    for (int i = 0; i < 2; ++i) {
        AnimatedButton* tab =
            Button(std::string("Tab") + std::to_string(i), &root, {-240.0f + 480.0f * static_cast<float>(i), 720.0f},
                   {460.0f, 110.0f}, Palette::Blue);
        Key(Label("Text", tab->GetNode(), {0.0f, 0.0f}, {440.0f, 100.0f}, 44), tabKeys[i]);
        window->Tabs.emplace_back(tab);
    }
    window->Tabs[0]->OnClick.AddKeptListener(window, &MissionChooseWindow::ShowDM);
    window->Tabs[1]->OnClick.AddKeptListener(window, &MissionChooseWindow::ShowTeamDM);

    Node* cards = Centred("MissionCards", &root, {0.0f, 0.0f}, {1080.0f, 1920.0f})->GetNode();
    window->MissionCards.Reset(cards);
    // The highlight sits on a card for new players; it starts hidden.
    Node* highlight =
        Picture("QuadWaveSelect", cards, {0.0f, 0.0f}, {960.0f, kCardHeight + 20.0f}, kHighlight, false)->GetNode();
    // The highlight is 20 wider and higher than a card, so it stands out by 10 on each side. It is
    // made before the cards under the same parent, which makes it child 0 and card i child i + 1.
    highlight->SetActive(false);
    window->QuadWaveSelect.Reset(highlight);

    MissionData::Init();
    const int count = MissionData::Count();
    // An empty table is not fatal: the loop makes nothing, and the tabs, the warning and the back
    // button are still built.
    if (count == 0) engine::Log::Warning("MissionChooseWindow: the mission table is empty, no card is made");
    for (int i = 0; i < count; ++i)
        Card(cards, i);

    Node* offline = Label("OfflineWarning", &root, {0.0f, -720.0f}, {940.0f, 90.0f}, 40)->GetNode();
    // The window keeps the node rather than the text, so the text is fetched back from it to
    // receive its key.
    Key(offline->GetComponent<engine::ui::Text>(), "OfflineWarning");
    window->offlineWarning.Reset(offline);
    AnimatedButton* back = Button("BackButton", &root, {0.0f, -840.0f}, {420.0f, 120.0f}, Palette::Close);
    Key(Label("Text", back->GetNode(), {0.0f, 0.0f}, {400.0f, 110.0f}, 44), "MissionChoose_Back");
    back->OnClick.AddKeptListener(window, [](MissionChooseWindow&) { Korvalde::UI::ScreenController::GoBack(); });
}

}  // namespace

void RegisterMissionChooseTemplates(engine::Resources& resources) {
    resources.RegisterTemplate("Screens/MissionChooseWindow", BuildMissionChooseWindow);
}

}  // namespace Korvalde::Content
