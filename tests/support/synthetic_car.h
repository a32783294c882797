#pragma once

#include <cstdint>
#include <vector>

#include "career/car_model.h"

class AssetManager;

// One synthetic car of the first game's Amiga car set, drawn with plain shapes so that a picture of
// it shows where every part went: a 128 x 48 body (lower body, cabin with a roof, two pillars and an
// open window, chrome bumpers sticking out at both ends) in paint shades, a chopped-roof overlay six
// rows lower, bumper overlays, hood, hubs, three wheel strips whose four frames each carry a white
// mark a quarter turn apart, a face, a gas cap and the sticker sheet (each sticker a block of its own
// colour). Every other lib.p picture is a blank 8 x 1.
namespace synthcar {

// lib.p picture numbers.
constexpr int kBody = 200;
constexpr int kChopped = 201;
constexpr int kRearBumper = 202;
constexpr int kFrontBumper = 203;
constexpr int kHood = 205;
constexpr int kDecalSheet = 280;
constexpr int kHub = 287;
constexpr int kGasCap = 308;
constexpr int kWheelStrips[3] = {321, 322, 323};
constexpr int kFace = 342;
constexpr int kPictureCount = 344;

// Colour indices of the pictures (lib.p colours of the pictures above 176; 1..9 are the paint).
constexpr uint8_t kChrome = 12;
constexpr uint8_t kTire = 20;
constexpr uint8_t kMark = 10;
constexpr uint8_t kSkin = 19;
constexpr uint8_t kHair = 17;
constexpr uint8_t kCap = 27;
constexpr uint8_t kHoodColor = 16;
constexpr uint8_t kStickerColors[8] = {22, 23, 24, 26, 27, 30, 31, 13};

// The body's rows and columns.
constexpr int kBodyW = 128;
constexpr int kBodyH = 48;
constexpr int kRoofTop = 4;          // stock roof: rows 4..7
constexpr int kChoppedRoofTop = 10;  // chopped roof: rows 10..11
constexpr int kWindowLeft = 42;      // window x 42..85, rows 8..19
constexpr int kWindowRight = 85;
constexpr int kBumperTop = 30;  // bumpers rows 30..35, x 0..7 and 120..127
constexpr int kFaceW = 16;
constexpr int kFaceH = 20;

// The lib.p holding these pictures.
std::vector<uint8_t> BuildLibP();
// The model: id and body 200, chopped 201, bumpers 202 and 203, hood 205, set 0, with its layout:
// wheels at x 14 and 84 from row 26, face at x 50 on baseline 20, chop at x 32, hood (96, 14), rear
// bumper overlay at row 30, front at (112, 30), sticker (40, 21), gas cap (24, 24).
CarModel MakeModel();
// Loads the lib.p into the asset manager as the first game's, with the sticker sheet made from it.
void Install(AssetManager& assets);

}  // namespace synthcar
