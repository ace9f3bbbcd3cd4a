// The station's ЄСР code as the programs show it and name its file: six
// digits with leading zeros (12345 is "012345").
#pragma once

#include <string>
#include <string_view>

namespace vandrel {

// `code` with leading zeros up to six digits; a longer number keeps all its
// digits. A negative code has no such form and gives empty text.
std::string StationCodeText(long long code);

// The digits of `code` with leading zeros up to six characters; a text of
// six characters or more comes back as it is. The caller checks that it is
// a code (pub_PATH::IsValidStationCode) where that matters.
std::string StationCodeText(std::string_view code);

}  // namespace vandrel
