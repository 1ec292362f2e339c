#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/AppError.h"
#include "platform/AppSettings.h"
#include "platform/ExecutablePath.h"
#include "support/TempFolder.h"

namespace {

struct EnvVar {
    std::string name;
    EnvVar(std::string n, const char* value) : name(std::move(n)) { setenv(name.c_str(), value, 1); }
    ~EnvVar() { unsetenv(name.c_str()); }
};

}  // namespace

TEST(AppSettings, ReadsSectionsAndLetsTheEnvironmentOverride)
{
    testsupport::TempFolder tmp;
    std::ofstream(tmp / "s.ini") << "\xEF\xBB\xBF[Database]\n; comment\nPassword = abc,def=1 \n\n[server]\nuser=ADMIN\n"
                                    "password=\"\"\n[data]\nfolder=/x/y/à\n";
    AppSettings settings(tmp / "s.ini");

    EXPECT_EQ(settings.value("database/password"), "abc,def=1");
    EXPECT_EQ(settings.value(AppSettings::kServerUser), "ADMIN");
    EXPECT_EQ(settings.value(AppSettings::kServerPassword), std::nullopt) << "an empty value is absent";
    EXPECT_EQ(settings.dataFolder(), std::filesystem::path("/x/y/à")) << "UTF-8 bytes are no blanks";

    EnvVar env(AppSettings::environmentName(AppSettings::kServerUser), "OUTRO");
    EXPECT_EQ(AppSettings::environmentName("server/user"), "COLETOR_SERVER_USER");
    EXPECT_EQ(settings.value(AppSettings::kServerUser), "OUTRO");
}

TEST(AppSettings, MissingFileGivesDefaultsAndNoSecrets)
{
    testsupport::TempFolder tmp;
    AppSettings settings(tmp / "absent.ini");
    EXPECT_EQ(settings.dataFolder(), platform::executableFolder());
    EXPECT_EQ(settings.value(AppSettings::kServerPassword), std::nullopt);
    try {
        settings.databasePassword();
        FAIL() << "a missing database password must be an error";
    } catch (const AppError& e) {
        EXPECT_NE(std::string(e.what()).find("Senha do banco de dados local não configurada"), std::string::npos);
    }
}
