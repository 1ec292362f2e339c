#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/data/TableDownload.h"

// Passwords kept on the device (TBLOGIN.SENHA) are stored as a salted hash, never as they were typed,
// as one text "pbkdf2-sha256n$<iterations>$<salt>$<exact>$<short>" (the last three in base64):
// - a slow key: PBKDF2-HMAC-SHA256 (10000 iterations, a random 16-byte salt per value) of the password,
//   or, for a password made only of digits, of its number without leading zeros ("0123" -> "123");
// - <exact>: SHA-256 of that key and the count of leading zeros left out, which takes the password as
//   it came;
// - <short>: SHA-256 of that key and another label, which takes the number without its leading zeros
//   ("123" for "0123"), as the devices accepted it when SENHA was stored as a whole number. For any
//   other password it is random bytes that nothing matches, so the stored text never tells which kind
//   of password it holds.
// One slow derivation serves both at storing and at checking. Neither the clear password nor its short
// form is ever stored.

// The stored text for a password.
std::string HashPassword(std::string_view password);

// The other accepted form of a password: the number without its leading zeros for a password made only
// of digits with at least one leading zero ("0123" -> "123", "000" -> "0"); empty when there is none.
std::string PasswordShortForm(std::string_view password);

// True when the typed password is the one the stored text was made from, or its short form ("123" for
// "0123", never "00123"); false for any other password and for a stored text that is no hash of this
// kind. A stored text of the older form "pbkdf2-sha256$<iterations>$<salt>$<hash>" takes its exact
// password only. The comparison takes the same time whatever bytes differ.
bool VerifyPassword(std::string_view typed, std::string_view stored);

// The stored texts of many passwords, in their order, each as HashPassword makes it. The derivations run
// on up to `threads` threads at once (0: one for each core of the machine); the first failure is thrown
// once every thread has stopped.
std::vector<std::string> HashPasswords(const std::vector<std::string>& passwords, unsigned threads = 0);

// A stored text is kept while its password does not change: the keyed mark below is kept beside it and
// tells, without a slow derivation, whether a password that comes again is the one the text was made of.
// The mark is HMAC-SHA256 of the stored text and the password under a key that the database file does
// not hold (TDMConn::derivedKey(kPasswordMarkPurpose)); a stored text carries its own random salt, so
// two users with one password have different marks, and the mark is worth nothing without the key.
inline constexpr std::string_view kPasswordMarkPurpose = "TBLOGIN.SENHA: marca da senha recebida";
std::string PasswordMark(std::string_view key, std::string_view stored, std::string_view password);
// True when the mark is the one PasswordMark gives (compared in constant time).
bool PasswordMarkMatches(std::string_view key, std::string_view stored, std::string_view password,
                         std::string_view mark);

// Test seam: a function called at the start of every HashPassword, on the hashing thread (none by
// default). Tests use it to see where the hashing runs.
using PasswordHashObserver = void (*)();
void SetPasswordHashObserver(PasswordHashObserver observer);

// The preparer of a downloaded password column (DownloadTable::prepare with ColumnConversion::Prepared):
// every password is stored as its hash, made on every core. Where the table keeps marks (preparedMark,
// preparedOwner), a row keeps the hash stored for its owner when the mark shows the password is the one
// that hash was made of; each stored hash serves one row at most, and only new and changed passwords are
// hashed again.
PreparedColumns PreparaSenhas(TDMConn& db, const DownloadTable& table, std::vector<std::string> senhas,
                              std::vector<std::string> donos);
