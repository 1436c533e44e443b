#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "game/core/common/EmptyBehaviour.h"
#include "game/core/tables/TankParams.h"
#include "game/core/tables/TankStat.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The tank catalogue: the data asset "TankParamsList", loaded on first use and shared for the run. A newer copy of
// the tank records, cached in the engine's preference store with its version, replaces the asset's records; the
// copy is written by the data-table text parser (see DataTableText), which in this game is only ever handed an
// empty text.
class TankParamsList {
public:
    // In catalogue order.
    std::vector<::TankParams> TankParams;
    // One display entry per stat type.
    std::vector<TankStatWithIcon> TankStats;
    std::vector<TankClass> TankClasses;
    // The version of the records in use; "0" unless the asset sets it.
    std::string Version = "0";
    // The hidden host of the download routine while it runs.
    engine::Ref<EmptyBehaviour> loadObject;

    // The catalogue; loaded on first use.
    static TankParamsList& Instant();

    // The first tank whose ID is `id`; the first tank of the catalogue when none has it (logged once per ID).
    static const ::TankParams& GetTank(int32_t id);
    // The tank's Strenght plus 5 for every level that the first technology has for the tank's class.
    static float GetMaxTankStrenght(int32_t id);
    // The tanks with min <= Strenght <= max, in catalogue order.
    static std::vector<const ::TankParams*> GetTanksByStrenght(float min, float max);
    // The strongest tank whose Strenght is at most `strenght`; ties keep the earlier tank, and tank 0 is the
    // answer when none fits.
    static const ::TankParams& GetTankByStrenght(float strenght);
    // The display entry of that stat type.
    static const TankStatWithIcon& GetTankStat(TankStat::StatType type);

    // The download routine: hands the parser an empty text and ends.
    static engine::Routine LoadFromGD();
    static void LoadFromGDSimple();
    // Reads a table text into the tank records; on success sets Version and writes the cached copy. A text that
    // fails (a missing or old version row, a number that cannot be read, a row before any tank was named, a
    // missing cell) changes nothing. Ends with DestroyLoadObject in every case.
    static void Parser(const std::string& handlerText);
    static void DestroyLoadObject();

    // Entries of the cached copy in the engine's preference store.
    static constexpr const char* VersionPrefsKey = "TankParamsListVersion";
    static constexpr const char* RecordsPrefsName = "TankParamsListTankParams";

    // The next use loads the catalogue again.
    static void ResetForTests();

private:
    static void Load();
    // Applies the rows to `tanks`; throws on any failure.
    static void ApplyRows(const std::vector<std::vector<std::string>>& rows, std::vector<::TankParams>& tanks,
                          size_t classCount);

    static inline std::unique_ptr<TankParamsList> _instant;
    static inline std::map<TankStat::StatType, TankStatWithIcon> tankStatsDictionary;
    static inline bool tankStatsBuilt = false;
};
