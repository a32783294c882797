/*
 * Tests which parts fit which engines. It covers vendor against make, manifold kinds against
 * classes and carburettor mounts, and the allowed transmission, manifold and carburettor lists for
 * each engine type. Inputs outside the tables fall back to fixed results: class 0, the any-make
 * 4-speed or an empty list.
 */
#include "career/part_compatibility.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each case gives a vendor, a make and whether the vendor's part fits that make; for example,
// vendor 0 does not fit make 2 but vendor 2 does.
TEST(PartCompatibility, MakesFit) {
  struct Case {
    int vendor, make;
    bool fits;
  };
  for (const Case& c : {Case{0, 2, false}, Case{2, 2, true}, Case{4, 0, true}, Case{1, 3, true},
                        Case{3, 1, true}, Case{1, 0, false}}) {
    EXPECT_EQ(IsPartMakeCompatible(c.vendor, c.make), c.fits) << c.vendor << " on " << c.make;
  }
}

TEST(PartCompatibility, ManifoldClassesAndMounts) {
  // The class table swaps kinds 2 and 3 and leaves the others as they are, and ManifoldKindOfClass
  // undoes it.
  const int classes[9] = {0, 1, 3, 2, 4, 5, 6, 7, 8};
  const int mounts[9] = {1, 1, 2, 3, 2, 1, 2, 0, 0};
  for (int k = 0; k <= 8; ++k) {
    EXPECT_EQ(ManifoldClassOfKind(k), classes[k]);
    EXPECT_EQ(ManifoldKindOfClass(ManifoldClassOfKind(k)), k);
    EXPECT_EQ(CarburetorMountsForManifold(k), mounts[k]) << k;
  }
  // Kinds and classes outside 0..8 all map to 0.
  for (int odd : {-1, 9, 12}) {
    EXPECT_EQ(ManifoldClassOfKind(odd), 0);
    EXPECT_EQ(ManifoldKindOfClass(odd), 0);
  }
  // Kind 12 lies outside the class table yet still gets one carburettor mount.
  EXPECT_EQ(CarburetorMountsForManifold(12), 1);
}

TEST(PartCompatibility, AllowedLists) {
  EXPECT_EQ(AllowedTransmissions(1),
            (std::vector<TransmissionType>{TRANSMISSION_AUTO_CHRYSLER, TRANSMISSION_3SPEED_CHRYSLER,
                                           TRANSMISSION_4SPEED_CHRYSLER, TRANSMISSION_RACING_CHRYSLER}));
  EXPECT_EQ(AllowedTransmissions(5),
            (std::vector<TransmissionType>{TRANSMISSION_AUTO_GM, TRANSMISSION_3SPEED_GM,
                                           TRANSMISSION_4SPEED_GM, TRANSMISSION_RACING_GM}));
  EXPECT_EQ(AllowedTransmissions(6),
            (std::vector<TransmissionType>{TRANSMISSION_AUTO_FORD, TRANSMISSION_3SPEED_FORD,
                                           TRANSMISSION_4SPEED_FORD, TRANSMISSION_RACING_FORD}));
  // Engine types outside the table, 9 and -1, allow only the any-make 4-speed.
  for (int odd : {9, -1})
    EXPECT_EQ(AllowedTransmissions(odd), std::vector<TransmissionType>{TRANSMISSION_4SPEED_ANY});

  // Engine types 0, 3 and 6 share the same two-manifold list.
  for (int v6 : {0, 3, 6}) {
    EXPECT_EQ(AllowedManifolds(v6), (std::vector<ManifoldType>{MANIFOLD_2BARREL, MANIFOLD_TRIPLE_2BARREL}));
  }
  // Engine type 5 allows eight manifolds.
  EXPECT_EQ(AllowedManifolds(5).size(), 8u);
  EXPECT_FALSE(IsManifoldAllowed(3, 5));
  EXPECT_TRUE(IsManifoldAllowed(3, 6));
  EXPECT_TRUE(IsManifoldAllowed(8, 2));
  EXPECT_FALSE(IsManifoldAllowed(1, 0));

  EXPECT_EQ(AllowedCarburetors(3), std::vector<CarburetorType>{CARBURETOR_2BARREL});
  EXPECT_EQ(AllowedCarburetors(6),
            (std::vector<CarburetorType>{CARBURETOR_4BARREL, CARBURETOR_RACING_4BARREL}));
  // Types 7 and 8 take no carburettor, and neither do types outside the table.
  for (int none : {7, 8, 9, -1}) EXPECT_TRUE(AllowedCarburetors(none).empty()) << none;
  EXPECT_TRUE(IsCarburetorAllowed(2, 4));
  EXPECT_FALSE(IsCarburetorAllowed(0, 4));
  EXPECT_FALSE(IsCarburetorAllowed(0, 7));
}

}  // namespace
