#pragma once
// The print queue and its spooler: print files wait in a queue, and every print interval the
// idle handler sends one line of the first one to the printer port, translated for the
// emulation. Printing can be paused, resumed and cancelled; a printer error pauses it with
// nothing lost: the unsent part of a line (or, for `lp`, the whole job) goes out again when
// printing is resumed.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "common/options.h"
#include "print/charset_file.h"
#include "print/print_host.h"
#include "print/printer_driver.h"
#include "print/printer_output.h"
#include "print/queue_file.h"

namespace quill {

// The spooler status.
inline constexpr uint16_t psOk = 0, psReadError = 1, psPrinterError = 2;

enum class TSpoolerState : uint8_t { Idle, Active, Paused };

// The message the idle handler shows when a step met a printer error.
extern const char* const kPrinterErrorText;

// What the spooler prints with: the settings, the printer characters and the screen fonts
// (the redrawn characters and the 8-dot font of the 9-pin emulation).
struct TPrintResources {
  TPrinterSettings* Settings = nullptr;
  TPrinterGlyphs* Glyphs = nullptr;
  TScreenFonts* Fonts = nullptr;
};

class TPrintSpooler {
 public:
  // clock gives the tick count (the BIOS timer stand-in) the print interval is measured with.
  TPrintSpooler(TPrintResources resources, TPrintHost& host,
                std::function<uint32_t()> clock = nullptr, TPortTargets targets = {});
  ~TPrintSpooler();
  TPrintSpooler(const TPrintSpooler&) = delete;
  TPrintSpooler& operator=(const TPrintSpooler&) = delete;

  // Appends a print file; false (status psReadError) when it cannot be read.
  bool EnqueuePrintFile(const std::string& name);
  // One spooler step: at most one line to the printer.
  void PrintStep();
  // The idle handler's part: a step when the print interval has passed since the last one
  // (also across midnight, when the tick count starts again at 0); after a printer error
  // printing pauses and the user is told.
  void Idle();
  // The tick count at which the next step is due (for an idle handler that sleeps until then).
  uint32_t NextDue() const;

  // The commands.
  void TogglePrinting();
  void ClearQueue();
  void FormFeed();
  // Quitting while printing runs asks first; false when the user keeps the program running.
  bool MayQuit();
  // The port of the settings takes effect (the output is closed first).
  void SelectPrinterPort();
  // Ends everything at program end: the output is closed, an unfinished lp job dropped.
  void Shutdown();

  bool JobExists() const { return !queue_.empty(); }
  bool Paused() const { return paused_; }
  uint16_t Status() const { return status_; }
  TSpoolerState State() const;
  size_t QueueLength() const { return queue_.size(); }
  const std::deque<std::string>& Queue() const { return queue_; }
  uint8_t AssignedPort() const { return port_; }
  bool OutputOpen() const { return output_ && output_->IsOpen(); }

 private:
  bool OpenOutput();
  bool SendPending();
  void EndJob();
  void RestartJob();
  void StartNextFile();
  uint32_t Now() const;

  TPrintResources res_;
  TPrintHost& host_;
  std::function<uint32_t()> clock_;
  TPortTargets targets_;

  std::deque<std::string> queue_;
  TQueueFile file_;
  bool paused_ = false;
  uint16_t status_ = psOk;

  // The current line: read from the queue file, and the bytes of it not yet taken by the port.
  bool haveLine_ = false;
  bool lineIsLast_ = false;
  bool rendered_ = false;
  std::string line_;
  std::string pending_;

  uint8_t port_ = 0;
  std::unique_ptr<TPrinterOutput> output_;
  bool jobOutputStarted_ = false;  // the job has opened the output (a reopen resumes)
  bool afterFinishedJob_ = false;  // the job follows a finished one (the soft font goes first)
  bool translate_ = false;
  TNinePinGlyphs ninePin_;
  std::array<std::string, 256> rasters_;
  TTranslation translation_;

  uint32_t lastStep_ = 0;
  bool inIdle_ = false;
  bool busy_ = false;
  uint32_t busySince_ = 0;
};

}  // namespace quill
