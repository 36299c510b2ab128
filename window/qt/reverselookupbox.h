#pragma once

#include <QDialog>

class QLineEdit;

// The 逆引き box: a hint of what may be typed, one field for the value, OK and キャンセル.
// Return means OK and Escape cancels; the focus starts in the field.
class ReverseLookupBox final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReverseLookupBox)

public:
    explicit ReverseLookupBox(QWidget *parent = nullptr);

    QString typedText() const;
    // Opens with this text in the field, selected, for the user to correct or type over.
    void setTypedText(const QString &text);

private:
    QLineEdit *m_field = nullptr;
};
