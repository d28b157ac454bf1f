#pragma once
// What the program offers its subsystems, without them knowing the application: opening a file
// in a text window and putting a new window on the desktop. The application installs its own
// host in the context; the default host opens nothing.
#include <functional>
#include <string>

#include "common/help_contexts.h"
#include "textui/commands.h"

namespace quill {

class TWindow;

// The program's four configuration files.
enum class TConfigFile { Options = 0, Desktop = 1, Macros = 2, Fonts = 3 };

class TProgramHost {
 public:
  virtual ~TProgramHost() = default;

  // The retry/abort prompt for a device error (a printer; code as the critical-error prompt
  // numbers them). True for retry. Default: false (abort).
  virtual bool DeviceErrorRetry(int code);

  // Opens a text window for the file (or the one that shows it already) in front. nullptr
  // when none could be opened (the user has been told why). Default: nullptr.
  virtual TWindow* OpenFile(const std::string& name);

  // Puts a new window on the desktop with its icon when memory allows and it is valid;
  // otherwise destroys it (telling the user on low memory). Default: destroys it.
  virtual TWindow* InsertWindow(TWindow* window);

  // Brings the window that answers the broadcast findCode to front, or makes one with make,
  // gives it the help context and inserts it (InsertWindow). The window, or nullptr.
  virtual TWindow* ShowSingleWindow(TCommand findCode, const std::function<TWindow*()>& make,
                                    THelpContext helpContext);

  // A configuration file: its name in force ("" when there is none) and whether it is written
  // back at the end; SetConfigFile gives it a name the user chose (or "" for none). The
  // program's host keeps them with its configuration-file search; the default keeps its own.
  virtual std::string ConfigFileName(TConfigFile file);
  virtual bool ConfigWriteBack(TConfigFile file);
  virtual void SetConfigFile(TConfigFile file, const std::string& name, bool writeBack);

 private:
  std::string configNames_[4];
  bool configWriteBack_[4] = {};
};

}  // namespace quill
