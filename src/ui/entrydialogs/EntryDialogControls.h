#pragma once

#include "ui/widgets/Cp1252Input.h"

#include <QLabel>
#include <QScrollBar>

class QButtonGroup;
class QPushButton;

// Controls the entry dialogs share.

// The notes box of both notes windows: 800 characters as they are stored,
// where a line break takes two (CR LF). Typing, pasting and input methods
// are held to that; a paste is cut to what still fits.
class NotesEdit : public Cp1252PlainTextEdit
{
    Q_OBJECT
public:
    explicit NotesEdit(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    // Stored characters still free once the selection is replaced.
    int room() const;
};

// A vertical bar whose top end is its maximum ("Days from now": 999 on top,
// 1 at the bottom). The arrows, the page areas, the wheel and the Up/Down and
// Page keys all move the thumb toward the end they point at.
class UpwardScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit UpwardScrollBar(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    void turnAround(int action);
};

// An example text that never widens its window: cut with "…" to the width
// it has, the whole text in its tool tip and its accessible description.
class ElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    void setFullText(const QString& text);
    QString fullText() const { return m_full; }
    // The text as drawn (cut or whole).
    QString shownText() const { return text(); }
    void setToolTipsShown(bool shown);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    QString m_full;
    bool m_toolTips = true;
};

// A push button named `name`; Enter presses it while it has the focus, as in
// every window.
QPushButton* dialogButton(QWidget* parent, const char* name, const QString& caption);

// Tab enters a radio group on its checked button (the arrow keys move within
// the group): only the checked button is a Tab stop, whichever it becomes.
void tabStopOnChecked(QButtonGroup* group);
