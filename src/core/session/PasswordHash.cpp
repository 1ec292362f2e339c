#include "core/session/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <vector>

#include "core/data/Conversions.h"
#include "platform/AppError.h"

namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
// Every downloaded user is hashed at each login, so the cost per value stays in the milliseconds.
constexpr int kIterations = 10000;
constexpr int kMaxIterations = 10000000;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

std::string derive(std::string_view password, std::string_view salt, int iterations, std::size_t length)
{
    std::string out(length, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), static_cast<int>(length),
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw AppError("Não foi possível proteger a senha.");
    return out;
}

// Splits "a$b$c$d" into its four parts.
bool split(std::string_view text, std::string_view (&parts)[4])
{
    for (int i = 0; i < 3; ++i) {
        const auto pos = text.find('$');
        if (pos == std::string_view::npos)
            return false;
        parts[i] = text.substr(0, pos);
        text.remove_prefix(pos + 1);
    }
    parts[3] = text;
    return text.find('$') == std::string_view::npos;
}

}  // namespace

std::string HashPassword(std::string_view password)
{
    std::string salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), static_cast<int>(salt.size())) != 1)
        throw AppError("Não foi possível proteger a senha.");
    return std::string(kScheme) + "$" + std::to_string(kIterations) + "$" + Base64Encode(salt) + "$" +
           Base64Encode(derive(password, salt, kIterations, kHashBytes));
}

bool VerifyPassword(std::string_view typed, std::string_view stored)
{
    std::string_view parts[4];
    if (!split(stored, parts) || parts[0] != kScheme)
        return false;
    const auto iterations = WholeNumber(parts[1]);
    if (!iterations || *iterations < 1 || *iterations > kMaxIterations)
        return false;
    const std::string salt = Base64Decode(parts[2]);
    const std::string expected = Base64Decode(parts[3]);
    if (salt.empty() || expected.size() != kHashBytes)
        return false;
    const std::string actual = derive(typed, salt, static_cast<int>(*iterations), expected.size());
    return CRYPTO_memcmp(actual.data(), expected.data(), expected.size()) == 0;
}
