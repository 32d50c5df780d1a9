#pragma once

namespace Vellum::Platform::Web {

// The browser build's text input: a phone shows its keyboard only for a focused element of
// the page, so while the game edits a field (SDL's text input is on) the page focuses a
// hidden input, and what is typed there reaches the game as SDL's text and key events.
// Called once per frame by the browser's frame loop; nothing on the desktop.
void followTextInput();

}  // namespace Vellum::Platform::Web
