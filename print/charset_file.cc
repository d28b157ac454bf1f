/*
 * Reads and writes the character-set file as one fixed sequence: header, changed-character set,
 * two font images, printer characters. Both directions must keep the same order and sizes, because
 * the fonts are found by position alone. Reading fills local copies first, and writing builds the
 * whole image in memory before it creates a file.
 */
#include "print/charset_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "textui/stream_file.h"
#include "textui/stream_memory.h"

namespace quill {

namespace {

// The name stays in the directory of the target, because rename() cannot cross file systems. A
// random value of 0x12AB appends ".000012AB~", 10 characters plus the terminator.
std::string SiblingTempName(const std::string& name) {
  static std::mt19937 random{std::random_device{}()};
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, ".%08X~", static_cast<unsigned>(random()));
  return name + suffix;
}

}  // namespace

TCharSetRead ReadCharSetFile(const std::string& name, TScreenFonts& fonts, TPrinterGlyphs& glyphs) {
  TBufStream s(name, TFileMode::OpenRead);
  if (!s.Ok()) return TCharSetRead::OpenError;
  return ReadCharSetStream(s, fonts, glyphs);
}

TCharSetRead ReadCharSetStream(TStream& s, TScreenFonts& fonts, TPrinterGlyphs& glyphs) {
  const std::string header = s.ReadString();
  // A stream error outranks a wrong text, so a failed read of the header gives BadData.
  if (!s.Ok() || header != kCharSetFileHeader)
    return s.Ok() ? TCharSetRead::BadHeader : TCharSetRead::BadData;
  TScreenFonts read;
  s.Read(read.ChangedScreenChars.Bytes().data(), 32);
  s.Read(read.Font8.data(), kFontImageSize);
  s.Read(read.Font25.data(), kFontImageSize);
  TPrinterGlyphs readGlyphs;
  if (!s.Ok() || !GetPrinterGlyphs(s, readGlyphs) || !s.Ok()) return TCharSetRead::BadData;
  fonts = read;
  glyphs.CopyFrom(readGlyphs);
  return TCharSetRead::Ok;
}

bool WriteCharSetFile(const std::string& name, const TScreenFonts& fonts, TPrinterGlyphs& glyphs,
                      int& err) {
  TMemoryStream image;
  image.WriteString(kCharSetFileHeader);
  image.Write(fonts.ChangedScreenChars.Bytes().data(), 32);
  image.Write(fonts.Font8.data(), kFontImageSize);
  image.Write(fonts.Font25.data(), kFontImageSize);
  PutPrinterGlyphs(image, glyphs);
  if (!image.Ok()) {
    err = ENOMEM;
    return false;
  }
  const std::string temp = SiblingTempName(name);
  // O_EXCL makes a name already in use fail with EEXIST instead of overwriting that file.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) {
    err = errno;
    return false;
  }
  const std::vector<uint8_t>& bytes = image.Data();
  size_t done = 0;
  err = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      err = n < 0 ? errno : ENOSPC;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // The bytes must be on disk before the rename, or a crash could leave the final name on an
  // incomplete file. err keeps the first failure, and close() runs in either case.
  if (err == 0 && ::fsync(fd) != 0) err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), name.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace quill
