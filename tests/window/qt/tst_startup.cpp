#include "window/qt/commandline.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

// Starting the program from a shell, with and without a display: --help and --version answer
// before anything graphical starts, a wrong argument is refused in one line, a platform the
// user names is used as given, and where no window can be opened one plain line says why, or
// Qt's own words do, never a cause that is not the cause. The options the program lets through
// to Qt are those the Qt it is built with takes.
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void startup_data();
    void startup();
    void manualNamesEveryOption();
    void qtTakesEveryListedOption_data();
    void qtTakesEveryListedOption();

private:
    // An X server of the test's own, for the options only Qt's X11 platform takes.
    QProcess xServer;
    QString xDisplay;
};

namespace {

// What a row expects of the program: an exit code, or to keep running with its window open.
constexpr int KeepsRunning = -1;
// For a row that serves the window over VNC: its port is found when the row runs.
const QString VncPort = QStringLiteral("%VNCPORT%");

// Qt's own warnings come before it.
const QString Unreachable
        = QStringLiteral("makimakin: cannot open the window: the display could not be reached");
const QString NoQtPlatform = QStringLiteral("no Qt platform plugin could be initialized");

quint16 FreePort()
{
    QTcpServer server;
    return server.listen(QHostAddress::LocalHost) ? server.serverPort() : 0;
}

// Whether a VNC server answers on the port with the protocol's greeting, within the time.
bool ServesVnc(quint16 port, QProcess &program)
{
    QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired() && program.state() == QProcess::Running) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(500)) {
            while (socket.bytesAvailable() < 4 && socket.waitForReadyRead(1000)) { }
            return socket.read(4) == "RFB ";
        }
        program.waitForFinished(100);
    }
    return false;
}

// What Qt leaves of these arguments on the platform.
QStringList LeftByQt(const QStringList &arguments, const QString &platform, const QString &display)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    environment.insert(QStringLiteral("DISPLAY"), display);
    QProcess probe;
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral(MAKIMAKIN_QT_OPTIONS_PROBE), arguments);
    if (!probe.waitForFinished(10000) || probe.exitCode() != 0)
        return { QStringLiteral("(the probe failed: %1)")
                         .arg(QString::fromLocal8Bit(probe.readAllStandardError())) };
    return QString::fromLocal8Bit(probe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

void TestStartup::initTestCase()
{
    // Xvfb writes the number of a display it found free, then serves it.
    xServer.start(QStringLiteral("Xvfb"),
                  { QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("640x480x24") });
    QVERIFY2(xServer.waitForStarted(), "Xvfb is not installed");
    QDeadlineTimer deadline(10000);
    while (!xServer.canReadLine() && !deadline.hasExpired())
        xServer.waitForReadyRead(100);
    const QByteArray number = xServer.readLine().trimmed();
    QVERIFY2(!number.isEmpty(), "Xvfb did not start");
    xDisplay = u':' + QString::fromLatin1(number);
}

void TestStartup::cleanupTestCase()
{
    xServer.terminate();
    xServer.waitForFinished(10000);
}

void TestStartup::startup_data()
{
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("expectedOutput"); // stdout, exactly; or its first line with "..."
    QTest::addColumn<QString>(
            "expectedErrors"); // stderr contains this; all of it when it ends a line

    // No fonts and no session bus either: nothing of that is needed to answer.
    const QStringList bare{ "FONTCONFIG_FILE=/nonexistent/fonts.conf",
                            "DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent/bus" };
    QTest::newRow("--version") << bare << QStringList{ "--version" } << 0 << "makimakin 1.00\n"
                               << "";
    QTest::newRow("--help") << bare << QStringList{ "--help" } << 0
                            << "Usage: makimakin [Qt-option ...]\n..."
                            << "";
    QTest::newRow("a wrong option")
            << QStringList() << QStringList{ "--frobnicate" } << 2 << ""
            << "makimakin: unknown option '--frobnicate'; see 'makimakin --help'\n";
    QTest::newRow("an option not in the list, where Qt can start: refused as Qt leaves it")
            << QStringList() << QStringList{ "-platform", "offscreen", "--frobnicate" } << 2 << ""
            << "makimakin: unknown option '--frobnicate'; see 'makimakin --help'";
    QTest::newRow("an argument the program does not take")
            << QStringList() << QStringList{ "inductor.txt" } << 2 << ""
            << "makimakin: unexpected argument 'inductor.txt'; see 'makimakin --help'\n";
    QTest::newRow("a Qt option joined to its value, which Qt would not see")
            << QStringList() << QStringList{ "--platform=offscreen" } << 2 << ""
            << "makimakin: write '--platform offscreen', not '--platform=offscreen'; see "
               "'makimakin --help'\n";
    QTest::newRow("a Qt option without its value")
            << QStringList() << QStringList{ "-platform" } << 2 << ""
            << "makimakin: missing value after '-platform'; see 'makimakin --help'\n";

    // A platform the user names needs no display.
    QTest::newRow("-platform offscreen, no display")
            << QStringList() << QStringList{ "-platform", "offscreen" } << KeepsRunning << ""
            << "";
    QTest::newRow("QT_QPA_PLATFORM=offscreen, no display")
            << QStringList{ "QT_QPA_PLATFORM=offscreen" } << QStringList() << KeepsRunning << ""
            << "";
    QTest::newRow("--platform vnc, no display: the window is served")
            << QStringList() << QStringList{ "--platform", "vnc:size=400x400:port=" + VncPort }
            << KeepsRunning << ""
            << "";

    QTest::newRow("no display at all")
            << QStringList() << QStringList() << 1 << ""
            << "makimakin: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are "
               "not set)\n";
    QTest::newRow("X display unreachable")
            << QStringList{ "DISPLAY=:4711" } << QStringList() << 1 << "" << Unreachable;
    QTest::newRow("X display named by -display, none in the environment: Qt tries it")
            << QStringList() << QStringList{ "-display", ":4711" } << 1 << "" << Unreachable;
    QTest::newRow("Wayland display unreachable")
            << QStringList{ "WAYLAND_DISPLAY=makimakin-nowhere", "QT_QPA_PLATFORM=wayland" }
            << QStringList() << 1 << "" << Unreachable;
    // The display is there; the platform is what Qt lacks.
    QTest::newRow("unknown platform in the environment")
            << QStringList{ "DISPLAY=:4711", "QT_QPA_PLATFORM=nonsense" } << QStringList() << 1
            << "" << NoQtPlatform;
    QTest::newRow("unknown platform on the command line")
            << QStringList{ "DISPLAY=:4711" } << QStringList{ "-platform", "nonsense" } << 1 << ""
            << NoQtPlatform;
}

void TestStartup::startup()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, expectedOutput);
    QFETCH(QString, expectedErrors);

    QProcessEnvironment processEnvironment = QProcessEnvironment::systemEnvironment();
    for (const char *name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        processEnvironment.remove(QString::fromLatin1(name));
    for (const QString &setting : environment)
        processEnvironment.insert(setting.section(u'=', 0, 0), setting.section(u'=', 1));
    quint16 vncPort = 0;
    for (QString &argument : arguments) {
        if (argument.contains(VncPort)) {
            vncPort = FreePort();
            QVERIFY(vncPort != 0);
            argument.replace(VncPort, QString::number(vncPort));
        }
    }

    QProcess program;
    program.setProcessEnvironment(processEnvironment);
    program.start(QStringLiteral(MAKIMAKIN_BINARY), arguments);
    QVERIFY(program.waitForStarted());

    if (exitCode == KeepsRunning) {
        if (vncPort != 0)
            QVERIFY2(ServesVnc(vncPort, program), "no VNC server answered");
        // Still there: the window is open on that platform, not refused for want of a display.
        const bool ended = program.waitForFinished(2000);
        const QString errors = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(!ended, qPrintable(errors));
        QVERIFY2(!errors.contains(QLatin1String("display")), qPrintable(errors));
        program.terminate();
        QVERIFY(program.waitForFinished(10000));
        return;
    }

    QVERIFY(program.waitForFinished(10000));
    const QString output = QString::fromUtf8(program.readAllStandardOutput());
    const QString errors = QString::fromUtf8(program.readAllStandardError());
    // A plain exit, not a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QVERIFY2(program.exitCode() == exitCode, qPrintable(errors));
    if (expectedOutput.endsWith(QLatin1String("...")))
        QVERIFY2(output.startsWith(expectedOutput.chopped(3)), qPrintable(output));
    else
        QCOMPARE(output, expectedOutput);
    if (expectedErrors.isEmpty() || expectedErrors.endsWith(u'\n'))
        QCOMPARE(errors, expectedErrors);
    else
        QVERIFY2(errors.contains(expectedErrors), qPrintable(errors));
    // Only a cause Qt named is named.
    if (!expectedErrors.contains(QLatin1String("display")))
        QVERIFY2(!errors.contains(QLatin1String("display could not be reached")),
                 qPrintable(errors));
}

// Every option --help names is in the manual page too.
void TestStartup::manualNamesEveryOption()
{
    QProcess program;
    program.start(QStringLiteral(MAKIMAKIN_BINARY), { QStringLiteral("--help") });
    QVERIFY(program.waitForFinished(10000));
    const QString help = QString::fromUtf8(program.readAllStandardOutput());

    QFile manual(QStringLiteral(MAKIMAKIN_MANUAL));
    QVERIFY(manual.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(manual.readAll());

    QStringList options;
    static const QRegularExpression option(QStringLiteral("(?:^|[ ,])(--?[a-z]+)"));
    for (auto match = option.globalMatch(help); match.hasNext();)
        options.append(match.next().captured(1));
    QVERIFY2(options.size() >= 15, qPrintable(options.join(u' ')));
    for (const QString &name : std::as_const(options)) {
        QString roff = name;
        roff.replace(u'-', QLatin1String("\\-"));
        // The whole option: -style is not found in -stylesheet.
        const QRegularExpression written(QRegularExpression::escape(roff)
                                         + QStringLiteral("(?![a-z])"));
        QVERIFY2(page.contains(written), qPrintable(name));
    }
}

void TestStartup::qtTakesEveryListedOption_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("takesValue");
    QTest::addColumn<bool>("joinable");
    for (const makimakin::ListedQtOption &option : makimakin::ListedQtOptions()) {
        QTest::newRow(option.name.c_str())
                << QString::fromStdString(option.name) << option.takesValue << option.joinable;
    }
}

// Each listed option is taken by Qt, on the offscreen platform or on X11's, with one dash or
// two and with its value; joined to its value ("-style=fusion") exactly where the list says so,
// since the program refuses the others written that way.
void TestStartup::qtTakesEveryListedOption()
{
    QFETCH(QString, name);
    QFETCH(bool, takesValue);
    QFETCH(bool, joinable);
    const QString value = name == QLatin1String("platform") ? QStringLiteral("offscreen")
            : name == QLatin1String("display")              ? xDisplay
                                                            : QStringLiteral("x");
    const auto written = [&](const QString &dashes) {
        return takesValue ? QStringList{ dashes + name, value } : QStringList{ dashes + name };
    };
    QString platform;
    for (const QString &candidate : { QStringLiteral("offscreen"), QStringLiteral("xcb") }) {
        if (LeftByQt(written(QStringLiteral("-")), candidate, xDisplay).isEmpty()) {
            platform = candidate;
            break;
        }
    }
    QVERIFY2(!platform.isEmpty(), "Qt takes no such option");
    QCOMPARE(LeftByQt(written(QStringLiteral("--")), platform, xDisplay), QStringList());
    if (takesValue) {
        const QStringList joined{ u'-' + name + u'=' + value };
        QCOMPARE(LeftByQt(joined, platform, xDisplay), joinable ? QStringList() : joined);
    }
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
