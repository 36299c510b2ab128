#include <QProcess>
#include <QTest>

// Starting the program where it cannot open a window.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void withoutDisplay_data();
    void withoutDisplay();
};

void TestStartup::withoutDisplay_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("expectedLine");

    QTest::newRow("no display set") << QString() << "no display";
    QTest::newRow("display unreachable") << ":4711"
                                         << "could not be reached";
}

void TestStartup::withoutDisplay()
{
    QFETCH(QString, display);
    QFETCH(QString, expectedLine);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        environment.remove(QString::fromLatin1(name));
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);

    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(MAKIMAKIN_BINARY), {});
    QVERIFY(program.waitForFinished(10000));

    // A plain failure, not a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QStringList lines
            = QString::fromUtf8(program.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    QVERIFY2(lines.constLast().startsWith(QStringLiteral("makimakin: ")),
             qPrintable(lines.constLast()));
    QVERIFY2(lines.constLast().contains(expectedLine), qPrintable(lines.constLast()));
    if (display.isEmpty())
        QCOMPARE(lines.size(), 1);
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
