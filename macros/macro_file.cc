#include "macros/macro_file.h"

#include "platform/config_dirs.h"
#include "platform/file_replace.h"
#include "platform/memory.h"
#include "textui/stream_file.h"
#include "textui/stream_memory.h"

namespace quill {
namespace {

// Free memory below this after reading counts as low (the memory reserve of the program).
constexpr size_t kLowMemory = 8192;

struct TRecordHead {
  TKeyCode first = 0, second = 0;
  int steps = 0;
  bool inDialogs = false;
};

// Reads one record; nullptr with the stream's status set (or noMemory) on failure.
std::unique_ptr<TMacro> ReadRecord(TStream& s, bool& noMemory) {
  TRecordHead h;
  h.first = s.ReadU16();
  h.second = s.ReadU16();
  h.steps = s.ReadU16();
  uint8_t ignored[4];
  s.Read(ignored, sizeof ignored);  // the place of the description pointer
  h.inDialogs = s.ReadU8() != 0;
  if (!s.Ok()) return nullptr;
  if (h.steps > kMaxMacroSteps) {
    s.Error(TStreamStatus::stFormatError, h.steps);
    return nullptr;
  }
  std::vector<TMacroStep> steps(static_cast<size_t>(h.steps));
  for (TMacroStep& step : steps) {
    step.Key = s.ReadU16();
    step.Shift = s.ReadU8();
  }
  if (!s.Ok()) return nullptr;
  std::unique_ptr<TMacro> m = TMacro::Create(h.first, h.second);
  if (!m || !m->SetSteps(std::move(steps))) {
    noMemory = true;
    return nullptr;
  }
  m->InDialogs = h.inDialogs;
  return m;
}

TMacroReadResult ReadResource(TStream& s, TMacroFileContent& content) {
  const std::string header = s.ReadString();
  const bool v22 = header == kMacroResourceHeader;
  if (!s.Ok() || (!v22 && header != kMacroResourceHeader21)) return TMacroReadResult::BadContent;
  const int count = s.ReadI16(), limit = s.ReadI16(), delta = s.ReadI16();
  if (!s.Ok() || count < 0 || limit < count || limit > kMaxMacros || delta < 0)
    return TMacroReadResult::BadContent;
  auto list = std::make_unique<TMacroList>();
  // A collection that cannot grow would refuse the first macro recorded after loading.
  list->SetDelta(delta == 0 ? 5 : delta);
  list->SetLimit(limit);
  if (list->Limit() < limit) return TMacroReadResult::NoMemory;
  bool noMemory = false;
  for (int i = 0; i < count; ++i) {
    std::unique_ptr<TMacro> m = ReadRecord(s, noMemory);
    if (!m) return noMemory ? TMacroReadResult::NoMemory : TMacroReadResult::BadContent;
    // Records in file order; the order is checked once all are there.
    if (!list->AtInsert(list->Count(), ItemOf(m.get()))) return TMacroReadResult::NoMemory;
    m.release();
  }
  s.ReadU8();  // duplicates flag: the list never holds duplicates, whatever it says
  int16_t startup = -1;
  if (v22) startup = s.ReadI16();
  for (int i = 0; i < count && s.Ok(); ++i) {
    std::string d = s.ReadString();
    if (!s.Ok()) break;
    if (d.size() > static_cast<size_t>(kMaxDescriptionLength)) {
      s.Error(TStreamStatus::stFormatError, static_cast<int32_t>(d.size()));
      break;
    }
    if (!list->MacroAt(i)->SetDescription(d)) return TMacroReadResult::NoMemory;
  }
  if (!s.Ok()) return TMacroReadResult::BadContent;
  // Lookups search the list: it must be in key order with every key used once.
  if (!list->Ordered()) return TMacroReadResult::BadContent;
  if (v22 && (startup < -1 || startup >= count)) return TMacroReadResult::BadContent;
  if (MemAvail() < kLowMemory) return TMacroReadResult::NoMemory;
  list->ErrorFlag = 0;
  content.list = std::move(list);
  content.hasStartupMacro = v22;
  content.startupMacro = startup;
  return TMacroReadResult::Ok;
}

}  // namespace

TMacroReadResult ReadMacroStream(TStream& s, TMacroFileContent& content) {
  content = TMacroFileContent{};
  const std::string header = s.ReadString();
  if (!s.Ok() || header != kMacroFileHeader) return TMacroReadResult::BadHeader;
  const uint16_t type = s.ReadU16();
  if (!s.Ok() || type != kMacroListStreamType) return TMacroReadResult::BadContent;
  return ReadResource(s, content);
}

void WriteMacroStream(TStream& s, TMacroList& list, int16_t startupMacro) {
  s.WriteString(kMacroFileHeader);
  s.WriteU16(kMacroListStreamType);
  s.WriteString(kMacroResourceHeader);
  s.WriteI16(static_cast<int16_t>(list.Count()));
  s.WriteI16(static_cast<int16_t>(list.Limit()));
  s.WriteI16(static_cast<int16_t>(list.Delta()));
  for (int i = 0; i < list.Count(); ++i) {
    const TMacro* m = list.MacroAt(i);
    s.WriteU16(m->FirstKey);
    s.WriteU16(m->SecondKey);
    s.WriteU16(static_cast<uint16_t>(m->StepCount()));
    s.WriteU32(0);
    s.WriteU8(m->InDialogs ? 1 : 0);
    for (const TMacroStep& step : m->Steps()) {
      s.WriteU16(step.Key);
      s.WriteU8(step.Shift);
    }
  }
  s.WriteU8(0);
  s.WriteI16(startupMacro);
  for (int i = 0; i < list.Count(); ++i) s.WriteString(list.MacroAt(i)->Description());
}

TMacroReadResult ReadMacroFile(const std::string& path, TMacroFileContent& content) {
  content = TMacroFileContent{};
  TBufStream s(path, TFileMode::OpenRead);
  if (!s.IsOpen()) return TMacroReadResult::BadHeader;
  return ReadMacroStream(s, content);
}

bool WriteMacroFile(const std::string& path, TMacroList& list, int16_t startupMacro) {
  TMemoryStream s;
  WriteMacroStream(s, list, startupMacro);
  if (!s.Ok()) return false;
  // The user's configuration directory is made on its first write.
  if (!PrepareConfigFileWrite(path)) return false;
  return ReplaceFileContents(path, s.Data());
}

}  // namespace quill
