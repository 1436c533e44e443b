#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/common/EmptyBehaviour.h"
#include "game/core/tables/Technology.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The technology catalogue: the data asset "TechnologiesList", loaded on first use and shared for the run. Like
// the tank catalogue, a newer cached copy replaces the asset's records, and the data-table text parser can fill it
// (in this game it is only ever handed an empty text).
class TechnologiesList {
public:
    // In catalogue order.
    std::vector<Technology> Technologies;
    // One sprite per level.
    std::vector<std::shared_ptr<const engine::Sprite>> LevelIcons;
    // "0" unless the asset sets it.
    std::string Version = "0";
    engine::Ref<EmptyBehaviour> loadObject;

    // Init, then the catalogue.
    static TechnologiesList& Instance();
    // Loads the catalogue on first use; later calls do nothing.
    static void Init();
    // The first technology of that kind; none when the catalogue has none.
    static const Technology* GetTechnology(Technology::Type type);

    static engine::Routine LoadFromGD();
    static void LoadFromGDSimple();
    // Reads a table text into the catalogue, rows acting on a current tank class that starts at 0; on success sets
    // Version and writes the cached copy. A text that fails changes nothing. Ends with DestroyLoadObject.
    static void Parser(const std::string& handlerText);
    static void DestroyLoadObject();
    // One value per cell after the key: an empty cell or a lone carriage return gives 0, any other cell its
    // number (',' read as '.'). Throws for a cell that is no number.
    static std::vector<float> GetFloatValuesFromRow(const std::vector<std::string>& row);
    // Grows the class's level list to the count of values up to the last non-zero one (new levels are empty and
    // need level 0). Throws when the class is not in the technology's table.
    static void CheckTechologiesLevel(Technology& tech, int32_t tankClass, const std::vector<float>& values);
    // A level whose requirement value is 0 after a level whose value is above 0 gets that value plus 1, in order,
    // so a run of unset levels counts up by one per level.
    void CheckRequirementLevel();

    static constexpr const char* VersionPrefsKey = "TechnologiesListVersion";
    static constexpr const char* RecordsPrefsName = "TechnologiesList";

    // The next use loads the catalogue again.
    static void ResetForTests();

private:
    static void Load();
    static void ApplyRows(const std::vector<std::vector<std::string>>& rows, TechnologiesList& list);

    static inline std::unique_ptr<TechnologiesList> instance;
};
