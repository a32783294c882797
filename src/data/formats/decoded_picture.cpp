/*
 * Turns one lib.p picture into display colours by chaining GameDataReader steps. The planar data
 * is decoded from its directory entry. The picture's colour list for this source, index and game
 * becomes a palette, and the planar data is mapped through that palette and the paint palette. The
 * same source, index and game then choose the picture's kind, its black handling and its animation
 * grid.
 */
#include "data/formats/decoded_picture.h"

#include <stdexcept>
#include <string>

#include "data/formats/game_data_reader.h"

DecodedPicture DecodeLibPicture(const std::vector<uint8_t>& lib, const LibPDirectory& table, int index,
                                int source, int game, const std::vector<std::vector<uint16_t>>& exePalettes,
                                const std::vector<HmLibColor>& paintPalette) {
  // The check has to come before the entry lookup, which would otherwise index past the directory.
  if (index < 0 || static_cast<size_t>(index) >= table.entries.size())
    throw std::runtime_error("picture " + std::to_string(index) + " is not in the library");
  const GameDataReader reader;
  const BitmapEntry_t& entry = table.entries[static_cast<size_t>(index)];
  const std::vector<uint8_t> planar = reader.DecodeLibPPicture(lib, index, table.count, entry);
  const std::vector<HmLibColor> palette =
      reader.MakeAmigaPalette(reader.GetPictureColors(source, index, game, exePalettes), true);
  DecodedPicture picture;
  picture.pixels = reader.PlanarToColors(planar, palette, paintPalette, index, entry, game);
  picture.width = entry.width;
  picture.height = entry.height;
  // A decode that gives no pixels, or a count other than width times height, is rejected rather
  // than returned.
  if (picture.pixels.empty() ||
      picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
    throw std::runtime_error("picture data does not decode");
  picture.kind = reader.GetAssetKind(source, index, game);
  picture.blackOpaque = reader.IsOpaquePicture(source, index, game);
  const std::pair<int, int> grid = reader.GetAnimationLayout(source, index, game);
  picture.gridRows = grid.first;
  picture.gridColumns = grid.second;
  return picture;
}
