/*
 * Writes a fixed sample through memory, plain file and buffered file streams and reads it back,
 * then provokes failures of each and checks the status and, for files, the error code. WriteSample
 * and ExpectSample form a pair and must list the same values in the same order. Errors are
 * reported through Status, and a failed integer read returns 0.
 */
#include "textui/stream_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>

#include "textui/stream_memory.h"

namespace quill {
namespace {

// The process id keeps test runs that share the temporary directory apart, the tag keeps the tests
// of one run apart.
std::string TempName(const char* tag) {
  return (std::filesystem::temp_directory_path() /
          ("quill_stream_" + std::string(tag) + "_" + std::to_string(::getpid())))
      .string();
}

void WriteSample(TStream& s) {
  s.WriteU8(0xAB);
  s.WriteU16(0x1234);
  s.WriteU32(0xDEADBEEF);
  s.WriteString(
      "Gr\x94\xE1"
      "e");
}

void ExpectSample(TStream& s) {
  EXPECT_EQ(s.ReadU8(), 0xAB);
  EXPECT_EQ(s.ReadU16(), 0x1234);
  EXPECT_EQ(s.ReadU32(), 0xDEADBEEFu);
  EXPECT_EQ(s.ReadString(),
            "Gr\x94\xE1"
            "e");
  EXPECT_TRUE(s.Ok());
}

TEST(StreamMemory, RoundTripAndReadPastEnd) {
  TMemoryStream m;
  WriteSample(m);
  // The string costs 6 bytes: one for its length, 5 for its characters.
  EXPECT_EQ(m.GetSize(), 1 + 2 + 4 + 1 + 5);
  m.Seek(0);
  ExpectSample(m);
  EXPECT_EQ(m.ReadU16(), 0);
  EXPECT_EQ(m.Status(), TStreamStatus::stReadError);
}

TEST(StreamMemory, LimitRefusesGrowth) {
  TMemoryStream m(4);
  m.WriteU32(1);
  EXPECT_TRUE(m.Ok());
  m.WriteU8(2);
  EXPECT_EQ(m.Status(), TStreamStatus::stWriteError);
}

TEST(StreamMemory, SeekOutsideIsAnError) {
  TMemoryStream m;
  m.WriteU16(7);
  m.Seek(3);
  EXPECT_EQ(m.Status(), TStreamStatus::stError);
}

TEST(StreamFile, OpenMissingFileReportsErrno) {
  TFileStream f("/nonexistent-dir/x.dsk", TFileMode::OpenRead);
  EXPECT_FALSE(f.IsOpen());
  EXPECT_EQ(f.Status(), TStreamStatus::stInitError);
  EXPECT_EQ(f.ErrorInfo(), ENOENT);
  EXPECT_EQ(f.ReadU8(), 0);
}

TEST(StreamFile, DirectoryIsRefused) {
  TFileStream f(std::filesystem::temp_directory_path().string(), TFileMode::OpenRead);
  EXPECT_EQ(f.Status(), TStreamStatus::stInitError);
}

TEST(StreamFile, WriteReopenRead) {
  std::string name = TempName("plain");
  {
    TFileStream f(name, TFileMode::Create);
    ASSERT_TRUE(f.Ok());
    WriteSample(f);
  }
  TFileStream f(name, TFileMode::OpenRead);
  ExpectSample(f);
  f.ReadU8();
  EXPECT_EQ(f.Status(), TStreamStatus::stReadError);
  std::remove(name.c_str());
}

// Mixed reads, writes and seeks through buffers smaller than the data, compared with a
// memory stream doing the same.
TEST(StreamFile, BufferedStreamMatchesMemoryStream) {
  std::string name = TempName("buf");
  // The sizes 1, 3 and 7 make 2-byte and 4-byte values straddle buffer edges; 1024 holds all 600
  // bytes at once.
  for (size_t bufferSize : {1u, 3u, 7u, 1024u}) {
    TBufStream f(name, TFileMode::Create, bufferSize);
    TMemoryStream m;
    for (int i = 0; i < 300; ++i) {
      f.WriteU16(static_cast<uint16_t>(i * 7));
      m.WriteU16(static_cast<uint16_t>(i * 7));
    }
    f.Seek(100);
    m.Seek(100);
    EXPECT_EQ(f.ReadU32(), m.ReadU32());
    // Overwrites bytes 104 to 110 right after a read, so the buffer has to switch from reading to
    // writing without losing the position.
    f.WriteString("mitten");
    m.WriteString("mitten");
    f.Seek(5);
    m.Seek(5);
    for (int i = 0; i < 200; ++i) ASSERT_EQ(f.ReadU8(), m.ReadU8()) << bufferSize << " " << i;
    EXPECT_EQ(f.GetPos(), m.GetPos());
    EXPECT_EQ(f.GetSize(), m.GetSize());
    f.Seek(0);
    m.Seek(0);
    for (int i = 0; i < 600; ++i) ASSERT_EQ(f.ReadU8(), m.ReadU8()) << bufferSize << " " << i;
    EXPECT_TRUE(f.Ok());
  }
  std::remove(name.c_str());
}

TEST(StreamFile, BufferedWriteReachesDiskOnClose) {
  std::string name = TempName("close");
  {
    TBufStream f(name, TFileMode::Create, 1024);
    WriteSample(f);
    // The sample's 13 bytes fall short of the buffer size, so what is read back below got to disk
    // through Close.
    f.Close();
    EXPECT_TRUE(f.Ok());
  }
  TBufStream f(name, TFileMode::OpenWrite, 4);
  ExpectSample(f);
  std::remove(name.c_str());
}

TEST(StreamFile, FullDiskIsAWriteError) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  TBufStream f("/dev/full", TFileMode::OpenWrite, 16);
  // These 80 bytes overrun the 16-byte buffer several times; /dev/full refuses writes with ENOSPC,
  // and Flush pushes out what is left.
  for (int i = 0; i < 20; ++i) f.WriteU32(1);
  f.Flush();
  EXPECT_EQ(f.Status(), TStreamStatus::stWriteError);
  EXPECT_EQ(f.ErrorInfo(), ENOSPC);
}

}  // namespace
}  // namespace quill
