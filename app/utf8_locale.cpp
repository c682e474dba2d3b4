#include "app/utf8_locale.h"

#include <langinfo.h>
#include <strings.h>

#include <clocale>
#include <cstdlib>
#include <initializer_list>
#include <string>

namespace {

bool CharacterTypeIsUtf8() {
  const char* codeset = nl_langinfo(CODESET);
  return strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "utf8") == 0;
}

// The locale's name with its encoding and variant replaced by UTF-8: "zh_TW.BIG5" becomes
// "zh_TW.UTF-8", "C" becomes "C.UTF-8".
std::string InUtf8(const std::string& name) {
  return name.substr(0, name.find_first_of(".@")) + ".UTF-8";
}

}  // namespace

void ChooseUtf8Locale() {
  // A locale named in the environment that the machine lacks leaves the C locale, as for Qt.
  const char* fromEnvironment = std::setlocale(LC_CTYPE, "");
  if (fromEnvironment != nullptr && CharacterTypeIsUtf8()) {
    return;
  }
  const std::string current = fromEnvironment != nullptr ? fromEnvironment : "C";
  for (const std::string& name : {InUtf8(current), std::string("C.UTF-8")}) {
    if (std::setlocale(LC_CTYPE, name.c_str()) != nullptr && CharacterTypeIsUtf8()) {
      // LC_ALL, where set, overrides LC_CTYPE: then every category takes the UTF-8 locale.
      const char* all = std::getenv("LC_ALL");
      setenv(all != nullptr && *all != '\0' ? "LC_ALL" : "LC_CTYPE", name.c_str(), 1);
      return;
    }
  }
}
