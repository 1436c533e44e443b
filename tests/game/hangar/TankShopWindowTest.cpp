/*
 * Drives the tank shop screen through Init, Show, Refresh, Buy, Equip and Hide, and reads the
 * outcome from its widgets, the player's static data, the purse and the sounds played. Tests put
 * the player's level, owned tanks or the catalogue in place first, then open the screen, which
 * selects the current tank, and pick another with Refresh. The catalogue and StaticData are shared
 * by the screen and the test, so an edit made through a reference is what the screen works with.
 * Restart() separates what was saved from what was only in memory.
 */
#include "TankShopFixture.h"
#include "engine/core/Find.h"
#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "game/battle/world/looks/CamouflageList.h"
#include "game/battle/world/tank/TankSkinController.h"
#include "game/core/tables/TankParamsList.h"
#include "game/hangar/shops/HangarPurchase.h"
#include "game/hangar/shops/TankShopBoughtPopup.h"
#include "game/hangar/shops/TankShopInfo.h"
#include "game/hangar/shops/TankShopListElement.h"
#include "game/hangar/shops/TankShopParamField.h"
#include "game/hangar/shops/TankShopWindow.h"
#include "game/hangar/technologies/TechnoTankParamElem.h"

#include <vector>

namespace {

using shoptest::ShopTest;

// A null reference counts as hidden, so a widget missing from the template fails an "is shown"
// check without crashing the test. ActiveSelf reads the node's own flag, so a hidden parent is not
// noticed here.
bool Shown(const engine::Ref<engine::Node>& node) {
    return node && node->ActiveSelf();
}
bool Shown(const engine::Ref<engine::ui::Text>& text) {
    return text && text->GetNode()->ActiveSelf();
}
bool Shown(const engine::Ref<engine::ui::Image>& image) {
    return image && image->GetNode()->ActiveSelf();
}

// Making the screen and showing it are separate steps, because one test has to look at the state
// between Init and Show.
class TankShopTest : public ShopTest {
protected:
    // The hangar's placeholder model and its parent, then the screen from its template, initialised.
    TankShopWindow* MakeScreen() {
        // The placeholder carries the name the screen class itself publishes and exists before
        // Init runs. It needs a parent of its own, since the tank models are expected to become
        // its siblings.
        engine::Node* place = engine::Node::Create("TankPlace");
        engine::Node::Create(TankShopWindow::DefaultTankObjectName, place);
        engine::Node* node = Res().Instantiate("Screens/TankShopWindow");
        auto* screen = node->GetComponent<TankShopWindow>();
        screen->Init();
        return screen;
    }
    // Show gets empty arguments; the tank selected on opening is then the player's current one.
    TankShopWindow* OpenScreen() {
        TankShopWindow* screen = MakeScreen();
        screen->Show({});
        return screen;
    }
    // Finds a tank by ID, while tests that edit the catalogue index TankParams by position. The
    // two reach the same tank here because ID and position agree for the tanks used.
    static const TankParams& Tank(int32_t id) { return TankParamsList::GetTank(id); }
};

// Class is the first key and price the second. The crystal prices 150 and 400 are smaller numbers
// than most silver ones, yet their tanks 4 and 6 come last because they belong to class 3.
TEST_F(TankShopTest, ListIsByPriceWithinClassesFromClassZeroUp) {
    TankShopWindow* screen = OpenScreen();
    std::vector<int32_t> ids;
    // Hidden rows are skipped because spare rows have no tank to show.
    for (const auto& row : screen->Elements())
        if (row->GetNode()->ActiveSelf()) ids.push_back(row->GetTankParams()->ID);
    // Class 0: 1500, 6500; class 1: 0, 4000; class 2: 12000, 25000; class 3: 150 and 400 crystals.
    EXPECT_EQ(ids, (std::vector<int32_t>{0, 2, 7, 1, 3, 5, 4, 6}));
    // Eight tanks fill ten rows, so two rows stay hidden but remain in Elements().
    EXPECT_EQ(screen->Elements().size(), 10u) << "rows beyond the catalogue are hidden";
}

// Both classes hold a pair of equal prices, so the order must be stable: t1 before t3 at 500, t0
// before t2 at 10. Class 1 comes first in the catalogue and is cheaper, which would show up at
// once if price or position outweighed class.
TEST_F(TankShopTest, EqualPricesKeepCatalogueOrder) {
    WriteAsset("TankParamsList", R"({"TankStats": [], "TankClasses": [{"Name": "a"}, {"Name": "b"}],
        "TankParams": [{"Name": "t0", "ID": 0, "Class": 1, "Price": {"Type": "Money", "Value": 10}},
                       {"Name": "t1", "ID": 1, "Class": 0, "Price": {"Type": "Money", "Value": 500}},
                       {"Name": "t2", "ID": 2, "Class": 1, "Price": {"Type": "Money", "Value": 10}},
                       {"Name": "t3", "ID": 3, "Class": 0, "Price": {"Type": "Money", "Value": 500}}]})");
    // The table has to be reset after the asset is written, otherwise the catalogue already loaded
    // would still be in use.
    TankParamsList::ResetForTests();
    std::vector<int32_t> ids;
    // ListOrder is static and reads the catalogue directly, so no screen is needed.
    for (const TankParams* tank : TankShopWindow::ListOrder())
        ids.push_back(tank->ID);
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 3, 0, 2})) << "a cheaper class-1 tank comes after every class-0 tank";
}

TEST_F(TankShopTest, RowsLockWhileTheRequirementIsNotMetAndTheTankIsNotOwned) {
    StaticData::PlayerParams.Level = 5;
    // Tank 3 is the telling one: at level 5 it would be locked, as the "requirement not met" case
    // of PanelStates shows, and only owning it opens its row.
    StaticData::BoughtTanks = {7, 3};
    TankShopWindow* screen = OpenScreen();
    for (const auto& row : screen->Elements()) {
        if (!row->GetNode()->ActiveSelf()) continue;
        const TankParams& tank = *row->GetTankParams();
        // A requirement equal to the level counts as met, so the comparison is strict. The starter
        // tank 7 is owned too but needs no exception as long as its requirement is not above 5.
        const bool locked = tank.Requirements.Value > 5.0f && tank.ID != 3;
        EXPECT_EQ(Shown(row->lockObject), locked) << tank.Name;
        if (locked) {
            EXPECT_EQ(row->lockText->GetText(), "Requires:") << tank.Name;
        }
    }
}

// Each case gives the player's state and the widgets the info panel must then show. Buying,
// equipping, the "SELECTED" text and the request text exclude one another, and the lock icon goes
// with the request text.
TEST_F(TankShopTest, PanelStates) {
    struct Case {
        const char* name;
        int32_t tank;
        int32_t current;
        std::vector<int32_t> owned;
        int32_t level;
        // Because 0 means "leave it", a case cannot ask for a requirement of exactly 0. The value
        // -1 marks a tank that cannot be had and gives "Not available" instead of "Requires:".
        float requirement;  // replaces the tank's requirement value when not 0
        bool buy, equip, action, request, lock;
        const char* requestText;
    };
    const Case cases[] = {
        {"current", 7, 7, {7}, 5, 0, false, false, true, false, false, ""},
        {"owned", 0, 7, {7, 0}, 5, 0, false, true, false, false, false, ""},
        {"owned beyond its level", 6, 7, {7, 6}, 1, 0, false, true, false, false, false, ""},
        {"not in this version", 1, 7, {7}, 5, -1, false, false, false, true, true, "Not available"},
        {"requirement met", 2, 7, {7}, 5, 0, true, false, false, false, false, ""},
        {"requirement not met", 3, 7, {7}, 5, 0, false, false, false, true, true, "Requires:"},
    };
    for (const Case& c : cases) {
        // The state is set before the screen is made, so both the opening selection and the later
        // Refresh see the case's values.
        StaticData::PlayerParams.TankID = c.current;
        StaticData::BoughtTanks = c.owned;
        StaticData::PlayerParams.Level = c.level;
        // This must be a reference: the changed requirement has to reach the shared catalogue,
        // which is also why the old value is kept and put back below.
        TankParams& tank = TankParamsList::Instant().TankParams[c.tank];
        const float saved = tank.Requirements.Value;
        if (c.requirement != 0.0f) tank.Requirements.Value = c.requirement;
        TankShopWindow* screen = OpenScreen();
        // Opening selects c.current, so the tank under test is selected explicitly, even in the
        // first case where both are 7.
        screen->Refresh(tank);
        TankShopInfo& info = *screen->TankInfo;
        EXPECT_EQ(Shown(info.BuyButton), c.buy) << c.name;
        EXPECT_EQ(Shown(info.EquipButton), c.equip) << c.name;
        EXPECT_EQ(Shown(info.ActionText), c.action) << c.name;
        EXPECT_EQ(Shown(info.RequestText), c.request) << c.name;
        // The panel has two request texts, shown and hidden together; only the wording of the
        // first is checked.
        EXPECT_EQ(Shown(info.RequestText2), c.request) << c.name;
        EXPECT_EQ(Shown(info.LockIcon), c.lock) << c.name;
        if (c.action) {
            EXPECT_EQ(info.ActionText->GetText(), "SELECTED") << c.name;
        }
        if (c.request) {
            EXPECT_EQ(info.RequestText->GetText(), c.requestText) << c.name;
        }
        tank.Requirements.Value = saved;
        engine::Destroy(screen->GetNode());
        // Frames pass after the destroy so that the old screen is gone before the next case makes
        // its own.
        Frames();
    }
}

TEST_F(TankShopTest, BuyPriceShowsTheCurrencyOfThePrice) {
    // A high level keeps the requirements from standing in the way, so that the price is what the
    // panel shows.
    StaticData::PlayerParams.Level = 20;
    TankShopWindow* screen = OpenScreen();
    TankShopInfo& info = *screen->TankInfo;
    // Tank 2 costs 6500 silver and tank 4 costs 150 crystals. Selecting them in turn on one screen
    // also proves that the icon is changed and not just set once.
    screen->Refresh(Tank(2));
    EXPECT_EQ(info.BuyPrice->GetText(), "6500");
    EXPECT_EQ(info.BuyCoinIcon->GetSprite(), info.Money);
    screen->Refresh(Tank(4));
    EXPECT_EQ(info.BuyPrice->GetText(), "150");
    EXPECT_EQ(info.BuyCoinIcon->GetSprite(), info.Crystal);
}

TEST_F(TankShopTest, BuyingWithEnoughMoneyPaysRecordsSavesAndDrives) {
    AddScreenController();
    StaticData::PlayerParams.Level = 20;
    // Exactly the price of tank 0, the boundary case: a purse equal to the price must be enough
    // and must end at 0.
    PlayerInfo::Set(PlayerInfo::Param::Money, 1500.0f);
    TankShopWindow* screen = OpenScreen();
    screen->Refresh(Tank(0));
    screen->TankInfo->Buy();
    EXPECT_EQ(PlayerInfo::Get(PlayerInfo::Param::Money), 0.0f) << "exactly the price leaves nothing";
    // Buying goes further than adding the tank to the owned list: the tank also becomes the
    // current one, the panel changes to its "SELECTED" state and the popup shows its icon.
    EXPECT_TRUE(HangarPurchase::Contains(StaticData::BoughtTanks, 0));
    EXPECT_EQ(StaticData::PlayerParams.TankID, 0);
    EXPECT_EQ(screen->TankInfo->ActionText->GetText(), "SELECTED");
    EXPECT_TRUE(screen->BoughtPopup->GetNode()->ActiveSelf());
    EXPECT_EQ(screen->BoughtPopup->TankIcon->GetSprite(), Tank(0).Icon);
    EXPECT_EQ(Sounds().back(), "tank_buy");

    // From here on only saved data counts. Moving the save after the change of tank would alter
    // the TankID expected below.
    Restart();
    EXPECT_TRUE(HangarPurchase::Contains(StaticData::BoughtTanks, 0)) << "the purchase outlives the process";
    EXPECT_EQ(StaticData::PlayerParams.TankID, StaticData::StarterTankID)
        << "the purchase is saved before the tank is driven; the choice waits for the next save";
    EXPECT_EQ(PlayerInfo::Get(PlayerInfo::Param::Money), 0.0f);
}

// All three purchases must fail without a trace in the purse, the owned list or the current tank.
// What differs is the answer: a currency with a shop page leads there, one without, such as fuel,
// gives a popup.
TEST_F(TankShopTest, BuyingWithoutTheMoneyOpensTheCurrencyShopOrSaysSo) {
    struct Case {
        const char* name;
        PlayerInfo::Param currency;
        bool shop;
    };
    const Case cases[] = {
        {"silver", PlayerInfo::Param::Money, true},
        {"crystals", PlayerInfo::Param::PremiumMoney, true},
        {"fuel", PlayerInfo::Param::Fuel, false},
    };
    StaticData::PlayerParams.Level = 20;
    for (const Case& c : cases) {
        // The controller, the shop window and the price are set up inside the loop because every
        // case ends with Restart.
        AddScreenController();
        engine::Node::Create("ShopWindow")->AddComponent<ShopWindow>();
        Frames();
        TankParams& tank = TankParamsList::Instant().TankParams[2];
        // Both currency and amount are replaced, so one tank serves all cases; 100000 is meant to
        // exceed whatever the player holds.
        tank.Price = Price{c.currency, 100000.0f};
        TankShopWindow* screen = OpenScreen();
        screen->Refresh(tank);
        // The balance is read before the attempt, so the check does not depend on what the fixture
        // grants.
        const float held = PlayerInfo::Get(c.currency);
        screen->TankInfo->Buy();
        EXPECT_EQ(PlayerInfo::Get(c.currency), held) << c.name;
        EXPECT_FALSE(HangarPurchase::Contains(StaticData::BoughtTanks, 2)) << c.name;
        EXPECT_EQ(StaticData::PlayerParams.TankID, StaticData::StarterTankID) << c.name;
        EXPECT_EQ(ShopWindowIsCurrent(), c.shop) << c.name;
        // An empty title stands for "no popup", so the shop case also proves that the player does
        // not get both answers.
        EXPECT_EQ(PopupTitle(), c.shop ? "" : "Not enough money") << c.name;
        EXPECT_EQ(Sounds().back(), "ButtonClick") << c.name;
        Restart();
    }
}

// The result is empty for a currency without a page, which is not the same as a page of value
// zero. This agrees with the fuel case above, where a popup takes the place of the shop.
TEST_F(TankShopTest, CurrencyShopPages) {
    EXPECT_EQ(HangarPurchase::ShopTypeFor(PlayerInfo::Param::Money), ShopWindow::ShopType::Money);
    EXPECT_EQ(HangarPurchase::ShopTypeFor(PlayerInfo::Param::PremiumMoney), ShopWindow::ShopType::Gold);
    EXPECT_FALSE(HangarPurchase::ShopTypeFor(PlayerInfo::Param::Fuel));
    EXPECT_FALSE(HangarPurchase::ShopTypeFor(PlayerInfo::Param::DeathmatchToken));
}

TEST_F(TankShopTest, EquipChangesTheTankWithoutSaving) {
    StaticData::BoughtTanks = {7, 0};
    // Saves the ownership and the starter tank as current before equipping, so the restart has a
    // known state to return to.
    StaticData::Save();
    TankShopWindow* screen = OpenScreen();
    screen->Refresh(Tank(0));
    // In contrast to Buy, no money changes hands and nothing is written; a later save from
    // elsewhere has to carry the new choice.
    screen->TankInfo->Equip();
    EXPECT_EQ(StaticData::PlayerParams.TankID, 0);
    EXPECT_FALSE(Shown(screen->TankInfo->EquipButton));
    Restart();
    EXPECT_EQ(StaticData::PlayerParams.TankID, StaticData::StarterTankID) << "equipping alone is not saved";
}

// The set of tanks already seen belongs to the screen. Without a screen every query here answers
// true, so nothing counts as new; a fresh screen starts with nothing seen, and selecting a tank
// marks it.
TEST_F(TankShopTest, ShowedTanksLiveAsLongAsTheScreen) {
    EXPECT_TRUE(TankShopWindow::GetShowedTank(0)) << "no screen yet";
    TankShopWindow* screen = MakeScreen();
    // Init alone marks nothing; it is Show that selects, and thereby marks, the current tank.
    EXPECT_FALSE(TankShopWindow::GetShowedTank(0));
    screen->Show({});
    EXPECT_TRUE(TankShopWindow::GetShowedTank(StaticData::StarterTankID)) << "opening selects the current tank";
    EXPECT_FALSE(TankShopWindow::GetShowedTank(0));
    // The first row is tank 0, the cheapest of class 0, so this click is the same selection a
    // player would make from the list.
    screen->Elements()[0]->Click();
    EXPECT_TRUE(TankShopWindow::GetShowedTank(0));
    EXPECT_EQ(Sounds().back(), "ButtonClick");
    engine::Destroy(screen->GetNode());
    Frames();
    EXPECT_TRUE(TankShopWindow::GetShowedTank(0));
    EXPECT_EQ(TankShopWindow::CurrentTank(), nullptr);
    // Init without Show is enough to bring the answer back to false, so nothing carries over from
    // the destroyed screen.
    MakeScreen();
    EXPECT_FALSE(TankShopWindow::GetShowedTank(0)) << "a new hangar visit starts afresh";
}

TEST_F(TankShopTest, ModelsAreMadeOnceAndShownOneAtATime) {
    // One entry of three cards for each of the eight tanks, indexed by tank. Only tank 0 gets
    // cards other than zero, so a mix-up between tanks is visible.
    StaticData::TanksEquipment.assign(8, {0, 0, 0});
    StaticData::TanksEquipment[0] = {2, 1, 3};
    TankShopWindow* screen = OpenScreen();
    engine::Node* placeholder = screen->DefaultTankObject.Get();
    ASSERT_NE(placeholder, nullptr);
    // The current tank has a model of its own, so opening the screen already hides the
    // placeholder.
    EXPECT_FALSE(placeholder->ActiveSelf());
    screen->Refresh(Tank(0));
    // Two models: tank 7 from opening the screen and tank 0 from this Refresh. Models are made on
    // selection and kept by tank ID.
    ASSERT_EQ(screen->TanksObjects().size(), 2u);
    engine::Node* model = screen->TanksObjects().at(0).Get();
    EXPECT_EQ(model->Parent(), placeholder->Parent());
    EXPECT_TRUE(model->ActiveSelf());
    EXPECT_FALSE(screen->TanksObjects().at(7)->ActiveSelf());
    // Selecting a tank copies its cards into the player's equipped cards, even though the tank is
    // only being looked at; Hide has to undo this.
    EXPECT_EQ(StaticData::PlayerParams.EquipedCards, (std::vector<int32_t>{2, 1, 3}));
    // The argument true includes inactive children in the search, so the check does not depend on
    // parts of the model being switched on.
    EXPECT_EQ(TankShopWindow::CurrentTank(), model->GetComponentInChildren<TankSkinController>(true));
    // Camouflage 2 is the first of the three cards {2, 1, 3}, so the first slot decides the paint.
    EXPECT_EQ(TankShopWindow::CurrentTank()->CurrentMaterial()->GetTexture(TankSkinController::CamoTexture),
              CamouflageList::Camouflages().Find(2)->Texture);

    // TankID was never changed, so closing returns to tank 7: its model shows again and the
    // equipped cards go back to its zeros.
    screen->Hide(nullptr);
    EXPECT_TRUE(screen->TanksObjects().at(7)->ActiveSelf()) << "closing brings the current tank back";
    EXPECT_FALSE(model->ActiveSelf());
    EXPECT_EQ(StaticData::PlayerParams.EquipedCards, (std::vector<int32_t>{0, 0, 0}));
    screen->Refresh(Tank(0));
    EXPECT_EQ(screen->TanksObjects().size(), 2u) << "a model is made once";
}

TEST_F(TankShopTest, BeforeTheTutorialEndsEveryModelWearsTheTutorialPaint) {
    SetStep(12);
    // Values no tank would supply, so the check after Refresh proves that the cards are left alone
    // during the tutorial.
    StaticData::PlayerParams.EquipedCards = {4, 4, 4};
    TankShopWindow* screen = OpenScreen();
    screen->Refresh(Tank(0));
    EXPECT_EQ(StaticData::PlayerParams.EquipedCards, (std::vector<int32_t>{4, 4, 4}));
    // The tutorial paint wins over the camouflage of card 4 as well as over that of the selected
    // tank.
    EXPECT_EQ(TankShopWindow::CurrentTank()->CurrentMaterial()->GetTexture(TankSkinController::CamoTexture),
              CamouflageList::TutorialCamouflage());
}

TEST_F(TankShopTest, ATankWithoutAHangarModelShowsThePlaceholder) {
    // An empty prefab name means the tank has no model. No entry may be stored for it either,
    // hence the check on the map and not just on the placeholder.
    TankParamsList::Instant().TankParams[0].HungarPrefab.clear();
    TankShopWindow* screen = OpenScreen();
    screen->Refresh(Tank(0));
    EXPECT_TRUE(screen->DefaultTankObject->ActiveSelf());
    EXPECT_FALSE(screen->TanksObjects().contains(0));
}

TEST_F(TankShopTest, StatBarsCompareWithTheCurrentTank) {
    TankShopWindow* screen = OpenScreen();
    const auto& bars = screen->TankParams->Elems();
    ASSERT_EQ(bars.size(), 6u);
    for (const auto& bar : bars) {
        EXPECT_FALSE(bar->DeltaValue->GetNode()->ActiveSelf()) << "the current tank against itself";
        // With no difference both fills end at the same point, so no coloured strip is left
        // between them.
        EXPECT_EQ(bar->FillGreen->FillAmount(), bar->FillOrange->FillAmount());
    }
    // The starter tank (ID 7) against the scout: less health, a shorter reload.
    screen->Refresh(Tank(0));
    // The bars stand in the order of StatType, so the enum value serves as index; reordering
    // either side breaks this lookup.
    TechnoTankParamElem& health = *bars[static_cast<size_t>(TankStat::StatType::Health)];
    EXPECT_EQ(health.Name->GetText(), "Armour");
    EXPECT_EQ(health.DeltaValue->GetText().front(), '-');
    // Sign and colour follow whether the change is good for the player, not whether the raw number
    // grew: the shorter reload below is a smaller value with a plus.
    EXPECT_EQ(health.DeltaValue->GetColor(), health.NegativeDeltaColor);
    EXPECT_EQ(health.FillOrange->GetColor(), health.FillNegative);
    TechnoTankParamElem& reload = *bars[static_cast<size_t>(TankStat::StatType::ShootSpeed)];
    EXPECT_EQ(reload.DeltaValue->GetText().front(), '+') << "a shorter reload is better";
    EXPECT_EQ(reload.FillOrange->GetColor(), reload.FillPositive);
}

// A bar is the value divided by its scale: 150 / 300 = 0.5. Reload is turned round so that faster
// fills more: 1 - 0.5 / 2 = 0.75.
TEST_F(TankShopTest, StatBarArithmetic) {
    // Scales of the catalogue: reload 2, health 300.
    EXPECT_FLOAT_EQ(TechnoTankParamElem::BarValue(TankStat::StatType::Health, 150.0f), 0.5f);
    EXPECT_FLOAT_EQ(TechnoTankParamElem::BarValue(TankStat::StatType::ShootSpeed, 0.5f), 0.75f);
    // The difference is counted in thousandths and cut, not rounded: 1.9 gives 1, -1.1 gives -1
    // where rounding down would give -2, and 0.5 gives 0.
    EXPECT_EQ(TechnoTankParamElem::Delta(0.5f, 0.5019f), 1) << "truncated";
    EXPECT_EQ(TechnoTankParamElem::Delta(0.5f, 0.4989f), -1) << "towards zero";
    EXPECT_EQ(TechnoTankParamElem::Delta(0.5f, 0.5005f), 0);
}

TEST_F(TankShopTest, TheScreenOpensThroughTheNavigationAndMovesTheCamera) {
    AddScreenController();
    Frames();
    // MakeScreen is not used here, so the placeholder has to be set up by hand; the screen itself
    // comes from the controller.
    engine::Node* place = engine::Node::Create("TankPlace");
    engine::Node::Create(TankShopWindow::DefaultTankObjectName, place);
    Korvalde::UI::ScreenController::Show<TankShopWindow>();
    // Opening and closing take several frames, so both are given time before the result is read.
    Frames(30);
    auto* screen = dynamic_cast<TankShopWindow*>(Korvalde::UI::ScreenController::GetCurrentScreen());
    ASSERT_NE(screen, nullptr);
    // ActiveInHierarchy, unlike ActiveSelf, also covers the case where a parent of the screen is
    // switched off.
    EXPECT_TRUE(screen->GetNode()->ActiveInHierarchy());
    EXPECT_EQ(TankShopWindow::Instance(), screen);
    EXPECT_NE(TankShopWindow::CurrentTank(), nullptr);
    Korvalde::UI::ScreenController::GoBack();
    Frames(60);
    EXPECT_FALSE(screen->GetNode()->ActiveInHierarchy());
}

}  // namespace

namespace {

// Twelve tanks of one class cost 0, 100, 200 and so on, so list order equals ID order. The ten
// rows take IDs 0 to 9, while 10 and 11 have no row.
TEST_F(TankShopTest, ACatalogueLongerThanTheListIsLoggedAndTheRestShown) {
    std::string tanks;
    for (int32_t id = 0; id < 12; ++id)
        tanks += std::string(id ? "," : "") + R"({"Name": "t", "ID": )" + std::to_string(id) +
                 R"(, "Class": 0, "Price": {"Type": "Money", "Value": )" + std::to_string(100 * id) + "}}";
    WriteAsset("TankParamsList", R"({"TankStats": [], "TankClasses": [{"Name": "a"}], "TankParams": [)" + tanks + "]}");
    TankParamsList::ResetForTests();
    // The current tank is one of the two without a row, so the panel must not depend on finding a
    // row for its selection.
    StaticData::PlayerParams.TankID = 11;
    TankShopWindow* screen = OpenScreen();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "ShopTemplates: the tank catalogue has 12 tanks but the tank shop has 10 rows"));
    EXPECT_EQ(screen->Elements().back()->GetTankParams()->ID, 9);
    EXPECT_TRUE(screen->TankInfo->ActionText->GetNode()->ActiveSelf()) << "a tank without a row still shows";
}

}  // namespace
