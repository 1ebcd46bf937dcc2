#pragma once

#include <QColor>
#include <QDate>
#include <QString>

// How the entry view shows values: trimmed, with every "&" doubled so a
// panel shows the ampersand itself.
QString SUB_AMPERSAND(const QString& text, int mode);
QString displayForm(const QString& value);

// Stands in for a password that is not being revealed.
inline const QString HiddenPasswordMarker = QStringLiteral("?\u00bf?\u00bf?\u00bf?\u00bf?\u00bf?\u00bf?\u00bf?\u00bf?\u00bf?\u00bf");

// The colours of the view.
namespace ViewColor {
inline const QColor Value(0, 64, 64);
inline const QColor Link(0, 0, 255);
inline const QColor LinkPressed(175, 0, 100);
inline const QColor Overdue(192, 0, 0);
inline const QColor NotesOn(200, 20, 20);
inline const QColor NotesOff(128, 128, 128);
inline const QColor Revealed(255, 255, 0);
inline const QColor LedOn(0, 255, 0);
inline const QColor LedBlink(255, 0, 0);
} // namespace ViewColor

// The expiration and days panels for a stored expiration text.
struct ExpiryDisplay
{
    bool valid = true;      // false: the text is no date; it is shown as stored, without days
    QString expiration;     // "NONE" or the short date
    QString days;           // empty without expiration
    QColor daysColor;       // Overdue when 0 or less, otherwise Value
};
ExpiryDisplay expiryDisplay(const QString& storedExpiration, const QDate& today);
