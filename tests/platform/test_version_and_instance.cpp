/*
 * Checks two platform services on their own. A four-part file version must turn into one number
 * and that number into a masked text, and a second instance with the same name and lock folder
 * must be refused while the first one emits raiseRequested. The application object is created
 * before the instances so that Qt can deliver events while the test waits.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include "platform/AppVersion.h"
#include "platform/SingleInstance.h"
#include "support/TempFolder.h"
#include "support/Wait.h"

using platform::FileVersion;

TEST(AppVersion, NumberAndMaskedText)
{
    struct Case {
        FileVersion version;
        int number;
        const char* text;
    };
    // The parts follow a leading 1 as digits: 1, 2, 3, 4 gives 11234, shown as 1.12.34.
    const Case cases[] = {
        {{0, 1, 2, 0}, 10120, "1.01.20"}, {{0, 1, 2, 1}, 10121, "1.01.21"},     {{0, 0, 0, 0}, 10000, "1.00.00"},
        {{1, 2, 3, 4}, 11234, "1.12.34"}, {{99999, 99999, 0, 0}, 0, "0.  .  "},  // not a whole number any more
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::versionNumber(c.version), c.number);
        EXPECT_EQ(platform::formatVersionMask(c.number), c.text);
    }
    EXPECT_EQ(platform::versionNumber(platform::ownFileVersion()), 10120) << "the build's own version";
}

TEST(SingleInstance, SecondCopyIsRefusedAndAsksTheFirstToRaise)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    const QString name = "ColetorTeste-" + QUuid::createUuid().toString(QUuid::Id128);
    // The lock in the test's own folder: another run beside this one never meets it.
    testsupport::TempFolder folder;
    const QString lockFolder = QString::fromStdString(folder.path().string());

    platform::SingleInstance first(name, nullptr, lockFolder);
    ASSERT_TRUE(first.tryAcquire());
    bool raised = false;
    QObject::connect(&first, &platform::SingleInstance::raiseRequested, [&] { raised = true; });

    {
        // This copy is destroyed before the wait below starts, so its raise request must outlive
        // it.
        platform::SingleInstance second(name, nullptr, lockFolder);
        EXPECT_FALSE(second.tryAcquire());
    }
    EXPECT_TRUE(testsupport::waitUntil([&] { return raised; }));
    EXPECT_TRUE(QFileInfo::exists(QDir(lockFolder).filePath(name + ".lock")));
}
