/*
 * Lays out a small dialog that takes one line of text and ends accepted or rejected. The
 * constructor places the children from the shared layout; a caller can then preset the field and
 * read it back afterwards. The text is handed over exactly as typed, with no check here.
 */
#include "window/qt/reverselookupbox.h"

#include "window/layout.h"
#include "window/qt/geometry.h"
#include "window/qt/unicode.h"
#include "window/texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace makimakin;

ReverseLookupBox::ReverseLookupBox(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ReverseLookupBox"));
    setWindowTitle(FromUtf8(texts::ReverseCaption));
    // A plain box: no help button, no resizing.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(geometry::Pixels(layout::ReverseBoxWidth),
                 geometry::Pixels(layout::ReverseBoxHeight));

    // The dialog is the parent of each child and deletes it, so these local pointers need no
    // cleanup.
    auto *hint = new QLabel(FromUtf8(texts::ReverseHint), this);
    hint->setObjectName(QStringLiteral("ReverseHint"));
    hint->setGeometry(geometry::Pixels(layout::ReverseHint));

    // Tab follows the order of creation: the field, then OK, then Cancel.
    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("ReverseField"));
    m_field->setGeometry(geometry::Pixels(layout::ReverseField));
    m_field->setAccessibleName(FromUtf8(texts::ReverseFieldName));
    m_field->setAccessibleDescription(hint->text());

    auto *ok = new QPushButton(FromUtf8(texts::OkCaption), this);
    ok->setObjectName(QStringLiteral("ReverseOk"));
    ok->setGeometry(geometry::Pixels(layout::ReverseOk));
    ok->setDefault(true);
    auto *cancel = new QPushButton(FromUtf8(texts::CancelCaption), this);
    cancel->setObjectName(QStringLiteral("ReverseCancel"));
    cancel->setGeometry(geometry::Pixels(layout::ReverseCancel));

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_field->setFocus();
}

QString ReverseLookupBox::typedText() const
{
    return m_field->text();
}

void ReverseLookupBox::setTypedText(const QString &text)
{
    m_field->setText(text);
    // Setting the text clears any selection, so selecting must come second.
    m_field->selectAll();
}
