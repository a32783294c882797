/*
 * Builds a save image in one byte vector. The constructor starts a zeroed 46-byte header, and
 * Name, Bankroll and CarCount patch that header in place. Car, List and Finish append records,
 * part-list entries and the 190-byte trailer in the order they are called. Every multi-byte value
 * goes through Put16 and Put32, which write big-endian. The header setters can be called at any
 * time, but the appending calls must come in file order, and Finish returns a copy of the finished
 * bytes.
 */
#include "support/pure/sav_writer.h"

namespace {

constexpr size_t kHeaderSize = 46;
constexpr size_t kCarRecordSize = 52;
constexpr size_t kEntrySize = 10;
constexpr size_t kTrailerSize = 190;
constexpr size_t kRacerEntries = 22;

}  // namespace

SavWriter::SavWriter() : bytes_(kHeaderSize, 0) {}

SavWriter& SavWriter::Name(const std::string& name) {
  // Longer names are cut at 14 bytes and shorter ones are zero-padded; bytes 14 and 15 stay zero.
  for (size_t i = 0; i < 14; ++i) bytes_[i] = i < name.size() ? static_cast<uint8_t>(name[i]) : 0;
  return *this;
}

SavWriter& SavWriter::Bankroll(uint32_t bankroll) {
  return Put32(16, bankroll);
}

SavWriter& SavWriter::CarCount(uint16_t count) {
  return Put16(34, count);
}

SavWriter& SavWriter::Car(uint16_t value, uint8_t spec, uint8_t paint, uint8_t tune, uint8_t fuel,
                          uint8_t looks, const std::vector<PartList>& lists) {
  // The record starts wherever the bytes end now, so cars land in call order.
  const size_t at = bytes_.size();
  bytes_.resize(at + kCarRecordSize, 0);
  Put16(at, value);
  bytes_[at + 3] = spec;
  bytes_[at + 4] = paint;
  bytes_[at + 43] = tune;
  bytes_[at + 45] = fuel;
  bytes_[at + 46] = looks;
  // A reader takes nothing from a pointer's value: any value but zero says that its list follows.
  for (const PartList& list : lists) Put32(at + 6 + 4 * static_cast<size_t>(list.first), 0x00C0FFEE);
  // The entries follow the record in the order the lists were given, matching the pointers just
  // set.
  for (const PartList& list : lists) List(list.second);
  return *this;
}

SavWriter& SavWriter::List(const std::vector<Entry>& entries) {
  for (size_t i = 0; i < entries.size(); ++i) {
    const size_t at = bytes_.size();
    bytes_.resize(at + kEntrySize, 0);
    Put16(at, entries[i].price);
    Put16(at + 2, entries[i].wear);
    bytes_[at + 5] = entries[i].id;
    // The link field holds 1 while more entries follow and 0 on the last, which ends the chain. An
    // empty vector writes nothing.
    Put32(at + 6, i + 1 < entries.size() ? 1 : 0);
  }
  return *this;
}

std::vector<uint8_t> SavWriter::Finish(int16_t races, int16_t road, int16_t drag, uint16_t king,
                                       uint32_t ticks, int16_t variant, const std::vector<uint8_t>& values,
                                       const std::vector<uint8_t>& known) {
  const size_t t = bytes_.size();
  bytes_.resize(t + kTrailerSize, 0);
  Put16(t, static_cast<uint16_t>(races));
  Put16(t + 2, static_cast<uint16_t>(road));
  Put16(t + 4, static_cast<uint16_t>(drag));
  Put16(t + 6, king);
  // Racer k's 8-byte slot starts at t + 8 + 8k; its value goes at byte 1 and its known byte at
  // byte 3. Only 22 slots fit, since 8 + 8 × 22 = 184, which is where ticks start.
  for (size_t k = 0; k < values.size() && k < kRacerEntries; ++k) bytes_[t + 8 + 8 * k + 1] = values[k];
  for (size_t k = 0; k < known.size() && k < kRacerEntries; ++k) bytes_[t + 8 + 8 * k + 3] = known[k];
  Put32(t + 184, ticks);
  Put16(t + 188, static_cast<uint16_t>(variant));
  return bytes_;
}

SavWriter& SavWriter::Put16(size_t at, uint16_t v) {
  // The high byte goes first; Put32 writes its high half first the same way.
  bytes_[at] = static_cast<uint8_t>(v >> 8);
  bytes_[at + 1] = static_cast<uint8_t>(v);
  return *this;
}

SavWriter& SavWriter::Put32(size_t at, uint32_t v) {
  Put16(at, static_cast<uint16_t>(v >> 16));
  return Put16(at + 2, static_cast<uint16_t>(v));
}
