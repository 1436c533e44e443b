/*
 * Builds the clan screen and the popup that founds a clan, and registers both as templates. Each
 * builder puts its main component on the root, creates the visible parts beneath it, then stores
 * them in the component's fields and points the clicks back at it. Clan rows and member rows are
 * hidden patterns in one shared scrolling list. The clan row builder is also open to other
 * screens. Names and input fields pass through one helper that turns rich text off.
 */
#include "game/content/ClanTemplates.h"

#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/content/Palette.h"
#include "game/content/RowList.h"
#include "game/hangar/clans/ClanJoinField.h"
#include "game/hangar/clans/ClanNameField.h"
#include "game/hangar/clans/ClanRow.h"
#include "game/hangar/clans/ClanSearchField.h"
#include "game/hangar/clans/ClanWindow.h"
#include "game/hangar/clans/CreateClanPopup.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/ElementAnimator.h"
#include "game/interface/ScreenController.h"
#include "game/interface/TemplateLayout.h"
#include "game/shared/LeaderboardPlayerWithButton.h"

#include <string>

namespace Korvalde::Content {

namespace {

using engine::Color;
using engine::Node;
using engine::Vector2;
using engine::ui::TextAnchor;
using Korvalde::UI::Layout::Caption;
using Korvalde::UI::Layout::Centred;
using Korvalde::UI::Layout::Label;
using Korvalde::UI::Layout::Picture;
using Korvalde::UI::Layout::ScreenRoot;
using Korvalde::UI::Layout::Stretched;

// A hangar screen; its popups (the one that founds a clan, the questions and errors) draw over it.
constexpr int kClanScreenOrder = 20;
constexpr int kCreatePopupOrder = 70;

// The columns of a member row are placed by hand for this width: the button at 390 is 150 wide and
// ends at 465, just inside the edge at 470. A narrower row needs its columns moved too.
constexpr float kRowWidth = 940.0f;
// The height a row takes in the list, gap included. The rows themselves are built 6 lower, 78
// high, so the content height comes to 100 * 84 = 8400 with the gaps counted.
constexpr float kRowHeight = 84.0f;
constexpr float kListHeight = 1000.0f;
// Room for the longest table the server sends: 100 clans, or 50 members.
constexpr float kContentHeight = 100.0f * kRowHeight;

const Color kFlag{0.55f, 0.65f, 0.85f, 1.0f};

// A text that shows what players typed as it stands: a clan called "<color=red>" reads "<color=red>".
engine::ui::Text* Typed(engine::ui::Text* text) {
    // Hands back the text it was given, so the call can wrap a label in the middle of an
    // expression.
    text->SetSupportRichText(false);
    return text;
}

// Only builds the button and its caption. The caller connects the click, because the three tabs do
// not all call the same method of the window.
AnimatedButton* Tab(const char* name, Node* parent, float x, const char* key) {
    AnimatedButton* tab =
        Korvalde::UI::Layout::Button(name, parent, {x, 0.0f}, {300.0f, 100.0f}, Palette::Blue, 0.6f, false);
    Caption("Caption", tab->GetNode(), {0.0f, 0.0f}, {280.0f, 90.0f}, 34, key);
    return tab;
}

// The text is inset from the field by 15 at each side and 5 above and below: a field of 940 by 100
// gets a text of 910 by 90. The caller adds its own listener for changes.
engine::ui::InputField* Input(Node* parent, const char* name, Vector2 position, Vector2 size) {
    Node* node = Centred(name, parent, position, size)->GetNode();
    node->AddComponent<engine::ui::Image>()->SetColor({1.0f, 1.0f, 1.0f, 0.15f});
    auto* input = node->AddComponent<engine::ui::InputField>();
    auto* text = Typed(Label("Text", node, {0.0f, 0.0f}, {size.x - 30.0f, size.y - 10.0f}, 40, TextAnchor::MiddleLeft));
    input->SetTextComponent(text);
    return input;
}

// Builds the hidden pattern for one member. The rank and flag sprites are only starting pictures,
// and the texts are plain labels without a key; the component holds references to all of them so
// that they can be filled per member.
void BuildMemberRow(Node* parent) {
    Node* row = Picture("MemberRow", parent, {0.0f, 0.0f}, {kRowWidth, kRowHeight - 6.0f}, Palette::RowTint)->GetNode();
    auto* member = row->AddComponent<LeaderboardPlayerWithButton>();
    member->place.Reset(Label("Place", row, {-420.0f, 0.0f}, {80.0f, 60.0f}, 36));
    member->rank.Reset(
        Korvalde::UI::Layout::Icon("Rank", row, {-340.0f, 0.0f}, {60.0f, 60.0f}, "rank_private", Palette::Gold));
    member->flag.Reset(
        Korvalde::UI::Layout::Icon("Flag", row, {-270.0f, 0.0f}, {66.0f, 44.0f}, "CountryFlags/us", kFlag));
    member->name.Reset(Typed(Label("Name", row, {-20.0f, 0.0f}, {420.0f, 60.0f}, 36, TextAnchor::MiddleLeft)));
    member->exp.Reset(Label("Exp", row, {250.0f, 0.0f}, {140.0f, 60.0f}, 34));
    AnimatedButton* kick = Korvalde::UI::Layout::Button("Button", row, {390.0f, 0.0f}, {150.0f, 64.0f}, Palette::Close);
    member->buttonText.Reset(Label("Text", kick->GetNode(), {0.0f, 0.0f}, {140.0f, 56.0f}, 28));
    member->button.Reset(kick);
    kick->OnClick.AddKeptListener(member, &LeaderboardPlayerWithButton::OnButtonClick);
    row->SetActive(false);
}

// The window component is added before the parts because the tabs and the back button take it as
// listener target. The root itself stays on; only the parts that depend on what is shown, such as
// the message, the dots and the fields, start hidden.
void BuildClanWindow(Node& root) {
    ScreenRoot(root, kClanScreenOrder);
    auto* window = root.AddComponent<ClanWindow>();
    auto* animator = root.AddComponent<ElementAnimator>();
    animator->ShowType = ElementAnimator::HideSideType::Alpha;
    animator->HideType = ElementAnimator::HideSideType::Alpha;
    animator->ShowTime = 0.3f;
    animator->HideTime = 0.3f;
    Stretched("Background", &root)->GetNode()->AddComponent<engine::ui::Image>()->SetColor(Palette::Screen);
    window->defaultFieldColor = Palette::RowTint;
    // Gold with its own alpha of 0.35, so a selected field is tinted and what lies under it still
    // shows through.
    window->selectedFieldColor = {Palette::Gold.r, Palette::Gold.g, Palette::Gold.b, 0.35f};

    Node* tabs = Centred("Tabs", &root, {0.0f, 640.0f}, {1000.0f, 110.0f})->GetNode();
    window->clansTab.Reset(Tab("ClansTab", tabs, -320.0f, "clans_tab_clans"));
    window->membersTab.Reset(Tab("MembersTab", tabs, 0.0f, "clans_tab_members"));
    window->createTab.Reset(Tab("CreateTab", tabs, 320.0f, "clans_tab_create"));
    // Show takes a plain number, hence the casts from the window type. The create tab below has no
    // list of its own and calls CreateClan instead.
    window->clansTab->OnClick.AddKeptListener(
        window, [](ClanWindow& w) { w.Show(static_cast<int32_t>(ClanWindow::ClanWindowType::ClansList)); });
    window->membersTab->OnClick.AddKeptListener(
        window, [](ClanWindow& w) { w.Show(static_cast<int32_t>(ClanWindow::ClanWindowType::MembersList)); });
    window->createTab->OnClick.AddKeptListener(window, &ClanWindow::CreateClan);

    auto* message = Label("Message", &root, {0.0f, 200.0f}, {900.0f, 200.0f}, 48);
    Korvalde::UI::Layout::Wrapped(message);
    message->GetNode()->SetActive(false);
    window->message.Reset(message);
    Node* dots = Label("ConnectiongDots", &root, {0.0f, 100.0f}, {300.0f, 80.0f}, 60)->GetNode();
    // Set directly rather than by key, since dots need no translation.
    dots->GetComponent<engine::ui::Text>()->SetText("...");
    dots->SetActive(false);
    window->connectiongDots.Reset(dots);

    // The search over the clan list.
    Node* search = Centred("SearchField", &root, {0.0f, 500.0f}, {kRowWidth, 110.0f})->GetNode();
    auto* searchField = search->AddComponent<ClanSearchField>();
    searchField->inputField.Reset(Input(search, "InputField", {0.0f, 0.0f}, {kRowWidth, 100.0f}));
    // TextUpdate takes no argument, so the lambda drops the new text it is handed. The reference
    // has to be set on the line before, because the listener is added through it.
    searchField->inputField->onValueChanged.AddKeptListener(
        searchField, [](ClanSearchField& s, const std::string&) { s.TextUpdate(); });
    Caption("Hint", search, {0.0f, 75.0f}, {kRowWidth, 40.0f}, 26, "clan_search", false);
    search->SetActive(false);
    window->searchField.Reset(searchField);

    // The clan whose members are shown.
    Node* nameNode = Centred("ClanNameField", &root, {0.0f, 500.0f}, {kRowWidth, 110.0f})->GetNode();
    auto* nameField = nameNode->AddComponent<ClanNameField>();
    nameField->name.Reset(Typed(Label("Name", nameNode, {-120.0f, 0.0f}, {680.0f, 90.0f}, 44, TextAnchor::MiddleLeft)));
    nameField->score.Reset(Label("Score", nameNode, {370.0f, 0.0f}, {200.0f, 90.0f}, 48));
    nameNode->SetActive(false);
    window->clanNameField.Reset(nameField);

    // Join and back share the bottom line: 440 wide at -240 and 240, they span -460 to -20 and 20
    // to 460. Hiding the join node removes its button and text together, while back keeps its
    // place.
    Node* join = Centred("ClanJoinField", &root, {-240.0f, -830.0f}, {440.0f, 120.0f})->GetNode();
    auto* joinField = join->AddComponent<ClanJoinField>();
    AnimatedButton* joinButton =
        Korvalde::UI::Layout::Button("Button", join, {0.0f, 0.0f}, {440.0f, 120.0f}, Palette::Confirm);
    joinField->button.Reset(joinButton);
    joinField->buttonText.Reset(Label("Text", joinButton->GetNode(), {0.0f, 0.0f}, {420.0f, 110.0f}, 44));
    join->SetActive(false);
    window->clanJoinField.Reset(joinField);
    AnimatedButton* back =
        Korvalde::UI::Layout::Button("BackButton", &root, {240.0f, -830.0f}, {440.0f, 120.0f}, Palette::Close);
    Caption("Text", back->GetNode(), {0.0f, 0.0f}, {420.0f, 110.0f}, 40, "Profile_Back");
    back->OnClick.AddKeptListener(window, [](ClanWindow&) { Korvalde::UI::ScreenController::GoBack(); });

    // The rows stack in a scrolling list; hidden ones take no room.
    auto* content = RowList(&root, {0.0f, -60.0f}, {kRowWidth, kListHeight}, kContentHeight, "Rows");
    Node* rows = content->GetNode();
    window->rowsParent.Reset(rows);
    // Both kinds of row are children of the same list, so either table can use it. The clan row
    // comes first and is kept here because the frame is built inside it.
    ClanRow* firstRow = BuildClanRow(rows, {kRowWidth, kRowHeight - 6.0f});
    BuildMemberRow(rows);
    // The frame starts in a row, so it never takes a place of its own in the list.
    Node* border = Picture("SelectBorder", firstRow->GetNode(), {0.0f, 0.0f}, {kRowWidth + 8.0f, kRowHeight + 2.0f},
                           {Palette::Gold.r, Palette::Gold.g, Palette::Gold.b, 0.25f}, false)
                       ->GetNode();
    border->SetActive(false);
    window->selectBorder.Reset(border);
}

// The popup component is added after the panel but before the parts that report to it. Unlike the
// clan screen, the whole root is switched off at the end, so a fresh popup is not visible until
// something turns it on.
void BuildCreateClanPopup(Node& root) {
    ScreenRoot(root, kCreatePopupOrder);
    Stretched("Shade", &root)->GetNode()->AddComponent<engine::ui::Image>()->SetColor(Palette::Shade);
    Node* panel = Centred("Panel", &root, {0.0f, 0.0f}, {900.0f, 760.0f})->GetNode();
    panel->AddComponent<engine::ui::Image>()->SetColor(Palette::Window);
    auto* popup = root.AddComponent<CreateClanPopup>();
    Caption("Title", panel, {0.0f, 300.0f}, {820.0f, 90.0f}, 56, "clan_create_title");
    Caption("Hint", panel, {0.0f, 190.0f}, {820.0f, 60.0f}, 32, "clan_create_name", false);
    popup->inputField.Reset(Input(panel, "InputField", {0.0f, 90.0f}, {800.0f, 120.0f}));
    // The listener drops the text, as CheckInputLenght takes none. It runs on every change of the
    // field, not only when the player presses create.
    popup->inputField->onValueChanged.AddKeptListener(
        popup, [](CreateClanPopup& p, const std::string&) { p.CheckInputLenght(); });
    Korvalde::UI::Layout::Icon("Silver", panel, {-80.0f, -60.0f}, {70.0f, 70.0f}, "coin_money", Palette::Silver);
    // Aligned left so that the number starts beside the coin whatever its length.
    popup->priceText.Reset(Label("Price", panel, {60.0f, -60.0f}, {220.0f, 70.0f}, 48, TextAnchor::MiddleLeft));
    AnimatedButton* create =
        Korvalde::UI::Layout::Button("CreateButton", panel, {180.0f, -250.0f}, {380.0f, 130.0f}, Palette::Confirm);
    Caption("Caption", create->GetNode(), {0.0f, 0.0f}, {360.0f, 120.0f}, 44, "clan_create");
    create->OnClick.AddKeptListener(popup, &CreateClanPopup::Create);
    // The popup keeps the create button because it has to reach it later; the close button needs
    // only its listener.
    popup->createButton.Reset(create);
    AnimatedButton* close =
        Korvalde::UI::Layout::Button("CloseButton", panel, {-220.0f, -250.0f}, {300.0f, 130.0f}, Palette::Close);
    Caption("Caption", close->GetNode(), {0.0f, 0.0f}, {280.0f, 120.0f}, 44, "cancel");
    close->OnClick.AddKeptListener(popup, &CreateClanPopup::Hide);
    root.SetActive(false);
}

}  // namespace

// The given size sets only the background. The columns have fixed places, from -460 for the place
// to 460 for the experience, so a row narrower than 920 lets them stick out. The row comes back
// hidden, and the caller has to switch it on or use it as a pattern.
ClanRow* BuildClanRow(Node* parent, Vector2 size) {
    Node* row = Picture("ClanRow", parent, {0.0f, 0.0f}, size, Palette::RowTint)->GetNode();
    auto* clanRow = row->AddComponent<ClanRow>();
    clanRow->place.Reset(Label("Place", row, {-420.0f, 0.0f}, {80.0f, 60.0f}, 36));
    clanRow->name.Reset(Typed(Label("Name", row, {-110.0f, 0.0f}, {520.0f, 60.0f}, 36, TextAnchor::MiddleLeft)));
    clanRow->members.Reset(Label("Members", row, {250.0f, 0.0f}, {140.0f, 60.0f}, 34));
    clanRow->exp.Reset(Label("Exp", row, {390.0f, 0.0f}, {140.0f, 60.0f}, 34));
    // The button sits on the row's own node, not on a child, so a click anywhere on the row
    // selects the clan.
    auto* button = row->AddComponent<AnimatedButton>();
    button->OnClick.AddKeptListener(clanRow, &ClanRow::Click);
    row->SetActive(false);
    return clanRow;
}

// The popup is registered under the name its own class declares, so both sides stay in step if
// that changes. The screen's name is a literal here and has to match the one used to open it.
void RegisterClanTemplates(engine::Resources& resources) {
    resources.RegisterTemplate("Screens/ClanWindow", BuildClanWindow);
    resources.RegisterTemplate(CreateClanPopup::TemplateName, BuildCreateClanPopup);
}

}  // namespace Korvalde::Content
