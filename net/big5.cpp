#include "net/big5.h"

#include <iconv.h>

#include <cerrno>

#include "net/messages.h"

namespace net {
namespace {

// Owns one iconv descriptor from UTF-8 to codeset, if the C library has such a converter.
class Utf8ToBig5Converter {
 public:
  explicit Utf8ToBig5Converter(const char* codeset) : descriptor_(iconv_open(codeset, "UTF-8")) {}
  ~Utf8ToBig5Converter() {
    if (Available()) {
      iconv_close(descriptor_);
    }
  }
  Utf8ToBig5Converter(const Utf8ToBig5Converter&) = delete;
  Utf8ToBig5Converter& operator=(const Utf8ToBig5Converter&) = delete;

  bool Available() const { return descriptor_ != kInvalid; }

  // Converts from the front of in as far as it can, appending to out; returns the errno that
  // stopped it, or 0 when all of in was converted.
  int Convert(std::string_view& in, std::string& out) {
    char* inPtr = const_cast<char*>(in.data());  // iconv's signature; it does not write.
    std::size_t inLeft = in.size();
    char buffer[256];
    int error = 0;
    do {
      char* outPtr = buffer;
      std::size_t outLeft = sizeof buffer;
      error = iconv(descriptor_, &inPtr, &inLeft, &outPtr, &outLeft) == kFailed ? errno : 0;
      out.append(buffer, outPtr - buffer);
    } while (error == E2BIG);
    in.remove_prefix(in.size() - inLeft);
    return error;
  }

 private:
  static inline const iconv_t kInvalid = reinterpret_cast<iconv_t>(-1);
  static constexpr std::size_t kFailed = static_cast<std::size_t>(-1);
  iconv_t descriptor_;
};

bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The bytes of the UTF-8 sequence at the front of text: its lead byte and the continuation
// bytes that follow it, up to as many as the lead byte announces.
std::size_t SequenceLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text.front());
  const std::size_t announced = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  std::size_t length = 1;
  while (length < announced && length < text.size() &&
         IsContinuationByte(static_cast<unsigned char>(text[length]))) {
    ++length;
  }
  return length;
}

// Without a converter: ASCII, which Big5 keeps as it is, and the two side texts, which are all
// that a copy of the game must send.
std::string SideTextsToBig5(std::string_view utf8) {
  std::string big5;
  while (!utf8.empty()) {
    const std::string_view sequence = utf8.substr(0, SequenceLength(utf8));
    utf8.remove_prefix(sequence.size());
    if (sequence == "黑") {
      big5 += kBig5Black;
    } else if (sequence == "白") {
      big5 += kBig5White;
    } else if (static_cast<unsigned char>(sequence.front()) < 0x80) {
      big5 += sequence;
    } else {
      big5 += '?';
    }
  }
  return big5;
}

}  // namespace

std::string Utf8ToBig5(std::string_view utf8) { return detail::Utf8ToBig5(utf8, "CP950"); }

namespace detail {

std::string Utf8ToBig5(std::string_view utf8, const char* codeset) {
  Utf8ToBig5Converter converter(codeset);
  if (!converter.Available()) {
    return SideTextsToBig5(utf8);
  }
  std::string big5;
  // Every round either finishes or skips at least one byte, so bad input cannot loop.
  while (converter.Convert(utf8, big5) != 0 && !utf8.empty()) {
    big5 += '?';
    utf8.remove_prefix(SequenceLength(utf8));
  }
  return big5;
}

}  // namespace detail

}  // namespace net
