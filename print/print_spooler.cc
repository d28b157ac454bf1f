#include "print/print_spooler.h"

#include <unistd.h>

#include <cerrno>

#include "platform/clock.h"
#include "print/print_settings.h"

namespace quill {

const char* const kPrinterErrorText =
    "Beim Drucker trat ein Fehler auf!\n"
    "Der Druck wurde vorl\x84ufig unterbrochen.\n"
    "Fortsetzen mit \"Druck einschalten\".";

namespace {

// The tick count starts again at 0 at midnight (0x1800B0 ticks a day).
constexpr uint32_t kTicksPerDay = 0x1800B0;
// A device that takes nothing for this long counts as not ready (about 30 seconds).
constexpr uint32_t kBusyTicks = 546;

uint32_t TicksSince(uint32_t stamp, uint32_t now) {
  if (now >= stamp) return now - stamp;
  // The count went back: midnight passed (or the clock was set back).
  return stamp < kTicksPerDay ? now + (kTicksPerDay - stamp) : UINT32_MAX;
}

int PromptCode(int err) {
  return err == ENOSPC ? kPrinterOutOfPaper : kPrinterNotReady;
}

}  // namespace

TPrintSpooler::TPrintSpooler(TPrintResources resources, TPrintHost& host,
                             std::function<uint32_t()> clock, TPortTargets targets)
    : res_(resources), host_(host), clock_(std::move(clock)), targets_(std::move(targets)) {
  lastStep_ = Now();
  SelectPrinterPort();
}

TPrintSpooler::~TPrintSpooler() {
  Shutdown();
}

uint32_t TPrintSpooler::Now() const {
  return clock_ ? clock_() : TickCount();
}

TSpoolerState TPrintSpooler::State() const {
  if (paused_) return TSpoolerState::Paused;
  return queue_.empty() ? TSpoolerState::Idle : TSpoolerState::Active;
}

void TPrintSpooler::SelectPrinterPort() {
  if (output_ && output_->IsOpen()) {
    if (output_->FailureKind() == TOutputFailure::Restart) {
      // Nothing of the job has been printed yet: all of it goes to the new port.
      RestartJob();
    } else {
      int err = 0;
      output_->Close(err);
    }
  }
  const TPrinterSettings& s = *res_.Settings;
  port_ = s.Port < kPrinterPortCount ? s.Port : 0;
  output_ = MakePrinterOutput(port_, s.OutputFile, targets_);
  // What was sent of the current job went to the old port; the rest goes to the new one.
  jobOutputStarted_ = false;
}

bool TPrintSpooler::EnqueuePrintFile(const std::string& name) {
  TQueueFile probe;
  if (!probe.Open(name)) {
    status_ = psReadError;
    return false;
  }
  paused_ = false;
  queue_.push_back(name);
  if (queue_.size() == 1) StartNextFile();
  return true;
}

void TPrintSpooler::StartNextFile() {
  haveLine_ = rendered_ = false;
  pending_.clear();
  if (!file_.Open(queue_.front())) status_ = psReadError;
}

bool TPrintSpooler::OpenOutput() {
  for (;;) {
    int err = 0;
    if (output_->Open(jobOutputStarted_ ? TOutputOpen::Resume : TOutputOpen::NewJob, err)) break;
    if (!output_->IsDevice() || host_.PrinterError(PromptCode(err)) == TPrinterAnswer::Abort)
      return false;
  }
  const TPrinterSettings& s = *res_.Settings;
  translation_ = TTranslation{};
  translation_.Emulation = s.Emulation;
  if (s.Emulation == kEmulationLaserJet) {
    translate_ = s.OwnCharset && res_.Glyphs && res_.Glyphs->Count() > 0;
    if (translate_) {
      translation_.Glyphs = res_.Glyphs;
      translation_.LaserJetCharSet = res_.Glyphs->Codes();
      PrepareRasters(*res_.Glyphs, rasters_);
      translation_.Rasters = &rasters_;
    }
  } else {
    translate_ = true;
    static const TScreenFonts kNoFonts{};
    const TScreenFonts& fonts = res_.Fonts ? *res_.Fonts : kNoFonts;
    ninePin_.Build(fonts.Font8);
    translation_.ChangedScreenChars = res_.Fonts ? &res_.Fonts->ChangedScreenChars : nullptr;
    translation_.NinePin = &ninePin_;
  }
  if (!jobOutputStarted_ && afterFinishedJob_ && translate_ && s.Emulation == kEmulationLaserJet) {
    // A job that follows a finished one brings the printer characters along as a soft font.
    pending_.insert(0, SoftFontDownload(*res_.Glyphs));
  }
  jobOutputStarted_ = true;
  afterFinishedJob_ = false;
  return true;
}

void TPrintSpooler::PrintStep() {
  status_ = psOk;
  if (queue_.empty() || paused_) return;
  if (!haveLine_) {
    if (!file_.ReadLine(line_)) {
      // An empty file has nothing to print; a read error ends the job.
      if (file_.Failed()) status_ = psReadError;
      EndJob();
      return;
    }
    lineIsLast_ = file_.AtEnd();
    if (file_.Failed()) status_ = psReadError;
    haveLine_ = true;
    rendered_ = false;
  }
  if (!output_->IsOpen() && !OpenOutput()) {
    status_ = psPrinterError;
    return;
  }
  if (!rendered_) {
    const bool finalFormFeed = lineIsLast_ && line_.size() == 1 && line_[0] == kFormFeed;
    if (translate_)
      TranslateLine(line_, translation_, pending_);
    else
      pending_ += line_;
    if (!finalFormFeed) pending_ += "\r\n";
    rendered_ = true;
  }
  if (!SendPending()) return;
  haveLine_ = false;
  if (lineIsLast_) EndJob();
}

bool TPrintSpooler::SendPending() {
  for (;;) {
    int err = 0;
    const size_t taken = output_->Write(pending_, err);
    pending_.erase(0, taken);
    if (pending_.empty()) {
      busy_ = false;
      return true;
    }
    if (err == EAGAIN) {
      // The device takes its time: the rest goes at the next step, unless it has been
      // taking nothing for too long.
      const uint32_t now = Now();
      if (taken > 0 || !busy_) {
        busy_ = true;
        busySince_ = now;
      }
      if (TicksSince(busySince_, now) < kBusyTicks) return false;
    }
    busy_ = false;
    if (output_->IsDevice() && host_.PrinterError(PromptCode(err)) == TPrinterAnswer::Retry) {
      if (output_->FailureKind() == TOutputFailure::Restart) {
        RestartJob();
        return false;
      }
      continue;
    }
    status_ = psPrinterError;
    if (output_->FailureKind() == TOutputFailure::Restart) {
      RestartJob();
    } else {
      int closeErr = 0;
      output_->Close(closeErr);
    }
    return false;
  }
}

void TPrintSpooler::RestartJob() {
  output_->Abort();
  jobOutputStarted_ = false;
  haveLine_ = rendered_ = false;
  pending_.clear();
  if (!queue_.empty() && !file_.Rewind()) status_ = psReadError;
}

void TPrintSpooler::EndJob() {
  int err = 0;
  if (output_->IsOpen() && !output_->Close(err)) {
    // The printer did not take the job at its end (lp failed): nothing of it was printed,
    // so it starts again from its first line when printing goes on.
    if (host_.PrinterError(kPrinterNotReady) == TPrinterAnswer::Abort) status_ = psPrinterError;
    RestartJob();
    return;
  }
  jobOutputStarted_ = false;
  haveLine_ = rendered_ = false;
  pending_.clear();
  file_.Close();
  if (!queue_.empty()) queue_.pop_front();
  if (!queue_.empty()) {
    afterFinishedJob_ = true;
    StartNextFile();
  }
}

void TPrintSpooler::Idle() {
  // The printer's prompt and the error box run the event loop, whose idle pass comes here
  // again: the step under way finishes first.
  if (inIdle_) return;
  inIdle_ = true;
  struct TLeave {
    bool& flag;
    ~TLeave() { flag = false; }
  } leave{inIdle_};
  const uint32_t now = Now();
  if (TicksSince(lastStep_, now) <= res_.Settings->Interval) return;
  PrintStep();
  if (status_ == psPrinterError) {
    paused_ = true;
    host_.ShowError(kPrinterErrorText);
  }
  lastStep_ = Now();
}

uint32_t TPrintSpooler::NextDue() const {
  // Past midnight the tick count starts again at 0: so does the time the step is due at (a
  // count that runs on past a day just finds the step due at once and Idle waits itself).
  const uint32_t due = lastStep_ + res_.Settings->Interval + 1;
  return due >= kTicksPerDay ? due - kTicksPerDay : due;
}

void TPrintSpooler::TogglePrinting() {
  paused_ = !paused_;
  if (paused_)
    host_.ShowStatusMessage("Drucker wurde angehalten.");
  else
    host_.ShowStatusMessage(queue_.empty() ? "Druck eingeschaltet." : "Druck wird fortgesetzt.");
}

void TPrintSpooler::ClearQueue() {
  const bool had = !queue_.empty();
  queue_.clear();
  file_.Close();
  haveLine_ = rendered_ = false;
  pending_.clear();
  if (output_) output_->Abort();
  jobOutputStarted_ = afterFinishedJob_ = false;
  host_.ShowStatusMessage(had ? "Druckerwarteschlange geleert und Druck abgebrochen."
                              : "Druckerwarteschlange geleert.");
}

void TPrintSpooler::FormFeed() {
  const bool wasOpen = output_->IsOpen();
  if (!wasOpen) {
    // Not the start of a job: a file port keeps what it holds.
    const bool started = jobOutputStarted_;
    jobOutputStarted_ = true;
    int err = 0;
    bool opened = false;
    for (;;) {
      if ((opened = output_->Open(TOutputOpen::Resume, err))) break;
      if (!output_->IsDevice() || host_.PrinterError(PromptCode(err)) == TPrinterAnswer::Abort)
        break;
    }
    jobOutputStarted_ = started;
    if (!opened) {
      host_.ShowError(kPrinterErrorText);
      return;
    }
  }
  int err = 0;
  const std::string ff(1, kFormFeed);
  if (output_->Write(ff, err) != 1) {
    host_.ShowError(kPrinterErrorText);
    output_->Abort();
    return;
  }
  // The page goes out now (lp prints when its input ends); a job opens the output afresh.
  if (!wasOpen && !output_->Close(err)) host_.ShowError(kPrinterErrorText);
}

bool TPrintSpooler::MayQuit() {
  if (queue_.empty() || paused_) return true;
  return host_.Confirm("Der Drucker ist noch aktiv.\nTrotzdem beenden?");
}

void TPrintSpooler::Shutdown() {
  file_.Close();
  if (output_) {
    if (queue_.empty() && output_->IsOpen()) {
      int err = 0;
      output_->Close(err);
    } else {
      output_->Abort();
    }
  }
}

}  // namespace quill
