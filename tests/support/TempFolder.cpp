/*
 * Gives tests a throwaway folder and a local database inside it, opened with a password drawn once
 * per process. Both the folder's name and the password come from randomText.
 */
#include "support/TempFolder.h"

#include <random>
#include <system_error>

#include "core/db/LocalSchema.h"
#include "core/db/TDMConn.h"

namespace testsupport {

namespace {

std::string randomText(std::size_t length)
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device rd;
    std::mt19937_64 gen(rd());
    // Both bounds are inclusive: 62 characters and the closing NUL make sizeof 63, so the last
    // index is 61.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof(alphabet) - 2);
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text += alphabet[pick(gen)];
    return text;
}

}  // namespace

TempFolder::TempFolder()
{
    for (;;) {
        auto candidate = std::filesystem::temp_directory_path() / ("coletor-test-" + randomText(10));
        // False means the name is taken, so another is drawn; other failures throw and end the
        // loop.
        if (std::filesystem::create_directory(candidate)) {
            path_ = candidate;
            return;
        }
    }
}

TempFolder::~TempFolder()
{
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

const std::string& testPassword()
{
    static const std::string password = randomText(12);
    return password;
}

// folder is declared before db, so it exists when the database opens and is removed after db is
// destroyed.
TestDatabase::TestDatabase(bool withSchema) : db(std::make_unique<TDMConn>(folder.path(), testPassword()))
{
    if (withSchema)
        CertificaBanco(*db);
}

TestDatabase::~TestDatabase() = default;

std::vector<std::string> firstColumn(TDMConn& db, const std::string& sql)
{
    SqlQuery q(db, sql);
    std::vector<std::string> out;
    while (q.next())
        out.push_back(q.asString(0));
    return out;
}

}  // namespace testsupport
