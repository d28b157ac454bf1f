/*
 * Keeps sub-views in a vector, front view at index 0, and passes drawing, state changes, events
 * and validity checks on to them. HandleEvent decides which sub-views are offered an event, and
 * DoHandle filters each delivery by state, phase and event mask. ExecView sets up a modal view and
 * runs its Execute, whose loop lasts until endState is set and Valid agrees. Changes that touch
 * several views are enclosed in Lock and Unlock, so the screen is redrawn once at the end.
 */
#include "textui/group.h"

#include <algorithm>

namespace quill {

TView* TGroup::theTopView = nullptr;

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
  options |= ofSelectable | ofBuffered;
  // The group accepts all event classes so that it can pass them on; DoHandle applies each
  // sub-view's own mask.
  eventMask = 0xFFFF;
}

TGroup::~TGroup() {
  if (owner) owner->Remove(this);
  destroying_ = true;
  current = nullptr;
  // The list is emptied and each owner cleared before the delete, so a sub-group's destructor
  // finds no owner and does not call Remove on this half-destroyed group.
  std::vector<TView*> views = std::move(views_);
  views_.clear();
  for (TView* v : views) {
    v->owner = nullptr;
    delete v;
  }
}

int TGroup::IndexOf(const TView* p) const {
  auto it = std::find(views_.begin(), views_.end(), p);
  return it == views_.end() ? -1 : static_cast<int>(it - views_.begin());
}

void TGroup::Insert(TView* p) {
  InsertBefore(p, First());
}

void TGroup::InsertBefore(TView* p, TView* target) {
  // A view that still has an owner is ignored, so moving it between groups takes a Remove first.
  if (!p || p->owner || p == this) return;
  // A view larger than this group keeps its top-left corner inside rather than centred.
  if (p->options & ofCenterX) p->origin.x = std::max(0, (size.x - p->size.x) / 2);
  if (p->options & ofCenterY) p->origin.y = std::max(0, (size.y - p->size.y) / 2);
  // The view is linked while marked hidden and shown afterwards, so that Show runs with the owner
  // and the position already set.
  uint16_t saveState = p->state;
  p->state &= static_cast<uint16_t>(~sfVisible);
  // A null target, or one from another group, puts the view at the very back.
  int at = target && target->owner == this ? IndexOf(target) : static_cast<int>(views_.size());
  views_.insert(views_.begin() + at, p);
  p->owner = this;
  if (saveState & sfVisible) p->Show();
  if (state & sfActive) p->SetState(sfActive, true);
}

void TGroup::Remove(TView* p) {
  if (!p || p->owner != this) return;
  uint16_t saveState = p->state;
  Lock();
  // The view gives up focus and selection while it is still linked to the group.
  if (current == p) SetCurrent(nullptr, TSelectMode::normalSelect);
  p->Hide();
  views_.erase(views_.begin() + IndexOf(p));
  p->owner = nullptr;
  if (current == p) current = nullptr;
  // The visible bit is put back after unlinking, so a later Insert shows the view again.
  if (saveState & sfVisible) p->state |= sfVisible;
  if (!destroying_ && !current) ResetCurrent();
  Unlock();
}

void TGroup::Destroy(TView* p) {
  if (!p) return;
  Remove(p);
  delete p;
}

void TGroup::ForEach(const std::function<void(TView*)>& f) {
  // Works on a copy because f may insert or remove views. A view removed meanwhile is skipped
  // before it is touched, and one inserted meanwhile is not visited.
  std::vector<TView*> copy = views_;
  for (TView* v : copy)
    if (IndexOf(v) >= 0) f(v);
}

// Walks the live list, so unlike with ForEach, f must not insert or remove views.
TView* TGroup::FirstThat(const std::function<bool(TView*)>& f) const {
  for (TView* v : views_)
    if (f(v)) return v;
  return nullptr;
}

void TGroup::FocusView(TView* p, bool enable) {
  // In a group without focus a view becomes current but not focused; SetState passes the focus on
  // once the group receives it.
  if ((state & sfFocused) && p) p->SetState(sfFocused, enable);
}

void TGroup::SelectView(TView* p, bool enable) {
  if (p) p->SetState(sfSelected, enable);
}

void TGroup::SetCurrent(TView* p, TSelectMode mode) {
  if (current == p) return;
  Lock();
  FocusView(current, false);
  // The two special modes form a pair for ExecView: enterSelect leaves the old view selected under
  // the modal one, and leaveSelect does not select it again on return.
  if (mode != TSelectMode::enterSelect) SelectView(current, false);
  if (mode != TSelectMode::leaveSelect) SelectView(p, true);
  FocusView(p, true);
  current = p;
  Unlock();
}

void TGroup::ResetCurrent() {
  TView* p = FirstThat([](TView* v) {
    return (v->state & sfVisible) && (v->options & ofSelectable) && !(v->state & sfDisabled);
  });
  SetCurrent(p, TSelectMode::normalSelect);
}

// forwards: toward the back of the Z-order; insertion (Tab) order is forwards == false.
TView* TGroup::FindNext(bool forwards) const {
  if (!current || views_.empty()) return nullptr;
  int n = Count();
  int i = IndexOf(current);
  for (int k = 1; k < n; ++k) {
    // Adding n keeps the index from going negative: with 4 views and i = 0, the first backward
    // step gives (0 - 1 + 4) % 4 = 3. As k stays below n, the search never comes back to the
    // current view.
    int j = forwards ? (i + k) % n : (i - k + n) % n;
    TView* v = views_[j];
    if ((v->state & sfVisible) && !(v->state & sfDisabled) && (v->options & ofSelectable)) return v;
  }
  return nullptr;
}

void TGroup::SelectNext(bool forwards) {
  if (TView* p = FindNext(forwards)) p->Select();
}

bool TGroup::FocusNext(bool forwards) {
  TView* p = FindNext(forwards);
  // Having no other view to go to counts as success; false means that Focus refused.
  return p ? p->Focus() : true;
}

uint16_t TGroup::ExecView(TView* p) {
  if (!p) return cmCancel;
  uint16_t saveOptions = p->options;
  TGroup* saveOwner = p->owner;
  TView* saveTopView = theTopView;
  TView* saveCurrent = current;
  TCommandSet saveCommands;
  // Commands enabled or disabled during the modal run are put back by SetCommands at the end.
  GetCommands(saveCommands);
  theTopView = p;
  p->options &= static_cast<uint16_t>(~ofSelectable);
  p->SetState(sfModal, true);
  SetCurrent(p, TSelectMode::enterSelect);
  // A view without an owner is inserted for the run only and then removed, not deleted, so it
  // still belongs to the caller.
  if (!saveOwner) Insert(p);
  uint16_t result = p->Execute();
  // Back to the saved current view first: removing p while it is current would make another
  // view current, and leaving that one would then deselect it.
  SetCurrent(saveCurrent, TSelectMode::leaveSelect);
  if (!saveOwner) Remove(p);
  p->SetState(sfModal, false);
  p->options = saveOptions;
  theTopView = saveTopView;
  SetCommands(saveCommands);
  return result;
}

uint16_t TGroup::Execute() {
  do {
    // Cleared on each round, so when Valid refuses the command the loop carries on with the next
    // event.
    endState = 0;
    do {
      TEvent e;
      GetEvent(e);
      HandleEvent(e);
      if (e.what != evNothing) EventError(e);
      if (endState == 0 && ScriptedInputEnded()) endState = cmCancel;
    } while (endState == 0);
    // NOTE: at the end of scripted input the loop ends whatever Valid says, or a view that
    // refuses cmCancel would keep a test waiting forever.
  } while (!ScriptedInputEnded() && !Valid(endState));
  return endState;
}

void TGroup::EndModal(uint16_t command) {
  if (state & sfModal)
    endState = command;
  else
    TView::EndModal(command);
}

void TGroup::EventError(TEvent& event) {
  if (owner) owner->EventError(event);
}

void TGroup::Unlock() {
  // Only the outermost Unlock draws, and only if a redraw was requested; a surplus Unlock does
  // nothing.
  if (lockFlag_ > 0 && --lockFlag_ == 0 && redrawPending_) {
    redrawPending_ = false;
    DrawView();
  }
}

void TGroup::DrawSubViews() {
  // Runs from back to front, so views in front are painted last and cover the others.
  for (auto it = views_.rbegin(); it != views_.rend(); ++it) (*it)->DrawView();
}

void TGroup::Draw() {
  DrawSubViews();
}

void TGroup::DoHandle(TView* p, TEvent& event) {
  if (!p) return;
  // A disabled view still receives events outside these two classes.
  if ((p->state & sfDisabled) && (event.what & (positionalEvents | focusedEvents))) return;
  if (phase == TPhase::phPreProcess && !(p->options & ofPreProcess)) return;
  if (phase == TPhase::phPostProcess && !(p->options & ofPostProcess)) return;
  if (event.what & p->eventMask) p->HandleEvent(event);
}

void TGroup::HandleEvent(TEvent& event) {
  TView::HandleEvent(event);
  if (event.what == evNothing) return;
  if (event.what & focusedEvents) {
    // A view that uses the event clears it, after which no mask matches and the remaining
    // deliveries do nothing.
    phase = TPhase::phPreProcess;
    ForEach([&](TView* v) { DoHandle(v, event); });
    phase = TPhase::phFocused;
    DoHandle(current, event);
    phase = TPhase::phPostProcess;
    ForEach([&](TView* v) { DoHandle(v, event); });
    phase = TPhase::phFocused;
  } else {
    phase = TPhase::phFocused;
    if (event.what & positionalEvents) {
      // Only the frontmost visible view under the mouse is offered the event; if that view is
      // disabled, the ones behind it still get nothing.
      TView* p = FirstThat(
          [&](TView* v) { return (v->state & sfVisible) && v->MouseInView(event.mouse.where); });
      DoHandle(p, event);
    } else {
      ForEach([&](TView* v) { DoHandle(v, event); });
    }
  }
}

void TGroup::ChangeBounds(const TRect& bounds) {
  // Growing from 80 by 25 to 100 by 30 gives d = {20, 5}, from which each sub-view works out its
  // new bounds.
  TPoint d{(bounds.b.x - bounds.a.x) - size.x, (bounds.b.y - bounds.a.y) - size.y};
  if (d.x == 0 && d.y == 0) {
    SetBounds(bounds);
    DrawView();
    return;
  }
  SetBounds(bounds);
  Lock();
  ForEach([&](TView* v) {
    TRect r;
    v->CalcBounds(r, d);
    v->ChangeBounds(r);
  });
  // Makes Unlock redraw the group even when no sub-view tried to draw.
  redrawPending_ = true;
  Unlock();
}

void TGroup::SetState(uint16_t aState, bool enable) {
  TView::SetState(aState, enable);
  if (aState & (sfActive | sfDragging)) {
    Lock();
    for (TView* v : std::vector<TView*>(views_)) v->SetState(aState, enable);
    Unlock();
  }
  // Focus goes to the current view alone, while active and dragging reach all sub-views.
  if ((aState & sfFocused) && current) current->SetState(sfFocused, enable);
}

bool TGroup::Valid(uint16_t command) {
  // Releasing the focus concerns the current view alone, and only if it asks for validation. Other
  // commands need the consent of all sub-views, and the first refusal ends the search.
  if (command == cmReleasedFocus) {
    if (current && (current->options & ofValidate)) return current->Valid(command);
    return true;
  }
  return FirstThat([&](TView* v) { return !v->Valid(command); }) == nullptr;
}

uint16_t TGroup::GetHelpCtx() {
  uint16_t h = current ? current->GetHelpCtx() : hcNoContext;
  if (h == hcNoContext) h = TView::GetHelpCtx();
  return h;
}

}  // namespace quill
