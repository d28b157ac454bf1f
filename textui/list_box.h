#pragma once
// A TListBox is a list viewer over a list of strings it owns. Its data record is the focused
// index (16 bits). TSortedListBox keeps its strings sorted (case-insensitive) and focuses the
// first entry that begins with the letters typed.
#include <string>
#include <vector>

#include "textui/dialog_data.h"
#include "textui/list_viewer.h"

namespace quill {

class TListBox : public TListViewer, public TDataControl {
 public:
  TListBox(const TRect& bounds, int numCols, TScrollBar* vScrollBar);

  std::string GetText(int item, int maxLen) const override;
  virtual void NewList(std::vector<std::string> items);
  const std::vector<std::string>& List() const { return items_; }

  size_t DataSize() const override { return 2; }
  void GetData(void* rec) const override;
  void SetData(const void* rec) override;

 protected:
  std::vector<std::string> items_;
};

class TSortedListBox : public TListBox {
 public:
  using TListBox::TListBox;

  void NewList(std::vector<std::string> items) override;
  void HandleEvent(TEvent& event) override;
  void FocusItem(int item) override;
  // The key a string is sorted and searched by (the string itself by default).
  virtual std::string GetKey(const std::string& item) const { return item; }

  const std::string& SearchText() const { return search_; }

 private:
  std::string search_;
  bool searching_ = false;
};

// Case-insensitive comparison of CP437 strings (umlauts folded to their upper case).
int CompareNoCase(const std::string& a, const std::string& b);

}  // namespace quill
