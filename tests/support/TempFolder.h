#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class TDMConn;

namespace testsupport {

// A fresh folder under the system's temporary folder, removed with everything in it on destruction.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// A password made up for one test run; nothing secret lives in the repository.
const std::string& testPassword();

// A local database in a temporary folder, optionally with the whole schema certified.
struct TestDatabase {
    explicit TestDatabase(bool withSchema = true);
    ~TestDatabase();

    TempFolder folder;
    std::unique_ptr<TDMConn> db;
};

// The first column of every row of a query, as text.
std::vector<std::string> firstColumn(TDMConn& db, const std::string& sql);

}  // namespace testsupport
