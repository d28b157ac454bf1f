#pragma once
// What a transformation of a view's text holds while it runs: a store host in front of the
// program's that lets the view's own cursor follow the lines the run inserts and deletes
// (the other views follow through the program's host) and notes whether the store reported a
// lack of memory; window updates are held so that other views of the text are drawn once at
// the end, not after every line.
#include <cstdint>
#include <string>

#include "storage/store_host.h"

namespace quill {

class TTextView;

class TRunGuard : public TStoreHost {
 public:
  explicit TRunGuard(TTextView& view);
  ~TRunGuard() override;
  TRunGuard(const TRunGuard&) = delete;
  TRunGuard& operator=(const TRunGuard&) = delete;

  // The store's out-of-memory report when the store did not give it itself; the store is
  // valid again afterwards.
  void ReportNoMemory();
  bool Reported() const { return reported_; }

  void TextChanged(TTextStore& store, int line, int column, int lineDelta,
                   int columnDelta) override;
  uint16_t Message(const std::string& text, uint16_t flags) override;
  uint16_t SplitProblem() override;
  void OutOfMemory() override;
  void LoadBegin(uint16_t messageNumber, const std::string& text) override;
  void LoadProgress() override;
  void LoadEnd() override;
  bool AskSaveName(TTextStore& store, const std::string& title, const std::string& wildcard,
                   std::string& name) override;
  void FileNameChanged(TTextStore& store) override;
  void StoreRenamed(TTextStore& store) override;

 private:
  TTextView& view_;
  TStoreHost* inner_;
  bool heldBefore_;
  bool reported_ = false;
};

}  // namespace quill
