#pragma once

#include "engine/data/Prefs.h"
#include "game/core/store/SavePrefs.h"
#include "game/core/tables/DataTableText.h"

#include <exception>
#include <string>
#include <vector>

// The downloaded update of a game-data table: the text's rows are applied to a copy of the records, and only a
// table that parsed whole replaces them (in place, since the records are shared) and is kept, encrypted, for the
// next run. A text that does not fit leaves the records and their version as they were.
template <class Record, class Apply>
void ApplyDataTableUpdate(const std::string& text, std::vector<Record>& records, std::string& version,
                          const char* recordsPrefsName, const char* versionPrefsKey, Apply apply) {
    try {
        const std::vector<DataTableText::Row> rows = DataTableText::Split(text);
        const std::string newVersion = DataTableText::CheckVersion(rows, version);
        std::vector<Record> work = records;
        apply(rows, work);
        for (size_t i = 0; i < work.size() && i < records.size(); ++i)
            records[i] = std::move(work[i]);
        version = newVersion;
        try {
            engine::Prefs& prefs = engine::Prefs::Get();
            prefs.SetString(Korvalde::SavePrefs::SHA1(recordsPrefsName),
                            Korvalde::SavePrefs::ConvertToHex(Korvalde::SavePrefs::EncryptByRijndael(
                                Korvalde::SavePrefs::SerializeToBytes(records))));
            prefs.SetString(versionPrefsKey, newVersion);
        } catch (const std::exception&) {
            // The table in memory is good; only the copy for the next run is lost.
        }
    } catch (const std::exception&) {
        // A table text that does not fit leaves the catalogue as it was.
    }
}
