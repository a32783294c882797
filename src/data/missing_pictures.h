#pragma once

#include <string>
#include <vector>

// The pictures the program asked for and did not find in the game's files (a lib.p picture, a DOS
// library's picture, a car set's sprite), each named once, in the order first asked. A scene goes on
// without them; the list is what a test tool reads to fail a run that draws nothing in their place.
// Safe from any thread.

// Notes the picture and, the first time, says so in an info line of the log.
void NoteMissingPicture(const std::string& name);
std::vector<std::string> MissingPictures();
void ClearMissingPictures();
