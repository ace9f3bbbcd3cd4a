/*
 * Pads station codes with zeros to six characters: 42 becomes "000042", while 1234567 stays as it
 * is.
 */
#include "StationCode.h"

namespace vandrel {

std::string StationCodeText(long long code) {
    if (code < 0) return {};
    return StationCodeText(std::string_view(std::to_string(code)));
}

std::string StationCodeText(std::string_view code) {
    std::string text(code);
    if (text.size() < 6) text.insert(0, 6 - text.size(), '0');
    return text;
}

}  // namespace vandrel
