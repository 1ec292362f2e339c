#pragma once

#include <string>
#include <string_view>

// Upper case of a UTF-8 text by Unicode's simple case mapping: every letter that has a one-character
// capital gets it (a -> A, ã -> Ã, ç -> Ç, ÿ -> Ÿ, ő -> Ő, α -> Α, ж -> Ж); other characters, letters
// whose capital is more than one character (ß) and bytes that are no well-formed UTF-8 stay as they are.
// The same rule serves the SQL function UPPERU of the local database (TDMConn), so a search text and
// the column it is compared with are upper-cased alike.
std::string UpperText(std::string_view text);
