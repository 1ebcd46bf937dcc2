#pragma once

#include <QPlainTextEdit>
#include <QValidator>

class QLineEdit;

// Stored text is Windows-1252, so text boxes refuse anything the code page
// cannot hold: a typed character is dropped, a paste holding one is refused
// whole (the box stays as it was).
class Cp1252Validator : public QValidator
{
    Q_OBJECT
public:
    explicit Cp1252Validator(QObject* parent = nullptr) : QValidator(parent) {}
    State validate(QString& input, int& pos) const override;
};

// Installs the validator on a line edit (keeps its parent as owner).
void restrictToCp1252(QLineEdit* edit);

// Multi-line box with the same rule, for notes and other long texts.
// maxLength < 0 means no limit; otherwise input beyond it is cut off.
class Cp1252PlainTextEdit : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit Cp1252PlainTextEdit(QWidget* parent = nullptr);

    void setMaxLength(int maxLength);
    int maxLength() const { return m_maxLength; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    int roomFor(int selected) const;
    int m_maxLength = -1;
};
