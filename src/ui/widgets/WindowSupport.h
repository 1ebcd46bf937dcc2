#pragma once

#include "platform/OwnedWindows.h"

#include <QLabel>
#include <QPoint>
#include <QRect>

class QDialog;
class QDialogButtonBox;
class QFrame;
class QPushButton;
class QWidget;

// What every secondary window of the program does the same way.
namespace WindowSupport {

// Sizes a window to its contents and centres it on the screen it will show on.
void centreOnScreen(QWidget* window);

// Places a window wholly on the available part of a screen, at any scale
// factor: at `topLeft` (moved onto the screen it is nearest to) or, without
// one, centred. A window larger than the screen is first made as small as
// it allows; one that still does not fit shows its top-left corner.
void placeOnScreen(QWidget* window, const QPoint* topLeft = nullptr);

// Where a window of `frame`'s size goes so that it lies wholly inside `free`
// (its top-left corner when it is larger).
QPoint keptOnScreen(const QRect& frame, const QRect& free);

// Clears the tool tips of a window and all its controls (tool tips off).
void clearToolTips(QWidget* window);
// What every window does as it loads while tool tips are switched off.
void clearToolTipsWhenOff(QWidget* window, bool toolTipsOn);

// Dialogs attached to their owner and kept off the task bar
// (platform/OwnedWindows.h).
using OwnedWindows::attachToOwner;
using OwnedWindows::keepOffTaskBar;

// The raised frame that fills a borderless window and stands in for its
// missing title bar; the window's controls go inside it.
QFrame* raisedFrame(QWidget* window);

// The button row of a small dialog: its action button, made the default,
// and "&Cancel" (CMD_CANCEL), which rejects the dialog. The caller connects
// the action button and places the box.
QDialogButtonBox* actionAndCancel(QDialog* dialog, QPushButton* action);

// A bold heading label's font, a little larger than the rest.
void makeHeading(QWidget* label, int pointDelta = 1);

} // namespace WindowSupport

// The move handle PAN_MOVE of a borderless window (the notes windows): drag
// it to move the window.
class MoveHandle : public QLabel
{
    Q_OBJECT
public:
    explicit MoveHandle(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(22, 22); }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint m_origin;
    bool m_hover = false;
};
