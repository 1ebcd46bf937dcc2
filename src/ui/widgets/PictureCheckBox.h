#pragma once

#include <QCheckBox>

// The program's picture check box: a small drawn box instead of the style's
// check box, with three looks: off, on, and pressed while the mouse button
// is held (also the second press of a double-click). A click or the Space
// key toggles it. It is a check box to the keyboard and to a screen reader
// (its accessible name is the caption beside it); tag() is the state as the
// configuration stores it, "1" or "0".
class PictureCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    enum class Picture { Off, On, Pressed };

    explicit PictureCheckBox(const QString& accessibleName, QWidget* parent = nullptr);

    QString tag() const { return isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }
    void setTag(const QString& tag) { setChecked(tag.trimmed() == QLatin1String("1")); }
    // The picture shown now.
    Picture picture() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool hitButton(const QPoint& pos) const override;
};
