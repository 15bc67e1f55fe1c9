/*
 * Turns a LevelMap into a line of text and back. Encoding checks that the values fit, picks one
 * cell width for the whole map, packs header, cells and boss values into bytes, appends a checksum
 * of those bytes and spells the result in 5-bit symbols. Decoding undoes these steps in reverse
 * order and hands out a map only after its checks have passed. The text has no field labels, so
 * both directions must agree on field order, bit widths and the two lookup tables.
 */
#include "levelmap/LevelCode.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <vector>

namespace levels {
namespace {

// A symbol's value is its position here, so reordering the letters would change what existing
// codes mean.
constexpr const char* kAlphabet = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
constexpr int kVersion = 1;
// header: 4 bits version, 1 bit boss, 1 bit wide codes, 2 bits spare
constexpr int kNarrowBits = 5, kWideBits = 7;
// Ten bits hold up to 1023, enough for kMaxBossHealth (1000) and kMaxBossTime (600).
constexpr int kHealthBits = 10, kTimeBits = 10, kBossNumberBits = 4;

// The codes the editor's palette makes (hole, plain, 1-8 layers, each with no
// obstacle, a lock or ice) fit in five bits; any other code needs seven.
constexpr std::array<int, 28> kNarrow = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  14, 15, 24, 25,
                                         34, 35, 44, 45, 54, 55, 64, 65, 74, 75, 84, 85, 94, 95};

// The position in kNarrow is what a narrow code stores, so the table's order is part of the
// format; -1 tells EncodeLevel to go wide.
int NarrowIndex(int code) {
  for (size_t i = 0; i < kNarrow.size(); ++i)
    if (kNarrow[i] == code) return static_cast<int>(i);
  return -1;
}

uint32_t Crc32(const std::vector<uint8_t>& bytes) {
  uint32_t crc = 0xFFFFFFFFu;
  for (uint8_t b : bytes) {
    crc ^= b;
    // The subtraction gives an all-ones mask when the low bit is set and zero otherwise, so the
    // polynomial is applied without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Packs the highest bit first. The header of an ordinary narrow map, 0001 0 0 00, becomes the byte
// 0x10.
class BitWriter {
 public:
  void Put(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) {
      if (used_ % 8 == 0) bytes_.push_back(0);
      if ((value >> i) & 1u) bytes_.back() |= static_cast<uint8_t>(0x80u >> (used_ % 8));
      ++used_;
    }
  }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  int used_ = 0;
};

class BitReader {
 public:
  explicit BitReader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
  std::optional<uint32_t> Get(int bits) {
    // A read that would pass the end takes nothing and leaves the position where it was.
    if (pos_ + static_cast<size_t>(bits) > bytes_.size() * 8) return std::nullopt;
    uint32_t v = 0;
    for (int i = 0; i < bits; ++i, ++pos_)
      v = (v << 1) | ((bytes_[pos_ / 8] >> (7 - pos_ % 8)) & 1u);
    return v;
  }
  // the bits left in the last byte, which must be zero
  bool RestIsZero() {
    while (pos_ < bytes_.size() * 8) {
      auto bit = Get(1);
      if (!bit || *bit) return false;
    }
    return true;
  }

 private:
  // Only a reference: the vector must outlive the reader.
  const std::vector<uint8_t>& bytes_;
  size_t pos_ = 0;
};

std::string ToBase32(const std::vector<uint8_t>& bytes) {
  std::string out;
  uint32_t buffer = 0;
  int bits = 0;
  for (uint8_t b : bytes) {
    buffer = (buffer << 8) | b;
    bits += 8;
    // At most 4 bits stay behind, so 12 are pending at most; older bits higher in the buffer are
    // masked off when a symbol is taken.
    while (bits >= 5) {
      out += kAlphabet[(buffer >> (bits - 5)) & 31u];
      bits -= 5;
    }
  }
  // The last bits are padded with zeros on the right, which DecodeLevel checks for.
  if (bits > 0) out += kAlphabet[(buffer << (5 - bits)) & 31u];
  return out;
}

int FromBase32(char c) {
  c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // the letters Crockford reads as digits
  if (c == 'O') c = '0';
  if (c == 'I' || c == 'L') c = '1';
  for (int i = 0; i < 32; ++i)
    if (kAlphabet[i] == c) return i;
  return -1;
}

}  // namespace

std::optional<std::string> EncodeLevel(const LevelMap& m, std::string* why) {
  auto refuse = [&](const std::string& reason) -> std::optional<std::string> {
    if (why) *why = reason;
    return std::nullopt;
  };
  bool wide = false;
  for (const auto& column : m.codes)
    for (int code : column) {
      if (code < 0 || code > 99)
        return refuse("the cell code " + std::to_string(code) + " does not fit a level code");
      // One code outside kNarrow makes all 63 cells wide, because the header has a single flag for
      // the map.
      wide = wide || NarrowIndex(code) < 0;
    }
  if (m.boss) {
    if (m.health < 0 || m.health >= (1 << kHealthBits) || m.time < 0 ||
        m.time >= (1 << kTimeBits) || m.bossNumber < 0 || m.bossNumber >= (1 << kBossNumberBits))
      return refuse("the boss values do not fit a level code");
  }
  BitWriter w;
  w.Put(kVersion, 4);
  w.Put(m.boss ? 1 : 0, 1);
  w.Put(wide ? 1 : 0, 1);
  w.Put(0, 2);
  // reading order, as a map file writes them: the top row first
  for (int y = kHeight - 1; y >= 0; --y)
    for (int x = 0; x < kWidth; ++x) {
      int code = m.codes[x][y];
      if (wide)
        w.Put(static_cast<uint32_t>(code), kWideBits);
      else
        w.Put(static_cast<uint32_t>(NarrowIndex(code)), kNarrowBits);
    }
  if (m.boss) {
    w.Put(static_cast<uint32_t>(m.health), kHealthBits);
    w.Put(static_cast<uint32_t>(m.time), kTimeBits);
    w.Put(static_cast<uint32_t>(m.bossNumber), kBossNumberBits);
  }
  std::vector<uint8_t> bytes = w.bytes();
  // Taken before the checksum bytes are added, so it covers the header and the zero padding of the
  // last byte too. A narrow ordinary map has 8 + 63 * 5 = 323 bits, so 41 bytes, 45 with the
  // checksum, and 72 symbols.
  const uint32_t crc = Crc32(bytes);
  for (int i = 3; i >= 0; --i) bytes.push_back(static_cast<uint8_t>(crc >> (8 * i)));
  return std::string(kLevelCodeMark) + ToBase32(bytes);
}

std::optional<LevelMap> DecodeLevel(const std::string& code, std::string* why) {
  auto refuse = [&](const std::string& reason) -> std::optional<LevelMap> {
    if (why) *why = reason;
    return std::nullopt;
  };
  std::string text;
  for (char c : code)
    if (!std::isspace(static_cast<unsigned char>(c))) text += c;
  // The mark is compared with its dash, so dashes are skipped only behind it.
  const std::string mark = kLevelCodeMark;
  std::string head = text.substr(0, mark.size());
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (head != mark) {
    if (head.rfind("PLM", 0) == 0 && head.size() > 3 && head[3] != '1')
      return refuse("This level code comes from a newer game");
    return refuse("This is not a level code (a level code starts with " + mark + ")");
  }
  // 5-bit symbols back to bytes
  std::vector<uint8_t> bytes;
  uint32_t buffer = 0;
  // Bits waiting in the buffer. Five or more left at the end would mean a last symbol that
  // completed no byte, which ToBase32 does not write.
  int bits = 0;
  size_t symbols = 0;
  for (size_t i = mark.size(); i < text.size(); ++i) {
    if (text[i] == '-') continue;
    int v = FromBase32(text[i]);
    if (v < 0)
      return refuse(std::string("The level code is damaged: '") + text[i] +
                    "' is not a letter of a level code");
    ++symbols;
    // At most 7 bits wait here before 5 more arrive, so 16 bits lose nothing still needed.
    buffer = ((buffer << 5) | static_cast<uint32_t>(v)) & 0xFFFFu;
    bits += 5;
    if (bits >= 8) {
      bytes.push_back(static_cast<uint8_t>(buffer >> (bits - 8)));
      bits -= 8;
    }
  }
  // the last symbol's spare bits are zero in a code we wrote
  if ((buffer & ((1u << bits) - 1u)) != 0 || bits >= 5)
    return refuse("The level code is damaged: its length is wrong");
  // Four checksum bytes and at least one header byte must be there, or the size subtraction below
  // would wrap around.
  if (bytes.size() < 5 || symbols == 0) return refuse("The level code is cut short");
  uint32_t crc = 0;
  for (size_t i = bytes.size() - 4; i < bytes.size(); ++i) crc = (crc << 8) | bytes[i];
  bytes.resize(bytes.size() - 4);

  BitReader r(bytes);
  auto version = r.Get(4);
  auto boss = r.Get(1);
  auto wide = r.Get(1);
  auto spare = r.Get(2);
  if (!version || !boss || !wide || !spare) return refuse("The level code is cut short");
  // the checksum first: a damaged code must not be taken for a newer one
  if (Crc32(bytes) != crc) return refuse("The level code is damaged: its checksum does not match");
  if (*version != kVersion || *spare != 0) return refuse("This level code comes from a newer game");

  LevelMap m;
  m.boss = *boss == 1;
  for (int y = kHeight - 1; y >= 0; --y)
    for (int x = 0; x < kWidth; ++x) {
      auto v = r.Get(*wide ? kWideBits : kNarrowBits);
      if (!v) return refuse("The level code is cut short");
      // Five bits can say 28 to 31, which lie beyond kNarrow; they become -1 and are refused
      // below.
      int c = *wide ? static_cast<int>(*v) : (*v < kNarrow.size() ? kNarrow[*v] : -1);
      if (c < 0 || c > 99 || c == 10)
        return refuse("The level code is damaged: cell (" + std::to_string(x) + ", " +
                      std::to_string(y) + ") holds no cell code");
      m.codes[x][y] = c;
    }
  if (m.boss) {
    // The declarations run from left to right, so the reads follow the order in which EncodeLevel
    // wrote the values.
    auto health = r.Get(kHealthBits), time = r.Get(kTimeBits), number = r.Get(kBossNumberBits);
    if (!health || !time || !number) return refuse("The level code is cut short");
    m.health = static_cast<int>(*health);
    m.time = static_cast<int>(*time);
    m.bossNumber = static_cast<int>(*number);
  }
  if (!r.RestIsZero()) return refuse("The level code is damaged: its length is wrong");
  return m;
}

}  // namespace levels
