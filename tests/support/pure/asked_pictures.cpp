#include "support/pure/asked_pictures.h"

#include "race/sim/opponent_pictures.h"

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
    // The DOS newspapers' issue pictures, drawn whole from (0, 136) to the foot of the screen; the second
    // game's extra picture is drawn after the issue's, over its lower rows from (0, 167) to the foot.
    {0, true, 1022, 320, 64, "newspaper issue picture"},
    {0, true, 1023, 320, 64, "newspaper issue picture"},
    {0, true, 1024, 320, 64, "newspaper issue picture"},
    {0, true, 1025, 320, 64, "newspaper issue picture"},
    {0, true, 1026, 320, 64, "newspaper issue picture"},
    {1, true, 1008, 320, 64, "newspaper issue picture"},
    {1, true, 1009, 320, 64, "newspaper issue picture"},
    {1, true, 1010, 320, 64, "newspaper issue picture"},
    {1, true, 1011, 320, 64, "newspaper issue picture"},
    {1, true, 1012, 320, 64, "newspaper issue picture"},
    {1, true, 1187, 320, 64, "newspaper issue picture"},
    {1, true, 1189, 320, 64, "newspaper issue picture"},
    {1, true, 1190, 320, 64, "newspaper issue picture"},
    {1, true, 1191, 320, 64, "newspaper issue picture"},
    {1, true, 1192, 320, 64, "newspaper issue picture"},
    {1, true, 1193, 320, 64, "newspaper issue picture"},
    {1, true, 1194, 320, 64, "newspaper issue picture"},
    {1, true, 1188, 320, 33, "newspaper extra picture"},
    // The first game's jail bars over the whole diner, and the second game's DOS diner sign, put on the
    // background at (288, 87) over the call zone, to the screen's right edge.
    {0, false, 368, 320, 190, "diner jail bars"},
    {1, true, 1149, 32, 33, "diner sign"},
    // The foreground masks: the first game's diner and forecourt fronts, the second game's gas station
    // front.
    {0, false, 334, 256, 48, "diner front mask"},
    {0, false, 341, 312, 72, "gas station forecourt mask"},
    {1, false, 143, 240, 88, "gas station front mask"},
    // The first game's pump without its nozzle, pasted whole over the pump of the forecourt's front.
    {0, false, 339, 24, 62, "gas station pump without nozzle"},
    // The DOS fronts that the diners and the first game's gas station build their masks from.
    {0, true, 1140, 256, 41, "diner foreground mask"},
    {0, true, 1096, 320, 80, "gas station foreground mask"},
    {1, true, 1112, 320, 52, "diner foreground mask"},
    // The gas station's pump overlays, in the sixteen colours (not one plane) so that their strips of
    // eight columns differ.
    {1, true, 1000, 48, 58, "gas station pump overlays"},
    // --- Garage, engine bay, transmission ---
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
    // The second game's DOS garage, whose colour-12 pixels the paint can recolours.
    {1, true, 1018, 320, 200, "garage background"},
    // The second game's DOS bay: its backdrop from x 24 to the toolbar at x 224, the toolbar to the
    // dialog's right edge.
    {1, true, 1054, 200, 190, "engine bay backdrop"},
    {1, true, 1147, 72, 190, "engine bay toolbar"},
    // The DOS jack's three cells, bottom-aligned in 32x29 cells of a strip whose fourth cell is the
    // empty mask (first game LIB2 34 to 36, second game 21, 20, 22), the jack rising frame by frame.
    {0, true, 1034, 32, 19, "jack cell"},
    {0, true, 1035, 32, 24, "jack cell"},
    {0, true, 1036, 32, 29, "jack cell"},
    {1, true, 1021, 32, 19, "jack cell"},
    {1, true, 1020, 32, 24, "jack cell"},
    {1, true, 1022, 32, 29, "jack cell"},
    // The second game's DOS bay parts at the heights the bay stands them on their base lines by. The
    // engines reach past the right edge of the bay's window, which cuts them.
    {1, true, 1061, 184, 109, "engine bay engine"},
    {1, true, 1062, 184, 112, "engine bay engine"},
    {1, true, 1063, 184, 123, "engine bay engine"},
    {1, true, 1064, 104, 30, "engine bay manifold"},
    {1, true, 1065, 104, 30, "engine bay manifold"},
    {1, true, 1066, 104, 34, "engine bay manifold"},
    {1, true, 1067, 104, 33, "engine bay manifold"},
    {1, true, 1068, 104, 34, "engine bay manifold"},
    {1, true, 1082, 104, 35, "engine bay manifold"},
    {1, true, 1196, 104, 56, "engine bay manifold"},
    {1, true, 1197, 104, 50, "engine bay manifold"},
    {1, true, 1208, 104, 67, "engine bay manifold"},
    {1, true, 1069, 40, 30, "engine bay carburettor"},
    {1, true, 1070, 40, 37, "engine bay carburettor"},
    {1, true, 1071, 40, 43, "engine bay carburettor"},
    // The first game's bay: the background the overview and the tuning view draw from x 24 (DOS from
    // (96, 9) down to the button bar), the sidebars at x 225 down the screen, the DOS button bar, the
    // tuning view's engine backdrop (DOS: its whole background) and its gadget.
    {0, false, 288, 200, 189, "engine bay background"},
    {0, false, 295, 72, 190, "engine bay sidebar"},
    {0, false, 324, 72, 190, "engine bay tuning sidebar"},
    {0, false, 317, 168, 152, "engine bay tuning backdrop"},
    {0, false, 369, 56, 11, "engine bay tuning gadget"},
    {0, true, 1069, 200, 143, "engine bay background"},
    {0, true, 1222, 200, 36, "engine bay button bar"},
    {0, true, 1071, 200, 175, "engine bay tuning background"},
    // The first game's bay parts: the engines stand on the bay's floor (DOS: hang from y 77) and reach
    // past their screw up to the manifold's base line; the manifolds span their two screws; the
    // carburettors stand on their anchors over their screws.
    {0, false, 289, 152, 80, "engine bay engine"},
    {0, false, 290, 152, 80, "engine bay engine"},
    {0, false, 291, 168, 88, "engine bay engine"},
    {0, false, 328, 104, 24, "engine bay manifold"},
    {0, false, 329, 104, 24, "engine bay manifold"},
    {0, false, 330, 104, 24, "engine bay manifold"},
    {0, false, 331, 104, 24, "engine bay manifold"},
    {0, false, 332, 104, 24, "engine bay manifold"},
    {0, false, 333, 104, 24, "engine bay manifold"},
    {0, false, 325, 40, 24, "engine bay carburettor"},
    {0, false, 326, 40, 24, "engine bay carburettor"},
    {0, false, 327, 40, 24, "engine bay carburettor"},
    {0, true, 1076, 104, 64, "engine bay engine"},
    {0, true, 1077, 104, 64, "engine bay engine"},
    {0, true, 1078, 112, 64, "engine bay engine"},
    {0, true, 1079, 104, 24, "engine bay manifold"},
    {0, true, 1080, 104, 24, "engine bay manifold"},
    {0, true, 1081, 104, 24, "engine bay manifold"},
    {0, true, 1082, 104, 24, "engine bay manifold"},
    {0, true, 1083, 104, 24, "engine bay manifold"},
    {0, true, 1104, 104, 24, "engine bay manifold"},
    {0, true, 1084, 40, 24, "engine bay carburettor"},
    {0, true, 1085, 40, 24, "engine bay carburettor"},
    {0, true, 1086, 40, 24, "engine bay carburettor"},
    // The first game's DOS engine wire, which hangs from one of two anchors by its height: the loose
    // wire (lib.p 292) short enough for the lower anchor, the wire on its plug (293) for the upper.
    {0, true, 1094, 24, 11, "engine bay wire"},
    {0, true, 1095, 24, 20, "engine bay wire"},
    // The transmission view's background, drawn over the view's whole area (the second game's DOS
    // pictures have their own), and the first game's drawings, tall enough to reach the screws from
    // their resting place.
    {0, false, 281, 200, 175, "transmission view background"},
    {0, true, 1070, 200, 175, "transmission view background"},
    {1, true, 1055, 200, 175, "transmission view background"},
    {0, false, 282, 64, 48, "transmission drawing"},
    {0, false, 283, 64, 48, "transmission drawing"},
    {0, false, 284, 64, 48, "transmission drawing"},
    {0, false, 285, 64, 48, "transmission drawing"},
    // The calendar dialog's two pages of two months each (June and July, August and September), wide
    // and tall enough for the highlight of every day.
    {0, false, 319, 160, 152, "calendar dialog"},
    {0, false, 320, 160, 152, "calendar dialog"},
    {0, true, 1221, 160, 152, "calendar dialog"},
    {0, true, 1219, 160, 152, "calendar dialog"},
    {1, true, 1146, 160, 152, "calendar dialog"},
    {1, true, 1144, 160, 152, "calendar dialog"},
    // The second game's Amiga bay: the engine compartment over the dialog's top and the controls below it.
    {1, false, 112, 304, 137, "engine bay background"},
    {1, false, 113, 304, 34, "engine bay controls"},
    // The second game's Amiga bay parts, each cut to the bay's window (8, 13, 304, 111). The engines stand
    // from rows 58 and 68 as tall as their DOS pictures, down past the window's foot, under the manifold
    // at column 124; the manifolds are as wide and as tall as their bolts reach (31 holds six bolts, the
    // others four); the carburettors reach their two bolts, 27 columns apart; the plug is the wire's
    // click zone and the loose wire hangs past the window's foot. The screw is cut to its top 2, 4 or 6
    // rows.
    {1, false, 8, 160, 109, "engine bay engine"},
    {1, false, 9, 160, 112, "engine bay engine"},
    {1, false, 21, 160, 123, "engine bay engine"},
    {1, false, 12, 72, 32, "engine bay manifold"},
    {1, false, 16, 72, 40, "engine bay manifold"},
    {1, false, 20, 72, 32, "engine bay manifold"},
    {1, false, 19, 72, 40, "engine bay manifold"},
    {1, false, 22, 72, 40, "engine bay manifold"},
    {1, false, 129, 72, 48, "engine bay manifold"},
    {1, false, 29, 72, 56, "engine bay manifold"},
    {1, false, 30, 72, 56, "engine bay manifold"},
    {1, false, 31, 72, 48, "engine bay manifold"},
    {1, false, 13, 40, 24, "engine bay carburettor"},
    {1, false, 14, 80, 41, "engine bay carburettor"},
    {1, false, 18, 80, 41, "engine bay carburettor"},
    {1, false, 27, 80, 41, "engine bay carburettor"},
    {1, false, 23, 80, 41, "engine bay carburettor"},
    {1, false, 17, 80, 27, "engine bay carburettor"},
    {1, false, 26, 80, 27, "engine bay carburettor"},
    {1, false, 25, 80, 41, "engine bay carburettor"},
    {1, false, 28, 80, 41, "engine bay carburettor"},
    {1, false, 15, 48, 24, "engine bay air filter"},
    {1, false, 10, 24, 17, "engine bay plug"},
    {1, false, 11, 24, 17, "engine bay plug"},
    {1, false, 7, 40, 16, "engine bay loose wire"},
    {1, false, 6, 8, 6, "engine bay screw"},
    // --- Cars, the King, the tickets ---
    // The tickets: the top, centred on the screen down to the bottom half, whose width the names written
    // on the ticket are cut to; the bottom from the screen's left edge, holding the player's name and the
    // car's, written from column 94 on its rows 4 and 31 (DOS 3 and 30).
    {0, true, 1110, 144, 49, "ticket top", true},
    {0, false, 124, 144, 49, "ticket top", true},
    {1, false, 100, 144, 49, "ticket top", true},
    {1, true, 2009, 144, 49, "ticket top", true},
    {0, false, 125, 320, 48, "ticket bottom", true},
    {0, true, 1263, 320, 48, "ticket bottom", true},
    {1, false, 101, 320, 48, "ticket bottom", true},
    {1, true, 2051, 320, 48, "ticket bottom", true},
    // The King's Amiga bodies, which he drives with the layout of the car he is listed with.
    {0, false, 272, 96, 40, "the King's body"},
    {1, false, 263, 96, 40, "the King's body"},
    // His own DOS bodies, named by the data files' last car rows: a byte wider than the cars' bodies,
    // so that a King drawn with another row's body shows by its size.
    {0, true, 1175, 104, 40, "the King's DOS body"},
    {1, true, 1090, 104, 40, "the King's DOS body"},
    // --- Race view and cockpits ---
    // The first game's dashboard.
    {0, false, 11, 320, 100, "cockpit dashboard"},
    // The second game's dashboards, sky and start panel.
    {1, false, 70, 320, 100, "cockpit dashboard"},
    {1, false, 77, 320, 100, "cockpit dashboard"},
    {1, false, 78, 320, 100, "cockpit dashboard"},
    {1, false, 285, 320, 97, "race view sky"},
    {1, false, 289, 48, 82, "race view start panel"},
    // The start tree from behind in the mirror, nearest (292, mirror rows 0 and 1) to farthest (295,
    // rows 4 and 5): the grudge tree's 56x87 body at the mirror's distances 6, 8, 9 and 10 as the game's
    // 56x87 roadside frames shrink (11x17, 9x14, 7x11, 6x9), in whole bytes. The largest stands in the
    // mirror strip above the tree's floor row 26.
    {1, false, 292, 16, 17, "mirror start tree"},
    {1, false, 293, 16, 14, "mirror start tree"},
    {1, false, 294, 8, 11, "mirror start tree"},
    {1, false, 295, 8, 9, "mirror start tree"},
    // The door mirrors, at (240, 19) of both games' cockpits, framing the rear view below their top
    // three rows.
    {0, false, 42, 80, 28, "cockpit mirror frame"},
    {1, false, 67, 80, 28, "cockpit mirror frame"},
    // The Amiga cockpits around the windscreen: the roof across the top rows, the left pillar from the
    // roof down to the dashboard (the first game stacks pillar and roof above it), the hood centred at
    // column 72, the steering wheels (the first game's turning wheels at (120, 144), the second game's
    // at (72, 150)) and the crash views over the windscreen from row 18 (the first game's at speed at
    // (104, 27)).
    {0, false, 20, 320, 18, "cockpit roof"},
    {1, false, 47, 320, 18, "cockpit roof"},
    {0, false, 18, 40, 72, "cockpit pillar"},
    {1, false, 45, 40, 72, "cockpit pillar"},
    {1, false, 46, 40, 72, "cockpit pillar"},
    {0, false, 19, 176, 24, "cockpit hood"},
    {1, false, 95, 176, 24, "cockpit hood"},
    {1, false, 97, 176, 24, "cockpit hood"},
    {0, false, 61, 80, 46, "cockpit steering wheel"},
    {0, false, 67, 80, 46, "cockpit steering wheel"},
    {1, false, 83, 176, 40, "cockpit steering wheel"},
    {1, false, 84, 176, 40, "cockpit steering wheel"},
    {1, false, 85, 176, 40, "cockpit steering wheel"},
    {1, false, 87, 176, 40, "cockpit steering wheel"},
    {1, false, 88, 176, 40, "cockpit steering wheel"},
    {1, false, 89, 176, 40, "cockpit steering wheel"},
    {1, false, 91, 176, 40, "cockpit steering wheel"},
    {1, false, 92, 176, 40, "cockpit steering wheel"},
    {1, false, 93, 176, 40, "cockpit steering wheel"},
    // The first game's hands: steering left and steering right are mirror images of each other, as are
    // the two hands on the straight wheel, so each pair stands symmetric about column 160: the pieces at
    // columns 72 and 216 are 32 wide, those at 24 and 272 are 24 wide. From row 144 they reach the
    // dashboard's bottom (190), as the turning wheels do; the raised hands at row 120 reach the pieces
    // below them at row 144.
    {0, false, 57, 32, 46, "cockpit hand"},
    {0, false, 58, 32, 46, "cockpit hand"},
    {0, false, 60, 32, 46, "cockpit hand"},
    {0, false, 62, 32, 46, "cockpit hand"},
    {0, false, 66, 32, 46, "cockpit hand"},
    {0, false, 68, 32, 46, "cockpit hand"},
    {0, false, 59, 32, 24, "cockpit hand"},
    {0, false, 64, 32, 24, "cockpit hand"},
    {0, false, 63, 24, 46, "cockpit hand"},
    {0, false, 65, 24, 46, "cockpit hand"},
    // The second game's grips on the wheel's rim (columns 67 and 241) and arms (29 and 229), mirror
    // images symmetric about column 160 (grips 12 wide, arms 62, in whole bytes), reaching from their
    // rows down to the dashboard's bottom (190).
    {1, false, 79, 16, 49, "cockpit grip"},
    {1, false, 80, 16, 49, "cockpit grip"},
    {1, false, 81, 64, 69, "cockpit arm"},
    {1, false, 82, 64, 70, "cockpit arm"},
    // The shifter plates, which hold every gate position the knob and hand stand at, from their origin
    // (the first game's (272, 134), the second game's (274, 141)) to the screen's right edge in whole
    // bytes and down to the dashboard's bottom.
    {0, false, 46, 48, 56, "cockpit shifter plate"},
    {0, false, 47, 48, 56, "cockpit shifter plate"},
    {0, false, 48, 48, 56, "cockpit shifter plate"},
    {1, false, 71, 48, 49, "cockpit shifter plate"},
    {1, false, 72, 48, 49, "cockpit shifter plate"},
    {1, false, 73, 48, 49, "cockpit shifter plate"},
    {0, false, 3, 320, 82, "cockpit crash view"},
    {1, false, 3, 224, 82, "cockpit crash view"},
    {0, false, 4, 112, 48, "cockpit crash view at speed"},
    // The race view's horizon and skyline, tiled across the view's 320 columns by the heading, as
    // their DOS stand-ins (LIB2 1005 and 1267 below); the mirror's horizon bands across its 80
    // columns.
    {0, false, 12, 320, 52, "race view horizon"},
    {1, false, 39, 320, 52, "race view horizon"},
    {0, false, 13, 320, 20, "race view skyline"},
    {1, false, 40, 320, 20, "race view skyline"},
    {0, false, 82, 80, 16, "mirror horizon band"},
    {1, false, 99, 80, 16, "mirror horizon band"},
    {1, false, 288, 80, 21, "mirror horizon band"},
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
    // cockpit table names (a dashboard, three wheels, a mirror and a clock face for each style).
    {1, true, 2013, 320, 18, "cockpit frame"},
    {1, true, 2003, 320, 82, "cockpit windscreen"},
    {1, true, 2005, 80, 27, "cockpit mirror frame"},
    {1, true, 2064, 320, 108, "cockpit crash view"},
    {1, true, 2066, 320, 81, "cockpit crash view"},
    // The crash view's dashboards of styles 0 and 1, at (64, 90) down to the crash view's lower part at
    // row 119, centred as the Amiga crash view is.
    {1, true, 2048, 192, 29, "cockpit crash view dashboard"},
    {1, true, 2065, 192, 29, "cockpit crash view dashboard"},
    {1, true, 2014, 320, 100, "cockpit dashboard"},
    {1, true, 2015, 320, 100, "cockpit dashboard"},
    {1, true, 2016, 320, 100, "cockpit dashboard"},
    {1, true, 2017, 184, 30, "cockpit table"},
    {1, true, 2018, 184, 30, "cockpit table"},
    {1, true, 2020, 184, 30, "cockpit table"},
    {1, true, 2001, 184, 30, "cockpit table"},
    {1, true, 2004, 184, 30, "cockpit table"},
    {1, true, 2006, 184, 30, "cockpit table"},
    {1, true, 2010, 184, 30, "cockpit table"},
    {1, true, 2027, 184, 30, "cockpit table"},
    {1, true, 2028, 184, 30, "cockpit table"},
    {1, true, 2022, 64, 22, "cockpit mirror"},
    {1, true, 2007, 64, 22, "cockpit mirror"},
    {1, true, 2035, 64, 22, "cockpit mirror"},
    {1, true, 2026, 48, 40, "cockpit clock face"},
    {1, true, 2008, 48, 40, "cockpit clock face"},
    {1, true, 2036, 48, 40, "cockpit clock face"},
    // The DOS shifters that the executables' records name, one plate and knob for each record
    // (automatic, three-speed, every other gearbox): the plate from (264, 123) (the second game's
    // (264, 139)) holding every gate of its knob.
    {0, true, 1037, 56, 48, "cockpit shifter plate"},
    {0, true, 1039, 56, 48, "cockpit shifter plate"},
    {0, true, 1041, 56, 48, "cockpit shifter plate"},
    {1, true, 2040, 56, 48, "cockpit shifter plate"},
    {1, true, 2042, 56, 48, "cockpit shifter plate"},
    {1, true, 2044, 56, 48, "cockpit shifter plate"},
    {0, true, 1038, 24, 11, "cockpit shifter knob"},
    {0, true, 1040, 24, 11, "cockpit shifter knob"},
    {0, true, 1042, 24, 11, "cockpit shifter knob"},
    {1, true, 2041, 24, 11, "cockpit shifter knob"},
    {1, true, 2043, 24, 11, "cockpit shifter knob"},
    {1, true, 2046, 24, 11, "cockpit shifter knob"},
    // The first game's horizon and skyline, drawn in strips (their lib.p 12 and 13); the second game's
    // start panel (lib.p 289) and the horizon bands of its mirror.
    {0, true, 1005, 320, 52, "race view horizon"},
    {0, true, 1267, 320, 20, "race view skyline"},
    {1, true, 2067, 48, 82, "race view start panel"},
    // The nearest mirror start tree (lib.p 292, above).
    {1, true, 2000, 16, 17, "mirror start tree"},
    {1, true, 2037, 80, 20, "mirror horizon band"},
    // The first game's DOS mirror backdrop, whole at surface (240, 4), behind the mirror strip down to its
    // last row (29).
    {0, true, 1009, 80, 26, "mirror backdrop"},
    // The first game's DOS town backdrop of a cruise, at surface (44, 45) down to the ground drawn over
    // it from surface row 49, centred across the view.
    {0, true, 1008, 232, 4, "cruise town backdrop"},
    {1, true, 2063, 80, 16, "mirror horizon band"},
    // The second game's DOS horizon and skyline (its lib.p 39 and 40), tiled across the view's 320
    // columns by their own width, the skyline standing on the horizon by its lowest row; the first
    // game's DOS mirror horizon band (lib.p 82), whose top two rows cross the mirror's 80 columns.
    {1, true, 2002, 320, 52, "race view horizon"},
    {1, true, 2055, 320, 20, "race view skyline"},
    {0, true, 1243, 80, 16, "mirror horizon band"},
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
    // --- Under-car view ---
    // The second game's under-car view: the underside, the dialog's background from (24, 21), which
    // reaches every slot and the Done button; each part drawn whole at its slot (the DOS ones at the
    // DOS slots).
    {1, false, 265, 272, 136, "under-car view"},
    {1, false, 266, 24, 18, "under-car differential"},
    {1, false, 267, 24, 18, "under-car differential"},
    {1, false, 268, 24, 18, "under-car differential"},
    {1, true, 1199, 272, 136, "under-car view"},
    {1, true, 1200, 24, 19, "under-car differential"},
    {1, true, 1201, 24, 19, "under-car differential"},
    {1, true, 1202, 24, 19, "under-car differential"},
    {1, true, 1203, 72, 17, "under-car exhaust manifold"},
    {1, true, 1204, 72, 17, "under-car exhaust manifold"},
    {1, false, 269, 64, 16, "under-car part"},
    {1, false, 270, 64, 16, "under-car part"},
};

// --- The race's opponent and police car, whose pictures the race reads straight from lib.p and the
// DOS libraries, not through a scene's lookup ---

// The size of the opponent's picture for a view (0 alongside on the left, 1 just ahead at the side, 2
// close ahead, 3..8 farther ahead, 9..12 behind in the mirror): a car is 100 lateral units wide, and
// each picture is at least as large as a car projects at the nearest distance its view stands for.
// Close ahead that is 100 columns; alongside only the part left of the player's car shows, up to 70
// columns; the mirror shows one column per 8 units behind. The views the race reduces from these by
// keep masks are no smaller than the distances they stand for need.
std::pair<int, int> OpponentViewSize(int view) {
  if (view == 0) return {96, 40};
  if (view == 1) return {48, 24};
  if (view == 2) return {104, 40};
  if (view <= 8) return {40, 16};
  return {32, 16};
}

void AddOpponentView(std::vector<AskedPicture>& rows, int game, bool dos, int id, int view, bool police) {
  for (const AskedPicture& r : rows)
    if (r.game == game && r.dos == dos && r.id == id) return;
  const auto [w, h] = OpponentViewSize(view);
  rows.push_back({game, dos, id, w, h, police ? "race police car" : "race opponent"});
}

std::vector<AskedPicture> OpponentPictures() {
  std::vector<AskedPicture> rows;
  // The first game's lib.p: thirteen views of each car kind, kind 2 the police car.
  for (int kind = 0; kind < hmrace::kFirstGameCarKinds; ++kind)
    for (int view = 0; view < hmrace::kOpponentViews; ++view)
      AddOpponentView(rows, 0, false, hmrace::FirstGameKindPicture(kind, view), view,
                      kind == hmrace::kPoliceKind);
  // The second game's lib.p: the police car's thirteen views, and each family's straight views 0 and
  // 1 and its seven tilts of views 2 and 9.
  for (int view = 0; view < hmrace::kOpponentViews; ++view)
    AddOpponentView(rows, 1, false, hmrace::kHm2PoliceFirstPicture + view, view, true);
  for (int family = 0; family < 5; ++family) {
    const int base = hmrace::Hm2FamilyBase(family);
    AddOpponentView(rows, 1, false, base, 0, false);
    AddOpponentView(rows, 1, false, base + 1, 1, false);
    for (int tilt = 0; tilt < hmrace::kTiltColumns; ++tilt) {
      AddOpponentView(rows, 1, false, base + 2 + tilt, 2, false);
      AddOpponentView(rows, 1, false, base + 9 + tilt, 9, false);
    }
  }
  // The DOS sets' drawn slots 0, 1, 2 and 9: the first game's five and its police car's, and the
  // pictures that the synthetic second game's data file names for its five and its police car.
  constexpr int kSlotViews[4] = {0, 1, 2, 9};
  for (int set = 0; set < 5; ++set) {
    const hmrace::DosCarSet first = hmrace::FirstGameDosCarSet(set);
    for (int slot = 0; slot < 4; ++slot) {
      AddOpponentView(rows, 0, true, first.slotPictures[slot], kSlotViews[slot], false);
      AddOpponentView(rows, 1, true, kSyntheticHm2DosSetPictures + 4 * set + slot, kSlotViews[slot], false);
    }
  }
  const hmrace::DosPoliceSet police = hmrace::FirstGameDosPoliceSet();
  for (const auto& [id, view] : {std::pair{police.slot1, 1}, {police.slot2, 2}, {police.slot9, 9}})
    AddOpponentView(rows, 0, true, id, view, true);
  for (int slot = 1; slot < 4; ++slot)
    AddOpponentView(rows, 1, true, kSyntheticHm2DosPolicePictures + slot - 1, kSlotViews[slot], true);
  return rows;
}

}  // namespace

const std::vector<AskedPicture>& AskedPictures() {
  static const std::vector<AskedPicture> all = [] {
    std::vector<AskedPicture> rows = kAskedPictures;
    for (const AskedPicture& p : OpponentPictures()) rows.push_back(p);
    return rows;
  }();
  return all;
}

const AskedPicture* FindAskedPicture(int game, bool dos, int id) {
  for (const AskedPicture& p : AskedPictures()) {
    if (p.game == game && p.dos == dos && p.id == id) return &p;
  }
  return nullptr;
}

std::optional<std::pair<int, int>> AskedPictureSize(int game, bool dos, int id) {
  const AskedPicture* p = FindAskedPicture(game, dos, id);
  if (!p) return std::nullopt;
  return std::pair<int, int>{p->width, p->height};
}
