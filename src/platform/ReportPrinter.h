#pragma once

#include "output/Reports.h"
#include "store/Error.h"

#include <QFont>
#include <QString>

#include <functional>

class QPainter;
class QPrinter;
class QWidget;

// Where a report goes: the system's print dialog (and a preview offered from
// it) for the program, a PDF file for tests and benchmarks.
class PrintTarget
{
public:
    virtual ~PrintTarget() = default;

    enum class Choice { Cancelled, Print, Preview };

    // Lets the person pick the printer (no page range, no selection) and
    // sets `printer` up for it.
    virtual Choice choosePrinter(QPrinter& printer, QWidget* parent) = 0;

    // Shows the pages `paint` draws; true when the person printed them from
    // the preview. `paint` returns false after a failure (it has said so).
    virtual bool preview(QPrinter& printer, QWidget* parent, const std::function<bool(QPrinter&)>& paint) = 0;
};

// QPrintDialog, with a "Preview..." button that leads to QPrintPreviewDialog.
class SystemPrintTarget : public PrintTarget
{
public:
    Choice choosePrinter(QPrinter& printer, QWidget* parent) override;
    bool preview(QPrinter& printer, QWidget* parent, const std::function<bool(QPrinter&)>& paint) override;
};

// Prints straight into a PDF file, without any dialog. `choice` is what the
// "print dialog" answers; a preview draws the pages into the file as well
// and answers `printFromPreview`.
class PdfPrintTarget : public PrintTarget
{
public:
    explicit PdfPrintTarget(const QString& path) : m_path(path) {}

    Choice choice = Choice::Print;
    bool printFromPreview = true;
    int dialogsShown = 0;
    int previewsShown = 0;

    Choice choosePrinter(QPrinter& printer, QWidget* parent) override;
    bool preview(QPrinter& printer, QWidget* parent, const std::function<bool(QPrinter&)>& paint) override;

private:
    QString m_path;
};

namespace ReportPrinting {

// The fixed-pitch font of the reports: Courier New where installed, else a
// metric-compatible or common monospaced family.
QString fontFamily();

// Tabs expanded to the next multiple of `tabSize` columns, so label and value
// columns line up on paper.
QString expandTabs(const QString& line, int tabSize = 8);

// What the log line names as the printer: its device name, or where a PDF
// file went.
QString deviceName(const QPrinter& printer);

// Draws a report on `printer`, page after page: a full page starts the next
// one, and a line wider than the page goes on in the next line. Each page is
// handed to the printer as soon as it is full, so nothing but the page being
// drawn is held. An error when the printer cannot be started.
Error paint(QPrinter& printer, const std::function<void(Reports::ReportSink&)>& report);

} // namespace ReportPrinting
