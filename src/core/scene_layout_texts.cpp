/*
 * Holds the built-in zone layouts as TOML texts for SceneLayout::Load: one per scene and game,
 * with the garage and diner also split by picture set. Picker functions and a named list of all of
 * them go with the texts. Each rect is x, y, width, height in the 320x200 scene, and ZoneAt takes
 * the first zone containing a point, so an earlier zone wins over a later one that overlaps it.
 * Zones with rect [0, 0, 0, 0] keep an id and hover text but contain no point; a scene can place
 * them with SetZoneRect.
 */
#include "core/scene_layout_texts.h"

// clang-format off
const char* const kGarageLayoutFirstAmiga = R"(# Garage, first game, Amiga pictures

[[zones]]
id = "drink"
text = "Wanna drink ?"
rect = [0, 161, 15, 25]

[[zones]]
id = "newspaper"
text = "Check out the newspaper"
rect = [15, 158, 44, 25]

[[zones]]
id = "tires"
text = "Change tires"
rect = [136, 157, 26, 29]

[[zones]]
id = "paint_job"
text = "New paint job - $20"
rect = [228, 160, 33, 24]

[[zones]]
id = "gas_can"
text = "Wanna tank ?"
rect = [288, 161, 23, 26]

[[zones]]
id = "car_info"
text = "Car info"
rect = [290, 107, 27, 14]

[[zones]]
id = "calendar"
text = "Calendar"
rect = [299, 56, 16, 45]

[[zones]]
id = "music"
text = "Squelsh it !"
rect = [259, 61, 25, 12]

[[zones]]
id = "stickers"
text = "Stickers - $5"
rect = [216, 63, 17, 10]

[[zones]]
id = "sell_parts"
text = "Sell parts"
rect = [203, 79, 17, 19]

[[zones]]
id = "menu"
text = "Time to quit"
rect = [156, 65, 33, 14]

[[zones]]
id = "select_car"
text = "Cars"
rect = [69, 41, 200, 16]

[[zones]]
id = "goto_diner"
text = "Hit the street"
rect = [0, 42, 40, 62]

[[zones]]
id = "rear_bumper"
text = "Rear bumper"
rect = [0, 0, 0, 0]

[[zones]]
id = "front_bumper"
text = "Front bumper"
rect = [0, 0, 0, 0]

[[zones]]
id = "roof"
text = "Roof"
rect = [0, 0, 0, 0]

[[zones]]
id = "transmission"
text = "Transmission"
rect = [0, 0, 0, 0]

[[zones]]
id = "engine"
text = "Pop the hood"
rect = [0, 0, 0, 0]
)";

// Same zone ids, order and texts as the first-game Amiga garage; only the rectangles differ, to
// match the DOS pictures.
const char* const kGarageLayoutFirstDos = R"(# Garage, first game, DOS pictures

[[zones]]
id = "drink"
text = "Wanna drink ?"
rect = [3, 159, 10, 27]

[[zones]]
id = "newspaper"
text = "Check out the newspaper"
rect = [14, 154, 35, 24]

[[zones]]
id = "tires"
text = "Change tires"
rect = [134, 154, 27, 32]

[[zones]]
id = "paint_job"
text = "New paint job - $20"
rect = [224, 158, 36, 24]

[[zones]]
id = "gas_can"
text = "Wanna tank ?"
rect = [284, 159, 28, 29]

[[zones]]
id = "car_info"
text = "Car info"
rect = [253, 92, 30, 8]

[[zones]]
id = "calendar"
text = "Calendar"
rect = [296, 31, 22, 60]

[[zones]]
id = "music"
text = "Squelsh it !"
rect = [255, 49, 30, 12]

[[zones]]
id = "stickers"
text = "Stickers - $5"
rect = [214, 52, 20, 9]

[[zones]]
id = "sell_parts"
text = "Sell parts"
rect = [97, 69, 21, 19]

[[zones]]
id = "menu"
text = "Time to quit"
rect = [156, 52, 28, 22]

[[zones]]
id = "select_car"
text = "Cars"
rect = [69, 33, 200, 14]

[[zones]]
id = "goto_diner"
text = "Hit the street"
rect = [0, 28, 39, 100]

[[zones]]
id = "rear_bumper"
text = "Rear bumper"
rect = [0, 0, 0, 0]

[[zones]]
id = "front_bumper"
text = "Front bumper"
rect = [0, 0, 0, 0]

[[zones]]
id = "roof"
text = "Roof"
rect = [0, 0, 0, 0]

[[zones]]
id = "transmission"
text = "Transmission"
rect = [0, 0, 0, 0]

[[zones]]
id = "engine"
text = "Pop the hood"
rect = [0, 0, 0, 0]
)";

// The second-game garage adds under_car and grudge_night, has no drink or stickers zone, and uses
// its own order. Its roof and transmission zones carry different hover text from the first game's.
const char* const kGarageLayoutSecondAmiga = R"(# Garage, second game, Amiga pictures

[[zones]]
id = "goto_diner"
text = "Hit the street"
rect = [0, 40, 39, 92]

[[zones]]
id = "under_car"
text = "Under the car"
rect = [80, 172, 50, 10]

[[zones]]
id = "newspaper"
text = "Check out the newspaper"
rect = [27, 162, 41, 24]

[[zones]]
id = "select_car"
text = "Cars"
rect = [71, 44, 195, 11]

[[zones]]
id = "tires"
text = "Change tires"
rect = [138, 157, 22, 28]

[[zones]]
id = "menu"
text = "Time to quit"
rect = [155, 63, 27, 14]

[[zones]]
id = "sell_parts"
text = "Sell parts"
rect = [139, 71, 12, 13]

[[zones]]
id = "grudge_night"
text = "Vodada Divad - entry fee $30"
rect = [192, 63, 27, 19]

[[zones]]
id = "paint_job"
text = "New paint job - $20"
rect = [204, 170, 19, 14]

[[zones]]
id = "music"
text = "Squelsh it !"
rect = [237, 76, 18, 7]

[[zones]]
id = "car_info"
text = "Car info"
rect = [232, 96, 19, 9]

[[zones]]
id = "gas_can"
text = "Wanna tank ?"
rect = [269, 161, 33, 24]

[[zones]]
id = "calendar"
text = "Calendar"
rect = [75, 66, 30, 30]

[[zones]]
id = "rear_bumper"
text = "Rear bumper"
rect = [0, 0, 0, 0]

[[zones]]
id = "front_bumper"
text = "Front bumper"
rect = [0, 0, 0, 0]

[[zones]]
id = "roof"
text = "The roof"
rect = [0, 0, 0, 0]

[[zones]]
id = "transmission"
text = "Change transmission"
rect = [0, 0, 0, 0]

[[zones]]
id = "engine"
text = "Pop the hood"
rect = [0, 0, 0, 0]
)";

// Same ids, order and texts as the second-game Amiga garage, with rectangles for the DOS pictures.
const char* const kGarageLayoutSecondDos = R"(# Garage, second game, DOS pictures

[[zones]]
id = "goto_diner"
text = "Hit the street"
rect = [0, 53, 40, 72]

[[zones]]
id = "under_car"
text = "Under the car"
rect = [80, 172, 56, 11]

[[zones]]
id = "newspaper"
text = "Check out the newspaper"
rect = [4, 162, 35, 23]

[[zones]]
id = "select_car"
text = "Cars"
rect = [72, 43, 195, 12]

[[zones]]
id = "tires"
text = "Change tires"
rect = [144, 169, 32, 17]

[[zones]]
id = "menu"
text = "Time to quit"
rect = [161, 64, 17, 11]

[[zones]]
id = "sell_parts"
text = "Sell parts"
rect = [139, 70, 13, 15]

[[zones]]
id = "grudge_night"
text = "Vodada Divad - entry fee $30"
rect = [198, 63, 22, 20]

[[zones]]
id = "paint_job"
text = "New paint job - $20"
rect = [208, 170, 12, 18]

[[zones]]
id = "music"
text = "Squelsh it !"
rect = [237, 74, 22, 10]

[[zones]]
id = "car_info"
text = "Car info"
rect = [232, 97, 21, 7]

[[zones]]
id = "gas_can"
text = "Wanna tank ?"
rect = [269, 163, 34, 19]

[[zones]]
id = "calendar"
text = "Calendar"
rect = [76, 65, 29, 31]

[[zones]]
id = "rear_bumper"
text = "Rear bumper"
rect = [0, 0, 0, 0]

[[zones]]
id = "front_bumper"
text = "Front bumper"
rect = [0, 0, 0, 0]

[[zones]]
id = "roof"
text = "The roof"
rect = [0, 0, 0, 0]

[[zones]]
id = "transmission"
text = "Change transmission"
rect = [0, 0, 0, 0]

[[zones]]
id = "engine"
text = "Pop the hood"
rect = [0, 0, 0, 0]
)";

// background comes last and spans the picture above the bottom strip, so it only answers where no
// other zone does. For example, (140, 55) lies in both order and background, and order is
// returned; background's empty text leaves the status bar blank.
const char* const kDinerLayoutFirstAmiga = R"(# Diner, first game, Amiga pictures

[[zones]]
id = "order"
text = "Order"
rect = [132, 53, 27, 9]

[[zones]]
id = "call"
text = "Look for opponent"
rect = [194, 65, 29, 59]

[[zones]]
id = "pop_hood"
text = "Pop the hood"
rect = [228, 99, 64, 26]

[[zones]]
id = "challenge_opponent"
text = "Click to race"
rect = [82, 85, 200, 75]

[[zones]]
id = "goto_garage"
text = "Back to the garage"
rect = [0, 170, 320, 30]

[[zones]]
id = "background"
text = ""
rect = [0, 0, 320, 169]
)";

// The DOS pictures place pop_hood and challenge_opponent nowhere (zero rects); the other zones
// keep their ids and order.
const char* const kDinerLayoutFirstDos = R"(# Diner, first game, DOS pictures

[[zones]]
id = "order"
text = "Order"
rect = [135, 60, 25, 7]

[[zones]]
id = "call"
text = "Look for opponent"
rect = [194, 73, 22, 46]

[[zones]]
id = "pop_hood"
text = "Pop the hood"
rect = [0, 0, 0, 0]

[[zones]]
id = "challenge_opponent"
text = "Click to race"
rect = [0, 0, 0, 0]

[[zones]]
id = "goto_garage"
text = "Back to the garage"
rect = [0, 157, 320, 34]

[[zones]]
id = "background"
text = ""
rect = [0, 0, 320, 157]
)";

// The second-game diner has no order zone, and its challenge zone reads Click to challenge.
const char* const kDinerLayoutSecondAmiga = R"(# Diner, second game, Amiga pictures

[[zones]]
id = "call"
text = "Look for opponent"
rect = [296, 96, 14, 40]

[[zones]]
id = "pop_hood"
text = "Pop the hood"
rect = [228, 99, 64, 26]

[[zones]]
id = "challenge_opponent"
text = "Click to challenge"
rect = [82, 93, 200, 70]

[[zones]]
id = "goto_garage"
text = "Back to the garage"
rect = [0, 163, 319, 27]

[[zones]]
id = "background"
text = ""
rect = [0, 0, 320, 162]
)";

// Same ids and order as the second-game Amiga diner. call, goto_garage and background are resized,
// while pop_hood and challenge_opponent keep the same rectangles.
const char* const kDinerLayoutSecondDos = R"(# Diner, second game, DOS pictures

[[zones]]
id = "call"
text = "Look for opponent"
rect = [296, 87, 25, 33]

[[zones]]
id = "pop_hood"
text = "Pop the hood"
rect = [228, 99, 64, 26]

[[zones]]
id = "challenge_opponent"
text = "Click to challenge"
rect = [82, 93, 200, 70]

[[zones]]
id = "goto_garage"
text = "Back to the garage"
rect = [0, 160, 320, 31]

[[zones]]
id = "background"
text = ""
rect = [0, 0, 320, 160]
)";

// One gas station layout per game, used with either picture set. The first game's gas_cap and both
// car window zones have zero rects.
const char* const kGasStationLayoutFirst = R"(# Gas station, first game

[[zones]]
id = "pump"
text = "The pump"
rect = [40, 105, 42, 73]

[[zones]]
id = "rag"
text = "A rag"
rect = [95, 176, 22, 14]

[[zones]]
id = "attendant"
text = "Gus"
rect = [200, 90, 47, 47]

[[zones]]
id = "gas_cap"
text = "A gas cap"
rect = [0, 0, 0, 0]

[[zones]]
id = "car_window_rear"
text = "A rear window"
rect = [0, 0, 0, 0]

[[zones]]
id = "car_window_front"
text = "A front window"
rect = [0, 0, 0, 0]
)";

// Four zones share the hover text The pump, so only their ids tell a scene's actions apart. rag
// has a zero rect here.
const char* const kGasStationLayoutSecond = R"(# Gas station, second game

[[zones]]
id = "pump"
text = "The pump"
rect = [52, 124, 12, 34]

[[zones]]
id = "pump_regular"
text = "The pump"
rect = [177, 124, 9, 34]

[[zones]]
id = "dead_left"
text = "The pump"
rect = [10, 124, 10, 34]

[[zones]]
id = "dead_right"
text = "The pump"
rect = [222, 124, 8, 34]

[[zones]]
id = "premium_sign"
text = "High octane gasoline"
rect = [21, 124, 30, 62]

[[zones]]
id = "regular_sign"
text = "Regular gasoline"
rect = [187, 124, 34, 62]

[[zones]]
id = "back_to_garage"
text = "Back to the garage"
rect = [252, 112, 67, 68]

[[zones]]
id = "rag"
text = "A rag"
rect = [0, 0, 0, 0]

[[zones]]
id = "gas_cap"
text = "A gas cap"
rect = [0, 0, 0, 0]

[[zones]]
id = "car_window_rear"
text = "A rear window"
rect = [0, 0, 0, 0]

[[zones]]
id = "car_window_front"
text = "A front window"
rect = [0, 0, 0, 0]
)";

// A single layout, not picked per game or picture set. Overlaps go to the first listed zone, so
// the full-width rows come before the page-turn strips.
const char* const kNewspaperLayout = R"(# Newspaper

[[zones]]
id = "auto_parts"
text = "Auto Parts"
rect = [0, 0, 320, 32]

[[zones]]
id = "used_cars"
text = "Used Cars"
rect = [0, 33, 320, 33]

[[zones]]
id = "back_to_garage"
text = "Go to the garage"
rect = [0, 66, 320, 125]

[[zones]]
id = "back_to_garage3"
text = "Go to the garage"
rect = [257, 144, 63, 46]

[[zones]]
id = "previous"
text = "Previous page"
rect = [0, 0, 64, 190]

[[zones]]
id = "next"
text = "Next page"
rect = [256, 0, 64, 190]

[[zones]]
id = "back_to_garage2"
text = "Go to the garage"
rect = [0, 199, 320, 125]
)";
// clang-format on

const char* GarageLayoutFor(int game, bool dosArt) {
  // game 1 is the second game; any other value, out-of-range ones included, falls back to the
  // first. Example: game 0 with dosArt true gives kGarageLayoutFirstDos.
  if (game == 1) return dosArt ? kGarageLayoutSecondDos : kGarageLayoutSecondAmiga;
  return dosArt ? kGarageLayoutFirstDos : kGarageLayoutFirstAmiga;
}

const char* DinerLayoutFor(int game, bool dosArt) {
  // The same choice as the garage: game 1 and dosArt pick among four diner texts.
  if (game == 1) return dosArt ? kDinerLayoutSecondDos : kDinerLayoutSecondAmiga;
  return dosArt ? kDinerLayoutFirstDos : kDinerLayoutFirstAmiga;
}

const char* GasStationLayoutFor(int game) {
  // Gas station texts depend on the game only.
  return game == 1 ? kGasStationLayoutSecond : kGasStationLayoutFirst;
}

const std::vector<BuiltinLayout>& GetBuiltinLayouts() {
  // Built on first call and kept. Each name is spelled as its constant, and the list holds all
  // eleven texts, the newspaper included.
  static const std::vector<BuiltinLayout> all = {
      {"kGarageLayoutFirstAmiga", kGarageLayoutFirstAmiga},
      {"kGarageLayoutFirstDos", kGarageLayoutFirstDos},
      {"kGarageLayoutSecondAmiga", kGarageLayoutSecondAmiga},
      {"kGarageLayoutSecondDos", kGarageLayoutSecondDos},
      {"kDinerLayoutFirstAmiga", kDinerLayoutFirstAmiga},
      {"kDinerLayoutFirstDos", kDinerLayoutFirstDos},
      {"kDinerLayoutSecondAmiga", kDinerLayoutSecondAmiga},
      {"kDinerLayoutSecondDos", kDinerLayoutSecondDos},
      {"kGasStationLayoutFirst", kGasStationLayoutFirst},
      {"kGasStationLayoutSecond", kGasStationLayoutSecond},
      {"kNewspaperLayout", kNewspaperLayout},
  };
  return all;
}
