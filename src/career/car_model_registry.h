#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "career/car_model.h"
#include "data/formats/car_data_records.h"
#include "data/formats/dos_lib.h"
#include "data/formats/lib_p.h"

// The car models of every car set added so far, by model id, with each model's metadata (classified
// ad, click boxes). Filled when the career's tables are built and asked for models from then on.
// A model whose id is already stored is not stored again; its metadata replaces the earlier one.
// Lookups of unknown ids give empty records and log; nothing throws.
class CarModelRegistry {
 public:
  // Adds the models of an Amiga car set (sets 0 and 2) from the game's data file and the directory
  // of its lib.p; returns how many were added. With the set's DOS data file and DOS picture library
  // (both or neither), a car that has a DOS picture takes its pictures, placement and click boxes
  // from them. Logs the count, or a warning and 0 when the data file cannot be read.
  int AddCarSet(int setIndex, const std::vector<uint8_t>& data, const LibPDirectory& lib,
                const std::vector<uint8_t>* dosData = nullptr, const DosLibDirectory* dosLib = nullptr);
  // Adds the special edition's models (set 1) from its DOS data file and picture library; they have no
  // list price, and a car record without a price still gives a model. Returns how many were added.
  int AddSpecialEditionCars(int setIndex, const std::vector<uint8_t>& data, const DosLibDirectory& lib);

  // A copy of the model; an empty model (sprites -1, make 0, price 0) when the id is not stored.
  CarModel FindModel(int modelId) const;
  // A copy of the model's metadata; zeros with body sprite -1 when the id is not stored.
  CarMetadata_t GetCarMetadata(int modelId) const;

  size_t GetModelCount() const { return models_.size(); }
  // Every stored model, in id order.
  const std::set<CarModel>& GetModels() const { return models_; }

 private:
  // Width and height of each picture of a library: all a set needs of its directory.
  using PictureSizes = std::vector<std::pair<int, int>>;
  // A set's DOS data file and picture sizes, when the set's DOS version stands beside it.
  struct DosSource {
    const std::vector<uint8_t>* data;
    const PictureSizes* sizes;
  };

  int AddSet(int setIndex, const std::vector<uint8_t>& data, const PictureSizes& lib, const DosSource* dos);
  void Store(const CarModel& model, const CarMetadata_t& metadata);

  std::set<CarModel> models_;
  std::map<int32_t, CarMetadata_t> metadata_;
};
