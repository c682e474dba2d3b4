// The one piece of Chinese text on the wire, the side text of INIT, travels in Big5.
#pragma once

#include <string>
#include <string_view>

namespace net {

// Big5 (code page 950) bytes of utf8. Every character that Big5 lacks, and every malformed
// UTF-8 sequence, becomes one '?'.
std::string Utf8ToBig5(std::string_view utf8);

}  // namespace net
