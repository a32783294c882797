#pragma once

// Fixed facts about the first game's car body pictures (lib.p picture numbers) and where the player's
// car stands on screen. A car's pictures follow its body: body, chopped-roof body (when it has one),
// rear bumper, front bumper.

bool HasChoppedRoofSprite(int body);
bool HasBumperSprites(int body);
int GetRearBumperSprite(int body);
int GetFrontBumperSprite(int body);

// Maker code as the parts use it: 0 Chrysler, 1 Ford, 2 GM, 4 not known.
int GetMakeForBodySprite(int body);

// Top row of the car picture of height carHeight in the scene (1 diner, 2 gas station, any other the
// garage's numbers) for the running game and the current art source.
int GetCarPositionY(int scene, int carHeight, int game);

// Left column of the car picture of width carWidth in the scene for the current art source.
int GetCarPositionX(int scene, int carWidth);
