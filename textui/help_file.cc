/*
 * Turns a help-file image into topics that can be looked up by context, and builds such images
 * from topics. Both constructors check the size limit and hand the bytes to Parse, which reads
 * them through the bounds-checked Reader and leaves through Fail at the first broken rule. Fail
 * empties the tables, so callers see either a whole file or none. BuildHelpImage writes the same
 * layout field by field, so a change on one side needs the matching change on the other.
 */
#include "textui/help_file.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace quill {
namespace {

constexpr size_t kHeaderSize = 16;

// Bounds-checked little-endian reader over a byte range.
class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  // A failure is sticky: once ok_ is false nothing fits, so callers may read several fields and
  // test Ok once. The subtraction cannot wrap, because pos_ never passes size_.
  bool Fits(size_t n) const { return ok_ && size_ - pos_ >= n; }
  bool Ok() const { return ok_; }
  bool AtEnd() const { return pos_ == size_; }
  uint8_t U8() { return Fits(1) ? data_[pos_++] : Fail(); }
  uint16_t U16() {
    if (!Fits(2)) return Fail();
    uint16_t v = static_cast<uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
  }
  uint32_t U32() {
    // The low half is read in a statement of its own, since two U16 calls inside one expression
    // could run in either order.
    uint32_t lo = U16();
    return lo | (static_cast<uint32_t>(U16()) << 16);
  }
  std::string Str() {
    uint8_t n = U8();
    // A failed length read gives n = 0, but Fits(0) is false by then too, so the result is empty
    // and the failure is kept.
    if (!Fits(n)) return Fail(), std::string();
    std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
    pos_ += n;
    return s;
  }

 private:
  uint8_t Fail() {
    ok_ = false;
    return 0;
  }
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
  bool ok_ = true;
};

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(static_cast<uint8_t>(v));
  out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  PutU16(out, static_cast<uint16_t>(v));
  PutU16(out, static_cast<uint16_t>(v >> 16));
}
void PutStr(std::vector<uint8_t>& out, const std::string& s) {
  // The length is stored in one byte, so a longer string is cut to its first 255 bytes.
  size_t n = s.size() < 255 ? s.size() : 255;
  out.push_back(static_cast<uint8_t>(n));
  out.insert(out.end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
}

}  // namespace

THelpFile::THelpFile(const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  if (!in) {
    // The literal is split after \x94 because the following f is a hex digit and would be taken
    // into the escape.
    Fail(THelpStatus::CannotOpen,
         "Die Hilfedatei kann nicht ge\x94"
         "ffnet werden.");
    return;
  }
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  if (size < 0) {
    Fail(THelpStatus::CannotOpen, "Die Hilfedatei kann nicht gelesen werden.");
    return;
  }
  if (static_cast<uint64_t>(size) > kHelpMaxFileSize) {
    Fail(THelpStatus::TooLarge, "Die Hilfedatei ist zu gro\xE1.");
    return;
  }
  in.seekg(0);
  std::vector<uint8_t> data(static_cast<size_t>(size));
  // An empty file skips the read and goes on to Parse, which refuses it as too short for a header.
  if (size > 0 && !in.read(reinterpret_cast<char*>(data.data()), size)) {
    Fail(THelpStatus::CannotOpen, "Die Hilfedatei kann nicht gelesen werden.");
    return;
  }
  Parse(data.data(), data.size());
}

THelpFile::THelpFile(const uint8_t* data, size_t size) {
  if (size > kHelpMaxFileSize) {
    Fail(THelpStatus::TooLarge, "Die Hilfedatei ist zu gro\xE1.");
    return;
  }
  Parse(data, size);
}

void THelpFile::Fail(THelpStatus status, std::string text) {
  status_ = status;
  error_ = std::move(text);
  // Parse may have filled part of both tables by now; clearing them together keeps byContext_ from
  // naming indexes that topics_ lacks.
  topics_.clear();
  byContext_.clear();
}

void THelpFile::Parse(const uint8_t* data, size_t size) {
  const std::string bad =
      "Die Hilfedatei ist besch\x84"
      "digt oder keine Hilfedatei.";
  // The size test must come first, because memcmp reads four bytes and the reader below is given
  // size - 4.
  if (size < kHeaderSize || std::memcmp(data, kHelpMagic, 4) != 0)
    return Fail(THelpStatus::BadFormat, bad);
  Reader head(data + 4, size - 4);
  uint16_t version = head.U16();
  uint16_t entryCount = head.U16();
  uint16_t topicCount = head.U16();
  // Skips a 16-bit field that BuildHelpImage writes as zero; its value is not checked.
  head.U16();
  uint32_t declaredSize = head.U32();
  if (version != kHelpVersion || declaredSize != size || topicCount == 0 || entryCount < topicCount)
    return Fail(THelpStatus::BadFormat, bad);
  // A directory entry takes 4 bytes and a topic-table entry 8, so 3 contexts and 2 topics end the
  // tables at 16 + 12 + 16 = 44. With 65535 of each the sum is still under 1 MiB, so it cannot
  // overflow.
  size_t tablesEnd = kHeaderSize + entryCount * 4u + topicCount * 8u;
  if (tablesEnd > size) return Fail(THelpStatus::BadFormat, bad);

  Reader dir(data + kHeaderSize, tablesEnd - kHeaderSize);
  // Starting at -1 admits context 0 as the first entry; from there contexts must rise strictly,
  // which also rules out duplicates.
  int lastContext = -1;
  for (uint16_t i = 0; i < entryCount; ++i) {
    uint16_t context = dir.U16();
    uint16_t topic = dir.U16();
    if (context <= lastContext || topic >= topicCount) return Fail(THelpStatus::BadFormat, bad);
    lastContext = context;
    byContext_[context] = topic;
  }
  for (uint16_t i = 0; i < topicCount; ++i) {
    uint32_t offset = dir.U32();
    uint32_t length = dir.U32();
    // length is compared with the bytes left after offset, since offset + length could wrap in 32
    // bits.
    if (offset < tablesEnd || offset > size || length > size - offset)
      return Fail(THelpStatus::BadFormat, bad);
    Reader r(data + offset, length);
    auto topic = std::make_shared<THelpTopic>();
    topic->title = r.Str();
    uint16_t lineCount = r.U16();
    // Every line takes at least its length byte.
    if (!r.Fits(lineCount)) return Fail(THelpStatus::BadFormat, bad);
    topic->lines.reserve(lineCount);
    for (uint16_t l = 0; l < lineCount && r.Ok(); ++l) topic->lines.push_back(r.Str());
    if (!r.Ok()) return Fail(THelpStatus::BadFormat, bad);
    uint16_t refCount = r.U16();
    // A reference takes 6 bytes (2 + 1 + 1 + 2), so after this check the reads in the loop cannot
    // run out.
    if (!r.Fits(refCount * 6u)) return Fail(THelpStatus::BadFormat, bad);
    THelpCrossRef prev{};
    for (uint16_t k = 0; k < refCount; ++k) {
      THelpCrossRef ref;
      ref.line = r.U16();
      ref.column = r.U8();
      ref.length = r.U8();
      ref.target = r.U16();
      // References must not overlap: one at column 4 with length 3 lets the next on that line
      // start at column 7 at the earliest.
      bool ordered = k == 0 || ref.line > prev.line ||
                     (ref.line == prev.line && ref.column >= prev.column + prev.length);
      // The line number is tested before it indexes lines. target is not looked up, so a reference
      // may lead to a context without a topic.
      if (ref.line >= lineCount || ref.length == 0 || !ordered ||
          ref.column + ref.length > topic->lines[ref.line].size())
        return Fail(THelpStatus::BadFormat, bad);
      topic->refs.push_back(ref);
      prev = ref;
    }
    // The record must be used up exactly; bytes left over refuse the file as much as missing ones.
    if (!r.Ok() || !r.AtEnd()) return Fail(THelpStatus::BadFormat, bad);
    topics_.push_back(std::move(topic));
  }
  if (!dir.Ok()) return Fail(THelpStatus::BadFormat, bad);
}

const THelpTopic* THelpFile::GetTopic(uint16_t context) const {
  auto it = byContext_.find(context);
  // The index needs no range check, as Parse admits only topic numbers below topicCount and a
  // refused file has an empty map.
  return it == byContext_.end() ? nullptr : topics_[it->second].get();
}

std::vector<uint16_t> THelpFile::Contexts() const {
  std::vector<uint16_t> out;
  for (const auto& [context, topic] : byContext_) out.push_back(context);
  return out;
}

std::vector<uint8_t> BuildHelpImage(const std::vector<THelpEntry>& entries) {
  std::map<uint16_t, uint16_t> directory;
  // emplace keeps the first topic given for a context, and the map's order yields the rising
  // contexts Parse demands.
  for (size_t i = 0; i < entries.size(); ++i)
    for (uint16_t c : entries[i].contexts) directory.emplace(c, static_cast<uint16_t>(i));

  std::vector<std::vector<uint8_t>> records;
  for (const THelpEntry& e : entries) {
    std::vector<uint8_t> rec;
    PutStr(rec, e.topic.title);
    PutU16(rec, static_cast<uint16_t>(e.topic.lines.size()));
    for (const std::string& line : e.topic.lines) PutStr(rec, line);
    PutU16(rec, static_cast<uint16_t>(e.topic.refs.size()));
    for (const THelpCrossRef& ref : e.topic.refs) {
      PutU16(rec, ref.line);
      rec.push_back(ref.column);
      rec.push_back(ref.length);
      PutU16(rec, ref.target);
    }
    records.push_back(std::move(rec));
  }

  std::vector<uint8_t> out(kHelpMagic, kHelpMagic + 4);
  PutU16(out, kHelpVersion);
  PutU16(out, static_cast<uint16_t>(directory.size()));
  PutU16(out, static_cast<uint16_t>(records.size()));
  PutU16(out, 0);
  PutU32(out, 0);  // file size, patched below
  for (const auto& [context, topic] : directory) {
    PutU16(out, context);
    PutU16(out, topic);
  }
  // out holds the header and the directory here, so adding 8 bytes per topic gives the position of
  // the first record.
  uint32_t offset = static_cast<uint32_t>(out.size() + records.size() * 8);
  for (const auto& rec : records) {
    PutU32(out, offset);
    PutU32(out, static_cast<uint32_t>(rec.size()));
    offset += static_cast<uint32_t>(rec.size());
  }
  for (const auto& rec : records) out.insert(out.end(), rec.begin(), rec.end());
  uint32_t size = static_cast<uint32_t>(out.size());
  // The size field starts at byte 12, after the magic and four 16-bit fields, and is stored low
  // byte first.
  for (int i = 0; i < 4; ++i) out[12 + i] = static_cast<uint8_t>(size >> (8 * i));
  return out;
}

}  // namespace quill
