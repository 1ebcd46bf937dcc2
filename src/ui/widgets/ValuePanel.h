#pragma once

#include "ui/widgets/BevelPanel.h"
#include "ui/widgets/SpaceHold.h"

// A value panel of a view: a bevelled panel under a caption. A screen reader
// hears the caption together with the value shown ("Entry Title: Bank"); a
// secret panel names only its marker, never the value. The mouse is reported
// as signals, so the window that places the panel decides what a press does.
class ValuePanel : public BevelPanel
{
    Q_OBJECT
public:
    explicit ValuePanel(const QString& caption, QWidget* parent = nullptr);

    QString caption() const { return m_caption; }
    // While set, a screen reader hears `marker` whenever the panel shows
    // anything at all.
    void setSecretMarker(const QString& marker) { m_secretMarker = marker; }
    // Caption and value as a screen reader hears them.
    QString spokenText() const;

    // A long value is cut with "…" instead of widening the panel (and the
    // layout around it); the full text stays in text().
    void setElided(bool elided);

    // The value shown. A link panel is a Tab stop, and a link to a screen
    // reader, only while it shows a value: an empty one has nothing to open.
    void setText(const QString& text);
    void clear() { setText(QString()); }

    // A panel that acts when clicked (a link): a Tab stop that Enter and
    // Space click, with a Press action for a screen reader.
    void setActivatable(bool on);
    bool activatable() const { return m_activatable; }
    // A link that shows a value, so Enter, Space and Press open something.
    bool activeLink() const { return m_activatable && !text().trimmed().isEmpty(); }

    // A secret panel that Space shows while it is held, as the mouse does
    // (pressed and released); a Tab stop for it.
    void setHeldByKeyboard(bool on);
    // What Enter, Space and the Press action do: a left click.
    void activate() { Q_EMIT clicked(Qt::LeftButton); }

Q_SIGNALS:
    // A button pressed (also the second press of a double-click) or
    // released over the panel; `left` when the pointer leaves it.
    void pressed(Qt::MouseButton button);
    void released(Qt::MouseButton button);
    void left();
    // A button released over the panel it was pressed on.
    void clicked(Qt::MouseButton button);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_caption;
    QString m_secretMarker;
    bool m_activatable = false;
    bool m_heldByKeyboard = false;
    SpaceHold m_space;

    void followTabStop();
};
