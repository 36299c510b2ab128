#include <QProcess>
#include <QRegularExpression>
#include <QTest>

// The program as built carries the hardening that Debian's packages have, as the ELF file
// shows it: a position-independent executable, relocations resolved at start and then made
// read-only, and the stack protector and fortified libc calls linked in.
class TestHardening : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void binary_data();
    void binary();

private:
    QString m_report;
};

void TestHardening::initTestCase()
{
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"),
                  { QStringLiteral("--wide"), QStringLiteral("--file-header"),
                    QStringLiteral("--program-headers"), QStringLiteral("--dynamic"),
                    QStringLiteral("--dyn-syms"), QStringLiteral(MAKIMAKIN_BINARY) });
    QVERIFY2(readelf.waitForFinished(30000), "readelf did not run");
    QCOMPARE(readelf.exitCode(), 0);
    m_report = QString::fromUtf8(readelf.readAllStandardOutput());
}

void TestHardening::binary_data()
{
    QTest::addColumn<QString>("pattern");

    QTest::newRow("position-independent executable")
            << R"(^\s*Type:\s+DYN \(Position-Independent Executable file\))";
    QTest::newRow("PIE flag") << R"(\(FLAGS_1\)\s+Flags:.*\bPIE\b)";
    QTest::newRow("relocations read-only after start") << R"(^\s*GNU_RELRO\s)";
    QTest::newRow("bound now")
            << R"(\((BIND_NOW|FLAGS)\)\s+.*\bBIND_NOW\b|\(FLAGS_1\)\s+Flags:.*\bNOW\b)";
    QTest::newRow("stack protector") << R"(\sUND\s+__stack_chk_fail\b)";
    QTest::newRow("fortified libc calls") << R"(\sUND\s+__\w+_chk\b)";
}

void TestHardening::binary()
{
    QFETCH(QString, pattern);

    const QRegularExpression expression(pattern, QRegularExpression::MultilineOption);
    QVERIFY(expression.isValid());
    QVERIFY2(expression.match(m_report).hasMatch(), qPrintable(pattern));
}

QTEST_GUILESS_MAIN(TestHardening)
#include "tst_hardening.moc"
