#pragma once
// A modal view owned by a scope: made with its arguments, run on the desktop, and destroyed when
// the scope ends, however it ends (an early return, a loop that goes round again). The caller
// reads the view's fields after Run, before the scope ends.
//
//   TModalView<TFileDialog> d("*.TXT", "Datei \x94" "ffnen", "~N~ame", fdOpenButton, 100);
//   if (d.Run() == cmCancel) return;
//   Open(d->GetFileName());
#include <cstdint>
#include <memory>
#include <utility>

#include "textui/commands.h"
#include "textui/desktop.h"
#include "textui/program.h"

namespace quill {

template <typename V>
class TModalView {
 public:
  template <typename... Args>
  explicit TModalView(Args&&... args) : view_(std::make_unique<V>(std::forward<Args>(args)...)) {}
  // Takes over a view a factory made.
  explicit TModalView(std::unique_ptr<V> view) : view_(std::move(view)) {}
  TModalView(const TModalView&) = delete;
  TModalView& operator=(const TModalView&) = delete;

  V* operator->() const { return view_.get(); }
  V& operator*() const { return *view_; }
  V* Get() const { return view_.get(); }

  // True when the view could be made completely; otherwise the program's out-of-memory report
  // runs (as TProgram::ValidView does).
  [[nodiscard]] bool Valid() const {
    if (view_->Valid(cmValid)) return true;
    if (TProgram::application) TProgram::application->OutOfMemory();
    return false;
  }

  // Runs the view modally on the desktop: the command that ended it, cmCancel without a
  // desktop.
  uint16_t Run() {
    if (!TProgram::deskTop) return cmCancel;
    return TProgram::deskTop->ExecView(view_.get());
  }

 private:
  std::unique_ptr<V> view_;
};

}  // namespace quill
