/*
 * Shows another player's profile from a snapshot. A static initializer hands ShowStatic to the
 * leaderboard rows, so they can open the popup through a function pointer. ShowStatic finds or
 * makes the shared instance, then Show turns the snapshot into display values, has
 * PlayerProfileView draw them and opens the popup through its animator, or by activating the node
 * when it has none.
 */
#include "game/hangar/profile/PlayerInfoPopup.h"

#include "engine/core/Find.h"
#include "engine/core/Node.h"
#include "engine/data/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/common/Constants.h"
#include "game/hangar/profile/PlayerProfileView.h"
#include "game/interface/IElementAnimator.h"
#include "game/shared/LeaderboardPlayer.h"
#include "game/shared/NameTextField.h"

ENGINE_REGISTER_COMPONENT(PlayerInfoPopup)

namespace {
// A leaderboard row opens the player it shows.
const bool registered = (LeaderboardPlayer::showProfile = &PlayerInfoPopup::ShowStatic, true);
}  // namespace

PlayerInfoPopup::PlayerInfoPopup(const PlayerInfoPopup&) = default;

void PlayerInfoPopup::Awake() {
    instance.Reset(this);
}

void PlayerInfoPopup::OnDestroy() {
    // Another popup may have become the instance since, and destroying this one must not clear
    // that reference.
    if (instance == this) instance.Reset();
}

IElementAnimator* PlayerInfoPopup::Animator() {
    // Looked up on first need and cached; a popup without an animator repeats the lookup on each
    // call.
    if (!_animator)
        if (auto* animator = GetNode()->GetComponent<IElementAnimator>())
            _animator.Reset(dynamic_cast<engine::Component*>(animator));
    return dynamic_cast<IElementAnimator*>(_animator.Get());
}

void PlayerInfoPopup::ShowStatic(const DataBaseManager::PlayerSnapshot& player) {
    if (!instance) {
        PlayerInfoPopup* popup = engine::FindObjectOfType<PlayerInfoPopup>(true);
        if (!popup)
            if (engine::Node* copy = engine::Resources::Get().Instantiate(TemplateName))
                popup = copy->GetComponentInChildren<PlayerInfoPopup>(true);
        if (!popup) return;
        // Set here as well as in Awake, so the call below does not depend on Awake having run.
        instance.Reset(popup);
    }
    instance->Show(player);
}

void PlayerInfoPopup::Show(const DataBaseManager::PlayerSnapshot& player) {
    IElementAnimator* animator = Animator();
    // The animator is initialised once, ahead of its first Show, and not again on later openings.
    if (animator && !*_animatorReady) {
        animator->Init(false);
        *_animatorReady = true;
    }
    const int32_t level = player.PlayerParams.Level;
    PlayerProfileView::Values values;
    values.region = player.PlayerParams.Region;
    values.name = player.PlayerParams.Name;
    values.level = level;
    // The snapshot holds total experience, so what the level already took is subtracted: a total
    // of 1500 with 1200 for the level leaves 300, shown against the need computed for level + 1.
    values.exp = player.Experience - static_cast<int32_t>(Constants::AllExpToLevel(level));
    values.need = static_cast<int32_t>(Constants::ExpToLevel(level + 1));
    values.kills = static_cast<float>(player.Kills);
    values.deaths = static_cast<float>(player.Deaths);
    values.fights = static_cast<float>(player.GameStart);
    values.wins = static_cast<float>(player.GameWon);
    values.accuracy = static_cast<float>(player.Accuracy);
    values.tankId = player.PlayerParams.TankID;
    // These references are matched by position, so their order must follow the order
    // PlayerProfileView expects.
    PlayerProfileView::Draw({playerFlag.Get(), playerName.Get(), rankIcon.Get(), rankName.Get(), tankIcon.Get(),
                             tankName.Get(), levelText.Get(), expText.Get(), expLeft.Get(), expFill.Get(), fights.Get(),
                             deaths.Get(), kills.Get(), wins.Get(), accus.Get(), effecs.Get()},
                            values);
    if (animator)
        animator->Show();
    else
        GetNode()->SetActive(true);
}

void PlayerInfoPopup::Hide() {
    if (IElementAnimator* animator = Animator())
        animator->Hide(nullptr);
    else
        GetNode()->SetActive(false);
}
