// A library opened at its first use: its symbols as the types its header declares, and the
// failures that name what is missing instead of ending the process.
#include "support/lazy_library.h"
#include "test_registry.h"

#include <QTest>

#include <cstring>

class TestLazyLibrary : public QObject
{
    Q_OBJECT

private slots:
    void symbolsAreTheLibrarysOwn()
    {
        LazyLibrary library("libc.so.6");
        // BP_LAZY_SYMBOL gives the struct a member named strlen that is called like the function
        // itself. The struct only refers to the library, which is declared first and so outlives
        // it.
        struct Strings
        {
            LazyLibrary &library;
            BP_LAZY_SYMBOL(library, strlen);
        } strings { library };
        QCOMPARE(strings.strlen("brightpath"), std::size_t(10));
        // The typed member and a lookup by name must lead to the same address.
        QCOMPARE(reinterpret_cast<void *>(strings.strlen), library.address("strlen"));
    }

    void failuresNameWhatIsMissing_data()
    {
        QTest::addColumn<QByteArray>("soname");
        QTest::addColumn<QByteArray>("symbol");
        QTest::addColumn<QString>("named");
        // Each row has one thing wrong: first the library is missing, then the library is there
        // and the symbol is missing.
        QTest::newRow("library") << QByteArray("libbrightpath-none.so.1") << QByteArray("strlen")
                                 << "libbrightpath-none.so.1";
        QTest::newRow("symbol") << QByteArray("libc.so.6") << QByteArray("bp_no_such_function")
                                << "bp_no_such_function";
    }

    void failuresNameWhatIsMissing()
    {
        QFETCH(QByteArray, soname);
        QFETCH(QByteArray, symbol);
        QFETCH(QString, named);
        // Opening and lookup are both inside the try, so a row passes whichever of them throws.
        // QFAIL is reached only when neither does.
        try {
            LazyLibrary library(soname.constData());
            library.address(symbol.constData());
            QFAIL("no failure");
        } catch (const LibraryError &error) {
            QVERIFY2(error.message().contains(named), qPrintable(error.message()));
        }
    }
};

BP_TEST_APPLESS_MAIN(TestLazyLibrary)
#include "test_lazy_library.moc"
