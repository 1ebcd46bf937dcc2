#pragma once

#include "ui/widgets/BevelPanel.h"

// A bevelled panel that behaves as a button: resting, hover (raised border)
// and pressed (sunken) looks; an optional text colour on press, on the second
// press of a double-click and on release (an invalid colour leaves the text
// colour as it is). It takes the keyboard focus by Tab, and Space or Enter
// click it.
class PanelButton : public BevelPanel
{
    Q_OBJECT
public:
    enum class Look { Resting, Hover, Pressed };

    explicit PanelButton(const QString& text = QString(), QWidget* parent = nullptr);

    void setLookColors(const QColor& press, const QColor& doubleClick, const QColor& release);
    Look look() const { return m_look; }
    void setLook(Look look);

    // Runs the click as if pressed and released by the mouse.
    void click();

Q_SIGNALS:
    void pressed(Qt::MouseButton button);
    void released(Qt::MouseButton button);
    void clicked();
    void doubleClicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    Look m_look = Look::Resting;
    QColor m_press, m_doubleClick, m_release;
    bool m_down = false;
};
