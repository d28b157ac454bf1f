#pragma once
// A print file read line by line: lines end with LF (a CR before it is dropped); the last line
// may have no line end. Lines of any length come whole.
#include <string>
#include <vector>

namespace quill {

class TQueueFile {
 public:
  TQueueFile() = default;
  ~TQueueFile();
  TQueueFile(const TQueueFile&) = delete;
  TQueueFile& operator=(const TQueueFile&) = delete;

  bool Open(const std::string& name);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  // Starts again at the first line.
  bool Rewind();

  // The next line; false at the end of the file or on a read error (Failed tells).
  bool ReadLine(std::string& line);
  // True when no line follows (the end of the file, or a read error).
  bool AtEnd();
  bool Failed() const { return failed_; }

 private:
  bool Fill();

  int fd_ = -1;
  std::vector<char> buffer_;
  size_t begin_ = 0, end_ = 0;
  bool eof_ = false;
  bool failed_ = false;
};

}  // namespace quill
