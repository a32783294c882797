#pragma once

#include "ui/dialog.h"

// The "Really quit?" dialog, made on the first call and returned by every later one (the pointers of
// the first call stay in its callbacks). Its buttons and a press outside it set *dialogOpen false;
// "Quit" (Enter) also sets *quitRequested.
Dialog* QuitConfirmDialog(bool* dialogOpen, bool* quitRequested);

// Deletes the dialog made by QuitConfirmDialog (before the renderer goes); the next call makes it anew.
void ReleaseQuitConfirmDialog();
