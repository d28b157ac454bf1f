#pragma once
// A TGroup is a view made of sub-views in Z-order (front first). It owns them, keeps one of
// them current (selected), routes events in three phases and runs modal loops.
#include <functional>
#include <vector>

#include "textui/view.h"

namespace quill {

class TScreenBuffer;

enum class TPhase : uint8_t { phFocused, phPreProcess, phPostProcess };
enum class TSelectMode : uint8_t { normalSelect, enterSelect, leaveSelect };

class TGroup : public TView {
 public:
  explicit TGroup(const TRect& bounds);
  ~TGroup() override;

  // Inserts in front of all sub-views (or in front of target); the group takes ownership.
  void Insert(TView* p);
  void InsertBefore(TView* p, TView* target);
  // Unlinks without destroying.
  void Remove(TView* p);
  void Delete(TView* p) { Remove(p); }
  // Unlinks and destroys.
  void Destroy(TView* p);

  TView* First() const { return views_.empty() ? nullptr : views_.front(); }
  TView* Last() const { return views_.empty() ? nullptr : views_.back(); }
  int Count() const { return static_cast<int>(views_.size()); }
  TView* At(int index) const { return views_[index]; }
  int IndexOf(const TView* p) const;
  const std::vector<TView*>& SubViews() const { return views_; }
  // Front to back; safe when the function removes the view it is given.
  void ForEach(const std::function<void(TView*)>& f);
  TView* FirstThat(const std::function<bool(TView*)>& f) const;

  void SetCurrent(TView* p, TSelectMode mode);
  void SelectNext(bool forwards);
  bool FocusNext(bool forwards);
  void ResetCurrent();

  uint16_t ExecView(TView* p);
  uint16_t Execute() override;
  void EndModal(uint16_t command) override;

  // While locked, drawing is held back and done once at the last Unlock.
  void Lock() { ++lockFlag_; }
  void Unlock();
  bool Locked() const { return lockFlag_ > 0; }
  void Redraw() { DrawView(); }
  void DrawSubViews();

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  void ChangeBounds(const TRect& bounds) override;
  void SetState(uint16_t aState, bool enable) override;
  bool Valid(uint16_t command) override;
  uint16_t GetHelpCtx() override;
  void EventError(TEvent& event);

  TView* current = nullptr;
  TPhase phase = TPhase::phFocused;
  uint16_t endState = 0;
  // The view running modally (ExecView), if any.
  static TView* theTopView;

 protected:
  // The screen buffer of the outermost group (set by the program) and whether a view wrote
  // to it since the program last flushed.
  TScreenBuffer* buffer = nullptr;
  mutable bool dirty_ = false;
  // Set when a view tried to draw while the group was locked.
  bool redrawPending_ = false;

 private:
  friend class TView;
  void DoHandle(TView* p, TEvent& event);
  TView* FindNext(bool forwards) const;
  void FocusView(TView* p, bool enable);
  void SelectView(TView* p, bool enable);

  std::vector<TView*> views_;
  int lockFlag_ = 0;
  bool destroying_ = false;
};

// True when the scripted input of the program's display has run out; every modal loop then
// ends with cmCancel (see TProgram).
bool ScriptedInputEnded();

}  // namespace quill
