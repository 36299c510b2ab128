/*
 * Checks the two generated texts against values written out here. initTestCase parses each file
 * once into a map, the desktop entry by its lines and the metadata by its XML elements, and the
 * tests then look values up there without changing the maps. The table-driven tests take a key and
 * its expected text from each row; the keywords and the screenshot have tests of their own. File
 * paths and the app id come in as macros at compile time.
 */
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTest>
#include <QXmlStreamReader>

// The texts of the generated desktop entry (MAKIMAKIN_DESKTOP_FILE) and AppStream metadata
// (MAKIMAKIN_METAINFO_FILE). The validators run in validate.sh; this checks what they
// cannot know: that the texts are the program's.
class TestDesktopEntry : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before the other slots and runs none of them if it fails, so they can
    // count on filled maps. A slot whose name ends in _data supplies the rows for the slot named
    // without it.
    void initTestCase();
    void desktopEntry_data();
    void desktopEntry();
    void keywords();
    void metainfo_data();
    void metainfo();
    void screenshot();

private:
    // Keys keep their language suffix, as in "Name[ja]". Group headings are not recorded, so a key
    // repeated in a later group would replace the earlier value.
    QMap<QString, QString> m_entry;
    QMultiMap<QString, QString> m_metainfo; // "element[lang]@attribute" -> text or value
};

namespace {

const QString Name = QStringLiteral("まきまきん");
const QString Description
        = QStringLiteral("カラーコードより、コイルの値（Ｈ：ヘンリー）を計算するプログラム");
const QString AppId = QStringLiteral(MAKIMAKIN_APP_ID);

QString ReadAll(const char *path)
{
    QFile file(QString::fromUtf8(path));
    // An unreadable file gives an empty string, which initTestCase then rejects: the entry lacks
    // its heading, and the XML reader reports a premature end.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

} // namespace

void TestDesktopEntry::initTestCase()
{
    const QString entry = ReadAll(MAKIMAKIN_DESKTOP_FILE);
    QVERIFY(entry.startsWith(QStringLiteral("[Desktop Entry]\n")));
    for (const QString &line : entry.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype equals = line.indexOf(u'=');
        // Splits at the first equals sign, so later ones stay in the value. A line without one,
        // such as a group heading, is passed over.
        if (equals > 0)
            m_entry.insert(line.left(equals), line.mid(equals + 1));
    }

    QXmlStreamReader xml(ReadAll(MAKIMAKIN_METAINFO_FILE));
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Built up as a copy, since the reader's own name changes when it moves on. A name element
        // with xml:lang "ja" gets the key "name[ja]".
        QString key = xml.name().toString();
        const auto language = xml.attributes().value(QStringLiteral("xml:lang"));
        if (!language.isEmpty())
            key += u'[' + language.toString() + u']';
        // Attributes have to be taken before readElementText() below, which leaves the reader on
        // the end tag.
        for (const QXmlStreamAttribute &attribute : xml.attributes()) {
            if (attribute.qualifiedName() != u"xml:lang")
                m_metainfo.insert(key + u'@' + attribute.name().toString(),
                                  attribute.value().toString());
        }
        // Reading the text of one of these would consume everything up to its end tag, and its
        // children would get no keys. An element whose children are to be tested has to be listed
        // here.
        if (xml.name() == u"component" || xml.name() == u"description" || xml.name() == u"releases"
            || xml.name() == u"screenshots" || xml.name() == u"screenshot"
            || xml.name() == u"provides" || xml.name() == u"categories"
            || xml.name() == u"keywords")
            continue; // containers: go on into their children
        // Whitespace is collapsed so that indentation and line breaks in the XML do not affect the
        // comparison.
        m_metainfo.insert(key,
                          xml.readElementText(QXmlStreamReader::IncludeChildElements).simplified());
    }
    // atEnd() is also true after an error, so malformed XML ends the loop quietly and is caught
    // here.
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
}

void TestDesktopEntry::desktopEntry_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("type") << "Type"
                          << "Application";
    QTest::newRow("name") << "Name" << Name;
    QTest::newRow("Japanese name") << "Name[ja]" << Name;
    QTest::newRow("Japanese comment: the description") << "Comment[ja]" << Description;
    QTest::newRow("English comment") << "Comment"
                                     << "Work out a coil's inductance from its colour code";
    QTest::newRow("program") << "Exec"
                             << "makimakin";
    QTest::newRow("icon: the app id") << "Icon" << AppId;
    QTest::newRow("categories") << "Categories"
                                << "Utility;Calculator;Electronics;";
    QTest::newRow("window class") << "StartupWMClass"
                                  << "makimakin";
}

void TestDesktopEntry::desktopEntry()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QVERIFY2(m_entry.contains(key), qPrintable(key));
    QCOMPARE(m_entry.value(key), expected);
}

void TestDesktopEntry::keywords()
{
    // The list is compared by whole entries, so "coils" would not pass for "coil". The empty entry
    // after a final semicolon does no harm.
    const QStringList english = m_entry.value(QStringLiteral("Keywords")).split(u';');
    const QStringList japanese = m_entry.value(QStringLiteral("Keywords[ja]")).split(u';');
    for (const char *keyword : { "inductor", "coil", "colour code" })
        QVERIFY2(english.contains(QString::fromUtf8(keyword)), keyword);
    for (const char *keyword : { "インダクタ", "カラーコード" })
        QVERIFY2(japanese.contains(QString::fromUtf8(keyword)), keyword);
}

void TestDesktopEntry::metainfo_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected");

    QTest::newRow("id") << "id" << AppId;
    QTest::newRow("metadata licence") << "metadata_license"
                                      << "CC0-1.0";
    QTest::newRow("project licence") << "project_license"
                                     << "MIT";
    QTest::newRow("name") << "name" << Name;
    QTest::newRow("Japanese name") << "name[ja]" << Name;
    QTest::newRow("summary") << "summary"
                             << "Work out a coil's inductance from its colour code";
    QTest::newRow("Japanese summary: the description") << "summary[ja]" << Description;
    QTest::newRow("Japanese description") << "p[ja]" << Description;
    QTest::newRow("launchable") << "launchable" << QStringLiteral(MAKIMAKIN_APP_ID ".desktop");
    QTest::newRow("launchable type") << "launchable@type"
                                     << "desktop-id";
    QTest::newRow("binary") << "binary"
                            << "makimakin";
    QTest::newRow("release") << "release@version"
                             << "1.00";
    QTest::newRow("release date: the About box's") << "release@date"
                                                   << "2000-03-08";
    QTest::newRow("content rating") << "content_rating@type"
                                    << "oars-1.1";
    QTest::newRow("screenshot") << "screenshot@type"
                                << "default";
}

void TestDesktopEntry::metainfo()
{
    QFETCH(QString, key);
    QFETCH(QString, expected);
    QVERIFY2(m_metainfo.contains(key), qPrintable(key));
    // Compares all the values under the key, so a repeated element fails too: a second release
    // would give "release@version" two values.
    QCOMPARE(m_metainfo.values(key), QStringList{ expected });
}

// The metadata names the committed screenshot, with its size.
void TestDesktopEntry::screenshot()
{
    const QImage picture(QStringLiteral(MAKIMAKIN_SCREENSHOT), "PNG");
    QVERIFY(!picture.isNull());
    QVERIFY(m_metainfo.value(QStringLiteral("image")).endsWith(u"/docs/screenshot.png"));
    // A missing or non-numeric attribute converts to 0, which cannot equal the width of a picture
    // that loaded.
    QCOMPARE(m_metainfo.value(QStringLiteral("image@width")).toInt(), picture.width());
    QCOMPARE(m_metainfo.value(QStringLiteral("image@height")).toInt(), picture.height());
}

QTEST_GUILESS_MAIN(TestDesktopEntry)
#include "tst_desktopentry.moc"
