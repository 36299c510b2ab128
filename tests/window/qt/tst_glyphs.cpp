#include "window/qt/form1.h"

#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

// The form's faces are used without font merging, so a character missing from the face
// would show as an empty box instead of coming from another font: every text the window can
// show must be wholly in the face that the control's font resolves to.
class TestGlyphs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void textsInFace_data();
    void textsInFace();

private:
    Form1 *m_form = nullptr;
};

void TestGlyphs::initTestCase()
{
    m_form = new Form1;
}

void TestGlyphs::cleanupTestCase()
{
    delete m_form;
}

void TestGlyphs::textsInFace_data()
{
    QTest::addColumn<QString>("control"); // whose font shows the text; empty: the application's
    QTest::addColumn<QString>("text"); // empty: the control's own texts

    QTest::newRow("instruction") << "Label2" << QString();
    QTest::newRow("button") << "Command1" << QString();
    QTest::newRow("digit list") << "Combo1" << QString();
    QTest::newRow("multiplier list") << "Combo3" << QString();
    QTest::newRow("menu item") << QString() << QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報");
    // Every character a result can hold: digits, separators and the three unit phrases.
    QTest::newRow("results") << "Label1"
                             << QStringLiteral("0123456789.,μＨです。ｍＨです。Ｈです。");
    QTest::newRow("warning title") << QString() << Form1::MissingSelectionTitle();
    QTest::newRow("warning text") << QString() << Form1::MissingSelectionText();
    QTest::newRow("about title") << QString() << Form1::AboutTitle();
    QTest::newRow("about text") << QString() << Form1::AboutText();
}

void TestGlyphs::textsInFace()
{
    QFETCH(QString, control);
    QFETCH(QString, text);

    QFont font = QApplication::font();
    if (!control.isEmpty()) {
        auto *widget = m_form->findChild<QWidget *>(control);
        QVERIFY(widget);
        font = widget->font();
        if (text.isEmpty()) {
            if (auto *label = qobject_cast<QLabel *>(widget))
                text = label->text();
            else if (auto *button = qobject_cast<QPushButton *>(widget))
                text = button->text();
            else if (auto *list = qobject_cast<QComboBox *>(widget))
                for (int row = 0; row < list->count(); ++row)
                    text += list->itemText(row);
        }
    }
    QVERIFY(!text.isEmpty());

    const QFontMetrics metrics(font);
    for (const char32_t character : text.toUcs4()) {
        if (character < 0x20)
            continue; // the line break of the message boxes
        QVERIFY2(metrics.inFontUcs4(character),
                 qPrintable(QStringLiteral("U+%1 is not in %2")
                                    .arg(quint32(character), 4, 16, QChar(u'0'))
                                    .arg(QFontInfo(font).family())));
    }
}

QTEST_MAIN(TestGlyphs)
#include "tst_glyphs.moc"
