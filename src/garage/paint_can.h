#pragma once

class Bitmap;

// The paint can of the garage picture as the Amiga pictures show it: a 10-pixel-wide pattern of
// shades 0 and 2 of the paint's ramp (12 rows in the first game, 9 in the second), placed at
// (233, 166) or (208, 174). The bitmap takes the new surface; on failure it is left as it was.
void CreatePaintCanSurface(Bitmap* bitmap, int paint, bool secondGame);
