/*
 * Tests the bounds-checked byte reader and the fixed-place read helpers. A read past the end
 * throws std::runtime_error and leaves the position where it was, so later reads that fit still
 * succeed. It also checks both byte orders, unaligned reads at fixed offsets, a record's text
 * pointer and the scaling of sixteenths.
 */
#include "data/formats/byte_reader.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

// Passes only if the read throws std::runtime_error with exactly this message. Any other exception
// type escapes and fails the test.
void ExpectBoundsError(const std::function<void()>& read) {
  try {
    read();
    FAIL() << "expected a bounds error";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Read beyond vector bounds");
  }
}

TEST(ByteReader, ShortReadThrowsAndKeepsPosition) {
  const std::vector<uint8_t> one = {0x7F};
  ByteReader r1(one);
  EXPECT_EQ(r1.ReadU8(), 0x7F);
  ExpectBoundsError([&] { r1.ReadU8(); });

  const std::vector<uint8_t> three = {0x12, 0x34, 0x56};
  ByteReader r3(three);
  EXPECT_EQ(r3.ReadU16BE(), 0x1234);
  ExpectBoundsError([&] { r3.ReadU16BE(); });
  // The failed two-byte read left the position at 2, so the remaining byte can still be read
  // below.
  EXPECT_EQ(r3.Position(), 2u);
  ExpectBoundsError([&] { r3.ReadU32LE(); });
  ExpectBoundsError([&] { r3.ReadBytes(2); });
  EXPECT_EQ(r3.ReadU8(), 0x56);
  // A zero-length read at the end returns nothing rather than throwing.
  EXPECT_TRUE(r3.ReadBytes(0).empty());
}

TEST(ByteReader, ByteOrders) {
  const std::vector<uint8_t> bytes = {0x01, 0x02, 0x03, 0x04};
  ByteReader be(bytes), le(bytes);
  EXPECT_EQ(be.ReadU32BE(), 0x01020304u);
  EXPECT_EQ(le.ReadU32LE(), 0x04030201u);
  ByteReader be16(bytes), le16(bytes);
  EXPECT_EQ(be16.ReadU16BE(), 0x0102);
  EXPECT_EQ(le16.ReadU16LE(), 0x0201);
}

TEST(ByteReader, ReadBytesExactlyToTheEnd) {
  const std::vector<uint8_t> bytes = {1, 2, 3, 4, 5};
  ByteReader r(bytes);
  r.ReadU8();
  EXPECT_EQ(r.ReadBytes(4), (std::vector<uint8_t>{2, 3, 4, 5}));
  EXPECT_EQ(r.Remaining(), 0u);
  ByteReader r2(bytes);
  r2.ReadU16BE();
  // Three bytes remain, so a four-byte read fails.
  ExpectBoundsError([&] { r2.ReadBytes(4); });
}

TEST(FixedPlaceReads, AddressesRecordsAndSixteenths) {
  // Both cases subtract the same amount, 2239972, from the address.
  EXPECT_EQ(AmigaAddressToFileOffset(2496556), 256584u);
  EXPECT_EQ(AmigaAddressToFileOffset(2505464), 265492u);

  const std::vector<uint8_t> image = {0xFF, 0xFE, 0x00, 0x01, 0x80, 0x00, 0x00, 0x00};
  EXPECT_EQ(ReadU16BEAt(image, 0), 0xFFFE);
  // Offset 3 is unaligned, which shows these helpers need no alignment.
  EXPECT_EQ(ReadU16BEAt(image, 3), 0x0180);
  EXPECT_EQ(ReadU32BEAt(image, 2), 0x00018000u);

  const uint8_t record[10] = {0, 0, 0, 0, 0, 0, 0x12, 0x34, 0x56, 0x78};
  // The pointer is the big-endian long at bytes 6..9 of the record.
  EXPECT_EQ(DriverRecordTextPointer(record), 0x12345678u);

  const struct {
    int16_t stored;
    int16_t scaled;
  } signedCases[] = {{-40, -2}, {-17, -1}, {-15, 0}, {6415, 400}, {6416, 401}, {-32768, -2048}};
  for (const auto& c : signedCases) EXPECT_EQ(ScaleSignedSixteenth(c.stored), c.scaled) << c.stored;
  // 65535 / 16 truncates to 4095.
  EXPECT_EQ(ScaleUnsignedSixteenth(65535), 4095);
  EXPECT_EQ(ScaleUnsignedSixteenth(15), 0);
}

}  // namespace
