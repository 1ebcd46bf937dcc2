#pragma once

#include <QCheckBox>
#include <QPixmap>

// The program's picture check box: a small picture for off, on and pressed,
// with the caption beside it. Pressing the mouse button (or Space) shows the
// pressed picture, releasing shows the picture of the state, and a click
// toggles the state. It is a check box to the keyboard and to screen readers.
class PictureCheckBox : public QCheckBox
{
    Q_OBJECT
public:
    explicit PictureCheckBox(const QString& caption, QWidget* parent = nullptr);

    // "1" for on, "0" for off.
    QString tag() const { return isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }

    enum class Picture { Off, On, Pressed };
    Picture shownPicture() const;
    static QPixmap picture(Picture which, int size);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    static constexpr int PictureSize = 18;
    static constexpr int Gap = 6;
};
