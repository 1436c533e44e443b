#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/text/DateTime.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine::io {
struct HttpResult;
class HttpRequest;
}  // namespace engine::io

class EmptyBehaviour;

// One game-server request: a whole statement calling one server function, sent through the queue of
// DataBaseManager. Its waiting routine runs on a hidden host object kept across scene loads, so a request goes on
// while scenes change; the reply is read into column names and rows and handed to the completion callback.
class SQLCommand : public std::enable_shared_from_this<SQLCommand> {
public:
    // The reply's column names and rows. None (absent) and an empty list are distinct: a network error leaves
    // both absent, a reply of one line has columns and no rows.
    using Columns = std::optional<std::vector<std::string>>;
    using Rows = std::optional<std::vector<std::vector<std::string>>>;
    using ReadOver = std::function<void(const Columns&, const Rows&)>;

    virtual ~SQLCommand() = default;
    SQLCommand(const SQLCommand&) = delete;
    SQLCommand& operator=(const SQLCommand&) = delete;

    // Stamps the start, makes the host object and starts the request's routine on it.
    void Execute();
    // Reads the finished web request into columns and data.
    virtual void RequestHandle(const engine::io::HttpResult& request) = 0;

    // The time-out given to the web request: timeOutDelay raised to the next whole second.
    static int WholeSecondsTimeOut(float seconds);

    const std::string CommandText;
    // Called when the request ends normally (after a reply or a network error); may be empty.
    const ReadOver OnReadOver;
    // False: GET; true: form POST.
    const bool UsePost;
    // Called instead of OnReadOver when the request ends without reaching it: building the web request or reading
    // the reply threw. Lets a caller that must always get an answer (the start-up's version check, the sign-in,
    // the save copy) go on; may be empty.
    std::function<void()> OnAbandoned;

protected:
    SQLCommand(std::string commandText, ReadOver onReadOver, bool usePost, float timeOutDelay = 2.0f,
               std::string commandTitle = "");

    Columns columns;
    Rows data;

private:
    engine::Routine GetRequest(std::shared_ptr<SQLCommand> self);
    std::shared_ptr<engine::io::HttpRequest> MakeWebRequest() const;
    // ", title: " and the title, or nothing for an empty title.
    std::string TitlePart() const;
    void DestroyHost();
    // Runs OnAbandoned, keeping whatever it throws from stopping the queue.
    void Abandon();

    engine::text::DateTime startTime;
    engine::Ref<EmptyBehaviour> host;
    float timeOutDelay;
    std::string commandTitle;
};
