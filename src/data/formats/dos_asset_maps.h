#pragma once

// The DOS picture standing in for a lib.p picture: a DOS picture id (library * 1000 + index, library 0
// LIB1, 1 LIB2, 2 LIB3), or -1 when the picture has no DOS counterpart.

// First game's lib.p ids under the first game's DOS pictures.
int MapHm1AssetToDos(int id);
// Second game's lib.p ids under the second game's DOS pictures.
int MapHm2AssetToDos(int id);
// First game's lib.p ids under the second game's DOS pictures.
int MapHm1AssetToHm2Dos(int id);
