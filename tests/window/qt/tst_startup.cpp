#include <QProcess>
#include <QTest>

// Starting the program where it cannot open a window: one plain line that says why, or Qt's
// own words, and never a cause that is not the cause.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void withoutWindow_data();
    void withoutWindow();
};

void TestStartup::withoutWindow_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expectedLine");

    const QString unreachable = QStringLiteral("makimakin: cannot open the window: the display "
                                               "could not be reached");
    QTest::newRow("no display set")
            << QStringList() << QStringList() << "makimakin: no display to open the window on";
    QTest::newRow("X display unreachable")
            << QStringList{ "DISPLAY=:4711" } << QStringList() << unreachable;
    QTest::newRow("Wayland display unreachable")
            << QStringList{ "WAYLAND_DISPLAY=makimakin-nowhere", "QT_QPA_PLATFORM=wayland" }
            << QStringList() << unreachable;
    // The display is there; the platform is what Qt lacks.
    QTest::newRow("unknown platform in the environment")
            << QStringList{ "DISPLAY=:4711", "QT_QPA_PLATFORM=nonsense" } << QStringList()
            << "no Qt platform plugin could be initialized";
    QTest::newRow("unknown platform on the command line")
            << QStringList{ "DISPLAY=:4711" } << QStringList{ "-platform", "nonsense" }
            << "no Qt platform plugin could be initialized";
}

void TestStartup::withoutWindow()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(QString, expectedLine);

    QProcessEnvironment processEnvironment = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        processEnvironment.remove(QString::fromLatin1(name));
    for (const QString &setting : environment)
        processEnvironment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));

    QProcess program;
    program.setProcessEnvironment(processEnvironment);
    program.start(QStringLiteral(MAKIMAKIN_BINARY), arguments);
    QVERIFY(program.waitForFinished(10000));

    // A plain failure, not a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 1);
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(errors.contains(expectedLine), qPrintable(errors));
    if (!expectedLine.contains(QLatin1String("display")))
        QVERIFY2(!errors.contains(QLatin1String("display could not be reached")),
                 qPrintable(errors));
    if (environment.isEmpty())
        QCOMPARE(errors.count(u'\n'), 1);
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
