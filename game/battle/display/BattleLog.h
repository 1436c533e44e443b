#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RunTimeState.h"
#include "engine/data/Resources.h"
#include "game/core/common/ListIteratorBehaivor.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class BattleLogField;
class DestroybleObject;

namespace FightUI {

// The kill feed: rows of sender, icon and target that hide after a delay. Created on first use under the display's
// parent; it adds a row whenever every row is busy.
class BattleLog : public engine::Component {
public:
    enum class IconType : int32_t { Kill = 0 };

    BattleLog() = default;
    BattleLog(const BattleLog&) = default;

    // ---- set in the template ----
    // The first row, also the pattern of every further one.
    engine::Ref<BattleLogField> logField;
    // Paired by index with IconSprites.
    std::vector<IconType> IconTypes;
    std::vector<std::shared_ptr<const engine::Sprite>> IconSprites;

    static inline engine::Ref<BattleLog> instance;

    static void Show(const std::string& rightText, std::shared_ptr<const engine::Sprite> icon,
                     const std::string& leftText, float hideDelay);
    // The names of the two map objects around the icon; the sender's only when it is not the target.
    static void Show(DestroybleObject* sender, IconType icon, DestroybleObject* target, float hideDelay);

    void Init();
    size_t RowCount() const { return fields->list.size(); }

    void OnDestroy() override;

private:
    static BattleLog* Instance();
    BattleLogField* TakeRow();

    engine::RunTimeState<ListIteratorBehaivor<BattleLogField>> fields;
    engine::RunTimeState<std::map<IconType, std::shared_ptr<const engine::Sprite>>> icons;
};

}  // namespace FightUI
