#pragma once

#include "game/core/server/SQLCommand.h"

// A request whose reply is not read: its callback, if any, gets no columns and no rows.
class SQLCommandSendOnly : public SQLCommand {
public:
    SQLCommandSendOnly(std::string commandText, ReadOver onReadOver = {}, bool usePost = false,
                       float timeOutDelay = 2.0f, std::string commandTitle = "")
        : SQLCommand(std::move(commandText), std::move(onReadOver), usePost, timeOutDelay, std::move(commandTitle)) {}

    void RequestHandle(const engine::io::HttpResult&) override {}
};
