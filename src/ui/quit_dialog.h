#pragma once

#include "ui/dialog.h"

// The "Really quit?" dialog, made on the first call and returned by every later one (the pointers of
// the first call stay in its callbacks). Its buttons and a press outside it set *dialogOpen false;
// "Quit" (Enter) also sets *quitRequested.
Dialog* QuitConfirmDialog(bool* dialogOpen, bool* quitRequested);

// The main loop's events while the quit dialog may want them (SDL_QUIT aside): while it is open
// (dialogOpen) the dialog takes every event. The left release of a press that the dialog took goes
// to it as well, or, when the dialog closed on that press, to nothing: the click that closed it is
// not also a click of the scene, however long the button was held. True when the event goes no
// further.
bool QuitDialogTakesEvent(Dialog* dialog, bool dialogOpen, const SDL_Event& e);

// Deletes the dialog made by QuitConfirmDialog (before the renderer goes); the next call makes it anew.
void ReleaseQuitConfirmDialog();
