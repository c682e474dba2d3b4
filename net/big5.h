// The one piece of Chinese text on the wire, the side text of INIT, travels in Big5.
#pragma once

#include <string>
#include <string_view>

namespace net {

// Big5 (code page 950) bytes of utf8. Every character that Big5 lacks, and every malformed
// UTF-8 sequence, becomes one '?'. Where the C library has no Big5 converter, only ASCII and
// the two side texts "黑" and "白" are known, and every other character becomes '?'.
std::string Utf8ToBig5(std::string_view utf8);

namespace detail {
// Utf8ToBig5 with the C library's converter to codeset, or the table of the side texts when
// the C library has none by that name.
std::string Utf8ToBig5(std::string_view utf8, const char* codeset);
}  // namespace detail

}  // namespace net
