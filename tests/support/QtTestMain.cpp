// GoogleTest entry point for tests that drive Qt widgets: one QApplication for the whole program,
// offscreen unless the environment says otherwise.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <cstdio>

namespace {

// A QtTest check (QCOMPARE, QVERIFY, QTRY_*) that fails inside a GoogleTest test fails no GoogleTest
// assertion: the tests use EXPECT_/ASSERT_ with testsupport::waitUntil. Should one slip in, its failure
// is named here and the program ends with a failure.
class QtTestFailures : public ::testing::EmptyTestEventListener {
public:
    bool met = false;

    void OnTestEnd(const ::testing::TestInfo& info) override
    {
        if (met || !QTest::currentTestFailed())
            return;
        met = true;
        std::fprintf(stderr, "[  FAILED  ] %s.%s: a QtTest check failed (use EXPECT_/ASSERT_ in GoogleTest tests)\n",
                     info.test_suite_name(), info.name());
    }
};

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    auto* qtTest = new QtTestFailures;
    ::testing::UnitTest::GetInstance()->listeners().Append(qtTest);  // owned by GoogleTest
    const int result = RUN_ALL_TESTS();
    return qtTest->met ? 1 : result;
}
