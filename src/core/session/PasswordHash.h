#pragma once

#include <string>
#include <string_view>

// Passwords kept on the device (TBLOGIN.SENHA) are stored as a salted hash, never as they were typed:
// PBKDF2-HMAC-SHA256 with a random 16-byte salt per value, written as one text
// "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>".

// The stored text for a password.
std::string HashPassword(std::string_view password);

// True when the typed password is the one the stored text was made from; false for any other password
// and for a stored text that is no hash of this kind. The comparison takes the same time whatever bytes
// differ.
bool VerifyPassword(std::string_view typed, std::string_view stored);
