// Placeholders for the director's camera flow and grinding loop while they are being written,
// so the screen controller and the shell build against the agreed calls. Each says so.

#include "engine/core/Log.h"
#include "game/core/Director.h"

void Director::OnPlayButtonPressed() {
    eng::Log("Director::OnPlayButtonPressed(): not built yet");
}
void Director::ShowShowLoadoutButtonItem() {
    eng::Log("Director::ShowShowLoadoutButtonItem(): not built yet");
}
void Director::OnLoadoutSelected() {
    eng::Log("Director::OnLoadoutSelected(): not built yet");
}
void Director::Reset(CompletionCallback) {
    eng::Log("Director::Reset(): not built yet");
}
void Director::ResetToFirstScene(CompletionCallback) {
    eng::Log("Director::ResetToFirstScene(): not built yet");
}
void Director::OnPlayerIgnoredWarning() {
    eng::Log("Director::OnPlayerIgnoredWarning(): not built yet");
}
Director::GrindingPause Director::PauseGrinding() {
    eng::Log("Director::PauseGrinding(): not built yet");
    return {};
}
void Director::ResumeGrinding(const GrindingPause&) {
    eng::Log("Director::ResumeGrinding(): not built yet");
}
