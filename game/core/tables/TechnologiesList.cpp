/*
 * Loads the technology catalogue on first use, lets a newer cached copy replace its technologies,
 * and can apply a text table to it. Parser passes the rows to ApplyRows, which writes stat values
 * into the levels of the current tank class and adds levels where a row is longer than the list.
 * CheckRequirementLevel then numbers the requirements of the added levels, so it has to run after
 * the rows.
 */
#include "game/core/tables/TechnologiesList.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/data/Prefs.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/tables/AssetJson.h"
#include "game/core/tables/DataTableText.h"
#include "game/core/tables/DataTableUpdate.h"

#include <exception>
#include <stdexcept>
#include <utility>

void from_json(const nlohmann::json& j, TechnologiesList& list) {
    list.Technologies = j.value("Technologies", std::vector<Technology>{});
    list.LevelIcons.clear();
    // An empty name becomes a null sprite instead of being skipped, so the icons after it keep
    // their positions: "a", "", "b" gives three entries with the middle one null. The list is
    // cleared first because the function appends.
    for (const std::string& name : j.value("LevelIcons", std::vector<std::string>{}))
        list.LevelIcons.push_back(name.empty() ? nullptr : engine::Resources::Get().LoadSprite(name));
    list.Version = j.value("Version", std::string("0"));
}

namespace {

using Row = DataTableText::Row;
using StatType = TankStat::StatType;

// The catalogue and the per-tank level arrays are indexed by ID, so IDs must be the positions.
bool IdsArePositions(const std::vector<Technology>& technologies) {
    // Accepts an empty list, which is why Load tests the cached copy for emptiness separately.
    for (size_t i = 0; i < technologies.size(); ++i)
        if (technologies[i].ID != static_cast<int32_t>(i)) return false;
    return true;
}

// How a table number becomes the stored one: MinusOne turns 1.25 into 0.25, Percent turns 15 into
// 0.15, None keeps it.
enum class Change { None, MinusOne, Percent };

// A row that writes one stat into the levels of one class of the first technology of a kind.
struct StatRow {
    const char* key;
    Technology::Type technology;
    StatType stat;
    size_t entry;  // 0: the technology's own stat, 1: the second stat
    Change change;
    // When false, the row fills only levels that exist already and its surplus values are dropped.
    bool growsLevels;
};

// The Defence technology has two rows: the first writes entry 0 and may add levels, the second
// writes entry 1 of the levels present when it is read, so their order in the text matters.
const StatRow kStatRows[] = {
    {"\u0443\u0440\u043e\u043d, \u0435\u0434", Technology::Type::Gun, StatType::Damage, 0, Change::MinusOne, true},
    // The last letter is a Latin "c".
    {"\u043f\u0435\u0440\u0435\u0437\u0430\u0440\u044f\u0434\u043a\u0430, c", Technology::Type::Tower,
     StatType::ShootSpeed, 0, Change::MinusOne, true},
    {"\u043f\u0440\u043e\u0447\u043d\u043e\u0441\u0442\u044c, \u0435\u0434", Technology::Type::Armor, StatType::Health,
     0, Change::None, true},
    {"\u0441\u043a\u043e\u0440\u043e\u0441\u0442\u044c", Technology::Type::Engine, StatType::Speed, 0, Change::MinusOne,
     true},
    {"\u043c\u043e\u0431\u0438\u043b\u044c\u043d\u043e\u0441\u0442\u044c", Technology::Type::Track, StatType::Mobility,
     0, Change::MinusOne, true},
    {"\u0437\u0430\u0449\u0438\u0442\u0430", Technology::Type::Defence, StatType::Defence, 0, Change::Percent, true},
    {"\u0441\u043d\u0438\u0436\u0435\u043d\u0438\u0435 \u0441\u043a\u043e\u0440\u043e\u0441\u0442\u0438",
     Technology::Type::Defence, StatType::Speed, 1, Change::None, false},
};

// Returns the live list, so callers can grow it. The negative test comes first because the cast to
// size_t would turn -1 into a huge index.
std::vector<Technology::TechnologyLevel>& ClassLevels(Technology& tech, int32_t tankClass) {
    if (tankClass < 0 || static_cast<size_t>(tankClass) >= tech.TankClass.size())
        throw std::runtime_error("the tank class " + std::to_string(tankClass) + " is not in the technology's table");
    return tech.TankClass[static_cast<size_t>(tankClass)].Levels;
}

}  // namespace

TechnologiesList& TechnologiesList::Instance() {
    Init();
    return *instance;
}

void TechnologiesList::Init() {
    if (!instance) Load();
}

void TechnologiesList::Load() {
    // Set before the routine below starts, because Parser calls Instance, which would load again
    // while the pointer is null.
    instance = std::make_unique<TechnologiesList>(
        AssetJson::Load<TechnologiesList>("TechnologiesList").value_or(TechnologiesList{}));
    TechnologiesList& list = *instance;
    if (!IdsArePositions(list.Technologies))
        engine::Log::Error("TechnologiesList: the technology IDs of the asset are not 0, 1, 2, ... in catalogue order");

    engine::Prefs& prefs = engine::Prefs::Get();
    if (prefs.HasKey(VersionPrefsKey)) {
        try {
            const std::string cachedVersion = prefs.GetString(VersionPrefsKey);
            // Only a strictly higher cached version is considered. The records are decoded and
            // checked in a local, so a failure on the way leaves the asset's technologies and
            // version untouched.
            if (DataTableText::VersionNumber(list.Version) < DataTableText::VersionNumber(cachedVersion)) {
                const std::string name = Korvalde::SavePrefs::SHA1(RecordsPrefsName);
                if (prefs.HasKey(name)) {
                    auto technologies = Korvalde::SavePrefs::DeserializeFromBytes<std::vector<Technology>>(
                        Korvalde::SavePrefs::DecryptByRijndael(
                            Korvalde::SavePrefs::ConvertFromHex(prefs.GetString(name))));
                    if (technologies.empty() || !IdsArePositions(technologies))
                        throw std::runtime_error("its technology IDs are not 0, 1, 2, ... in catalogue order");
                    list.Technologies = std::move(technologies);
                }
                list.Version = cachedVersion;
            }
        } catch (const std::exception& e) {
            engine::Log::Info(
                std::string("TechnologiesList: the cached technology table cannot be read, the asset's is used: ") +
                e.what());
        }
    }

    try {
        engine::Node* host = engine::Node::Create("loadObject");
        engine::KeepAcrossLoads(host);
        // Stored before the routine starts, so that DestroyLoadObject can find the host when the
        // routine reaches it.
        list.loadObject = host->AddComponent<EmptyBehaviour>();
        list.loadObject->StartRoutine(LoadFromGD());
    } catch (const std::exception& e) {
        engine::Log::Info(std::string("TechnologiesList: the table download cannot start: ") + e.what());
    }
}

// The pointer refers to the catalogue's own record and must not be kept across ResetForTests.
const Technology* TechnologiesList::GetTechnology(Technology::Type type) {
    for (const Technology& tech : Instance().Technologies)
        if (tech.TechnoType == type) return &tech;
    return nullptr;
}

engine::Routine TechnologiesList::LoadFromGD() {
    Parser("");
    co_return;
}

void TechnologiesList::LoadFromGDSimple() {
    Parser("");
}

void TechnologiesList::Parser(const std::string& handlerText) {
    TechnologiesList& list = Instance();
    ApplyDataTableUpdate(handlerText, list.Technologies, list.Version, RecordsPrefsName, VersionPrefsKey,
                         [](const std::vector<Row>& rows, std::vector<Technology>& technologies) {
                             // The rows and the requirement fill work on a whole list object, so
                             // the technologies are moved into a temporary one and back. If either
                             // step throws, the argument stays moved-from; leaving the catalogue
                             // unchanged on failure therefore rests on the updater passing a
                             // working copy.
                             TechnologiesList work;
                             work.Technologies = std::move(technologies);
                             ApplyRows(rows, work);
                             work.CheckRequirementLevel();
                             technologies = std::move(work.Technologies);
                         });
    DestroyLoadObject();
}

void TechnologiesList::ApplyRows(const std::vector<Row>& rows, TechnologiesList& list) {
    int32_t currentClass = 0;
    for (const Row& row : rows) {
        const std::string key = DataTableText::Key(row);
        if (key.empty()) continue;
        if (key == "class") {
            // The number is not checked here. A class outside the table throws only when a stat
            // row uses it.
            currentClass = DataTableText::WholeNumber(DataTableText::Cell(row, 1));
            continue;
        }
        const StatRow* action = nullptr;
        for (const StatRow& candidate : kStatRows)
            if (key == candidate.key) action = &candidate;
        // Rows with unknown keys are skipped, whereas a known key whose technology is absent
        // throws.
        if (action == nullptr) continue;

        Technology* tech = nullptr;
        for (Technology& candidate : list.Technologies) {
            if (candidate.TechnoType == action->technology) {
                tech = &candidate;
                break;
            }
        }
        if (tech == nullptr) throw std::runtime_error("the catalogue has no technology for a row");

        std::vector<float> values = GetFloatValuesFromRow(row);
        // Levels are counted on the raw values, before the change below. A cell of 1 becomes 0
        // under MinusOne and would then look like an unset level.
        if (action->growsLevels) CheckTechologiesLevel(*tech, currentClass, values);
        for (float& value : values) {
            // A blank cell was read as 0 and has to stay 0; MinusOne would otherwise store -1 for
            // it.
            if (value == 0.0f) continue;
            if (action->change == Change::MinusOne) value = value - 1.0f;
            if (action->change == Change::Percent) value = value / 100.0f;
        }
        std::vector<Technology::TechnologyLevel>& levels = ClassLevels(*tech, currentClass);
        // Value i belongs to level i, and the shorter of the two lists ends the loop. A zero
        // within that range is written like any other value.
        for (size_t i = 0; i < values.size() && i < levels.size(); ++i) {
            std::vector<TankStat>& stats = levels[i].TankStats;
            // Makes room up to the entry being written. When the second stat arrives first, entry
            // 0 is filled with a default stat of Damage and 0.
            if (stats.size() <= action->entry) stats.resize(action->entry + 1);
            stats[action->entry] = TankStat{action->stat, values[i]};
        }
    }
}

std::vector<float> TechnologiesList::GetFloatValuesFromRow(const std::vector<std::string>& row) {
    std::vector<float> values;
    // Blank cells are kept as 0 instead of being dropped, so that the values after them stay on
    // their own levels.
    for (size_t n = 1; n < row.size(); ++n)
        values.push_back(row[n].empty() || row[n] == "\r" ? 0.0f : DataTableText::Number(row[n]));
    return values;
}

void TechnologiesList::CheckTechologiesLevel(Technology& tech, int32_t tankClass, const std::vector<float>& values) {
    size_t count = 0;
    // Zeros between values count and trailing ones do not: 1.1, 0, 1.3, 0 gives 3. The list is
    // never shortened.
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i] != 0.0f) count = i + 1;
    std::vector<Technology::TechnologyLevel>& levels = ClassLevels(tech, tankClass);
    // New levels come with the requirement (Level, 0), which the requirement fill then counts on from the level
    // before.
    if (levels.size() < count) levels.resize(count);
}

void TechnologiesList::CheckRequirementLevel() {
    for (Technology& tech : Technologies) {
        for (Technology::TankClassTechnologies& tankClass : tech.TankClass) {
            auto& levels = tankClass.Levels;
            // Starts at the second level because the first has nothing to count on from. Values 3,
            // 0, 0 become 3, 4, 5, since each filled level serves as the previous one for the
            // next. A list that starts with 0, 0 keeps both zeros.
            for (size_t i = 1; i < levels.size(); ++i) {
                const float previous = levels[i - 1].Requirement.Value;
                if (levels[i].Requirement.Value == 0.0f && previous > 0.0f)
                    levels[i].Requirement.Value = previous + 1.0f;
            }
        }
    }
}

void TechnologiesList::DestroyLoadObject() {
    // Uses the pointer itself, not Instance, so that the call never loads a catalogue.
    if (instance && instance->loadObject) engine::Destroy(instance->loadObject->GetNode());
}

void TechnologiesList::ResetForTests() {
    instance.reset();
}
