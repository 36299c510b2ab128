#include "core/evaluation.h"
#include "window/qt/form1.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <vector>

namespace {

constexpr int Calculations = 10000;
constexpr int Warnings = 100;
constexpr int SelectionCount = 10 * 10 * 12;
// A step that is prime to the number of selections visits each of them once per round, in
// an order where all three lists change between one calculation and the next.
constexpr int SelectionStep = 7919;

struct Selection
{
    int first;
    int second;
    int third;
};

Selection NthSelection(int n)
{
    const int index
            = static_cast<int>((static_cast<long long>(n) * SelectionStep) % SelectionCount);
    return { index / 120, index / 12 % 10, index % 12 };
}

} // namespace

// A long session in one process: after thousands of calculations and a hundred warnings the
// window holds the same widgets as at the start, and the result field is right every time.
// Leaks are the sanitizer build's to find, at the end of this process.
class TestSoak : public QObject
{
    Q_OBJECT

private slots:
    void longSession();

private:
    template<typename T> T *control(const char *name) const
    {
        auto *widget = m_form->findChild<T *>(QString::fromLatin1(name));
        if (!widget)
            qFatal("no control %s", name);
        return widget;
    }
    // Presses the button on an incomplete selection and closes the warning with its OK
    // button; false if no warning came.
    bool ClickAndCloseWarning();

    Form1 *m_form = nullptr;
};

bool TestSoak::ClickAndCloseWarning()
{
    bool closed = false;
    int tries = 0;
    QTimer poll;
    connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            if (++tries > 500)
                poll.stop();
            return;
        }
        poll.stop();
        closed = box->windowTitle() == Form1::MissingSelectionTitle();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    poll.start(0);
    QTest::mouseClick(control<QPushButton>("Command1"), Qt::LeftButton);
    poll.stop();
    return closed;
}

void TestSoak::longSession()
{
    Form1 form;
    m_form = &form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    QComboBox *lists[] = { control<QComboBox>("Combo1"), control<QComboBox>("Combo2"),
                           control<QComboBox>("Combo3") };
    auto *button = control<QPushButton>("Command1");
    auto *result = control<QLabel>("Label1");

    std::vector<QString> expected(SelectionCount);
    for (int i = 0; i < SelectionCount; ++i) {
        const Selection s = NthSelection(i);
        const makimakin::BandSelection texts{ lists[0]->itemText(s.first).toStdString(),
                                              lists[1]->itemText(s.second).toStdString(),
                                              lists[2]->itemText(s.third).toStdString() };
        const auto outcome = makimakin::EvaluateSelection(texts);
        QVERIFY(std::holds_alternative<makimakin::Result>(outcome));
        expected[i] = QString::fromStdString(std::get<makimakin::Result>(outcome).text);
    }

    // Whatever Qt creates once, on first use, belongs to the starting count.
    lists[0]->setCurrentIndex(-1);
    QVERIFY(ClickAndCloseWarning());
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const qsizetype widgetsAtStart = QApplication::allWidgets().size();
    const qsizetype objectsAtStart = form.findChildren<QObject *>().size();

    int warnings = 0;
    for (int n = 0; n < Calculations; ++n) {
        const Selection s = NthSelection(n);
        lists[0]->setCurrentIndex(s.first);
        lists[1]->setCurrentIndex(s.second);
        lists[2]->setCurrentIndex(s.third);
        QTest::mouseClick(button, Qt::LeftButton);
        const QString &want = expected[n % SelectionCount];
        if (result->text() != want)
            QFAIL(qPrintable(QStringLiteral("calculation %1: %2, expected %3")
                                     .arg(n)
                                     .arg(result->text(), want)));

        // Now and then a list loses its choice: a warning, and the result stays.
        if (n % (Calculations / Warnings) == Calculations / Warnings - 1) {
            lists[warnings % 3]->setCurrentIndex(-1);
            if (!ClickAndCloseWarning())
                QFAIL(qPrintable(QStringLiteral("warning %1 did not come").arg(warnings)));
            QCOMPARE(result->text(), want);
            ++warnings;
        }
        if (n % 64 == 0)
            QApplication::processEvents(); // let the window paint now and then
    }
    QCOMPARE(warnings, Warnings);

    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(QApplication::allWidgets().size(), widgetsAtStart);
    QCOMPARE(form.findChildren<QObject *>().size(), objectsAtStart);
    m_form = nullptr;
}

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
