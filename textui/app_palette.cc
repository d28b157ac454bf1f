/*
 * Keeps one table of screen attributes, a row for each palette entry and a column for each display
 * type, and hands it out as byte strings. AppPalette turns a column into the application palette,
 * where a view's colour index finally becomes an attribute. DialogPalette supplies the link before
 * that: it maps a dialog's indices 1..32 onto a block of 32 rows. AppPaletteRole looks up the text
 * beside a row. The table is constant and the three application palettes are built once and then
 * only read, so all callers share them.
 */
#include "textui/app_palette.h"

#include "textui/program.h"

namespace quill {

namespace {

// A row has no stored number: its position is its index, and the block bases in the header rely on
// that. Inserting or removing a row in the middle would shift each later entry, so that
// kCyanDialogBase, for example, would no longer point at "cyan dialog frame passive". The array
// size is fixed by kAppPaletteSize. One row too many does not compile, but one too few does: the
// last element is then zero-filled and its role is null.
struct Entry {
  // Text-mode attributes with the text colour in the low four bits and the background in the high
  // four. 0x1E, the normal text of the blue window, is yellow (14) on blue (1), while 0x07 and
  // 0x70 are light gray on black and its reverse. Adding 0x08 to the text colour gives its bright
  // form, so 0x07 becomes 0x0F.
  uint8_t color, bw, mono;
  // Must not be null, because AppPaletteRole builds a string_view from it, and that measures the
  // string up to its terminating zero.
  const char* role;
};

// Index 1 first. Window blocks: frame passive, frame active, frame icons, scroll bar page,
// scroll bar icons, normal text, selected text, reserved.
constexpr Entry kEntries[kAppPaletteSize] = {
    {0x71, 0x70, 0x07, "background"},
    {0x70, 0x70, 0x70, "menu normal"},
    {0x78, 0x78, 0x70, "menu disabled"},
    {0x74, 0x7F, 0x7F, "menu shortcut"},
    {0x20, 0x07, 0x07, "menu selected"},
    {0x28, 0x08, 0x07, "menu selected disabled"},
    {0x24, 0x0F, 0x0F, "menu selected shortcut"},
    // 8..15 blue window (editor windows)
    {0x17, 0x07, 0x07, "blue window frame passive"},
    {0x1F, 0x0F, 0x0F, "blue window frame active"},
    {0x1A, 0x0F, 0x0F, "blue window frame icons"},
    {0x31, 0x70, 0x70, "blue window scroll bar page"},
    {0x31, 0x70, 0x70, "blue window scroll bar icons"},
    {0x1E, 0x07, 0x07, "blue window normal text"},
    {0x71, 0x70, 0x70, "blue window selected text"},
    {0x2F, 0x7F, 0x0F, "blue window search position"},
    // 16..23 cyan window
    {0x37, 0x07, 0x07, "cyan window frame passive"},
    {0x3F, 0x0F, 0x0F, "cyan window frame active"},
    {0x3A, 0x0F, 0x0F, "cyan window frame icons"},
    {0x13, 0x70, 0x70, "cyan window scroll bar page"},
    {0x13, 0x70, 0x70, "cyan window scroll bar icons"},
    {0x30, 0x07, 0x07, "cyan window normal text"},
    {0x1F, 0x70, 0x70, "cyan window selected text"},
    {0x3E, 0x0F, 0x0F, "cyan window reserved"},
    // 24..31 gray window
    {0x70, 0x70, 0x07, "gray window frame passive"},
    {0x7F, 0x7F, 0x0F, "gray window frame active"},
    {0x7A, 0x7F, 0x0F, "gray window frame icons"},
    {0x13, 0x07, 0x70, "gray window scroll bar page"},
    {0x13, 0x07, 0x70, "gray window scroll bar icons"},
    {0x70, 0x70, 0x07, "gray window normal text"},
    {0x7F, 0x07, 0x70, "gray window selected text"},
    {0x7E, 0x7F, 0x0F, "gray window reserved"},
    // 32..63 gray dialog
    {0x70, 0x70, 0x07, "gray dialog frame passive"},
    {0x7F, 0x7F, 0x0F, "gray dialog frame/background"},
    {0x7A, 0x7F, 0x0F, "gray dialog frame icons"},
    {0x13, 0x07, 0x70, "gray dialog scroll bar page"},
    {0x13, 0x07, 0x70, "gray dialog scroll bar icons"},
    {0x70, 0x70, 0x07, "gray dialog static text"},
    {0x70, 0x70, 0x07, "gray dialog label normal"},
    {0x7F, 0x7F, 0x0F, "gray dialog label selected"},
    {0x7E, 0x7F, 0x0F, "gray dialog label shortcut"},
    {0x20, 0x07, 0x70, "gray dialog button normal"},
    {0x2B, 0x0F, 0x70, "gray dialog button default"},
    {0x2F, 0x0F, 0x7F, "gray dialog button selected"},
    {0x78, 0x78, 0x07, "gray dialog button disabled"},
    {0x2E, 0x0F, 0x7F, "gray dialog button shortcut"},
    {0x70, 0x70, 0x07, "gray dialog button shadow"},
    {0x30, 0x07, 0x07, "gray dialog cluster normal"},
    {0x3F, 0x0F, 0x0F, "gray dialog cluster selected"},
    {0x3E, 0x0F, 0x0F, "gray dialog cluster shortcut"},
    {0x1F, 0x07, 0x70, "gray dialog input normal"},
    {0x2F, 0x70, 0x07, "gray dialog input selected"},
    {0x1A, 0x07, 0x70, "gray dialog input arrow"},
    {0x31, 0x07, 0x70, "gray dialog history arrow"},
    {0x13, 0x70, 0x07, "gray dialog history sides"},
    {0x13, 0x07, 0x70, "gray dialog history bar page"},
    {0x31, 0x70, 0x07, "gray dialog history bar icons"},
    {0x30, 0x07, 0x07, "gray dialog list normal"},
    {0x2F, 0x70, 0x70, "gray dialog list focused"},
    {0x3E, 0x0F, 0x0F, "gray dialog list selected"},
    {0x31, 0x07, 0x07, "gray dialog list divider"},
    {0x13, 0x07, 0x07, "gray dialog information pane"},
    {0x38, 0x08, 0x07, "gray dialog cluster disabled"},
    {0x70, 0x70, 0x07, "gray dialog reserved"},
    // 64..71 DOS window
    {0x07, 0x07, 0x07, "DOS window frame passive"},
    {0x0F, 0x0F, 0x0F, "DOS window frame active"},
    {0x0A, 0x0F, 0x0F, "DOS window frame icons"},
    {0x31, 0x70, 0x70, "DOS window scroll bar page"},
    {0x31, 0x70, 0x70, "DOS window scroll bar icons"},
    {0x07, 0x07, 0x07, "DOS window normal text"},
    {0x70, 0x70, 0x70, "DOS window selected text"},
    {0x0F, 0x0F, 0x0F, "DOS window reserved"},
    // 72 editor error line
    {0x4F, 0x70, 0x70, "error message"},
    // 73..80 help window
    {0x37, 0x07, 0x07, "help window frame passive"},
    {0x3F, 0x0F, 0x0F, "help window frame active"},
    {0x3A, 0x0F, 0x0F, "help window frame icons"},
    {0x13, 0x70, 0x70, "help window scroll bar page"},
    {0x13, 0x70, 0x70, "help window scroll bar icons"},
    {0x30, 0x07, 0x07, "help window normal text"},
    {0x3E, 0x0F, 0x0F, "help window cross reference"},
    {0x1E, 0x70, 0x70, "help window active cross reference"},
    // 81..82 page end marks in the editor
    {0x1B, 0x08, 0x07, "page end normal"},
    {0x79, 0x78, 0x70, "page end marked"},
    // 83..95 reserved
    {0x70, 0x70, 0x07, "reserved"},
    {0x70, 0x70, 0x07, "reserved"},
    {0x70, 0x70, 0x07, "reserved"},
    {0x70, 0x70, 0x07, "reserved"},
    {0x70, 0x70, 0x07, "reserved"},
    {0x70, 0x70, 0x07, "reserved"},
    {0x70, 0x70, 0x07, "reserved"},
    {0x70, 0x70, 0x07, "reserved"},
    {0x70, 0x70, 0x07, "reserved"},
    {0x70, 0x70, 0x07, "reserved"},
    {0x70, 0x70, 0x07, "reserved"},
    {0x70, 0x70, 0x07, "reserved"},
    {0x70, 0x70, 0x07, "reserved"},
    // 96..127 cyan dialog
    {0x30, 0x70, 0x07, "cyan dialog frame passive"},
    {0x3F, 0x7F, 0x0F, "cyan dialog frame/background"},
    {0x3A, 0x7F, 0x0F, "cyan dialog frame icons"},
    {0x13, 0x07, 0x70, "cyan dialog scroll bar page"},
    {0x13, 0x07, 0x70, "cyan dialog scroll bar icons"},
    {0x30, 0x70, 0x07, "cyan dialog static text"},
    {0x30, 0x70, 0x07, "cyan dialog label normal"},
    {0x3F, 0x7F, 0x0F, "cyan dialog label selected"},
    {0x3E, 0x7F, 0x0F, "cyan dialog label shortcut"},
    {0x20, 0x07, 0x70, "cyan dialog button normal"},
    {0x2B, 0x0F, 0x70, "cyan dialog button default"},
    {0x2F, 0x0F, 0x7F, "cyan dialog button selected"},
    {0x38, 0x78, 0x07, "cyan dialog button disabled"},
    {0x2E, 0x0F, 0x7F, "cyan dialog button shortcut"},
    {0x30, 0x70, 0x07, "cyan dialog button shadow"},
    {0x70, 0x07, 0x07, "cyan dialog cluster normal"},
    {0x7F, 0x0F, 0x0F, "cyan dialog cluster selected"},
    {0x7E, 0x0F, 0x0F, "cyan dialog cluster shortcut"},
    {0x1F, 0x07, 0x70, "cyan dialog input normal"},
    {0x2F, 0x70, 0x07, "cyan dialog input selected"},
    {0x1A, 0x07, 0x70, "cyan dialog input arrow"},
    {0x71, 0x07, 0x70, "cyan dialog history arrow"},
    {0x13, 0x70, 0x07, "cyan dialog history sides"},
    {0x13, 0x07, 0x70, "cyan dialog history bar page"},
    {0x31, 0x70, 0x07, "cyan dialog history bar icons"},
    {0x70, 0x07, 0x07, "cyan dialog list normal"},
    {0x2F, 0x70, 0x70, "cyan dialog list focused"},
    {0x7E, 0x0F, 0x0F, "cyan dialog list selected"},
    {0x71, 0x07, 0x07, "cyan dialog list divider"},
    {0x13, 0x07, 0x07, "cyan dialog information pane"},
    {0x78, 0x08, 0x07, "cyan dialog cluster disabled"},
    {0x30, 0x70, 0x07, "cyan dialog reserved"},
    // 128..159 blue dialog (also the key-code dialog)
    {0x17, 0x70, 0x07, "blue dialog frame passive"},
    {0x1F, 0x7F, 0x0F, "blue dialog frame/background"},
    {0x1A, 0x7F, 0x0F, "blue dialog frame icons"},
    {0x31, 0x07, 0x70, "blue dialog scroll bar page"},
    {0x31, 0x07, 0x70, "blue dialog scroll bar icons"},
    {0x1F, 0x70, 0x07, "blue dialog static text"},
    {0x17, 0x70, 0x07, "blue dialog label normal"},
    {0x1F, 0x7F, 0x0F, "blue dialog label selected"},
    {0x1E, 0x7F, 0x0F, "blue dialog label shortcut"},
    {0x20, 0x07, 0x70, "blue dialog button normal"},
    {0x2B, 0x0F, 0x70, "blue dialog button default"},
    {0x2F, 0x0F, 0x7F, "blue dialog button selected"},
    {0x18, 0x78, 0x07, "blue dialog button disabled"},
    {0x2E, 0x0F, 0x7F, "blue dialog button shortcut"},
    {0x10, 0x70, 0x07, "blue dialog button shadow"},
    {0x30, 0x07, 0x07, "blue dialog cluster normal"},
    {0x3F, 0x0F, 0x0F, "blue dialog cluster selected"},
    {0x3E, 0x0F, 0x0F, "blue dialog cluster shortcut"},
    {0x70, 0x07, 0x70, "blue dialog input normal"},
    {0x2F, 0x70, 0x07, "blue dialog input selected"},
    {0x7A, 0x07, 0x70, "blue dialog input arrow"},
    {0x31, 0x07, 0x70, "blue dialog history arrow"},
    {0x13, 0x70, 0x07, "blue dialog history sides"},
    {0x31, 0x07, 0x70, "blue dialog history bar page"},
    {0x31, 0x70, 0x07, "blue dialog history bar icons"},
    {0x30, 0x07, 0x07, "blue dialog list normal"},
    {0x2F, 0x70, 0x70, "blue dialog list focused"},
    {0x3E, 0x0F, 0x0F, "blue dialog list selected"},
    {0x31, 0x07, 0x07, "blue dialog list divider"},
    {0x30, 0x07, 0x07, "blue dialog information pane"},
    {0x38, 0x08, 0x07, "blue dialog cluster disabled"},
    // 159 is the last entry of the blue dialog; 160 starts the search display.
    {0x17, 0x70, 0x07, "blue dialog reserved"},
    // 160..167 search display window
    {0x37, 0x07, 0x07, "search display frame passive"},
    {0x3F, 0x0F, 0x0F, "search display frame active"},
    {0x3A, 0x0F, 0x0F, "search display frame icons"},
    {0x13, 0x70, 0x70, "search display scroll bar page"},
    {0x13, 0x70, 0x70, "search display scroll bar icons"},
    {0x30, 0x07, 0x07, "search display normal text"},
    {0x1F, 0x70, 0x70, "search display selected text"},
    {0x3E, 0x0F, 0x0F, "search display reserved"},
};

// Copies one column of the table into a palette. The pointer to member selects the column, so the
// same loop serves all three display types: Build(&Entry::bw) starts with 0x70 from the
// "background" row and has 0x07 as its eighth byte, from "blue window frame passive". Byte 0 of
// the result belongs to entry 1.
TPalette Build(uint8_t Entry::*field) {
  TPalette p;
  p.reserve(kAppPaletteSize);
  // The bytes must be appended in table order, since the position is all that ties an attribute to
  // its index. The attributes in the table are at most 0x7F, so the cast to char keeps their
  // values even where char is signed.
  for (const Entry& e : kEntries) p.push_back(static_cast<char>(e.*field));
  return p;
}

}  // namespace

// The returned reference stays valid until the program ends, so callers may keep it. The palettes
// are built on the first call, and the language guarantees that this happens once even if several
// threads arrive together.
const TPalette& AppPalette(int which) {
  // The ap constants are used directly as subscripts, so the order here must match their values:
  // colour, black-and-white, monochrome. A further display type needs a column in Entry, an
  // initialiser here, a larger array and a wider range check below.
  static const TPalette palettes[3] = {Build(&Entry::color), Build(&Entry::bw),
                                       Build(&Entry::mono)};
  // Has to come before the subscript, which does no checking of its own. A value such as -1 or 3
  // ends up with the colour palette instead of reading outside the array.
  if (which < 0 || which > 2) which = apColor;
  return palettes[which];
}

// The result holds indices, not attributes. With base 32 the bytes are 32..63, so a button that
// asks for the dialog's tenth entry gets byte 9, which is 41, the row "gray dialog button normal".
// With base 96 the same request gives 105, "cyan dialog button normal". That is why the dialog
// blocks must keep the same order of roles.
TPalette DialogPalette(int base) {
  TPalette p;
  // From 128 on, a byte no longer fits a signed char: the blue dialog's 128..159 may be stored as
  // negative values. Code that reads them has to convert through an unsigned 8-bit type before
  // using them as indices.
  for (int i = 0; i < 32; ++i) p.push_back(static_cast<char>(base + i));
  return p;
}

// Accepts the same 1-based index as the palettes: 1 gives "background" and 32 gives "gray dialog
// frame passive". The view points into a string literal, so it never dangles.
std::string_view AppPaletteRole(int index) {
  // Index 0 and anything above 167 yield an empty view, which callers can tell from a real entry
  // because no row has an empty role.
  if (index < 1 || index > kAppPaletteSize) return {};
  return kEntries[index - 1].role;
}

}  // namespace quill
