#pragma once

// Part categories, in the order the game numbers them.
enum PartCategory {
  PART_ENGINE = 0,
  PART_TRANSMISSION = 1,
  PART_CARBURETOR = 2,
  PART_MANIFOLD = 3,
  PART_TIRES = 4,
  PART_EXHAUST = 5,
  PART_MUFFLER = 6,
  PART_DIFFERENTIAL = 7,
};

// A part of the spare inventory or of a car. Stand-in: the record only, without the part tables.
struct Part {
  Part() = default;
  Part(int wear, int cost, int vendor, int code, int kind)
      : wear(wear), cost(cost), vendor(vendor), code(code), kind(kind) {}

  int wear = 0;
  int cost = 0;
  int vendor = 0;
  int code = 0;
  int kind = 0;
};

// A spare engine; its type is what the spare list is searched by.
struct EnginePart {
  EnginePart() = default;
  EnginePart(int type, int wear, int cost, int vendor, int code)
      : type(type), wear(wear), cost(cost), vendor(vendor), code(code) {}

  int type = 0;
  int wear = 0;
  int cost = 0;
  int vendor = 0;
  int code = 0;
};
