#pragma once

#include <QDateEdit>

// The expiration date box: the locale's short date with a four-digit year,
// edited section by section as a date box is. A whole date typed over a
// selection that takes in more than one section (Ctrl+A, then "11/10/2026")
// replaces the date: the typed text is taken as it is and read once it is a
// complete date in the box's form, or when Enter or leaving the box ends it.
// A text that is no date then leaves the date as it was; Escape does so at
// once.
class DateBox : public QDateEdit
{
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    // A whole date is being typed (the sections are not followed meanwhile).
    bool typingWholeDate() const { return m_typing; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    QValidator::State validate(QString& input, int& pos) const override;

private:
    bool selectionTakesInSections() const;
    // Ends the typing: the typed date becomes the date when `keep` and it
    // reads as one; the box then shows its date again.
    void finishTyping(bool keep);

    bool m_typing = false;
};
