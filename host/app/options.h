// options.h: the command line of qvxhost.exe.
//
//   qvxhost.exe [--layout FILE | --demo | --empty] [--addon DLL]... [--no-addons]
//               [--script FILE|-] [--batch] [--host-version N] [--settings NAME]
//               [--workarea WxH] [--screenshot PNG] [--menu TEXT]... [--help]
//
// --menu chooses that host menu option once the add-ons are loaded (before
// the script, if any), e.g. --menu "&Advanced Varnel" to start with the
// Varnel Dialog open. --settings names the store of the add-ons' settings
// (settings_store.h).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qvxhost {

struct Options {
  enum class Start { Demo, Empty, Layout } start = Start::Demo;
  std::string layoutPath;
  std::vector<std::string> addons;  // empty: varnel.dll beside the program
  bool noAddons = false;
  std::optional<std::string> script;  // "-" reads standard input
  bool batch = false;
  int hostVersion = 1200000;
  int workWidth = 800, workHeight = 600;
  std::optional<std::string> screenshot;
  std::vector<std::string> menus;
  std::optional<std::string> settings;  // the named store; none: see SettingsStore
};

// Parses the arguments after the program name. On a usage error the result is
// empty and *error says what was wrong.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

extern const char kUsage[];
// What --help prints after the usage line.
extern const char kHelp[];

// --help (or -h) anywhere on the command line: print the help, start nothing.
bool WantsHelp(const std::vector<std::string>& args);

}  // namespace qvxhost
