// Times printing all entries of a 1,000-entry file into a PDF and prints it as
// a ratio against a reference in the same run: the report's finished lines
// drawn one by one with QPainter::drawText onto the same kind of printer,
// without building the texts, expanding tabs or breaking lines and pages.
// Peak memory is read after a 100-entry and after a 1,000-entry print: pages
// are drawn and handed on, so ten times the entries must not mean ten times
// the memory.
#include "../support/BenchTiming.h"
#include "output/Reports.h"
#include "platform/ReportPrinter.h"

#include <QApplication>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

#include <sys/resource.h>

namespace {

std::vector<EntryRecord> entries(int n)
{
    std::vector<EntryRecord> out;
    for (int i = 0; i < n; ++i) {
        EntryRecord r;
        r.setText(EntryField::EntryTitle, QStringLiteral("Entry %1").arg(i));
        r.setText(EntryField::UserName, QStringLiteral("user%1").arg(i));
        r.setText(EntryField::Password, QStringLiteral("pw-%1-secret").arg(i));
        r.setText(EntryField::InternetUrl, QStringLiteral("https://example.org/%1").arg(i));
        r.setText(EntryField::ExpirationDate, QStringLiteral("NONE"));
        // 300 characters of short words: every note is wrapped.
        r.setText(EntryField::EntryNotes,
                  QString(300, QLatin1Char('n')).replace(QStringLiteral("nnnnn"), QStringLiteral("nnnn ")));
        out.push_back(r);
    }
    return out;
}

void pdfPrinter(QPrinter& printer, const QString& path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    const double margin = Reports::Page::MarginMm;
    printer.setPageMargins(QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter);
}

QStringList printAll(const std::vector<EntryRecord>& list, const QString& path, bool wantLines = true)
{
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, path);
    Reports::TextSink count; // only to know how many lines the reference draws
    const Reports::HeaderInfo header{QStringLiteral("/home/u/Bench.TSP"), QStringLiteral("3/7/2026"),
                                     QStringLiteral("4:05:09 PM"), QString::number(list.size())};
    const auto report = [&](Reports::ReportSink& sink) {
        Reports::allEntries(sink, header, Reports::HiddenFields::defaults(),
                            [&](int i) -> const EntryRecord& { return list[std::size_t(i)]; }, int(list.size()));
    };
    if (ReportPrinting::paint(printer, report))
        std::printf("print failed\n");
    if (!wantLines)
        return {};
    report(count);
    return count.text.split(QLatin1Char('\n'));
}

void reference(const QStringList& lines, const QString& path)
{
    QPrinter printer(QPrinter::HighResolution);
    pdfPrinter(printer, path);
    QPainter painter(&printer);
    QFont font(ReportPrinting::fontFamily());
    font.setPointSizeF(Reports::Page::BodyPoints);
    font = QFont(font, painter.device());
    painter.setFont(font);
    const QFontMetricsF m(font, painter.device());
    const qreal pitch = Reports::Page::BodyPitchPoints * painter.device()->logicalDpiY() / 72.0;
    qreal y = 0;
    for (const QString& text : lines) {
        if (y + pitch > painter.device()->height()) {
            printer.newPage();
            y = 0;
        }
        painter.drawText(QPointF(0, y + m.ascent()), text);
        y += pitch;
    }
}

long peakKb()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const auto small = entries(100);
    const auto big = entries(1000);

    printAll(small, dir.filePath(QStringLiteral("warm.pdf")), false);
    const long afterSmall = peakKb();
    printAll(big, dir.filePath(QStringLiteral("all.pdf")), false);
    const long afterBig = peakKb();
    QStringList lines;
    const double t = bestOf(3, [&] { lines = printAll(big, dir.filePath(QStringLiteral("all.pdf"))); });
    const double ref = bestOf(3, [&] { reference(lines, dir.filePath(QStringLiteral("ref.pdf"))); });

    std::printf("print all entries, 1,000 entries (%d lines) to PDF: %.3f s; reference drawText of as many lines: "
                "%.3f s; ratio %.2f\n",
                int(lines.size()), t, ref, t / ref);
    std::printf("peak memory: %ld KiB after 100 entries, %ld KiB after 1,000 (growth %ld KiB)\n", afterSmall, afterBig,
                afterBig - afterSmall);
    std::fflush(stdout);
    return 0;
}
