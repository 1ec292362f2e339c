/*
 * Hashes and checks login passwords, and keeps stored hashes when a download brings the same
 * password again. formsOf splits a password, derive makes the slow key from it and seal turns that
 * key into the stored parts; HashPassword and VerifyPassword both take this path, so a change to
 * one side must be made to the other. PreparaSenhas uses the marks to sort out unchanged passwords
 * and hands the rest to HashPasswords, which spreads them over threads. The one variable shared
 * between calls is the atomic observer.
 */
#include "core/session/PasswordHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/data/Conversions.h"
#include "core/db/TDMConn.h"
#include "platform/AppError.h"

namespace {

// The stored form: "pbkdf2-sha256n$<iterations>$<salt>$<exact>$<short>" (base64 parts). The older form
// "pbkdf2-sha256$<iterations>$<salt>$<PBKDF2 of the password>" is still read.
constexpr std::string_view kScheme = "pbkdf2-sha256n";
constexpr std::string_view kOlderScheme = "pbkdf2-sha256";
// A login hashes every new or changed user it downloads, so the cost per value stays in the milliseconds.
constexpr int kIterations = 10000;
// The count is read from the stored text, so this limit bounds the time of one check and keeps the
// value within int.
constexpr int kMaxIterations = 10000000;
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;
// Size of the array that split fills: five parts in the current form, four in the older one.
constexpr int kMaxParts = 5;

// Atomic because hashing threads read it in HashPassword while another thread may set it.
std::atomic<PasswordHashObserver> observer{nullptr};

std::string derive(std::string_view password, std::string_view salt, int iterations, std::size_t length)
{
    // Sized beforehand because OpenSSL writes straight into the buffer. The result is raw bytes
    // that may include NUL, hence the base64 in the stored text.
    std::string out(length, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), static_cast<int>(length),
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw AppError("Não foi possível proteger a senha.");
    return out;
}

// SHA-256 of the derived key (a fixed 32 bytes) followed by a label.
std::string seal(const std::string& key, std::string_view label)
{
    const std::string data = key + std::string(label);
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), out, &size, EVP_sha256(), nullptr) != 1 || size != kHashBytes)
        throw AppError("Não foi possível proteger a senha.");
    return std::string(reinterpret_cast<const char*>(out), size);
}

std::string randomBytes(std::size_t n)
{
    std::string bytes(n, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(bytes.size())) != 1)
        throw AppError("Não foi possível proteger a senha.");
    return bytes;
}

// A password split for hashing: a password made only of digits is its number without leading zeros
// ("0" when all are zeros) and the count of zeros left out; any other password is itself, with none.
// So "0123", "123" and "00123" share one slow derivation, and the count tells them apart.
struct Forms {
    std::string number;
    std::size_t zeros = 0;
};

Forms formsOf(std::string_view password)
{
    if (password.empty() || password.find_first_not_of("0123456789") != std::string_view::npos)
        return {std::string(password), 0};
    const auto first = password.find_first_not_of('0');
    // One zero stays as the number: "000" gives {"0", 2}, and "0" gives {"0", 0}, which has no
    // short form.
    if (first == std::string_view::npos)
        return {"0", password.size() - 1};
    return {std::string(password.substr(first)), first};
}

// With the same salt, "0123" and "123" have the same key; the labels "exata:1" and "exata:0" make
// their seals differ.
std::string exactSeal(const std::string& key, std::size_t zeros) { return seal(key, "exata:" + std::to_string(zeros)); }

std::string shortSeal(const std::string& key) { return seal(key, "curta"); }

// Splits "a$b$c$d" or "a$b$c$d$e" into its parts; the number of parts, or 0 for any other text.
int split(std::string_view text, std::string_view (&parts)[kMaxParts])
{
    int n = 0;
    while (true) {
        const auto pos = text.find('$');
        // Tested before the write, so a sixth part returns 0 instead of running past the array.
        // Two "$" in a row give an empty part, which still counts.
        if (n == kMaxParts)
            return 0;
        parts[n++] = text.substr(0, pos);
        if (pos == std::string_view::npos)
            break;
        text.remove_prefix(pos + 1);
    }
    return (n == 4 || n == 5) ? n : 0;
}

bool sameHash(const std::string& actual, const std::string& expected)
{
    // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both
    // sides.
    return expected.size() == actual.size() && CRYPTO_memcmp(actual.data(), expected.data(), expected.size()) == 0;
}

}  // namespace

std::string PasswordShortForm(std::string_view password)
{
    const Forms forms = formsOf(password);
    return forms.zeros > 0 ? forms.number : std::string();
}

std::string HashPassword(std::string_view password)
{
    // Loaded once into a local, so a change by another thread between the test and the call cannot
    // lead to a null call.
    if (const auto notify = observer.load())
        notify();
    // A new salt for each call means that hashing one password twice gives two different texts, so
    // stored texts cannot be compared to see whether a password changed.
    const std::string salt = randomBytes(kSaltBytes);
    const Forms forms = formsOf(password);
    const std::string key = derive(forms.number, salt, kIterations, kHashBytes);
    // Without a short form the last part is random bytes, so every stored text looks alike.
    const std::string second = forms.zeros > 0 ? shortSeal(key) : randomBytes(kHashBytes);
    return std::string(kScheme) + "$" + std::to_string(kIterations) + "$" + Base64Encode(salt) + "$" +
           Base64Encode(exactSeal(key, forms.zeros)) + "$" + Base64Encode(second);
}

bool VerifyPassword(std::string_view typed, std::string_view stored)
{
    // The parts are views into the stored text, not copies.
    std::string_view parts[kMaxParts];
    const int n = split(stored, parts);
    const bool current = n == 5 && parts[0] == kScheme;
    const bool older = n == 4 && parts[0] == kOlderScheme;
    if (!current && !older)
        return false;
    const auto iterations = WholeNumber(parts[1]);
    if (!iterations || *iterations < 1 || *iterations > kMaxIterations)
        return false;
    const std::string salt = Base64Decode(parts[2]);
    const std::string expected = Base64Decode(parts[3]);
    // A part of the wrong length is refused before time is spent on the derivation.
    if (salt.empty() || expected.size() != kHashBytes)
        return false;
    // The older form holds the derived key itself, made from the password as typed, so neither
    // formsOf nor seal takes part.
    if (older)
        return sameHash(derive(typed, salt, static_cast<int>(*iterations), kHashBytes), expected);

    const std::string second = Base64Decode(parts[4]);
    if (second.size() != kHashBytes)
        return false;
    const Forms forms = formsOf(typed);
    const std::string key = derive(forms.number, salt, static_cast<int>(*iterations), kHashBytes);
    // Both comparisons always run, so the time tells nothing of which one matched.
    const bool exact = sameHash(exactSeal(key, forms.zeros), expected);
    // Stored from "0123", the text takes "123": the exact seal differs (0 zeros against 1), but
    // the short one matches. "00123" gives the same key and short seal, yet its 2 zeros refuse it.
    // sameHash stands left of the && so that it runs whatever the count is.
    const bool shortForm = sameHash(shortSeal(key), second) && forms.zeros == 0;
    return exact || shortForm;
}

std::vector<std::string> HashPasswords(const std::vector<std::string>& passwords, unsigned threads)
{
    // Sized beforehand so that each thread writes its own elements and the vector needs no lock.
    std::vector<std::string> out(passwords.size());
    // hardware_concurrency may return 0 when the number is unknown.
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    // No more threads than passwords; an empty list gives 0 and leaves by the branch below with an
    // empty result.
    threads = static_cast<unsigned>(std::min<std::size_t>(threads, passwords.size()));
    if (threads <= 1) {
        for (std::size_t i = 0; i < passwords.size(); ++i)
            out[i] = HashPassword(passwords[i]);
        return out;
    }
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    std::mutex failureMutex;
    auto work = [&] {
        // The atomic counter gives each index to one thread. After a failure the others finish the
        // password in hand and take no more.
        for (std::size_t i = next++; i < passwords.size() && !failed; i = next++) {
            try {
                out[i] = HashPassword(passwords[i]);
            } catch (...) {
                // An exception leaving a thread's function would end the program, so the first one
                // is kept here and rethrown on the calling thread.
                std::lock_guard lock(failureMutex);
                if (!failure)
                    failure = std::current_exception();
                failed = true;
            }
        }
    };
    {
        // The jthread destructors join at the end of this block, so failure and out are read below
        // with no worker still running.
        std::vector<std::jthread> pool;
        pool.reserve(threads);
        for (unsigned t = 0; t < threads; ++t)
            pool.emplace_back(work);
    }
    if (failure)
        std::rethrow_exception(failure);
    return out;
}

std::string PasswordMark(std::string_view key, std::string_view stored, std::string_view password)
{
    // The stored text never holds a NUL, so it ends where the password begins.
    std::string data;
    // Reserving the full length keeps the appends from moving the buffer, which would leave a copy
    // of the password in freed memory that the cleanse below does not reach.
    data.reserve(stored.size() + 1 + password.size());
    data.append(stored).push_back('\0');
    data.append(password);
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (key.empty() || !HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
                             reinterpret_cast<const unsigned char*>(data.data()), data.size(), out, &size))
        throw AppError("Não foi possível proteger a senha.");
    OPENSSL_cleanse(data.data(), data.size());
    return Base64Encode(std::string(reinterpret_cast<const char*>(out), size));
}

bool PasswordMarkMatches(std::string_view key, std::string_view stored, std::string_view password,
                         std::string_view mark)
{
    // A row stored without a mark or hash matches nothing, so its password is hashed again.
    if (mark.empty() || stored.empty())
        return false;
    const std::string expected = PasswordMark(key, stored, password);
    return expected.size() == mark.size() && CRYPTO_memcmp(expected.data(), mark.data(), mark.size()) == 0;
}

void SetPasswordHashObserver(PasswordHashObserver o) { observer.store(o); }

PreparedColumns PreparaSenhas(TDMConn& db, const DownloadTable& table, std::vector<std::string> senhas,
                              std::vector<std::string> donos)
{
    PreparedColumns out;
    // Without owners there is nothing to match against: every password is hashed and marks stays
    // empty.
    if (donos.empty()) {
        out.values = HashPasswords(senhas);
        return out;
    }
    const auto coluna = std::find_if(table.columns.begin(), table.columns.end(), [](const DownloadColumn& c) {
        return c.conversion == ColumnConversion::Prepared;
    });
    // donos[i] is the owner of senhas[i], so the two lists must be equally long.
    if (coluna == table.columns.end() || donos.size() != senhas.size())
        throw AppError("Coluna de senha ausente da definição de " + std::string(table.table) + ".");

    const std::string key = db.derivedKey(kPasswordMarkPurpose);
    struct Stored {
        std::string hash, mark;
    };
    // A multimap, because several rows may have the same owner.
    std::unordered_multimap<std::string, Stored> stored;
    {
        // The order of the columns matters: they are read below by index as owner, hash and mark.
        SqlQuery q(db, "SELECT " + std::string(table.preparedOwner) + ", " + std::string(coluna->column) + ", " +
                           std::string(table.preparedMark) + " FROM " + std::string(table.table));
        while (q.next())
            stored.emplace(q.asString(0), Stored{q.asString(1), q.asString(2)});
    }
    out.values.resize(senhas.size());
    out.marks.resize(senhas.size());
    std::vector<std::string> changed;
    std::vector<std::size_t> changedRows;
    for (std::size_t i = 0; i < senhas.size(); ++i) {
        auto [first, last] = stored.equal_range(donos[i]);
        auto same = std::find_if(first, last, [&](const auto& row) {
            return PasswordMarkMatches(key, row.second.hash, senhas[i], row.second.mark);
        });
        if (same != last) {
            out.values[i] = std::move(same->second.hash);
            out.marks[i] = std::move(same->second.mark);
            // The hash and mark were moved out, so the entry must go; a second row with the same
            // owner and password then finds another entry or is hashed anew.
            stored.erase(same);
        } else {
            // changedRows[k] remembers the row of changed[k]: if rows 1 and 3 of four changed, it
            // holds {1, 3} and made[1] goes to row 3.
            changedRows.push_back(i);
            changed.push_back(senhas[i]);
        }
    }
    std::vector<std::string> made = HashPasswords(changed);
    for (std::size_t k = 0; k < made.size(); ++k) {
        // The mark covers the new hash text, so it is computed before the next line moves that
        // text away.
        out.marks[changedRows[k]] = PasswordMark(key, made[k], changed[k]);
        out.values[changedRows[k]] = std::move(made[k]);
    }
    return out;
}
