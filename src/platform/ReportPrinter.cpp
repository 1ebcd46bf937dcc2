#include "platform/ReportPrinter.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrintDialog>
#include <QPaintEngine>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QWindow>

#include <cerrno>

namespace {

// Draws the lines a report hands over, starting a page whenever the current
// one is full or the report asks for one.
class PageRenderer : public Reports::ReportSink
{
public:
    PageRenderer(QPainter& painter, QPrinter& printer)
        : m_painter(painter)
        , m_printer(printer)
        , m_width(painter.device()->width())
        , m_height(painter.device()->height())
    {
        const QString family = ReportPrinting::fontFamily();
        m_body = QFont(family);
        m_body.setPointSizeF(Reports::Page::BodyPoints);
        m_body.setStyleHint(QFont::TypeWriter);
        m_body.setFixedPitch(true);
        m_heading = m_body;
        m_heading.setPointSizeF(Reports::Page::HeadingPoints);
        m_heading.setBold(true);
        m_heading.setUnderline(true);
        // Fonts measured on the printer itself, not on the screen.
        m_body = QFont(m_body, painter.device());
        m_heading = QFont(m_heading, painter.device());
        // The line pitch is the page layout's, whatever the font's own
        // spacing: every page holds the same number of lines.
        const qreal dotsPerPoint = painter.device()->logicalDpiY() / 72.0;
        m_bodyPitch = Reports::Page::BodyPitchPoints * dotsPerPoint;
        m_headingPitch = Reports::Page::HeadingPitchPoints * dotsPerPoint;
    }

    void heading(const QString& text) override { drawWrapped(text, m_heading, m_headingPitch); }

    void line(const QString& text) override
    {
        static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
        for (const QString& part : text.split(breaks))
            drawWrapped(ReportPrinting::expandTabs(part), m_body, m_bodyPitch);
    }

    void newPage() override
    {
        if (m_y == 0)
            return; // already at the top of a fresh page
        m_printer.newPage();
        m_y = 0;
    }

private:
    void drawWrapped(const QString& text, const QFont& font, qreal pitch)
    {
        const QFontMetricsF metrics(font, m_painter.device());
        const qreal advance = metrics.horizontalAdvance(QLatin1Char('M'));
        const int columns = advance > 0 ? qMax(1, int(m_width / advance)) : 80;
        if (text.isEmpty()) {
            drawLine(QString(), font, metrics, pitch);
            return;
        }
        for (qsizetype from = 0; from < text.size(); from += columns)
            drawLine(text.mid(from, columns), font, metrics, pitch);
    }

    void drawLine(const QString& text, const QFont& font, const QFontMetricsF& metrics, qreal height)
    {
        if (m_y > 0 && m_y + height > m_height) {
            m_printer.newPage();
            m_y = 0;
        }
        if (!text.isEmpty()) {
            m_painter.setFont(font);
            m_painter.drawText(QPointF(0, m_y + metrics.ascent()), text);
        }
        m_y += height;
    }

    QPainter& m_painter;
    QPrinter& m_printer;
    qreal m_width;
    qreal m_height;
    qreal m_y = 0;
    qreal m_bodyPitch = 0;
    qreal m_headingPitch = 0;
    QFont m_body;
    QFont m_heading;
};

// The dialogs have no parent widget: the window that prints is disabled
// while they run, and a child would be disabled with it. The window system
// still keeps them above that window.
void ownBy(QWidget* dialog, QWidget* owner)
{
    dialog->setWindowModality(Qt::ApplicationModal);
    if (!owner)
        return;
    dialog->winId();
    if (dialog->windowHandle() && owner->window()->windowHandle())
        dialog->windowHandle()->setTransientParent(owner->window()->windowHandle());
}

void setUp(QPrinter& printer)
{
    printer.setDocName(QStringLiteral("Tessarin"));
    printer.setCreator(QStringLiteral("Tessarin"));
}

} // namespace

namespace ReportPrinting {

QString fontFamily()
{
    for (const char* family : {"Courier New", "Liberation Mono", "DejaVu Sans Mono"})
        if (QFontDatabase::hasFamily(QString::fromLatin1(family)))
            return QString::fromLatin1(family);
    return QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
}

QString expandTabs(const QString& line, int tabSize)
{
    if (!line.contains(QLatin1Char('\t')))
        return line;
    QString out;
    out.reserve(line.size() + tabSize);
    for (const QChar c : line) {
        if (c == QLatin1Char('\t'))
            out += QString(tabSize - out.size() % tabSize, QLatin1Char(' '));
        else
            out += c;
    }
    return out;
}

QString deviceName(const QPrinter& printer)
{
    if (!printer.printerName().isEmpty())
        return printer.printerName();
    if (printer.outputFormat() == QPrinter::PdfFormat)
        return QStringLiteral("PDF file ") + printer.outputFileName();
    return QString();
}

Error paint(QPrinter& printer, const std::function<void(Reports::ReportSink&)>& report)
{
    setUp(printer);
    // Only a real print touches the output file: a preview paints on the
    // screen through an engine of its own, and the file stays as it was.
    const bool toFile = printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty()
                        && printer.paintEngine() && printer.paintEngine()->type() == QPaintEngine::Pdf;
    if (toFile) {
        // The pages may hold passwords: the file is the owner's alone before
        // a byte of them is written, also when it was there before.
        QFile file(printer.outputFileName());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
            || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return Error::make(EACCES, QStringLiteral("Tessarin"),
                               printer.outputFileName() + QStringLiteral(": ") + file.errorString());
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        const QString where = printer.outputFileName().isEmpty() ? printer.printerName() : printer.outputFileName();
        return Error::make(EIO, QStringLiteral("Tessarin"),
                           QStringLiteral("The printer could not be started: ") + where);
    }
    PageRenderer renderer(painter, printer);
    report(renderer);
    if (!painter.end())
        return Error::make(EIO, QStringLiteral("Tessarin"), QStringLiteral("The print job could not be finished."));
    return Error();
}

} // namespace ReportPrinting

PrintTarget::Choice SystemPrintTarget::choosePrinter(QPrinter& printer, QWidget* parent)
{
    QPrintDialog dialog(&printer);
    ownBy(&dialog, parent);
    dialog.setWindowTitle(QStringLiteral("Print"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, true);
    // The report can be looked at before paper is used: a preview button
    // beside Print, which takes the printer chosen so far.
    bool previewChosen = false;
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        QPushButton* preview = buttons->addButton(QStringLiteral("Pre&view..."), QDialogButtonBox::ActionRole);
        preview->setObjectName(QStringLiteral("CMD_PREVIEW"));
        preview->setToolTip(QStringLiteral("Look at the printed pages first"));
        QObject::connect(preview, &QPushButton::clicked, &dialog, [&dialog, &previewChosen] {
            previewChosen = true;
            dialog.accept();
        });
    }
    if (dialog.exec() != QDialog::Accepted)
        return Choice::Cancelled;
    return previewChosen ? Choice::Preview : Choice::Print;
}

bool SystemPrintTarget::preview(QPrinter& printer, QWidget* parent, const std::function<bool(QPrinter&)>& paintPages)
{
    QPrintPreviewDialog dialog(&printer);
    ownBy(&dialog, parent);
    dialog.setWindowTitle(QStringLiteral("Tessarin - Print Preview"));
    bool failed = false;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* p) {
        if (!failed && !paintPages(*p)) {
            failed = true;
            dialog.reject();
        }
    });
    return dialog.exec() == QDialog::Accepted && !failed;
}

PrintTarget::Choice PdfPrintTarget::choosePrinter(QPrinter& printer, QWidget*)
{
    ++dialogsShown;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(m_path);
    return choice;
}

bool PdfPrintTarget::preview(QPrinter& printer, QWidget*, const std::function<bool(QPrinter&)>& paintPages)
{
    ++previewsShown;
    if (!paintPages(printer))
        return false;
    return printFromPreview;
}
