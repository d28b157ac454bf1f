// Views sharing a store: changes seen by twins, save as, following a renamed store, revert,
// the view's queries, the prefix hint and the stream form.
#include <gtest/gtest.h>

#include "common/commands.h"
#include "editor/view_stream.h"
#include "textui/stream_memory.h"
#include "textui/stream_registry.h"
#include "textui/stream_views.h"
#include "view_test_fixture.h"

namespace quill::testing {
namespace {

TEST_F(ViewTest, TwinCursorFollowsLinesInsertedAbove) {
  WriteFile("a.txt", Numbered(20));
  TTextWindow* one = Open("a.txt");
  TTextWindow* two = Open("a.txt");
  TPickEntry e;
  e.CurLine = 10;
  e.CurCol = 4;
  two->View->SetPosition(e);
  one->View->Store->InsertLine(2, "neu");
  EXPECT_EQ(two->View->CurLine, 11);
  EXPECT_EQ(two->View->CurCol, 4);
  one->View->Store->DeleteLine(10);  // the twin's line goes away
  EXPECT_EQ(two->View->CurLine, 11);
  EXPECT_EQ(two->View->CurCol, 1);
  Run();
  EXPECT_EQ(two->View->Line(two->View->CurLine), "Zeile 11");
}

TEST_F(ViewTest, SaveAsRepointsViewsOfTheNewName) {
  WriteFile("a.txt", "A");
  WriteFile("b.txt", "B");
  Options().Env.Backup = false;
  TTextWindow* a = Open("a.txt");
  TTextWindow* b = Open("b.txt");
  std::string name = "b.txt";
  // The command waits for an answer, so it runs inside the event loop, where the key queued next
  // can reach the question. The name is passed by pointer and has to live until Run returns.
  app.Checkpoint([&] { Message(a->View, evCommand, cmSaveUnder, &name); });
  app.Key('j');  // "Datei existiert schon. Überschreiben?"
  Run();
  EXPECT_EQ(ReadFile("b.txt"), "A");
  EXPECT_EQ(a->View->Store, b->View->Store);
  // The view of b.txt gave up its own store and shares the saved one, which now counts both views.
  EXPECT_EQ(a->View->Store->RefCount, 2);
  EXPECT_EQ(a->ShortTitle.substr(0, 6), "b.txt:");
  EXPECT_EQ(b->ShortTitle.substr(0, 6), "b.txt:");
  // Two windows on one file get a suffix after the colon, and it has to differ between them.
  EXPECT_NE(a->ShortTitle, b->ShortTitle);
}

TEST_F(ViewTest, SaveAsRefusedKeepsTheName) {
  WriteFile("a.txt", "A");
  WriteFile("b.txt", "B");
  TTextWindow* a = Open("a.txt");
  std::string name = "b.txt";
  app.Checkpoint([&] { Message(a->View, evCommand, cmSaveUnder, &name); });
  app.Key('n');
  Run();
  EXPECT_EQ(ReadFile("b.txt"), "B");
  EXPECT_EQ(a->View->FileName(), dir + "/a.txt");
}

TEST_F(ViewTest, RevertReadsTheSavedFile) {
  WriteFile("a.txt", "gespeichert");
  TTextWindow* a = Open("a.txt");
  TTextWindow* twin = Open("a.txt");
  a->View->Store->ReplaceLine(0, "geaendert");
  app.Checkpoint([&] { Message(a->View, evCommand, cmRevert, nullptr); });
  app.Key('j');
  Run();
  EXPECT_EQ(a->View->Line(1), "gespeichert");
  EXPECT_FALSE(a->View->Store->Modified);
  // Reverting must not split the twins: both views end up on one store, and the count is still 2.
  EXPECT_EQ(a->View->Store, twin->View->Store);
  EXPECT_EQ(a->View->Store->RefCount, 2);
  EXPECT_EQ(app.Text(1, 2, 11), "gespeichert");
}

TEST_F(ViewTest, RevertKeepsTheTextWhenTheFileIsGone) {
  WriteFile("a.txt", "gespeichert");
  TTextWindow* a = Open("a.txt");
  a->View->Store->ReplaceLine(0, "ungesichert");
  std::filesystem::remove(dir + "/a.txt");
  std::string message;
  app.Checkpoint([&] { Message(a->View, evCommand, cmRevert, nullptr); });
  app.Key('j');
  // Runs while the error box is open, to collect the screen text; the Enter queued after it closes
  // the box.
  app.Checkpoint([&] {
    for (int y = 0; y < 25; ++y) message += app.Row(y);
  });
  app.Key(kbEnter);
  Run();
  // The literal is split because a hex escape takes in all hex digits that follow, and the letters
  // "ff" would become part of it.
  EXPECT_NE(message.find("Fehler beim \x99"
                         "ffnen"),
            std::string::npos);
  EXPECT_EQ(a->View->Line(1), "ungesichert");
  EXPECT_TRUE(a->View->Store->Modified);
}

TEST_F(ViewTest, QueriesAnswerThroughTheEvent) {
  WriteFile("a.txt", Numbered(30));
  TTextWindow* a = Open("a.txt");
  TTextView* v = a->View;
  TEvent e = TEvent::Command(cmIsModified);
  v->HandleEvent(e);
  // A query is answered by clearing the event and leaving the result in infoLong, so 0 with
  // evNothing is a real "no" and not a missing answer.
  EXPECT_EQ(e.what, evNothing);
  EXPECT_EQ(e.message.infoLong, 0);
  v->Store->ReplaceLine(0, "x");
  e = TEvent::Command(cmIsModifiedAlone);
  v->HandleEvent(e);
  // Modified and with no twin: the answer is 1 because this is the store's single view, as the
  // count below confirms.
  EXPECT_EQ(e.message.infoLong, 1);
  e = TEvent::Command(cmGetRefCount);
  v->HandleEvent(e);
  EXPECT_EQ(e.message.infoLong, 1);
  TPickEntry target;
  target.CurLine = 25;
  target.CurCol = 7;
  target.TopLine = 99;  // beyond the text: not taken
  target.LeftCol = 1;
  Message(v, evCommand, cmSetPosition, &target);
  EXPECT_EQ(v->CurLine, 25);
  EXPECT_EQ(v->CurCol, 7);
  auto* pos = static_cast<TPickEntry*>(Message(v, evCommand, cmGetPosition, nullptr));
  ASSERT_NE(pos, nullptr);
  EXPECT_EQ(pos->FileName, dir + "/a.txt");
  EXPECT_EQ(pos->CurLine, 25);
  EXPECT_EQ(pos->CurCol, 7);
  // The reply is allocated for the caller, who has to delete it.
  delete pos;
  TEvent go = TEvent::Command(cmGotoLine);
  go.message.infoLong = 12;
  v->HandleEvent(go);
  EXPECT_EQ(v->CurLine, 12);
  EXPECT_EQ(v->CurCol, 1);
  EXPECT_TRUE(v->ErrorLineShown);
  TEvent col = TEvent::Command(cmGotoColumn);
  col.message.infoLong = 40;
  v->HandleEvent(col);
  EXPECT_EQ(v->CurCol, 40);
  TEvent beyond = TEvent::Command(cmSetCursorLine);
  beyond.message.infoLong = 500;
  v->HandleEvent(beyond);
  EXPECT_EQ(v->CurLine, 12);
  // cmFindTextView: a second view of the same name finds the first.
  TTextWindow* b = Open("a.txt");
  EXPECT_EQ(b->View->Store, v->Store);
}

TEST_F(ViewTest, CtrlPShowsItsHintAndTypesTheNextKey) {
  WriteFile("a.txt", "x");
  TTextView* v = Open("a.txt")->View;
  uint16_t during = 0, after = 0;
  app.Key(kbCtrlP);
  // The prefix state ends with the next key, so it has to be sampled between the two keys, inside
  // the event loop.
  app.Checkpoint([&] { during = v->GetHelpCtx(); });
  app.Key(kbCtrlA);
  app.Checkpoint([&] { after = v->GetHelpCtx(); });
  Run();
  EXPECT_EQ(during, 417);
  EXPECT_EQ(after, 606);
}

TEST_F(ViewTest, InsertKeyChangesTheCursorShape) {
  WriteFile("a.txt", "x");
  Open("a.txt");
  Keys({kbIns});
  Run();
  EXPECT_FALSE(EditorState().InsertMode);
  EXPECT_EQ(app.Screen().cursorShape, TCursorShape::Block);
  Options().Editor.BlockCursor = true;
  Keys({kbCtrlV});
  Run();
  // The second toggle is back in insert mode, which would show the underline; the BlockCursor
  // option keeps the block.
  EXPECT_EQ(app.Screen().cursorShape, TCursorShape::Block);
}

TEST_F(ViewTest, StreamFormRoundTrip) {
  WriteFile("a.txt", Numbered(40));
  TTextWindow* w = Open("a.txt", TRect(2, 2, 50, 18));
  TPickEntry e;
  e.CurLine = 30;
  e.CurCol = 5;
  e.TopLine = 20;
  e.LeftCol = 1;
  w->View->SetPosition(e);
  w->View->BlockBegin = {2, 1};
  w->View->BlockEnd = {4, 3};
  w->View->BlockShown = true;
  // Both registrations have to come before Put and Get, which need the types to be known.
  RegisterTextUiStreamTypes();
  RegisterEditorStreamTypes();
  TMemoryStream s;
  {
    // The inner braces end the store scope before the load scope below begins.
    TPeerStoreScope scope(TProgram::deskTop);
    Put<TView>(s, w);
  }
  ASSERT_TRUE(s.Ok());
  s.Seek(0);
  TPeerLoadScope scope;
  TView* loaded = Get<TView>(s);
  ASSERT_TRUE(s.Ok());
  auto* copy = dynamic_cast<TTextWindow*>(loaded);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(copy->View, nullptr);
  EXPECT_EQ(copy->GetBounds(), TRect(2, 2, 50, 18));
  EXPECT_EQ(copy->View->Store, w->View->Store);  // shares the open text
  EXPECT_EQ(copy->View->CurLine, 30);
  EXPECT_EQ(copy->View->CurCol, 5);
  EXPECT_EQ(copy->View->TopLine, 20);
  EXPECT_TRUE(copy->View->BlockShown);
  EXPECT_EQ(copy->View->BlockEnd, (TTextPos{4, 3}));
  // The link must lead to the copy's own scroll bar, not to that of the original window.
  EXPECT_EQ(copy->View->VScrollBar, copy->VScrollBar);
  // The loaded window was not inserted into the desktop, so the test has to free it.
  delete copy;
}

TEST_F(ViewTest, StreamLoadOfAMissingFileGivesAnEmptyText) {
  WriteFile("weg.txt", Numbered(40));
  TTextWindow* w = Open("weg.txt");
  TPickEntry e;
  e.CurLine = 30;
  w->View->SetPosition(e);
  RegisterTextUiStreamTypes();
  RegisterEditorStreamTypes();
  TMemoryStream s;
  {
    TPeerStoreScope scope(TProgram::deskTop);
    Put<TView>(s, w);
  }
  // The window is closed first, so that no open text of this name is left for the loaded view to
  // share; with the file removed too, it has to start empty.
  Message(w, evCommand, cmClose, nullptr);
  std::filesystem::remove(dir + "/weg.txt");
  s.Seek(0);
  TPeerLoadScope scope;
  auto* copy = dynamic_cast<TTextWindow*>(Get<TView>(s));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->View->LineCount(), 1);
  EXPECT_EQ(copy->View->CurLine, 1);  // beyond the text
  delete copy;
}

}  // namespace
}  // namespace quill::testing

namespace quill::testing {
namespace {

TEST_F(ViewTest, TwinsRedrawALineChangedInPlace) {
  WriteFile("a.txt", "abc\r\ndef");
  TTextWindow* one = Open("a.txt", TRect(0, 0, 40, 10));
  Open("a.txt", TRect(40, 0, 80, 10));
  // The second window was opened last and would get the typed key; this sends it to the first.
  one->Select();
  Type("X");
  Run();
  EXPECT_EQ(app.Text(1, 2, 4), "Xabc");
  EXPECT_EQ(app.Text(41, 2, 4), "Xabc");
}

TEST_F(ViewTest, BlockCommandsNeedAMarkedBlock) {
  WriteFile("a.txt", "abc");
  TTextView* v = Open("a.txt")->View;
  // Without a marked block the command is not valid, while cmSave, checked at the end, does not
  // depend on one.
  EXPECT_FALSE(v->Valid(cmDeleteBlock));
  v->BlockBegin = {1, 1};
  v->BlockEnd = {1, 3};
  v->BlockShown = true;
  EXPECT_TRUE(v->Valid(cmDeleteBlock));
  EXPECT_TRUE(v->Valid(cmSave));
}

}  // namespace
}  // namespace quill::testing

namespace quill::testing {
namespace {

TEST_F(ViewTest, QuittingAsksOncePerModifiedText) {
  WriteFile("a.txt", "a");
  TTextWindow* one = Open("a.txt");
  Open("a.txt");
  one->View->Store->ReplaceLine(0, "x");
  int questions = 0;
  bool refused = false;
  app.Checkpoint([&] {
    TEvent e = TEvent::Command(cmCloseQuery, nullptr, evBroadcast);
    TProgram::deskTop->HandleEvent(e);
    // A handler refuses the close by clearing the event, so an event left as it was means consent.
    refused = e.what == evNothing;
  });
  app.Checkpoint([&] {
    for (int y = 0; y < 25; ++y)
      if (app.Row(y).find("wurde ver\x84ndert") != std::string::npos) ++questions;
  });
  app.Key('n');
  Run();
  EXPECT_EQ(questions, 1);
  EXPECT_FALSE(refused);
  // The flag belongs to the store, not the view, so the second view on the same text finds the
  // question already answered.
  EXPECT_TRUE(one->View->Store->CloseAsked);
  // An abandoned quit asks again next time.
  Message(TProgram::deskTop, evBroadcast, cmPrepareClose, nullptr);
  Message(one->View, evCommand, cmPrepareClose, nullptr);
  EXPECT_FALSE(one->View->Store->CloseAsked);
}

TEST_F(ViewTest, AViewFollowsAStoreSavedUnderItsName) {
  WriteFile("b.txt", "alt");
  TTextWindow* b = Open("b.txt");
  auto* saved = new TTextStore(10, 10);
  saved->FileName = b->View->FileName();
  saved->ReplaceLine(0, "neu");
  // The saving view holds the new store.
  auto* holder = new TTextView(TRect(0, 0, 10, 5));
  holder->ShareStore(saved);
  // Set by hand so that the count starts with the holder alone; the 2 expected below is then the
  // holder plus the view that followed.
  saved->RefCount = 1;
  Message(TProgram::deskTop, evBroadcast, cmStoreRenamed, saved);
  // The view matches by file name: its own store with "alt" is replaced by the one passed in the
  // broadcast.
  EXPECT_EQ(b->View->Store, saved);
  EXPECT_EQ(saved->RefCount, 2);
  EXPECT_EQ(b->View->Line(1), "neu");
  Run();
  EXPECT_EQ(app.Text(1, 2, 3), "neu");
  // The holder is not on the desktop, so nothing else would delete it.
  delete holder;
}

}  // namespace
}  // namespace quill::testing
