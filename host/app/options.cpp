/*
 * Turns the command line into an Options value in one pass from left to right, and holds the texts
 * of the usage line and the help. ParseOptions stops at the first argument it cannot accept and
 * gives the reason instead of a result, so a caller sees either a complete set of options or none.
 * Rules that depend on a single option are checked where it is read; the clash of --no-addons with
 * --addon is checked after the loop. WantsHelp is a separate scan that does no parsing, so it also
 * answers for a line ParseOptions would refuse.
 */
#include "options.h"

#include "settings_store.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace qvxhost {

const char kUsage[] =
    "usage: qvxhost.exe [--layout FILE | --demo | --empty] [--addon DLL]... [--no-addons]\n"
    "                   [--script FILE|-] [--batch] [--host-version N] [--settings NAME]\n"
    "                   [--workarea WxH] [--screenshot PNG] [--menu TEXT]... [--help]\n";

const char kHelp[] =
    "\n"
    "The sandbox Quorvix host. Without --script it opens its window for a person;\n"
    "with --script it runs a scenario and exits with its status.\n"
    "\n"
    "  --demo              start with the built-in demo layout (the default)\n"
    "  --empty             start with no frames\n"
    "  --layout FILE       start with that layout file\n"
    "  --addon DLL         load that add-on instead of varnel.dll beside the program;\n"
    "                      may be given more than once; one that cannot be loaded\n"
    "                      is an error\n"
    "  --no-addons         load no add-on\n"
    "  --script FILE|-     run that scenario script (- reads standard input)\n"
    "  --batch             report batch mode to the add-ons\n"
    "  --host-version N    the host version the add-ons see (default 1200000)\n"
    "  --settings NAME     keep the add-ons' settings in the store NAME, shared by\n"
    "                      the runs that name it; without it a run with --script or\n"
    "                      --screenshot starts with no settings and keeps none\n"
    "  --workarea WxH      the work area's size in pixels, each from 100 to 4000\n"
    "                      (default 800x600); one the display cannot hold is an error\n"
    "  --screenshot PNG    write a picture of the windows after the script and exit\n"
    "  --menu TEXT         choose that host menu option once the add-ons are loaded\n"
    "  --help              print this help and exit\n"
    "\n"
    "Exit status: 0 done, 1 a step failed, 2 a usage error, or a script or layout\n"
    "that cannot be read or loaded.\n";

// Looks at each argument without regard to its place, so a --help that stands where an option's
// value belongs counts as well.
bool WantsHelp(const std::vector<std::string>& args) {
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") return true;
  return false;
}

namespace {

// Accepts a decimal number only when it fills the whole text and lies in lo..hi, both ends
// included; *out is left alone otherwise. errno is cleared first because strtol reports overflow
// only there. "100x" fails because end stops at the x.
bool ParseInt(const std::string& text, long lo, long hi, int* out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
  *out = static_cast<int>(v);
  return true;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
  Options o;
  bool startGiven = false;
  // Stores the reason and yields the empty result, so that a failing branch can do both in one
  // return statement.
  auto fail = [&](std::string why) -> std::optional<Options> {
    *error = std::move(why);
    return std::nullopt;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument as the option's value and moves i onto it, so the loop's own ++i
    // goes on to the argument after it. The value is taken as it stands, even when it begins with
    // "--".
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) return false;
      *out = args[++i];
      return true;
    };
    // Lets the same start be named again but refuses a different one: "--demo --demo" passes,
    // "--demo --empty" does not. startGiven is needed because Demo is also the default, which
    // alone would not show that it was asked for.
    auto start = [&](Options::Start s) {
      if (startGiven && o.start != s) return false;
      startGiven = true;
      o.start = s;
      return true;
    };
    std::string v;
    if (a == "--demo") {
      if (!start(Options::Start::Demo)) return fail("--demo, --empty and --layout exclude each other");
    } else if (a == "--empty") {
      if (!start(Options::Start::Empty)) return fail("--demo, --empty and --layout exclude each other");
    } else if (a == "--layout") {
      if (!value(&v)) return fail("--layout needs a file name");
      // start() lets a repeated --layout through, so the path already stored is what reveals a
      // second file.
      if (!start(Options::Start::Layout) || !o.layoutPath.empty())
        return fail("--demo, --empty and --layout exclude each other");
      o.layoutPath = v;
    } else if (a == "--addon") {
      if (!value(&v)) return fail("--addon needs a module name");
      o.addons.push_back(v);
    } else if (a == "--no-addons") {
      o.noAddons = true;
    } else if (a == "--script") {
      if (!value(&v)) return fail("--script needs a file name or -");
      if (o.script) return fail("--script is given twice");
      o.script = v;
    } else if (a == "--batch") {
      o.batch = true;
    } else if (a == "--host-version") {
      if (!value(&v) || !ParseInt(v, 0, INT_MAX, &o.hostVersion))
        return fail("--host-version needs a whole number of 0 or more");
    } else if (a == "--workarea") {
      // For "800x600" x is 3, which gives "800" and "600". In "800x600x2" the second part is
      // "600x2", which ParseInt refuses. A width stored before the height fails does no harm, as o
      // is then dropped.
      const size_t x = value(&v) ? v.find('x') : std::string::npos;
      if (x == std::string::npos || !ParseInt(v.substr(0, x), 100, 4000, &o.workWidth) ||
          !ParseInt(v.substr(x + 1), 100, 4000, &o.workHeight))
        return fail("--workarea needs WIDTHxHEIGHT in pixels, each from 100 to 4000");
    } else if (a == "--menu") {
      if (!value(&v) || v.empty()) return fail("--menu needs the text of a menu option");
      o.menus.push_back(v);
    } else if (a == "--settings") {
      if (!value(&v) || !SettingsStore::IsValidName(v))
        return fail("--settings needs a name of 1 to 64 letters, digits, '-', '_' or '.'");
      o.settings = v;
    } else if (a == "--screenshot") {
      if (!value(&v) || v.empty()) return fail("--screenshot needs a file name");
      o.screenshot = v;
    } else {
      return fail("unknown argument \"" + a + "\"");
    }
  }
  // Checked only here, since the two options may come in either order.
  if (o.noAddons && !o.addons.empty()) return fail("--no-addons and --addon exclude each other");
  return o;
}

}  // namespace qvxhost
