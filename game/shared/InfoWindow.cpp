/*
 * Shows one shared window with a topic about a currency or a chest. The static calls fetch the
 * window through Instance, which makes it when needed, and pass on to the member of the same
 * topic. Each topic first clears everything with DisableAll, then switches on its own parts, fills
 * the texts and calls Show. Show and Hide both run through Animate, which keeps a single running
 * sequence for fade and scale.
 */
#include "game/shared/InfoWindow.h"

#include "engine/anim/NodeTweens.h"
#include "engine/anim/Tweens.h"
#include "engine/anim/UiTweens.h"
#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/text/NumberFormat.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/common/Constants.h"
#include "game/core/common/Localizator.h"
#include "game/core/player/PlayerInfo.h"

#include <initializer_list>

ENGINE_REGISTER_COMPONENT(InfoWindow)

namespace {

constexpr float kShowTime = 0.3f;

// Template references may be unset, so these helpers skip a missing part and the topics need no
// checks of their own.
template <class T>
void SetShown(const engine::Ref<T>& part, bool shown) {
    if (part) part->GetNode()->SetActive(shown);
}

void SetShown(const engine::Ref<engine::Node>& part, bool shown) {
    if (part) part->SetActive(shown);
}

void SetText(const engine::Ref<engine::ui::Text>& text, const std::string& value) {
    if (text) text->SetText(value);
}

}  // namespace

// Null when neither the scene nor the template yields a window, so the static calls test the
// result before using it.
InfoWindow* InfoWindow::Instance() {
    if (!_instantiate) GenerateWindow();
    return _instantiate.Get();
}

void InfoWindow::ShowSilverStatic() {
    if (InfoWindow* window = Instance()) window->ShowSilver();
}

void InfoWindow::ShowGoldStatic() {
    if (InfoWindow* window = Instance()) window->ShowGold();
}

void InfoWindow::ShowFreeChestStatic() {
    if (InfoWindow* window = Instance()) window->ShowFreeChest();
}

void InfoWindow::ShowBattleChestStatic() {
    if (InfoWindow* window = Instance()) window->ShowBattleChest();
}

void InfoWindow::GenerateWindow() {
    // The search includes inactive nodes, because a hidden window is switched off and would
    // otherwise be missed and made twice.
    InfoWindow* window = engine::FindObjectOfType<InfoWindow>(true);
    if (!window)
        if (engine::Node* copy = engine::Resources::Get().Instantiate(TemplateName))
            window = copy->GetComponentInChildren<InfoWindow>(true);
    if (!window) return;
    engine::Node* node = window->GetNode();
    engine::ui::CanvasGroup* group = node->GetComponent<engine::ui::CanvasGroup>();
    // The fade needs a canvas group, so one is added when the node has none.
    window->_canvasGroup.Reset(group ? group : node->AddComponent<engine::ui::CanvasGroup>());
    // Alpha and scale start at zero, so the first show grows from nothing.
    window->_canvasGroup->SetAlpha(0.0f);
    if (window->Window) window->Window->SetLocalScale(engine::Vec3::Zero);
    _instantiate.Reset(window);
    window->Hide();
}

// Leaves Name alone, since each topic sets it; the chest topics leave Description hidden.
void InfoWindow::DisableAll() {
    for (const auto* icon : {&GoldIcon, &SilverIcon, &FreeChestIcon, &BattleChestIcon})
        SetShown(*icon, false);
    SetShown(Description, false);
    for (const auto* group : {&Money, &FreeChest, &BattleChest, &SilverMoney, &GoldMoney})
        SetShown(*group, false);
}

void InfoWindow::ShowSilver() {
    DisableAll();
    SetShown(SilverIcon, true);
    SetText(Name, Localizator::s("SilverMoney"));
    SetText(Description, Localizator::s("IngameMoney"));
    SetShown(Description, true);
    SetShown(Money, true);
    SetShown(SilverMoney, true);
    Show();
}

void InfoWindow::ShowGold() {
    DisableAll();
    SetShown(GoldIcon, true);
    SetText(Name, Localizator::s("GoldMoney"));
    SetText(Description, Localizator::s("PremiumMoney"));
    SetShown(Description, true);
    // Money holds for both currencies and is switched on together with the group of the one shown.
    SetShown(Money, true);
    SetShown(GoldMoney, true);
    Show();
}

void InfoWindow::ShowFreeChest() {
    DisableAll();
    SetShown(FreeChestIcon, true);
    SetText(Name, Localizator::s("FreeCase"));
    SetShown(FreeChest, true);
    Show();
}

void InfoWindow::ShowBattleChest() {
    DisableAll();
    SetShown(BattleChestIcon, true);
    SetText(Name, Localizator::s("BattleCase"));
    SetShown(BattleChest, true);
    // Read anew at each show, so the count is current when the window opens: the medals held, a
    // slash, then the number a battle case takes.
    SetText(MedalHave, Localizator::s("youhave") + " " +
                           engine::text::FormatNumber(PlayerInfo::Get(PlayerInfo::Param::DeathmatchToken)) + "/" +
                           std::to_string(Constants::BATTLE_CASE_MEDALS));
    Show();
}

void InfoWindow::Show() {
    // The node must be active before the animation, as a finished hide has switched it off.
    GetNode()->SetActive(true);
    Animate(1.0f, false);
    _isActive = true;
}

void InfoWindow::Hide() {
    Animate(0.0f, true);
    // Cleared at once, so isActive is already false while the window still fades out.
    _isActive = false;
}

void InfoWindow::Animate(float to, bool deactivateAtEnd) {
    // The running sequence has to go first: two would pull alpha and scale in different
    // directions, and the end of an earlier hide would switch off a window that was just shown
    // again.
    _showSequence->Kill();
    engine::Sequence sequence = engine::Tweens::NewSequence(engine::Ref<engine::Object>(this));
    if (_canvasGroup) sequence.Join(engine::UiTweens::Fade(_canvasGroup.Get(), to, kShowTime));
    if (Window) sequence.Join(engine::NodeTweens::Scale(Window.Get(), to, kShowTime));
    sequence.AppendInterval(0.0f);
    sequence.SetUpdateMode(engine::UpdateMode::RealTime);
    // Only a hide switches the node off, and only at the end, so the fade out stays visible.
    if (deactivateAtEnd) sequence.OnComplete([this] { GetNode()->SetActive(false); });
    *_showSequence = sequence;
}

void InfoWindow::OnDestroy() {
    // Only the registered window clears the reference, so destroying another copy leaves it in
    // place; the next use then makes a new window if needed.
    if (_instantiate.Get() == this) _instantiate.Reset();
}
