#pragma once

#include <string>
#include <string_view>

// Upper case of a UTF-8 text: ASCII and the accented Latin letters (ã -> Ã, ç -> Ç); other characters stay.
std::string UpperText(std::string_view text);
