// Conversion between the UTF-8 text used inside the programs and Windows code
// page 1251, the encoding of the settings file and of the station documents.
#pragma once

#include <string>
#include <string_view>

namespace vandrel {

// Every byte maps to one character; the single byte that code page 1251 leaves
// undefined (0x98) becomes U+FFFD so that bad input never stops a reader.
std::string Cp1251ToUtf8(std::string_view bytes);

// Characters that code page 1251 cannot hold become `replacement`; malformed
// UTF-8 sequences too.
std::string Utf8ToCp1251(std::string_view text, char replacement = '?');

// Number of characters of a UTF-8 text, and its first `count` characters.
std::size_t Utf8Length(std::string_view text);
std::string Utf8Left(std::string_view text, std::size_t count);

}  // namespace vandrel
