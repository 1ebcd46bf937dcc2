/*
 * Lays out the printed reports as a series of calls on a ReportSink: heading, line and newPage.
 * TextSink collects those calls as plain text. Each report starts with the program heading and a
 * block framed by separators, then adds its own lines. Entry fields come from kFields for their
 * labels and storedField for their stored values. A field marked hidden prints Placeholder instead
 * of its text.
 */
#include "output/Reports.h"

#include "store/FixedText.h"

namespace Reports {

namespace {

const QChar Tab = QLatin1Char('\t');
// Line breaks inside a single item, as wrapNotes produces them; TextSink::line turns each one into
// "\n".
const QString CrLf = QStringLiteral("\r\n");

// The separators are runs of em dashes (U+2014), not hyphens.
QString dashes(int n)
{
    return QString(n, QChar(0x2014));
}

struct FieldText
{
    const char* caption;
    const char* label;
};

// Indexed directly by Field::Id, so the rows must follow the Field enum's order and count exactly,
// or captions and labels land on the wrong fields.
const FieldText kFields[Field::Count] = {
    {"Information File Name/Path", "File Name: "},
    {"Entry Title", "Entry Title: "},
    {"General Information", "General: "},
    {"User Name", "User Name: "},
    {"Password", "Password: "},
    {"E-Mail Address", "E-Mail Addr: "},
    {"Web Site URL", "Web URL: "},
    {"Expiration Date", "Expiration: "},
    {"Associated Application Path", "File Path: "},
    {"Created Date", "Created: "},
    {"Modified Date", "Modified: "},
    {"Entry Notes", "Entry Notes: "},
};

// The stored field each printed field shows (the file name is not an entry
// field).
EntryField::Id storedField(Field::Id f)
{
    // Maps each printed field to its record field; Web URL reads InternetUrl. FileName has no
    // record field and returns the Count sentinel. entryBlock's loop does not request it.
    switch (f) {
    case Field::EntryTitle: return EntryField::EntryTitle;
    case Field::GeneralInformation: return EntryField::GeneralInformation;
    case Field::UserName: return EntryField::UserName;
    case Field::Password: return EntryField::Password;
    case Field::EMailAddress: return EntryField::EMailAddress;
    case Field::WebUrl: return EntryField::InternetUrl;
    case Field::ExpirationDate: return EntryField::ExpirationDate;
    case Field::ApplicationPath: return EntryField::ApplicationPath;
    case Field::CreatedDate: return EntryField::CreatedDate;
    case Field::ModifiedDate: return EntryField::ModifiedDate;
    case Field::EntryNotes: return EntryField::EntryNotes;
    case Field::FileName:
    case Field::Count: break;
    }
    return EntryField::Count;
}

void heading(ReportSink& sink)
{
    // The heading ends in a CR of its own: one empty line under it.
    sink.heading(headingText());
    sink.line(QString());
}

void entryHeader(ReportSink& sink, const HeaderInfo& h, bool fileNameHidden)
{
    heading(sink);
    sink.line(separator());
    sink.line(fieldLabel(Field::FileName) + Tab + (fileNameHidden ? Placeholder : h.filePath));
    sink.line(QStringLiteral("Access Date: ") + Tab + h.accessDate + QStringLiteral(" @ ") + h.accessTime);
    // The total is trimmed here, while the path and date are printed exactly as the caller passes
    // them.
    sink.line(QStringLiteral("Total Entries: ") + Tab + FixedText::trimmed(h.totalEntries));
    sink.line(separator());
    sink.line(QString());
}

void lines(ReportSink& sink, const QStringList& list)
{
    for (const QString& l : list)
        sink.line(l);
}

} // namespace

QString separator()
{
    return dashes(65);
}

QString longSeparator()
{
    return dashes(77);
}

QString programVersion()
{
    return QStringLiteral(TESSARIN_VERSION_TEXT);
}

QString headingText()
{
    return QStringLiteral("Tessarin ") + programVersion();
}

QString fieldCaption(Field::Id f)
{
    return QString::fromLatin1(kFields[f].caption);
}

QString fieldLabel(Field::Id f)
{
    return QString::fromLatin1(kFields[f].label);
}

QString wrapNotes(const QString& notes)
{
    QString out;
    // Reserves room for roughly one CR LF per 40 characters of notes.
    out.reserve(notes.size() + notes.size() / 40 * 2);
    int column = 0;
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const QChar c = notes.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF, a lone CR or a lone LF: one break, kept whole.
            if (c == QLatin1Char('\r') && i + 1 < notes.size() && notes.at(i + 1) == QLatin1Char('\n'))
                ++i;
            out += CrLf;
            column = 0;
            continue;
        }
        // Soft wrap: the first space after column 75 becomes the break, and that space itself is
        // dropped.
        if (column > 75 && c == QLatin1Char(' ')) {
            out += CrLf;
            column = 0;
            continue;
        }
        out += c;
        // Hard wrap for a run with no usable space: a 200-character word breaks after 90 and after
        // 180. No break is added after the very last character.
        if (++column == 90) {
            // A break straight after a forced one would print an empty line.
            const bool breakFollows = i + 1 < notes.size()
                && (notes.at(i + 1) == QLatin1Char('\r') || notes.at(i + 1) == QLatin1Char('\n'));
            if (!breakFollows && i + 1 < notes.size())
                out += CrLf;
            column = 0;
        }
    }
    return out;
}

QStringList entryBlock(const EntryRecord& entry, const HiddenFields& hidden, EntryLayout layout)
{
    QStringList out;
    for (int f = Field::EntryTitle; f <= Field::ModifiedDate; ++f) {
        const Field::Id id = Field::Id(f);
        out << fieldLabel(id) + Tab
                + (hidden.isHidden(id) ? Placeholder : FixedText::trimmed(entry.text(storedField(id))));
    }
    out << fieldLabel(Field::EntryNotes);
    if (hidden.isHidden(Field::EntryNotes)) {
        out << Placeholder;
        return out;
    }
    const QString notes = FixedText::trimmed(entry.text(EntryField::EntryNotes));
    // Notes under 75 characters with no line break stay on one line, tab-indented only in the
    // current-entry layout. Anything longer becomes one item containing CR LF breaks.
    if (notes.size() < 75 && !notes.contains(QLatin1Char('\r')) && !notes.contains(QLatin1Char('\n')))
        out << (layout == EntryLayout::CurrentEntry ? Tab + notes : notes);
    else
        out << wrapNotes(notes);
    return out;
}

void allEntries(ReportSink& sink, const HeaderInfo& header, const HiddenFields& hidden,
                const std::function<const EntryRecord&(int)>& entryAt, int count,
                const std::function<void(int, int)>& progress)
{
    entryHeader(sink, header, hidden.isHidden(Field::FileName));
    for (int i = 0; i < count; ++i) {
        lines(sink, entryBlock(entryAt(i), hidden, EntryLayout::AllEntries));
        sink.line(QString());
        // Five entries to a page; no empty page after the last one.
        if ((i + 1) % 5 == 0 && i + 1 < count)
            sink.newPage();
        if (progress)
            progress(i + 1, count);
    }
}

void currentEntry(ReportSink& sink, const HeaderInfo& header, const HiddenFields& hidden,
                  const EntryRecord& entry)
{
    entryHeader(sink, header, hidden.isHidden(Field::FileName));
    lines(sink, entryBlock(entry, hidden, EntryLayout::CurrentEntry));
}

void entryTitles(ReportSink& sink, const HeaderInfo& header, bool fileNameHidden, const QStringList& titles)
{
    entryHeader(sink, header, fileNameHidden);
    for (const QString& title : titles)
        sink.line(FixedText::trimmed(title));
}

// This report has no hidden fields, so the file path is always shown. A date or day count missing
// for a title prints empty, because QStringList::value returns an empty string when the index is
// out of range.
void expiredEntries(ReportSink& sink, const HeaderInfo& header, const QStringList& titles,
                    const QStringList& expiredDates, const QStringList& daysOver)
{
    heading(sink);
    sink.line(separator());
    sink.line(fieldLabel(Field::FileName) + Tab + header.filePath);
    sink.line(QStringLiteral("Access Date: ") + Tab + header.accessDate + QStringLiteral(" @ ") + header.accessTime);
    sink.line(separator());
    // Two empty lines separate the header block from the "Expired Entry Items" banner.
    sink.line(QString());
    sink.line(QString());
    sink.line(QStringLiteral("---------------------- Expired Entry Items ----------------------"));
    sink.line(QString());
    for (qsizetype i = 0; i < titles.size(); ++i) {
        sink.line(QStringLiteral("Entry Title: ") + titles.at(i));
        sink.line(QStringLiteral("Expired Date: ") + FixedText::trimmed(expiredDates.value(i)));
        sink.line(QStringLiteral("Days Over: ") + FixedText::trimmed(daysOver.value(i)));
        sink.line(QString());
    }
}

void activityLog(ReportSink& sink, const QString& date, const QString& time, const QStringList& logLines)
{
    heading(sink);
    sink.line(longSeparator());
    sink.line(QStringLiteral("Program Activity Log  -  ") + QStringLiteral("TS.LOG  -  ") + date
              + QStringLiteral(" @ ") + time);
    sink.line(longSeparator());
    sink.line(QString());
    // The printer breaks the pages of the log itself.
    lines(sink, logLines);
}

void TextSink::heading(const QString& t)
{
    // Headings are appended as given, without the CR LF conversion that line applies.
    text += t + QLatin1Char('\n');
}

void TextSink::line(const QString& t)
{
    QString l = t;
    l.replace(CrLf, QStringLiteral("\n"));
    text += l + QLatin1Char('\n');
}

void TextSink::newPage()
{
    // A form feed marks the break, and pages counts each break added.
    text += QStringLiteral("\f\n");
    ++pages;
}

} // namespace Reports
