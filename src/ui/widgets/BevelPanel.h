#pragma once

#include <QColor>
#include <QLabel>

// A three-dimensional display field: a label with a sunken or raised bevel,
// its own background and text colour. Its text is drawn with "&&" shown as
// one "&" (the program keeps values in that display form), and nothing is
// taken as an access key.
class BevelPanel : public QLabel
{
    Q_OBJECT
public:
    enum class Bevel { Inset, Raised, Flat };

    explicit BevelPanel(QWidget* parent = nullptr, Bevel bevel = Bevel::Inset);
    BevelPanel(const QString& text, QWidget* parent, Bevel bevel = Bevel::Inset);

    void setBevel(Bevel bevel, int width = 1);
    Bevel bevel() const { return m_bevel; }

    // An invalid colour returns the panel to the window's background.
    void setBackgroundColor(const QColor& color);
    // The colour the panel shows: its own, or the window's background.
    QColor backgroundColor() const;
    bool hasOwnBackground() const { return m_background.isValid(); }

    void setTextColor(const QColor& color);
    QColor textColor() const;

    // Width the text needs, in pixels, as drawn (with "&&" as one "&").
    int textWidth() const;

    // A text wider than the panel is cut with "…" at its end.
    void setElideLongText(bool on);

    // The text keeps its normal colour while the panel is disabled: a
    // message about work in progress stays readable while the window it
    // sits in waits for that work.
    void setReadableWhenDisabled(bool on);
    // The colour the text is drawn in now.
    QColor drawnTextColor() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    Bevel m_bevel = Bevel::Inset;
    QColor m_background;
    QColor m_text;
    bool m_elide = false;
    bool m_readableWhenDisabled = false;
};

// The window background panels and the list take when nothing else is set.
QColor windowBackground(const QWidget* widget);
