#pragma once

#include <QAbstractButton>

namespace tswipe {

// A raised three-dimensional panel that works as a button: raised at rest, an
// inset inner ring while the pointer is over it, sunk while pressed. Like any
// button it takes the focus and answers Space and Enter; an "&" in the caption
// marks its access key.
class WipeButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit WipeButton(const QString& caption, QWidget* parent = nullptr);

    // The caption without its access key marker: "&Wipe Files" reads "Wipe Files".
    QString caption() const;

    QString tag() const { return m_tag; }
    void setTag(const QString& tag) { m_tag = tag; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_tag;
};

} // namespace tswipe
