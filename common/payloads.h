#pragma once
// The typed info of the messages that pass between subsystems: the one place that says what a
// command's infoPtr points to, and the only casts of it. Send with Send<cm...>(receiver, what,
// payload), read with PayloadOf<cm...>(event).
#include <string>

#include "common/commands.h"
#include "common/pick_entry.h"
#include "common/program_events.h"
#include "textui/event.h"
#include "textui/view.h"

namespace quill {

class TTextStore;

// What a command's infoPtr points to; a command without a specialisation has no typed info.
template <TCommand Code>
struct TPayload;

// The window opens the file named (and answers the window in infoPtr).
template <>
struct TPayload<cmOpenFile> {
  using Type = const std::string;
};
// The view goes to the position (an empty FileName: its own text).
template <>
struct TPayload<cmSetPosition> {
  using Type = const TPickEntry;
};
// The view opens another file in its window / saves under a name / a non-text window saves.
template <>
struct TPayload<cmReopen> {
  using Type = const std::string;
};
template <>
struct TPayload<cmSaveUnder> {
  using Type = const std::string;
};
template <>
struct TPayload<cmSaveContentAs> {
  using Type = const std::string;
};
// A line store changed.
template <>
struct TPayload<cmTextChanged> {
  using Type = const TTextChange;
};
// A store's file name changed; a store was saved under a new name.
template <>
struct TPayload<cmFileNameChanged> {
  using Type = TTextStore;
};
template <>
struct TPayload<cmStoreRenamed> {
  using Type = TTextStore;
};

template <TCommand Code>
using TPayloadType = typename TPayload<Code>::Type;

// The info of an event of command Code (nullptr when it carries none).
template <TCommand Code>
TPayloadType<Code>* PayloadOf(const TEvent& event) {
  return static_cast<TPayloadType<Code>*>(event.message.infoPtr);
}

// Message(receiver, what, Code, payload) with the payload's type checked.
template <TCommand Code>
void* Send(TView* receiver, uint16_t what, TPayloadType<Code>* payload) {
  return Message(receiver, what, Code, const_cast<void*>(static_cast<const void*>(payload)));
}

// An event of command Code with its payload.
template <TCommand Code>
TEvent EventOf(TPayloadType<Code>* payload, uint16_t what = evCommand) {
  return TEvent::Command(Code, const_cast<void*>(static_cast<const void*>(payload)), what);
}

}  // namespace quill
