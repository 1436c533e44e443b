#pragma once

#include "game/core/server/SQLCommand.h"

// A request whose reply rows are read: the first line holds the column names, every further non-empty line a row,
// cells split at tabs and then decoded (ReplyCell).
class SQLCommandGetValues : public SQLCommand {
public:
    SQLCommandGetValues(std::string commandText, ReadOver onReadOver, bool usePost = false, float timeOutDelay = 2.0f,
                        std::string commandTitle = "")
        : SQLCommand(std::move(commandText), std::move(onReadOver), usePost, timeOutDelay, std::move(commandTitle)) {}

    void RequestHandle(const engine::io::HttpResult& request) override;

    // The reply split as RequestHandle reads it. Line feeds end lines; raw carriage returns stay in the cells.
    static void Split(const std::string& body, Columns& columns, Rows& rows);
};
