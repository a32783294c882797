#include "support/pure/asked_pictures.h"

namespace {

// Each group lists the pictures its scenes draw, with the size they draw them at. The rows of a
// picture shared by several scenes stand with the scene that draws the most of it.
const std::vector<AskedPicture> kAskedPictures = {
    // --- Town: the newspaper, the diner, the gas station ---
    // The newspaper's issue pictures below the front page, and its page edges.
    {0, false, 6, 320, 64, "newspaper issue picture"},
    {0, false, 7, 320, 64, "newspaper issue picture"},
    {0, false, 8, 320, 64, "newspaper issue picture"},
    {0, false, 9, 320, 64, "newspaper issue picture"},
    {0, false, 10, 320, 64, "newspaper issue picture"},
    {0, false, 177, 128, 190, "newspaper page edges"},
    {1, false, 33, 320, 64, "newspaper issue picture"},
    {1, false, 34, 320, 64, "newspaper issue picture"},
    {1, false, 35, 320, 64, "newspaper issue picture"},
    {1, false, 36, 320, 64, "newspaper issue picture"},
    {1, false, 37, 320, 64, "newspaper issue picture"},
    {1, false, 152, 320, 64, "newspaper issue picture"},
    {1, false, 153, 320, 64, "newspaper issue picture"},
    {1, false, 154, 320, 64, "newspaper issue picture"},
    {1, false, 155, 320, 64, "newspaper issue picture"},
    {1, false, 156, 320, 64, "newspaper issue picture"},
    {1, false, 157, 320, 64, "newspaper issue picture"},
    {1, false, 158, 320, 64, "newspaper issue picture"},
    {1, false, 102, 128, 190, "newspaper page edges"},
    // The foreground masks: the first game's diner and forecourt fronts, the second game's gas station
    // front.
    {0, false, 334, 256, 48, "diner front mask"},
    {0, false, 341, 312, 72, "gas station forecourt mask"},
    {1, false, 143, 240, 88, "gas station front mask"},
    // The DOS fronts that the diners and the first game's gas station build their masks from.
    {0, true, 1140, 256, 41, "diner foreground mask"},
    {0, true, 1096, 320, 80, "gas station foreground mask"},
    {1, true, 1112, 320, 52, "diner foreground mask"},
    // The gas station's pump overlays, in the sixteen colours (not one plane) so that their strips of
    // eight columns differ.
    {1, true, 1000, 48, 58, "gas station pump overlays"},
    // --- Garage, engine bay, under-car view, transmission ---
    {1, false, 265, 272, 136, "under-car view"},
    {1, false, 269, 64, 16, "under-car part"},
    {1, false, 270, 64, 16, "under-car part"},
    // The second game's timing scope, drawn over the engine from its top left corner.
    {1, true, 1056, 152, 123, "engine bay timing scope"},
    // The bay stands the tunnel ram's manifold on its base line by the picture's height, 52.
    {1, true, 1210, 40, 52, "engine bay manifold"},
    // The transmission view's drawings (the second game shows the first game's under its art), tall
    // enough to reach the screws from their resting place.
    {0, true, 1099, 64, 40, "transmission drawing"},
    {0, true, 1100, 64, 40, "transmission drawing"},
    {0, true, 1101, 64, 40, "transmission drawing"},
    {0, true, 1102, 64, 40, "transmission drawing"},
    {1, true, 1077, 64, 40, "transmission drawing"},
    {1, true, 1078, 64, 40, "transmission drawing"},
    {1, true, 1079, 64, 40, "transmission drawing"},
    {1, true, 1080, 64, 40, "transmission drawing"},
    // --- Cars, the King, the tickets ---
    // The top of the first game's ticket, centred on the screen down to the bottom half, whose width the
    // names written on the ticket are cut to.
    {0, true, 1110, 144, 49, "ticket top"},
    // --- Race view and cockpits ---
    // The first game's dashboard.
    {0, false, 11, 320, 100, "cockpit dashboard"},
    // The second game's dashboards, sky and start panel.
    {1, false, 70, 320, 100, "cockpit dashboard"},
    {1, false, 77, 320, 100, "cockpit dashboard"},
    {1, false, 78, 320, 100, "cockpit dashboard"},
    {1, false, 285, 320, 97, "race view sky"},
    {1, false, 289, 48, 82, "race view start panel"},
    // The first game's DOS cockpit.
    {0, true, 1014, 320, 190, "cockpit"},
    {0, true, 1006, 320, 82, "cockpit windscreen"},
    {0, true, 1007, 144, 40, "cockpit"},
    {0, true, 1259, 320, 108, "cockpit"},
    {0, true, 1260, 320, 81, "cockpit"},
    {0, true, 1000, 184, 26, "cockpit"},
    {0, true, 1001, 184, 26, "cockpit"},
    {0, true, 1002, 184, 26, "cockpit"},
    {0, true, 1240, 48, 40, "cockpit"},
    // The second game's DOS cockpit: frame, windscreen, mirror frame, crash view, and the pictures its
    // cockpit table names (three dashboards, wheels, mirrors and clock faces).
    {1, true, 2013, 320, 18, "cockpit frame"},
    {1, true, 2003, 320, 82, "cockpit windscreen"},
    {1, true, 2005, 80, 27, "cockpit mirror frame"},
    {1, true, 2064, 320, 108, "cockpit crash view"},
    {1, true, 2066, 320, 81, "cockpit crash view"},
    {1, true, 2014, 320, 100, "cockpit dashboard"},
    {1, true, 2015, 320, 100, "cockpit dashboard"},
    {1, true, 2016, 320, 100, "cockpit dashboard"},
    {1, true, 2017, 184, 30, "cockpit table"},
    {1, true, 2018, 184, 30, "cockpit table"},
    {1, true, 2020, 184, 30, "cockpit table"},
    {1, true, 2022, 64, 22, "cockpit mirror"},
    {1, true, 2026, 48, 40, "cockpit clock face"},
    // The first game's horizon and skyline, drawn in strips (their lib.p 12 and 13); the second game's
    // start panel (lib.p 289) and the horizon bands of its mirror.
    {0, true, 1005, 320, 52, "race view horizon"},
    {0, true, 1267, 320, 20, "race view skyline"},
    {1, true, 2067, 48, 82, "race view start panel"},
    {1, true, 2037, 80, 20, "mirror horizon band"},
    {1, true, 2063, 80, 16, "mirror horizon band"},
    // --- Endings, intro, hall of fame, name entry ---
    // The second game's ending: its sprite sheet holds the 16x16 blocks of the synthetic HM2_end; the
    // alternative sheet those too, and the 136x46 block at (96, 104) that is laid into the background.
    {1, true, 1181, 64, 32, "ending sprite sheet"},
    {1, true, 1195, 240, 152, "ending alternative sheet"},
    // The endings' title pictures, drawn at (8, 20) as large as the second game's Amiga title: the
    // first game's (lib.p 299, DOS LIB1 8) and the second game's DOS 1083.
    {0, false, 299, 304, 160, "ending title"},
    {0, true, 8, 304, 160, "ending title"},
    {1, true, 1083, 304, 160, "ending title"},
    // The DOS intro's title slides: LIB1 2 at (40, 40), then 0 and 3 over the whole screen.
    {0, true, 2, 240, 120, "intro title slide"},
    {0, true, 0, 320, 200, "intro title slide"},
    {0, true, 3, 320, 200, "intro title slide"},
    {1, true, 2, 240, 120, "intro title slide"},
    {1, true, 0, 320, 200, "intro title slide"},
    {1, true, 3, 320, 200, "intro title slide"},
    // The second game's DOS name entry background ({0, 1, 132, 1}), as large as its Amiga picture.
    {1, true, 1002, 320, 200, "name entry background"},
    // The save and load scene's buttons, drawn over their 56x39 click boxes: save, load and forget it.
    {0, false, 302, 56, 39, "save and load button"},
    {0, false, 303, 56, 39, "save and load button"},
    {0, false, 304, 56, 39, "save and load button"},
    {0, true, 1018, 56, 39, "save and load button"},
    {0, true, 1019, 56, 39, "save and load button"},
    {0, true, 1020, 56, 39, "save and load button"},
    {1, true, 1004, 56, 39, "save and load button"},
    {1, true, 1005, 56, 39, "save and load button"},
    {1, true, 1006, 56, 39, "save and load button"},
};

}  // namespace

const std::vector<AskedPicture>& AskedPictures() {
  return kAskedPictures;
}

std::optional<std::pair<int, int>> AskedPictureSize(int game, bool dos, int id) {
  for (const AskedPicture& p : kAskedPictures) {
    if (p.game == game && p.dos == dos && p.id == id) return std::pair<int, int>{p.width, p.height};
  }
  return std::nullopt;
}
