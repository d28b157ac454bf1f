#pragma once
// The printer output of the spooler: the device or file a printer port stands for. LPT1 is the
// system's default printer through `lp` (one `lp` run per job, raw), LPT2/LPT3 and COM1-COM4
// are the devices /dev/lp1, /dev/lp2, /dev/ttyS0../dev/ttyS3, and the file port writes the
// output file. Nothing here shows anything: failures come back as errno values.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quill {

enum class TOutputOpen : uint8_t {
  NewJob,  // a job starts: the file port starts the file afresh
  Resume,  // carrying on after an interruption: the file port appends
};

// What must happen to a job whose output failed.
enum class TOutputFailure : uint8_t {
  Resend,   // send the unsent bytes again (device, file)
  Restart,  // nothing of the job reached the printer: the whole job again (lp)
};

class TPrinterOutput {
 public:
  virtual ~TPrinterOutput() = default;
  virtual bool IsOpen() const = 0;
  // False with the errno in err when the device or file cannot be opened.
  virtual bool Open(TOutputOpen how, int& err) = 0;
  // Returns how many bytes were taken; fewer than given: err says why (EAGAIN: the device is
  // busy, try later).
  virtual size_t Write(std::string_view bytes, int& err) = 0;
  // Ends the output. False when the job failed at the end (lp reported an error).
  virtual bool Close(int& err) = 0;
  // Ends the output without completing the job (lp: the job is not printed).
  virtual void Abort() {
    int err = 0;
    Close(err);
  }
  virtual TOutputFailure FailureKind() const { return TOutputFailure::Resend; }
  // A device (not a file): its failures are asked about with the retry/abort prompt.
  virtual bool IsDevice() const { return true; }
};

// Where the ports lead; tests point them elsewhere.
struct TPortTargets {
  std::string LpCommand = "lp";  // looked up in PATH
  std::array<std::string, 6> Devices = {"/dev/lp1",   "/dev/lp2",   "/dev/ttyS0",
                                        "/dev/ttyS1", "/dev/ttyS2", "/dev/ttyS3"};
};

// The output of port 0..7 (7: the output file).
std::unique_ptr<TPrinterOutput> MakePrinterOutput(uint8_t port, const std::string& outputFile,
                                                  const TPortTargets& targets);

}  // namespace quill
