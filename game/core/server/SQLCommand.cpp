/*
 * Carries one request from its start to the hand-over of the queue. Execute starts a routine on a
 * host node; the routine builds the web request, waits for it, has the subclass read a good reply,
 * calls the completion callback and then reports to DataBaseManager, which starts the next one.
 * Both the early return and the normal end make that report, since the queue would otherwise stand
 * still.
 */
#include "game/core/server/SQLCommand.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/io/Http.h"
#include "engine/text/NumberFormat.h"
#include "game/core/server/DataBaseManager.h"
#include "game/core/common/EmptyBehaviour.h"

#include <cmath>
#include <exception>

SQLCommand::SQLCommand(std::string commandText, ReadOver onReadOver, bool usePost, float timeOutDelay,
                       std::string commandTitle)
    : CommandText(std::move(commandText)),
      OnReadOver(std::move(onReadOver)),
      UsePost(usePost),
      timeOutDelay(timeOutDelay),
      commandTitle(std::move(commandTitle)) {}

int SQLCommand::WholeSecondsTimeOut(float seconds) {
    // 2.0 stays 2 and 2.1 becomes 3, so the wait is not cut short by the fraction.
    return static_cast<int>(std::ceil(seconds));
}

std::string SQLCommand::TitlePart() const {
    return commandTitle.empty() ? std::string() : ", title: " + commandTitle;
}

void SQLCommand::Execute() {
    startTime = engine::text::DateTime::Now();
    engine::Node* node = engine::Node::Create("SQLCommand");
    engine::KeepAcrossLoads(node);
    host = node->AddComponent<EmptyBehaviour>();
    // shared_from_this needs the command to be owned by a shared_ptr already.
    host->StartRoutine(GetRequest(shared_from_this()));
}

std::shared_ptr<engine::io::HttpRequest> SQLCommand::MakeWebRequest() const {
    auto& http = engine::io::Http::Get();
    const std::string endpoint = DataBaseManager::EndpointAddress();
    const std::string security = DataBaseManager::GetSecurityPrefix(CommandText);
    const int timeOut = WholeSecondsTimeOut(timeOutDelay);
    // The clock part stays in the address even for a POST; only the statement moves into the form
    // body.
    if (UsePost) return http.PostForm(endpoint + "?" + security, {{"req", CommandText}}, timeOut);
    return http.Get(endpoint + "?req=" + engine::io::Http::EscapeQueryValue(CommandText) + security, timeOut);
}

void SQLCommand::DestroyHost() {
    if (host) engine::Destroy(host->GetNode());
    host.Reset();
}

void SQLCommand::Abandon() {
    if (!OnAbandoned) return;
    try {
        OnAbandoned();
    } catch (const std::exception& e) {
        // The queue must move on whatever the caller's continuation does.
        engine::Log::Info("SQLCommand.GetRequest handle ERROR" + TitlePart());
        engine::Log::Info(e.what());
    }
}

// `self` keeps the request alive while its routine runs, whoever else lets go of it.
engine::Routine SQLCommand::GetRequest(std::shared_ptr<SQLCommand> self) {
    std::shared_ptr<engine::io::HttpRequest> request;
    try {
        request = MakeWebRequest();
    } catch (const std::exception& e) {
        engine::Log::Info("SQLCommand.GetRequest constract ERROR" + TitlePart());
        engine::Log::Info(e.what());
        DestroyHost();
        Abandon();
        DataBaseManager::SQLCommandOver(self);
        co_return;
    }

    co_await request;

    // Tells a throw while reading the reply from a throw inside the callback: after the latter
    // Abandon is not run, so the caller is not answered twice.
    bool callbackEntered = false;
    try {
        const engine::io::HttpResult& result = request->Result();
        if (result.isNetworkError) {
            engine::Log::Info("SQL ERROR: " + result.error + TitlePart());
        } else if (result.status < 200 || result.status > 299) {
            // An error page is no reply of the server function: reading it as rows would report a failure as
            // success.
            engine::Log::Info("SQL ERROR: " + std::to_string(result.status) + TitlePart());
        } else {
            RequestHandle(result);
        }
        // Network and status errors come here too, with columns and data still absent because
        // RequestHandle was not run; that is how the callback sees a failure.
        if (OnReadOver) {
            callbackEntered = true;
            OnReadOver(columns, data);
        }
        DestroyHost();
        const double ms = (engine::text::DateTime::Now() - startTime).TotalMilliseconds();
        engine::Log::Info("sqlCommand completed in " + engine::text::FormatNumber(ms, "F0") + "ms" + TitlePart());
    } catch (const std::exception& e) {
        engine::Log::Info("SQLCommand.GetRequest handle ERROR" + TitlePart());
        engine::Log::Info(e.what());
        DestroyHost();
        if (!callbackEntered) Abandon();
    }
    // Comes after the callback, so a request handed in by the callback waits behind those already
    // queued.
    DataBaseManager::SQLCommandOver(self);
}
