/*
 * Registers two argument-free functions that each answer with a one-row "version" table. The
 * handlers hold `settings` by reference and read it on each call, so it must outlive the table.
 */
#include "server/functions/VersionFunctions.h"

#include "server/wire/ReplyTable.h"

namespace tbserver {

void VersionFunctions::Register(FunctionTable& table, const ServerSettings& settings) {
    table.Add(
        {"GetLockVersion", SqlCall::Form::SelectAllFrom, {}},
        [&settings](const Arguments&, Connection&) {
            return ReplyTable({"version"}).Row({settings.lockVersion}).Text();
        },
        FunctionTable::Effect::Reads);
    table.Add(
        {"GetVersion", SqlCall::Form::SelectValue, {}},
        [&settings](const Arguments&, Connection&) {
            return ReplyTable({"version"}).Row({settings.latestVersion}).Text();
        },
        FunctionTable::Effect::Reads);
}

}  // namespace tbserver
