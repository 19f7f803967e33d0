// Outside text made fit for a one-line message: control bytes and invalid UTF-8 escaped, and cut
// to a length a terminal line can show.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

/// `text` with control characters, DEL and bytes that are not valid UTF-8 written as \xHH (and
/// \n, \t, \r, \\ as such), cut after `maxChars` characters of the original with "..." appended.
std::string printable(std::string_view text, std::size_t maxChars = 80);

}  // namespace engine
