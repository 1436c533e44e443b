/*
 * Checks the screen that offers camouflages and decals for a tank: the order and state of its
 * items, trying on, putting on and buying. What a tank wears is a list of three ids, the
 * camouflage first and then two decal slots, and it is held both for the tank and in the player's
 * current parameters. A test sets ownership, level, money or prices first, then puts a tank on
 * display, then opens the screen. Trying on touches only the paint of the displayed tank, while
 * putting on writes both lists.
 */
#include "TankShopFixture.h"
#include "engine/render/Material.h"
#include "game/battle/world/looks/CamouflageList.h"
#include "game/battle/world/looks/DecalsList.h"
#include "game/battle/world/tank/TankSkinController.h"
#include "game/hangar/shops/CamouflagesShopElement.h"
#include "game/hangar/shops/CamouflagesShopWindow.h"
#include "game/hangar/shops/HangarPurchase.h"
#include "game/hangar/shops/TankShopWindow.h"

#include <memory>
#include <vector>

namespace {

using shoptest::ShopTest;
using IntList = std::vector<int32_t>;
constexpr int32_t kStarter = StaticData::StarterTankID;

class CamoShopTest : public ShopTest {
protected:
    // The player's current list starts as what the starter tank wears, so the two agree before a
    // test changes either.
    CamoShopTest() { StaticData::PlayerParams.EquipedCards = HangarPurchase::Equipment(kStarter); }

    // The hangar's tank on display, as the hangar shows it when it starts.
    void ShowTank() {
        // The place and the default tank object are made before the shop window, so they are there
        // when the tank is put on display. The window is not returned, because tests reach the
        // tank through the static CurrentTank().
        engine::Node* place = engine::Node::Create("TankPlace");
        engine::Node::Create(TankShopWindow::DefaultTankObjectName, place);
        auto* garage = Res().Instantiate("Screens/TankShopWindow")->GetComponent<TankShopWindow>();
        garage->Init();
        garage->ShowCurrentTank();
    }
    CamouflagesShopWindow* OpenScreen(
        CamouflagesShopWindow::PlaceType place = CamouflagesShopWindow::PlaceType::Camouflage) {
        auto* screen = Res().Instantiate("Screens/CamouflagesShopWindow")->GetComponent<CamouflagesShopWindow>();
        screen->Init();
        // Set before Show(), which fills the list with items of this kind.
        screen->Place = place;
        screen->Show(Korvalde::UI::ScreenArgs{});
        return screen;
    }
    // The item showing that camouflage or decal.
    static CamouflagesShopElement* Item(CamouflagesShopWindow* screen, int32_t id) {
        // Elements that are switched off are passed over, so only an item on view is found.
        // Camouflages and decals have separate ids that can be equal, so id 1 means whichever kind
        // the screen lists at the moment. The result is null when no item on view has the id.
        for (const auto& element : screen->Elements()) {
            if (!element->GetNode()->ActiveSelf()) continue;
            const int32_t shown = element->GetCamouflage() ? element->GetCamouflage()->ID : element->GetDecal()->ID;
            if (shown == id) return element.Get();
        }
        return nullptr;
    }
    // Needs ShowTank() first, since CurrentTank() is null without a tank on display.
    static std::shared_ptr<const engine::Texture> Paint() {
        return TankShopWindow::CurrentTank()->CurrentMaterial()->GetTexture(TankSkinController::CamoTexture);
    }
    // The id must be in the list, as the result of Find() is used unchecked. Comparing this with
    // Paint() compares pointers, so it holds only when the tank wears the very texture of the list
    // and not an equal copy.
    static std::shared_ptr<const engine::Texture> Camo(int32_t id) {
        return CamouflageList::Camouflages().Find(id)->Texture;
    }
};

TEST_F(CamoShopTest, ListsEveryItemBySortOrderMakingItemsAsNeeded) {
    ShowTank();
    CamouflagesShopWindow* screen = OpenScreen();
    ASSERT_EQ(screen->Elements().size(), CamouflageList::Camouflages().Count());
    // Written as i + 1 < size because size() is unsigned and size() - 1 would wrap round on an
    // empty list. Neighbours may share a sort order, so the check allows equal values.
    for (size_t i = 0; i + 1 < screen->Elements().size(); ++i)
        EXPECT_LE(screen->Elements()[i]->GetCamouflage()->SortOrder,
                  screen->Elements()[i + 1]->GetCamouflage()->SortOrder);
    // Starts at 1 because the first element is the one that may hold the selector frame.
    for (size_t i = 1; i < screen->Elements().size(); ++i)
        EXPECT_EQ(screen->Elements()[i]->GetNode()->Find("ElementSelector"), nullptr) << "copies hold no frame";
    // The same screen is switched to decals by a number. The count must then be that of the decals
    // alone, with no element left over from the camouflages.
    screen->Show(1);
    EXPECT_EQ(screen->Place, CamouflagesShopWindow::PlaceType::Decal);
    EXPECT_EQ(screen->Elements().size(), DecalsList::Decals().Count());
}

TEST_F(CamoShopTest, ItemStates) {
    // Item 1 is worn below without being in this owned list, so its row also shows that a worn
    // item is not offered for sale.
    StaticData::BoughtCamouflages = {0, 2};
    StaticData::PlayerParams.Level = 2;
    StaticData::PlayerParams.EquipedCards = {1, 0, 0};
    // The tank's own list is set to the same ids as the player's current list, so the screen finds
    // one answer to what is worn.
    HangarPurchase::Equipment(kStarter) = {1, 0, 0};
    CamouflageList::Init();
    ShowTank();
    CamouflagesShopWindow* screen = OpenScreen();
    struct Case {
        int32_t id;
        bool lock, buy, install, shade;
    };
    // At most one of lock, buy and install is on in a row. The player is at level 2, so item 3
    // shows only its lock and no button, while item 2 is owned but not worn and therefore offers
    // to be installed.
    const Case cases[] = {
        {1, false, false, false, false},  // worn
        {2, false, false, true, true},    // owned
        {3, true, false, false, false},   // needs level 4
    };
    for (const Case& c : cases) {
        CamouflagesShopElement* item = Item(screen, c.id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->lockShadow->ActiveSelf(), c.lock) << c.id;
        EXPECT_EQ(item->buyButton->ActiveSelf(), c.buy) << c.id;
        EXPECT_EQ(item->installButton->ActiveSelf(), c.install) << c.id;
        EXPECT_EQ(item->bottomShadeow->ActiveSelf(), c.shade) << c.id;
    }
    EXPECT_EQ(Item(screen, 3)->lockText2->GetText(), "4 level");
    EXPECT_EQ(screen->elementSelector->Parent(), Item(screen, 1)->GetNode()) << "the worn item has the frame";
}

TEST_F(CamoShopTest, ATryOnIsUndoneWhenTheScreenHides) {
    ShowTank();
    CamouflagesShopWindow* screen = OpenScreen();
    // Taken before the first tap, so this is the paint that hiding has to bring back.
    const auto ownPaint = Paint();
    CamouflagesShopElement* forest = Item(screen, 1);
    // Item 1 is not owned, so the tap changes the tank's texture and moves the frame, and both
    // lists keep their zeros.
    forest->Select();
    EXPECT_EQ(Paint(), Camo(1));
    EXPECT_EQ(screen->elementSelector->Parent(), forest->GetNode());
    EXPECT_EQ(StaticData::PlayerParams.EquipedCards, (IntList{0, 0, 0})) << "a try-on changes no player state";
    EXPECT_EQ(HangarPurchase::Equipment(kStarter), (IntList{0, 0, 0}));
    // Hiding ends the try-on. Without that the tank would stand in the hangar in a camouflage the
    // player does not have.
    screen->Hide(nullptr);
    EXPECT_EQ(Paint(), ownPaint);
}

TEST_F(CamoShopTest, TappingAnOwnedItemPutsItOn) {
    StaticData::BoughtCamouflages = {0, 2};
    StaticData::PlayerParams.Level = 5;
    ShowTank();
    CamouflagesShopWindow* screen = OpenScreen();
    // For an owned item the tap goes further than trying on: id 2 is written to the first slot of
    // both lists, and the decal slots stay 0.
    Item(screen, 2)->Select();
    EXPECT_EQ(HangarPurchase::Equipment(kStarter), (IntList{2, 0, 0}));
    EXPECT_EQ(StaticData::PlayerParams.EquipedCards, (IntList{2, 0, 0}));
    EXPECT_EQ(screen->elementSelector->Parent(), Item(screen, 2)->GetNode());
    screen->Hide(nullptr);
    EXPECT_EQ(Paint(), Camo(2)) << "what is put on stays on";
}

TEST_F(CamoShopTest, AFreeItemIsOnlyTriedOnUntilItsInstallButton) {
    CamouflageList::Init();
    // The list is filled first so that entry 1 is there to change. The price is written into the
    // shared entry itself, before the screen is opened.
    const_cast<Camouflage*>(CamouflageList::Camouflages().Find(1))->Price.Value = 0.0f;
    ShowTank();
    CamouflagesShopWindow* screen = OpenScreen();
    CamouflagesShopElement* forest = Item(screen, 1);
    EXPECT_TRUE(forest->installButton->ActiveSelf());
    forest->Select();
    EXPECT_EQ(HangarPurchase::Equipment(kStarter), (IntList{0, 0, 0})) << "not owned: only tried on";
    // A price of 0 brings up the install button but does not make the item owned, so it takes this
    // call, and not the tap, to write id 1 into the tank's list.
    forest->Install();
    EXPECT_EQ(HangarPurchase::Equipment(kStarter), (IntList{1, 0, 0}));
}

TEST_F(CamoShopTest, BuyingPaysSavesAndPutsOn) {
    // The purchase uses up the whole 1500, so this is also the case of having just enough, which
    // must count as enough.
    PlayerInfo::Set(PlayerInfo::Param::Money, 1500.0f);
    ShowTank();
    CamouflagesShopWindow* screen = OpenScreen();
    Item(screen, 1)->Buy();
    EXPECT_EQ(PlayerInfo::Get(PlayerInfo::Param::Money), 0.0f);
    EXPECT_TRUE(HangarPurchase::Contains(StaticData::BoughtCamouflages, 1));
    EXPECT_EQ(HangarPurchase::Equipment(kStarter), (IntList{1, 0, 0}));
    EXPECT_EQ(Paint(), Camo(1));
    EXPECT_FALSE(Item(screen, 1)->buyButton->ActiveSelf()) << "worn now";
    EXPECT_TRUE(Sounds().empty()) << "a purchase plays no sound";
    // Shows that the purchase was saved and not only held in memory: after the restart the item is
    // still owned and the money is still gone.
    Restart();
    EXPECT_TRUE(HangarPurchase::Contains(StaticData::BoughtCamouflages, 1));
    EXPECT_EQ(PlayerInfo::Get(PlayerInfo::Param::Money), 0.0f);
}

TEST_F(CamoShopTest, BuyingWithoutTheMoney) {
    struct Case {
        const char* name;
        PlayerInfo::Param currency;
        // Tells where a refused purchase leads: true for the currencies that open the shop window
        // with no popup, false for the one that gets only the popup.
        bool shop;
    };
    const Case cases[] = {
        {"silver", PlayerInfo::Param::Money, true},
        {"crystals", PlayerInfo::Param::PremiumMoney, true},
        {"medal tokens", PlayerInfo::Param::DeathmatchToken, false},
    };
    for (const Case& c : cases) {
        AddScreenController();
        // Gives the controller a shop window to open. The next test leaves this out and gets the
        // popup for the same currencies.
        engine::Node::Create("ShopWindow")->AddComponent<ShopWindow>();
        Frames();
        CamouflageList::Init();
        const_cast<Camouflage*>(CamouflageList::Camouflages().Find(1))->Price = Price{c.currency, 5000.0f};
        ShowTank();
        CamouflagesShopWindow* screen = OpenScreen();
        // Read and not assumed, since what matters is that a refused purchase leaves the balance
        // as it was.
        const float held = PlayerInfo::Get(c.currency);
        Item(screen, 1)->Buy();
        EXPECT_EQ(PlayerInfo::Get(c.currency), held) << c.name;
        EXPECT_FALSE(HangarPurchase::Contains(StaticData::BoughtCamouflages, 1)) << c.name;
        EXPECT_EQ(ShopWindowIsCurrent(), c.shop) << c.name;
        EXPECT_EQ(PopupTitle(), c.shop ? "" : "Not enough money") << c.name;
        EXPECT_EQ(Sounds().back(), "ButtonClick") << c.name;
        // Each round builds its own controller, tank and screen and changes a price in the shared
        // list. Both resets are needed so that none of this carries over into the next currency.
        Restart();
        CamouflageList::ResetForTests();
    }
}

TEST_F(CamoShopTest, WithoutACurrencyShopAnUnaffordablePriceIsSaidOnScreenAndNoErrorIsLogged) {
    for (const PlayerInfo::Param currency : {PlayerInfo::Param::Money, PlayerInfo::Param::PremiumMoney}) {
        AddScreenController();
        Frames();
        CamouflageList::Init();
        const_cast<Camouflage*>(CamouflageList::Camouflages().Find(1))->Price = Price{currency, 5000000.0f};
        ShowTank();
        CamouflagesShopWindow* screen = OpenScreen();
        Item(screen, 1)->Buy();
        EXPECT_FALSE(HangarPurchase::Contains(StaticData::BoughtCamouflages, 1));
        EXPECT_FALSE(ShopWindowIsCurrent());
        EXPECT_EQ(PopupTitle(), "Not enough money");
        // Having no shop window is a normal state here, so it must not be logged as an error.
        // Lines of other levels are allowed.
        for (const engine::LogLine& line : log.Lines())
            EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
        Restart();
        CamouflageList::ResetForTests();
    }
}

TEST_F(CamoShopTest, HeadAndSideDecalsAreWornTogether) {
    StaticData::BoughtDecals = {1, 4};
    StaticData::PlayerParams.Level = 5;
    ShowTank();
    CamouflagesShopWindow* screen = OpenScreen(CamouflagesShopWindow::PlaceType::Decal);
    // Decal 1 goes to the second slot and decal 4 to the third, so the second tap does not push
    // out the first. The camouflage slot stays 0.
    Item(screen, 1)->Select();
    Item(screen, 4)->Select();
    EXPECT_EQ(HangarPurchase::Equipment(kStarter), (IntList{0, 1, 4}));
    EXPECT_TRUE(Item(screen, 1)->Worn());
    EXPECT_TRUE(Item(screen, 4)->Worn());
    // Decal 1 is already worn, and tapping it again does not bring the frame back to it: with two
    // decals worn, their order decides and not the last tap.
    Item(screen, 1)->Select();
    EXPECT_EQ(screen->elementSelector->Parent(), Item(screen, 4)->GetNode())
        << "the frame goes to the later of the worn decals";
}

TEST_F(CamoShopTest, WithoutATankOnDisplayTapsDoNothing) {
    StaticData::BoughtCamouflages = {0, 2};
    StaticData::PlayerParams.Level = 5;
    CamouflagesShopWindow* screen = OpenScreen();
    engine::Node* frameParent = screen->elementSelector->Parent();
    // Item 2 is owned, and the same tap puts it on in the test with a tank, so only the lack of a
    // tank on display can stop it here.
    Item(screen, 2)->Select();
    EXPECT_EQ(TankShopWindow::CurrentTank(), nullptr);
    EXPECT_EQ(screen->elementSelector->Parent(), frameParent);
    EXPECT_EQ(HangarPurchase::Equipment(kStarter), (IntList{0, 0, 0})) << "not even an owned item goes on";
}

// One axis at most is scaled down and the rest stay at 1. The result depends on both numbers and
// not only on their quotient: 0.5 in 1 shrinks y to 0.5, while 1 in 2 shrinks x to 0.5.
TEST_F(CamoShopTest, AspectFit) {
    struct Case {
        float texture, parent;
        engine::Vector3 scale;
    };
    const Case cases[] = {
        {1.0f, 1.0f, {1.0f, 1.0f, 1.0f}},
        {2.0f, 1.0f, {0.5f, 1.0f, 1.0f}},
        {0.5f, 1.0f, {1.0f, 0.5f, 1.0f}},
        {1.0f, 2.0f, {0.5f, 1.0f, 1.0f}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CamouflagesShopElement::AspectScale(c.texture, c.parent), c.scale) << c.texture << " " << c.parent;
}

}  // namespace
