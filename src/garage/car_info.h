#pragma once

#include <string>

#include "data/formats/art_source.h"
#include "garage/spare_part_names.h"
#include "ui/dialog_config.h"

class Car;
struct SFont_Font;

// "(new)" below one percent of wear, else "(25% worn)" and the like.
std::string CarInfoWearText(int wear);

// The "Car parts" box of the car (none: the title and the line alone): the first game names the parts
// itself, the second game as the ads do and leaves out what they do not name. Rows are as high as
// the font's text (10 without a font); the wear column is right-aligned by the font's widths.
DialogConfig BuildCarInfoConfig(const Car* car, int game, ArtSource art, SFont_Font* font,
                                const PartAdNameLookup& ads);

// The calendar picture of a month: 320 for June and July, 319 for August and September.
int CalendarPictureFor(int month);
// Where the day's highlight goes in the calendar picture, by the picture set.
struct CalendarMark {
  int x = 0;
  int y = 0;
};
CalendarMark CalendarHighlightAt(int clock, ArtSource art);
