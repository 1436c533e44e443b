/*
 * Builds the node trees of the hangar's settings, graphics quality and profile screens in code and
 * registers a builder for each under a template name. A builder receives a root node, gives it a
 * sorting order, adds the window's component to it, then creates the visible children and puts
 * them into that component's references. Clicks and value changes are wired to the component as
 * the controls are made, so a finished tree needs no further lookup by name. The small helpers at
 * the top fix the shared look, and the player popup and the profile screen take their common
 * contents from one panel function.
 */
#include "game/content/ProfileTemplates.h"

#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/content/Palette.h"
#include "game/core/common/LocalizeText.h"
#include "game/hangar/profile/FlagsMenu.h"
#include "game/hangar/profile/FlagsMenuElement.h"
#include "game/hangar/profile/PlayerInfoPopup.h"
#include "game/hangar/profile/PlayerInfoWindow.h"
#include "game/hangar/profile/PlayerNameWindow.h"
#include "game/hangar/profile/PlayerProfileView.h"
#include "game/hangar/settings/SettingsWindow.h"
#include "game/hangar/settings/VKButton.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/ElementAnimator.h"
#include "game/interface/ScreenController.h"
#include "game/interface/TemplateLayout.h"
#include "game/shared/NameTextField.h"
#include "game/shared/QualityWindow.h"

#include <string>
#include <utility>
#include <vector>

namespace Korvalde::Content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vector2;
using engine::ui::RectTransform;
using Korvalde::UI::Layout::Centred;
using Korvalde::UI::Layout::Label;
using Korvalde::UI::Layout::ScreenRoot;
using Korvalde::UI::Layout::Stretched;
using Align = engine::ui::TextAnchor;

// The profile screens are screens of the hangar; its windows and popups draw over them.
constexpr int kProfileScreenOrder = 20;
// The quality window is opened from the settings, so its order must stay above theirs; the player
// popup lies over both.
constexpr int kSettingsOrder = 80;
constexpr int kQualityOrder = 85;
constexpr int kPlayerPopupOrder = 90;

// Flags and icons are named sprites without pixels: they draw in a colour of their own.
const Color kFlag{0.55f, 0.65f, 0.85f, 1.0f};
const Color kSocialIcon{0.3f, 0.45f, 0.75f, 1.0f};
// The two switch colours are also handed to the settings window as ColorOn and ColorOff, so a
// freshly built icon already has the same green the window uses for "on".
const Color kSwitchOn{0.36f, 0.85f, 0.40f, 1.0f};
const Color kSwitchOff{0.45f, 0.45f, 0.45f, 1.0f};
const Color kWarning{1.0f, 0.35f, 0.30f, 1.0f};

// Leaves catchesTouches off unless a caller asks for it, and no call below does, because these
// pictures lie over buttons and bars that have to keep their touches.
engine::ui::Image* Picture(const std::string& name, Node* parent, Vector2 position, Vector2 size, const Color& color,
                           bool catchesTouches = false) {
    return Korvalde::UI::Layout::Picture(name, parent, position, size, color, catchesTouches);
}

// Puts the LocalizeText on the text's own node and returns the same text, so the call can wrap a
// Label and the result can still be coloured or stored, as the warning of the name window is.
engine::ui::Text* Key(engine::ui::Text* text, const char* key) {
    text->GetNode()->AddComponent<LocalizeText>(key, false);
    return text;
}

// A coloured button; its label is the localised key, or a text the window draws when the key is empty.
AnimatedButton* Button(const std::string& name, Node* parent, Vector2 position, Vector2 size, const Color& color,
                       const char* key, engine::ui::Text** label = nullptr) {
    AnimatedButton* button = Korvalde::UI::Layout::Button(name, parent, position, size, color);
    Node* node = button->GetNode();
    // The label is 20 units narrower and 10 lower than the button, so a 760 by 130 button gets a
    // 740 by 120 text area.
    auto* text = Label("Text", node, {0.0f, 0.0f}, {size.x - 20.0f, size.y - 10.0f}, 44);
    // Without a key no LocalizeText is added, which leaves the window as the owner of the text.
    // The language button and the test buttons rely on this.
    if (key && *key) Key(text, key);
    if (label) *label = text;
    return button;
}

// Uses one kind of movement for both showing and hiding, 0.3 seconds each way. The builders put it
// on the root, above everything the window holds.
ElementAnimator* Animator(Node* node, ElementAnimator::HideSideType kind) {
    auto* animator = node->AddComponent<ElementAnimator>();
    animator->ShowType = kind;
    animator->HideType = kind;
    animator->ShowTime = 0.3f;
    animator->HideTime = 0.3f;
    return animator;
}

// A window over a shade that keeps touches from the hangar beneath.
Node* Window(Node& root, int sortingOrder, Vector2 size) {
    // The shade is created before the panel so that the panel draws over it. The returned node is
    // the panel, which takes the visible contents, while the window's component and animator
    // belong on the root.
    ScreenRoot(root, sortingOrder);
    Stretched("Shade", &root)->GetNode()->AddComponent<engine::ui::Image>()->SetColor(Palette::Shade);
    Node* panel = Centred("Panel", &root, {0.0f, 0.0f}, size)->GetNode();
    panel->AddComponent<engine::ui::Image>()->SetColor(Palette::Screen);
    return panel;
}

// ---- settings ----

template <class T>
using Handler = void (T::*)();

// Makes one on/off row: a button that calls the handler and an icon that shows the state. The icon
// parameter is a reference to the window's own field, so the row fills it in directly. The icon
// spans x 250 to 350, inside the button's right edge at 380.
void SwitchRow(Node* panel, SettingsWindow* window, const std::string& name, float y, const char* key,
               Handler<SettingsWindow> handler, engine::Ref<engine::ui::Image>& icon) {
    AnimatedButton* button = Button(name, panel, {0.0f, y}, {760.0f, 130.0f}, Palette::RowTint, key);
    button->OnClick.AddKeptListener(window, handler);
    // Button creates a single text beneath its node, so this search finds the label. It is moved
    // to the left edge to keep it away from the state icon on the right.
    button->GetNode()->GetComponentInChildren<engine::ui::Text>()->SetAlignment(Align::MiddleLeft);
    // Beside the button, not on it: the button tints what it holds.
    icon.Reset(Picture(name + "Icon", panel, {300.0f, y}, {100.0f, 100.0f}, kSwitchOn));
}

// Lays the settings out as a column around the panel's centre. The six main rows run from y 420
// down to -330 in steps of 150; each is 130 tall, which leaves gaps of 20. A new row means moving
// the version text at -480 and the back button at -600, as the panel ends at -700.
void BuildSettingsWindow(Node& root) {
    Node* panel = Window(root, kSettingsOrder, {900.0f, 1400.0f});
    auto* window = root.AddComponent<SettingsWindow>();
    Animator(&root, ElementAnimator::HideSideType::Scale);
    auto& resources = engine::Resources::Get();
    // Both sprites are loaded here and kept by the window, so it can change the sound icon without
    // loading anything at the moment of the click.
    window->SoundOn = resources.LoadSprite("settings_sound_on");
    window->SoundOff = resources.LoadSprite("settings_sound_off");
    window->ColorOn = kSwitchOn;
    window->ColorOff = kSwitchOff;

    Key(Label("Title", panel, {0.0f, 600.0f}, {760.0f, 100.0f}, 64), "Settings_Title");
    SwitchRow(panel, window, "SoundButton", 420.0f, "Settings_Sound", &SettingsWindow::Sound, window->SoundIcon);
    SwitchRow(panel, window, "MusicButton", 270.0f, "Settings_Music", &SettingsWindow::Music, window->MusicIcon);

    // Button writes its label into this pointer during the call, so it is valid once that
    // statement is done. The empty key keeps LocalizeText off it, and the window gets the text to
    // fill in itself.
    engine::ui::Text* lang = nullptr;
    Button("LangButton", panel, {0.0f, 120.0f}, {760.0f, 130.0f}, Palette::Blue, "", &lang)
        ->OnClick.AddKeptListener(window, &SettingsWindow::Lang);
    window->LangText.Reset(lang);
    Button("QualityButton", panel, {0.0f, -30.0f}, {760.0f, 130.0f}, Palette::Blue, "Settings_Quality")
        ->OnClick.AddKeptListener(window, &SettingsWindow::ShowQuality);
    Button("MoreGamesButton", panel, {0.0f, -180.0f}, {760.0f, 130.0f}, Palette::Blue, "Settings_MoreGames")
        ->OnClick.AddKeptListener(window, &SettingsWindow::MoreGames);

    AnimatedButton* social =
        Button("VKButton", panel, {0.0f, -330.0f}, {760.0f, 130.0f}, Palette::Blue, "Settings_Community");
    // This button has a component of its own, and its click goes there and not to the settings
    // window. The component holds both icon sprites and the image that shows one of them.
    auto* vk = social->GetNode()->AddComponent<VKButton>();
    vk->vkIcon = resources.LoadSprite("social_vk");
    vk->fbIcon = resources.LoadSprite("social_fb");
    // The icon is a child of the panel at the button's height, like the switch icons, so the
    // button's tint does not reach it.
    vk->iconImage.Reset(Picture("VKIcon", panel, {-310.0f, -330.0f}, {90.0f, 90.0f}, kSocialIcon));
    social->OnClick.AddKeptListener(vk, &VKButton::ShowVKGroup);

    window->VersionText.Reset(Label("VersionText", panel, {0.0f, -480.0f}, {760.0f, 60.0f}, 34));
    Button("BackButton", panel, {0.0f, -600.0f}, {420.0f, 120.0f}, Palette::Close, "Profile_Back")
        ->OnClick.AddKeptListener(window, &SettingsWindow::Back);

    // The test builds' buttons; the window switches them off.
    Node* tests = Centred("TestObject", panel, {0.0f, 0.0f}, {900.0f, 1400.0f})->GetNode();
    window->TestObject.Reset(tests);
    // Each name serves as the node's name and as the visible label, unlocalised, and stands beside
    // the method its button calls. Adding a test button takes one more line here.
    const std::vector<std::pair<const char*, Handler<SettingsWindow>>> testButtons{
        {"ActiveteCheat", &SettingsWindow::ActiveteCheat},
        {"AddMoney", &SettingsWindow::AddMoney},
        {"AddPremium", &SettingsWindow::AddPremium},
        {"TimeForward", &SettingsWindow::TimeForward},
        {"TimeForwardMin", &SettingsWindow::TimeForwardMin},
        {"AddMedals", &SettingsWindow::AddMedals},
        {"ResetAndQuit", &SettingsWindow::ResetAndQuit},
        {"AddLevel", &SettingsWindow::AddLevel},
        {"Notification20sec", &SettingsWindow::Notification20sec},
        {"PremFor10min", &SettingsWindow::PremFor10min},
        {"PremFor20sec", &SettingsWindow::PremFor20sec},
        {"ResetPremTutor", &SettingsWindow::ResetPremTutor},
    };
    for (size_t i = 0; i < testButtons.size(); ++i) {
        engine::ui::Text* label = nullptr;
        // Fills two columns row by row: i / 2 is an integer division, so both buttons of a pair
        // get the same height. Index 0 lands at (-220, 500), index 1 at (220, 500), index 2 at
        // (-220, 330), and the last, index 11, at (220, -350).
        const Vector2 position{i % 2 == 0 ? -220.0f : 220.0f, 500.0f - 170.0f * static_cast<float>(i / 2)};
        Button(testButtons[i].first, tests, position, {400.0f, 140.0f}, Palette::Gold, "", &label)
            ->OnClick.AddKeptListener(window, testButtons[i].second);
        // Setting the text directly works because the empty key above left no LocalizeText on this
        // label.
        label->SetText(testButtons[i].first);
    }
}

// ---- graphics quality ----

engine::ui::Slider* QualitySlider(Node* parent, Vector2 position, int levels) {
    // Builds a horizontal bar with one stop for each level. The fill and the handle are made first
    // because the slider component needs both rectangles.
    Node* node = Centred("Scroll", parent, position, {700.0f, 50.0f})->GetNode();
    node->AddComponent<engine::ui::Image>()->SetColor({0.3f, 0.3f, 0.3f, 1.0f});
    auto* fill = Stretched("Fill", node);
    fill->GetNode()->AddComponent<engine::ui::Image>()->SetColor(Palette::Blue);
    auto* handle = Centred("Handle", node, {0.0f, 0.0f}, {50.0f, 70.0f});
    handle->GetNode()->AddComponent<engine::ui::Image>()->SetColor(Color::White());
    auto* slider = node->AddComponent<engine::ui::Slider>();
    slider->SetWholeNumbers(true);
    slider->SetMinValue(0.0f);
    // Stops count from zero, so four levels give the values 0, 1, 2 and 3. With whole numbers set,
    // the handle cannot rest between two levels. The caller has to pass at least one level, or the
    // maximum would fall below the minimum.
    slider->SetMaxValue(static_cast<float>(levels - 1));
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    return slider;
}

// Builds one row with a slider for each entry of the table and records it in QualitySettings. The
// values of a row must be ordered from the lightest level to the heaviest; that is why
// TextureQuality runs downwards, from 3 at the first stop to 0 at the last, while the other rows
// rise.
void BuildQualityWindow(Node& root) {
    Node* panel = Window(root, kQualityOrder, {940.0f, 1300.0f});
    auto* window = root.AddComponent<QualityWindow>();
    Key(Label("Title", panel, {0.0f, 560.0f}, {800.0f, 100.0f}, 64), "Settings_Quality");

    using Type = QualityWindow::QualityType;
    // Level 0 is the lightest for the device; the resolution's values become screen widths when the window is made.
    const std::vector<std::pair<Type, std::vector<float>>> rows{
        {Type::Resolution, {0.25f, 0.5f, 0.75f, 1.0f}},      {Type::TextureQuality, {3.0f, 2.0f, 1.0f, 0.0f}},
        {Type::QualityDistance, {0.3f, 0.6f, 1.0f, 1.5f}},   {Type::ShadowResolution, {0.0f, 1.0f, 2.0f, 3.0f}},
        {Type::ShadowDistance, {0.0f, 20.0f, 40.0f, 70.0f}},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        // Rows sit 190 apart and are 170 tall, at y 400, 210, 20, -170 and -360. The last one ends
        // at -445, above the back button, whose top is at -500; a sixth row would run into it.
        const float y = 400.0f - 190.0f * static_cast<float>(i);
        Node* row =
            Centred(std::string(QualityWindow::TypeName(rows[i].first)), panel, {0.0f, y}, {820.0f, 170.0f})->GetNode();
        row->AddComponent<engine::ui::Image>()->SetColor(Palette::RowTint);
        QualityWindow::QualityField field;
        field.Type = rows[i].first;
        field.Rate = rows[i].second;
        // The name label gets no localisation key, so its text is left to the window.
        field.ScrollName.Reset(Label("ScrollName", row, {0.0f, 45.0f}, {760.0f, 60.0f}, 40));
        // The number of stops comes from the list of values, so the slider and Rate cannot
        // disagree when a value is added or removed.
        field.Scroll.Reset(QualitySlider(row, {0.0f, -35.0f}, static_cast<int>(rows[i].second.size())));
        // The field is moved because it carries a vector and is not used again; each turn of the
        // loop starts with a new one.
        window->QualitySettings.push_back(std::move(field));
    }
    Button("BackButton", panel, {0.0f, -560.0f}, {420.0f, 120.0f}, Palette::Close, "Profile_Back")
        ->OnClick.AddKeptListener(window, &QualityWindow::Back);
}

// ---- profile ----

// The flag, name, rank, level and experience bar, statistics and tank that both profile views show.
PlayerProfileView::Elements ProfilePanel(Node* panel) {
    // Gathers plain pointers to the parts as they are made; the nodes belong to the tree under the
    // panel, and each caller copies the pointers into its own component. Positions count from the
    // panel's centre and reach from 570 down to -620, so a panel has to be about 1300 tall with
    // some room around it.
    PlayerProfileView::Elements e;
    e.flag =
        Korvalde::UI::Layout::Icon("PlayerFlag", panel, {-330.0f, 520.0f}, {150.0f, 100.0f}, "CountryFlags/us", kFlag);
    auto* name = Label("PlayerName", panel, {90.0f, 520.0f}, {620.0f, 100.0f}, 60, Align::MiddleLeft);
    // The profile views hold the NameTextField and not the text beneath it, so the component goes
    // on the label's node and its pointer is what gets stored.
    e.name = name->GetNode()->AddComponent<NameTextField>();
    e.name->MinSize = 30;
    e.rankIcon = Korvalde::UI::Layout::Icon("RankIcon", panel, {-330.0f, 370.0f}, {110.0f, 110.0f}, "rank_private",
                                            Palette::Gold);
    e.rankName = Label("RankName", panel, {90.0f, 370.0f}, {620.0f, 80.0f}, 44, Align::MiddleLeft);
    e.levelText = Label("LevelText", panel, {-260.0f, 240.0f}, {300.0f, 70.0f}, 44, Align::MiddleLeft);
    // The bar and its fill share one rectangle. The bar is made first so that the fill draws over
    // it, and only the fill is handed on, because the background does not change.
    Picture("ExpBar", panel, {0.0f, 170.0f}, {820.0f, 40.0f}, {0.3f, 0.3f, 0.3f, 1.0f});
    e.expFill = Picture("ExpFill", panel, {0.0f, 170.0f}, {820.0f, 40.0f}, Palette::Gold);
    e.expText = Label("ExpText", panel, {200.0f, 240.0f}, {420.0f, 70.0f}, 40, Align::MiddleRight);
    e.expLeft = Label("ExpLeft", panel, {200.0f, 110.0f}, {420.0f, 60.0f}, 34, Align::MiddleRight);

    // Pairs each statistic with the address of the field that receives its value label. The
    // addresses point into the local e, so they are good only while this function runs. The word
    // is also the tail of the localisation key: "Wins" gives "Profile_Wins".
    const std::vector<std::pair<const char*, engine::ui::Text**>> stats{
        {"Fights", &e.fights}, {"Wins", &e.wins},      {"Kills", &e.kills},
        {"Deaths", &e.deaths}, {"Accuracy", &e.accus}, {"Efficiency", &e.effecs},
    };
    for (size_t i = 0; i < stats.size(); ++i) {
        // Six rows, 80 tall and 90 apart, run from y 10 to -440. The last one ends at -480, just
        // above the tank icon, whose top is at -500.
        const float y = 10.0f - 90.0f * static_cast<float>(i);
        Node* row = Centred(stats[i].first, panel, {0.0f, y}, {820.0f, 80.0f})->GetNode();
        row->AddComponent<engine::ui::Image>()->SetColor(Palette::RowTint);
        Key(Label("Name", row, {-180.0f, 0.0f}, {420.0f, 70.0f}, 40, Align::MiddleLeft),
            (std::string("Profile_") + stats[i].first).c_str());
        *stats[i].second = Label("Value", row, {220.0f, 0.0f}, {340.0f, 70.0f}, 40, Align::MiddleRight);
    }
    e.tankIcon = Korvalde::UI::Layout::Icon("TankIcon", panel, {-280.0f, -560.0f}, {220.0f, 120.0f}, "tank_icon",
                                            {0.5f, 0.6f, 0.45f, 1.0f});
    e.tankName = Label("TankName", panel, {130.0f, -560.0f}, {560.0f, 90.0f}, 48, Align::MiddleLeft);
    return e;
}

// Shows a player's profile as a popup over a shade. It must copy every element that ProfilePanel
// makes; a part added there has to be added both here and in BuildPlayerInfoWindow, or that view's
// reference stays unset.
void BuildPlayerInfoPopup(Node& root) {
    Node* panel = Window(root, kPlayerPopupOrder, {940.0f, 1500.0f});
    auto* popup = root.AddComponent<PlayerInfoPopup>();
    Animator(&root, ElementAnimator::HideSideType::Scale);
    const PlayerProfileView::Elements e = ProfilePanel(panel);
    popup->playerFlag.Reset(e.flag);
    popup->playerName.Reset(e.name);
    popup->rankIcon.Reset(e.rankIcon);
    popup->rankName.Reset(e.rankName);
    popup->tankIcon.Reset(e.tankIcon);
    popup->tankName.Reset(e.tankName);
    popup->levelText.Reset(e.levelText);
    popup->expText.Reset(e.expText);
    popup->expLeft.Reset(e.expLeft);
    popup->expFill.Reset(e.expFill);
    popup->fights.Reset(e.fights);
    popup->deaths.Reset(e.deaths);
    popup->kills.Reset(e.kills);
    popup->wins.Reset(e.wins);
    popup->accus.Reset(e.accus);
    popup->effecs.Reset(e.effecs);
    // The popup's panel is 1500 tall to make room for this button under the shared contents: it
    // spans -635 to -745, below the tank icon's end at -620 and above the panel's edge at -750.
    Button("CloseButton", panel, {0.0f, -690.0f}, {420.0f, 110.0f}, Palette::Close, "Profile_Back")
        ->OnClick.AddKeptListener(popup, &PlayerInfoPopup::Hide);
}

// Shows the same profile as a full screen. It has an opaque background in place of the shade and
// panel of Window, and it slides in from the side where the popup scales.
void BuildPlayerInfoWindow(Node& root) {
    ScreenRoot(root, kProfileScreenOrder);
    auto* window = root.AddComponent<PlayerInfoWindow>();
    Animator(&root, ElementAnimator::HideSideType::MoveRight);
    Stretched("Background", &root)->GetNode()->AddComponent<engine::ui::Image>()->SetColor(Palette::Screen);
    Key(Label("Title", &root, {0.0f, 820.0f}, {900.0f, 110.0f}, 64), "Profile_Title");
    // Raised by 60, the profile spans y 760 to -640 and so fits between the title above it and the
    // two buttons below, whose tops are at -720.
    Node* panel = Centred("Profile", &root, {0.0f, 60.0f}, {940.0f, 1400.0f})->GetNode();
    const PlayerProfileView::Elements e = ProfilePanel(panel);
    // The same sixteen parts as in the popup, under field names that begin with capitals.
    window->PlayerFlag.Reset(e.flag);
    window->PlayerName.Reset(e.name);
    window->RankIcon.Reset(e.rankIcon);
    window->RankName.Reset(e.rankName);
    window->TankIcon.Reset(e.tankIcon);
    window->TankName.Reset(e.tankName);
    window->LevelText.Reset(e.levelText);
    window->ExpText.Reset(e.expText);
    window->ExpLeft.Reset(e.expLeft);
    window->ExpFill.Reset(e.expFill);
    window->Fights.Reset(e.fights);
    window->Deaths.Reset(e.deaths);
    window->Kills.Reset(e.kills);
    window->Wins.Reset(e.wins);
    window->Accus.Reset(e.accus);
    window->Effecs.Reset(e.effecs);
    Button("ChangeNameButton", &root, {-230.0f, -780.0f}, {420.0f, 120.0f}, Palette::Blue, "Profile_ChangeName")
        ->OnClick.AddKeptListener(window, &PlayerInfoWindow::ShowNameChangeWindow);
    // Leaving goes through the ScreenController, since this is a screen in its history and not a
    // popup that hides itself. GoBack is a static call, so the lambda does not use the window it
    // is given.
    Button("BackButton", &root, {230.0f, -780.0f}, {420.0f, 120.0f}, Palette::Close, "Profile_Back")
        ->OnClick.AddKeptListener(window, [](PlayerInfoWindow&) { Korvalde::UI::ScreenController::GoBack(); });
}

// ---- name and flag ----

// Enough rows to cover the menu at any scroll position.
constexpr int kFlagRows = 11;
// Rows are placed 2 units further apart than this height. The menu's own height is worked out from
// the same sum, so the gap has to be changed in both places.
constexpr float kFlagRowHeight = 100.0f;

// Makes one row of the flag list and hands the element its background, rectangle, icon and text.
// The rectangle is anchored by its top edge to the top centre of the content, so positions are
// measured downwards from there.
FlagsMenuElement* FlagRow(Node* content, int index) {
    auto* rect = RectTransform::Create("Flag" + std::to_string(index), content);
    rect->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect->SetPivot({0.5f, 1.0f});
    rect->SetSizeDelta({660.0f, kFlagRowHeight});
    // The step is 102, so row 0 lies at 0, row 1 at -102 and row 10 at -1020.
    rect->SetAnchoredPosition({0.0f, -static_cast<float>(index) * (kFlagRowHeight + 2.0f)});
    Node* node = rect->GetNode();
    auto* row = node->AddComponent<FlagsMenuElement>();
    auto* field = node->AddComponent<engine::ui::Image>();
    field->SetColor(Palette::RowTint);
    row->Field.Reset(field);
    row->RectTransform.Reset(rect);
    row->Icon.Reset(
        Korvalde::UI::Layout::Icon("Icon", node, {-250.0f, 0.0f}, {120.0f, 80.0f}, "CountryFlags/us", kFlag));
    row->Text.Reset(Label("Text", node, {80.0f, 0.0f}, {480.0f, 80.0f}, 40, Align::MiddleLeft));
    return row;
}

// Builds the scrolling flag list with a fixed set of rows under the content. Eleven rows of 102
// make it 1122 tall; centred at -190 it spans 371 to -751, so its top lies just under the flag
// button, which ends at 380.
FlagsMenu* BuildFlagsMenu(Node* parent) {
    // As tall as its rows (nothing clips them, so a shorter menu would show rows standing out over its edge), below
    // the flag it changes.
    Node* node =
        Centred("FlagsMenu", parent, {0.0f, -190.0f}, {700.0f, kFlagRows * (kFlagRowHeight + 2.0f)})->GetNode();
    node->AddComponent<engine::ui::Image>()->SetColor({0.08f, 0.10f, 0.13f, 1.0f});
    auto* menu = node->AddComponent<FlagsMenu>();
    // FlagsMenu has the animation settings itself, so they are set on it directly and no separate
    // ElementAnimator is added.
    menu->ShowType = ElementAnimator::HideSideType::Scale;
    menu->HideType = ElementAnimator::HideSideType::Scale;
    menu->ShowTime = 0.3f;
    menu->HideTime = 0.3f;
    menu->NormalColor = Palette::RowTint;
    // Gold with half its opacity, so the chosen row is marked by a tint and not by a solid block.
    menu->SelectedColor = {Palette::Gold.r, Palette::Gold.g, Palette::Gold.b, 0.5f};

    auto* viewport = Stretched("Scroll", node);
    auto* content = RectTransform::Create("Content", viewport->GetNode());
    // The content is as wide as the viewport and pinned to its top. With both vertical anchors at
    // 1 and a size delta of zero it starts with no height, so there is nothing to scroll until a
    // height is set. The pivot at the top makes it grow downwards.
    content->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    content->SetSizeDelta({0.0f, 0.0f});
    content->SetAnchoredPosition({0.0f, 0.0f});
    auto* scroll = viewport->GetNode()->AddComponent<engine::ui::ScrollRect>();
    scroll->SetContent(content);
    scroll->SetViewport(viewport);
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    // Each scroll movement reaches the menu through ContentMove, and the menu also holds the
    // content's rectangle and the rows that lie on it.
    scroll->onValueChanged.AddKeptListener(menu, &FlagsMenu::ContentMove);
    menu->ContentField.Reset(content);
    // Elements are added from top to bottom, so an element's place in the list matches its
    // starting row.
    for (int i = 0; i < kFlagRows; ++i)
        menu->Elements.emplace_back(FlagRow(content->GetNode(), i));
    return menu;
}

// Builds the screen where the player types a name and picks a flag. Its order is one above the
// profile screen, so it covers that screen when opened from it, yet stays below the settings and
// the popup.
void BuildPlayerNameWindow(Node& root) {
    ScreenRoot(root, kProfileScreenOrder + 1);
    auto* window = root.AddComponent<PlayerNameWindow>();
    Animator(&root, ElementAnimator::HideSideType::Alpha);
    Stretched("Background", &root)->GetNode()->AddComponent<engine::ui::Image>()->SetColor(Palette::Screen);
    Key(Label("Title", &root, {0.0f, 700.0f}, {900.0f, 110.0f}, 64), "Profile_EnterName");

    // The button is only the touch area and frame behind the flag. The flag itself is a separate
    // child of the root, made afterwards so that it draws over the button and is not tinted by it.
    AnimatedButton* flagButton = Button("FlagButton", &root, {0.0f, 480.0f}, {300.0f, 200.0f}, Palette::RowTint, "");
    window->FlagImage.Reset(
        Korvalde::UI::Layout::Icon("Flag", &root, {0.0f, 480.0f}, {240.0f, 160.0f}, "CountryFlags/us", kFlag));
    flagButton->OnClick.AddKeptListener(window, &PlayerNameWindow::ShowFlagMenu);
    Key(Label("FlagHint", &root, {0.0f, 340.0f}, {900.0f, 60.0f}, 36), "Profile_ChooseFlag");

    Node* inputNode = Centred("InputField", &root, {0.0f, 180.0f}, {800.0f, 130.0f})->GetNode();
    inputNode->AddComponent<engine::ui::Image>()->SetColor({1.0f, 1.0f, 1.0f, 0.15f});
    auto* input = inputNode->AddComponent<engine::ui::InputField>();
    auto* inputText = Label("Text", inputNode, {0.0f, 0.0f}, {760.0f, 110.0f}, 56);
    // With rich text off, markup typed into a name appears as typed characters and does not style
    // the text.
    inputText->SetSupportRichText(false);
    input->SetTextComponent(inputText);
    // Checks the name on every change. CheckInputLenght takes no argument, so the lambda drops the
    // new text the event brings.
    input->onValueChanged.AddKeptListener(window,
                                          [](PlayerNameWindow& w, const std::string&) { w.CheckInputLenght(); });
    window->InputField.Reset(input);

    auto* warning = Key(Label("WarningText", &root, {0.0f, 60.0f}, {900.0f, 70.0f}, 38), "Profile_NameTooShort");
    warning->SetColor(kWarning);
    window->WarningText.Reset(warning);

    AnimatedButton* accept =
        Button("AcceptButton", &root, {0.0f, -120.0f}, {500.0f, 140.0f}, Palette::Confirm, "Profile_Accept");
    accept->OnClick.AddKeptListener(window, &PlayerNameWindow::Accept);
    // The window keeps the button as well as receiving its click, so it can reach the button after
    // the tree is built.
    window->Button.Reset(accept);

    // The menu covers the input field, the warning and the accept button, so it must be added last
    // to draw over them.
    window->FlagsMenu.Reset(BuildFlagsMenu(&root));
}

}  // namespace

// Stores the builder functions under their names. Three names come from the window classes; the
// two screens use literal paths, which have to match the names they are opened by.
void RegisterProfileTemplates(engine::Resources& resources) {
    resources.RegisterTemplate(SettingsWindow::TemplateName, BuildSettingsWindow);
    resources.RegisterTemplate(QualityWindow::TemplateName, BuildQualityWindow);
    resources.RegisterTemplate(PlayerInfoPopup::TemplateName, BuildPlayerInfoPopup);
    resources.RegisterTemplate("Screens/PlayerInfoWindow", BuildPlayerInfoWindow);
    resources.RegisterTemplate("Screens/PlayerNameWindow", BuildPlayerNameWindow);
}

}  // namespace Korvalde::Content
