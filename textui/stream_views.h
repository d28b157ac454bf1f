#pragma once
// Stream forms of the windowing layer's views (documented in docs/STREAMS.md) and the
// references between views:
//  - a sub-view reference is the 1-based index of a view in a given group (0 = none), read
//    after that group's sub-views, so it is resolved at once;
//  - a peer-view reference names a sibling within the group being written; it is resolved
//    when the whole owner group has been read, so the views may stand in either order.
// The Load/Store helpers are public so that the program's own view types can write the base
// forms before their own fields.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "textui/stream.h"

namespace quill {

class TView;
class TGroup;
class TWindow;
class TDeskTop;
class TMenuView;
class TInputLine;
class TButton;
class TCluster;
struct TMenu;

// Stream type numbers of the windowing layer.
namespace streamtype {
inline constexpr uint16_t kView = 1, kFrame = 2, kScrollBar = 3, kScroller = 4, kListViewer = 5,
                          kGroup = 6, kWindow = 7, kDialog = 10, kInputLine = 11, kButton = 12,
                          kCheckBoxes = 14, kRadioButtons = 15, kStaticText = 16, kLabel = 17,
                          kHistory = 18, kParamText = 19, kListBox = 20, kSortedListBox = 21,
                          kMultiCheckBoxes = 27, kBackground = 30, kDeskTop = 31,
                          kFilterValidator = 80, kRangeValidator = 81, kHelpViewer = 90,
                          kHelpWindow = 91, kMenuBar = 40, kMenuBox = 41, kStatusLine = 42;
}  // namespace streamtype

// Limits a reader enforces against absurd values.
inline constexpr int kMaxStreamSubViews = 4096;
inline constexpr int kMaxStreamCoord = 10000;

// Strings longer than 255 characters: 16-bit length, then the characters.
void WriteLongString(TStream& s, const std::string& text);
std::string ReadLongString(TStream& s, size_t maxLength = 0xFFFF);

void StoreViewForm(TStream& s, const TView& v);
bool LoadViewForm(TStream& s, TView& v);
void StoreGroupForm(TStream& s, const TGroup& g);
// Reads the sub-views into g (which must have none) and resolves the peer references made
// among them.
bool LoadGroupForm(TStream& s, TGroup& g);
void StoreWindowForm(TStream& s, const TWindow& w);
// Replaces the frame the constructor made by the one read.
bool LoadWindowForm(TStream& s, TWindow& w);

// A menu tree: entries with their sub-menus (at most 8 levels, 255 entries a menu).
void WriteMenuTree(TStream& s, const TMenu& menu);
std::unique_ptr<TMenu> ReadMenuTree(TStream& s);
// Menu-view form: view form, then 1 and the menu tree, or 0 for no menu. A loaded menu view
// owns the menu it read.
void StoreMenuViewForm(TStream& s, const TMenuView& v);
bool LoadMenuViewForm(TStream& s, TMenuView& v);

// Input-line form: view form, maximum length, text, cursor, first shown and selection
// positions, then the validator. Loading checks the positions against the text.
void StoreInputLineForm(TStream& s, const TInputLine& l);
bool LoadInputLineForm(TStream& s, TInputLine& l);

// Button form: view form, title, command, flags, is default. Cluster form: see STREAMS.md.
bool LoadButtonForm(TStream& s, TButton& b);
void StoreButtonForm(TStream& s, const TButton& b);
bool LoadClusterForm(TStream& s, TCluster& c);
void StoreClusterForm(TStream& s, const TCluster& c);

void PutSubViewPtr(TStream& s, const TGroup& owner, const TView* v);
// nullptr for 0; an index beyond the group's views sets stFormatError.
TView* GetSubViewPtr(TStream& s, TGroup& owner);
template <class T>
bool GetSubViewPtrAs(TStream& s, TGroup& owner, T*& slot) {
  TView* v = GetSubViewPtr(s, owner);
  slot = dynamic_cast<T*>(v);
  if (v && !slot) s.Error(TStreamStatus::stFormatError);
  return s.Ok();
}

void PutPeerViewPtr(TStream& s, const TView* v);
// Registers a reference that is resolved when the enclosing group (or TPeerLoadScope) ends;
// the setter refuses a view of the wrong type by returning false.
void GetPeerViewPtr(TStream& s, std::function<bool(TView*)> setter);
template <class T>
void GetPeerViewPtrAs(TStream& s, T*& slot) {
  slot = nullptr;
  GetPeerViewPtr(s, [&slot](TView* v) {
    slot = dynamic_cast<T*>(v);
    return v == nullptr || slot != nullptr;
  });
}

// Peer references of views written one by one (outside any group form) are indices into
// the views of owner.
class TPeerStoreScope {
 public:
  explicit TPeerStoreScope(const TGroup* owner);
  ~TPeerStoreScope();
  TPeerStoreScope(const TPeerStoreScope&) = delete;
  TPeerStoreScope& operator=(const TPeerStoreScope&) = delete;
};

// Collects the peer references of views read one by one; Resolve binds them against the given
// views (1-based). Without Resolve (or on a stream error) they stay unbound.
class TPeerLoadScope {
 public:
  TPeerLoadScope();
  ~TPeerLoadScope();
  TPeerLoadScope(const TPeerLoadScope&) = delete;
  TPeerLoadScope& operator=(const TPeerLoadScope&) = delete;
  bool Resolve(TStream& s, const std::vector<TView*>& views);

 private:
  bool done_ = false;
};

// The header string the desktop's form begins with (empty: none). A desktop whose header
// differs is refused.
void SetDeskTopStreamHeader(const std::string& header);

// Registers the stream types of the windowing layer; harmless to call more than once.
void RegisterViewStreamTypes();
void RegisterDialogStreamTypes();
void RegisterHelpStreamTypes();
void RegisterMenuStreamTypes();
inline void RegisterTextUiStreamTypes() {
  RegisterViewStreamTypes();
  RegisterMenuStreamTypes();
  RegisterDialogStreamTypes();
  RegisterHelpStreamTypes();
}

}  // namespace quill
