/*
 * Lets the player found a clan for a price. ShowStatic finds or creates the single popup, and
 * Create checks sign-in and money before CreateClanRequest takes the price and sends the name.
 * CreateClanHandler then closes the popup and refreshes the clan screen on "DONE", or gives the
 * price back and shows an error for any other reply. The price is thus held from sending until the
 * reply, and charge and refund must stay equal.
 */
#include "game/hangar/clans/CreateClanPopup.h"

#include "engine/core/Find.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/text/NumberFormat.h"
#include "engine/text/Utf16.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/PlayerInfo.h"
#include "game/core/player/StaticData.h"
#include "game/core/server/GameCenterManager.h"
#include "game/core/server/SQLStatement.h"
#include "game/hangar/clans/ClanWindow.h"
#include "game/hangar/shops/HangarPurchase.h"
#include "game/interface/AnimatedButton.h"
#include "game/interface/IElementAnimator.h"
#include "game/interface/PopupWindow.h"
#include "game/interface/WaitPopup.h"

ENGINE_REGISTER_COMPONENT(CreateClanPopup)

CreateClanPopup::CreateClanPopup(const CreateClanPopup&) = default;

namespace {

// Undoes exactly one charge of CreateClanRequest and saves at once, as the charge did. Calling it
// without a charge before it would give money away.
void Refund() {
    PlayerInfo::Add(PlayerInfo::Param::Money, CreateClanPopup::createPrice);
    StaticData::Save();
}

void ShowError(const char* key) {
    PopupWindow::Show(Localizator::s("error"), Localizator::s(key), 1, nullptr, nullptr);
}

}  // namespace

void CreateClanPopup::Awake() {
    instance.Reset(this);
}

void CreateClanPopup::OnDestroy() {
    if (instance == this) instance.Reset();
}

// Null when no animator is set or it lacks the interface; Show and Hide then switch the node
// directly.
IElementAnimator* CreateClanPopup::Animator() const {
    return dynamic_cast<IElementAnimator*>(animator.Get());
}

void CreateClanPopup::ShowStatic() {
    // The lookup runs only while no popup is known: first one already in the scene, then a new one
    // from the template. It is bound here without waiting for Awake, and its animator is
    // initialised before the first Show.
    if (!instance) {
        CreateClanPopup* popup = engine::FindObjectOfType<CreateClanPopup>(true);
        if (!popup)
            if (engine::Node* copy = engine::Resources::Get().Instantiate(TemplateName))
                popup = copy->GetComponentInChildren<CreateClanPopup>(true);
        if (!popup) return;
        instance.Reset(popup);
        if (IElementAnimator* a = popup->Animator()) a->Init(false);
    }
    instance->Show();
}

void CreateClanPopup::StaticHide() {
    if (instance) instance->Hide();
}

void CreateClanPopup::Show() {
    if (inputField) inputField->SetText("");
    if (priceText) priceText->SetText(engine::text::FormatNumber(createPrice, "F0"));
    // Runs after the field is cleared, so the button is judged on the empty field and not on the
    // name typed last time.
    CheckInputLenght();
    if (IElementAnimator* a = Animator()) {
        GetNode()->SetActive(true);
        a->Show();
    } else {
        GetNode()->SetActive(true);
    }
}

void CreateClanPopup::Hide() {
    if (IElementAnimator* a = Animator())
        a->Hide(nullptr);
    else
        GetNode()->SetActive(false);
}

void CreateClanPopup::CheckInputLenght() {
    // Counts UTF-16 units, so a character outside the basic plane, such as most emoji, counts as
    // two. With no input the length is 0.
    const size_t length = inputField ? engine::text::Utf16Length(inputField->GetText()) : 0;
    if (createButton) createButton->interactable(length >= minNameLength);
}

void CreateClanPopup::Create() {
    if (!GameCenterManager::Autorized() || GameCenterManager::PlayerID().empty()) return;
    if (!PlayerInfo::Check(PlayerInfo::Param::Money, createPrice)) {
        HangarPurchase::AskForMoney(PlayerInfo::Param::Money);
        return;
    }
    CreateClanRequest(inputField ? inputField->GetText() : std::string());
}

void CreateClanPopup::CreateClanRequest(const std::string& name) {
    if (!ClanWindow::CanAsk()) return;
    // Checked again where it is spent: whatever ran since the button was pressed may have spent the silver.
    if (!PlayerInfo::Check(PlayerInfo::Param::Money, createPrice)) {
        HangarPurchase::AskForMoney(PlayerInfo::Param::Money);
        return;
    }
    // Built before the money is taken, so a name that cannot be written into a statement costs
    // nothing.
    std::string statement;
    try {
        statement = SQLStatement::SelectAllFrom("CreateClan").Text(GameCenterManager::PlayerID()).Text(name).Build();
    } catch (const std::exception& e) {
        engine::Log::Info("Exception: CreateClanPopup.CreateClanRequest sql fail");
        engine::Log::Info(e.what());
        return;
    }
    // Charged and saved before sending, so the same money cannot be spent elsewhere while the
    // reply is awaited; CreateClanHandler returns it on failure.
    PlayerInfo::Add(PlayerInfo::Param::Money, -createPrice);
    StaticData::Save();
    WaitPopup::Show(3.0f);
    ClanWindow::SendRequest(
        [&statement] { return statement; },
        [](const DataBaseManager::Columns&, const DataBaseManager::Rows& rows) { CreateClanHandler(rows); }, "",
        "create clan from sql done", "Exception: CreateClanPopup.CreateClanRequest sql fail");
}

void CreateClanPopup::CreateClanHandler(const DataBaseManager::Rows& rows) {
    if (rows && !rows->empty()) WaitPopup::Hide();
    const auto code = ClanWindow::ReplyCode(rows);
    if (code && *code == "DONE") {
        // The refresh is passed as the completion so that it runs after the profile has the new
        // clan. Refreshed earlier, the window would still offer the create tab.
        ClanWindow::GetMyClan(&ClanWindow::ForceRefresh);
        StaticHide();
        return;
    }
    // The clan was not founded: the silver taken for it goes back.
    Refund();
    // A missing or empty code, a refused player and an unknown code all show the connection error;
    // only a taken name has a message of its own, as the player can act on it.
    if (!code || code->empty()) {
        engine::Log::Info("ERROR: CreateClanPopup.CreateClanHandler wrong anser from sql");
        if (code) engine::Log::Info(*code);
        ShowError("connection_error");
    } else if (*code == "ERROR_NameExist") {
        engine::Log::Info("ERROR: CreateClanPopup.CreateClanHandler " + *code);
        ShowError("clanname_exist");
    } else if (*code == "ERROR_NotAutorized" || *code == "ERROR_UserNotExist" || *code == "ERROR_UserInClan") {
        engine::Log::Info("ERROR: CreateClanPopup.CreateClanHandler " + *code);
        ShowError("connection_error");
    } else {
        engine::Log::Info("ERROR: CreateClanPopup.CreateClanHandler wrong anser from sql");
        engine::Log::Info(*code);
        ShowError("connection_error");
    }
}
