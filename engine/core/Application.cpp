/*
 * Forwards each call to the ApplicationState of the current Runtime. Quit only raises a request,
 * while IsQuitting reads a separate flag, so the one does not at once show in the other.
 * References returned here point into that state.
 */
#include "engine/core/Application.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

namespace {
ApplicationState& A() {
    return Runtime::Current().App();
}
}  // namespace

void Application::Quit() {
    A().quitRequested = true;
}
bool Application::IsQuitting() {
    return A().quitting;
}
bool Application::IsFocused() {
    return A().focused;
}
bool Application::IsPaused() {
    return A().paused;
}
const std::string& Application::Version() {
    return A().version;
}
void Application::SetVersion(std::string version) {
    A().version = std::move(version);
}

void Application::OpenURL(std::string_view url) {
    A().openedUrls.emplace_back(url);
    Log::Info("Open URL: " + std::string(url));
}

const std::vector<std::string>& Application::OpenedURLs() {
    return A().openedUrls;
}

}  // namespace engine
