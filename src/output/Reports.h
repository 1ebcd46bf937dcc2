#pragma once

#include "store/Records.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// The texts of the five printed reports. They are built here as lines and
// handed to a ReportSink one by one, so a printer can draw and release each
// page as it goes and a test can collect the same lines as plain text.
//
// A line may hold tab characters (between a label and its value) and, for
// wrapped notes, CR LF breaks; the sink decides how they look on paper.
namespace Reports {

// What a hidden field prints instead of its value.
inline const QString Placeholder = QStringLiteral("<?????????????\?>");

// 65 em dashes under the heading of the entry, title and expiration reports,
// 77 for the log report.
QString separator();
QString longSeparator();

// How the reports lie on the page. The margins, the fixed-pitch body font and
// its line pitch leave room, on A4 and on Letter alike, for the heading and 74
// body lines of more than 96 columns: five entries of the all-entries report
// (a 7-line header and 13 lines an entry) fit on the first page, and a notes
// line broken at 90 characters prints as one line.
namespace Page {
inline constexpr double MarginMm = 10.0;
inline constexpr double BodyPoints = 9.0;
inline constexpr double BodyPitchPoints = 9.6;     // baseline to baseline
inline constexpr double HeadingPoints = 14.0;
inline constexpr double HeadingPitchPoints = 16.0;
} // namespace Page

// The heading of every report: the program's name and version.
QString headingText();
QString programVersion();

class ReportSink
{
public:
    virtual ~ReportSink() = default;
    // Once, first: 14 point, bold and underlined.
    virtual void heading(const QString& text) = 0;
    // One printed line in the body font. CR LF inside starts further lines.
    virtual void line(const QString& text) = 0;
    // The next line starts on a new page.
    virtual void newPage() = 0;
};

// The printable fields of an entry, in the order of the field selection
// window; index 0 is the file name in the report header.
namespace Field {
enum Id : int {
    FileName,
    EntryTitle,
    GeneralInformation,
    UserName,
    Password,
    EMailAddress,
    WebUrl,
    ExpirationDate,
    ApplicationPath,
    CreatedDate,
    ModifiedDate,
    EntryNotes,
    Count
};
} // namespace Field

// A checked box hides its field. A fresh selection hides only the password.
struct HiddenFields
{
    std::array<bool, Field::Count> hidden{};

    static HiddenFields defaults()
    {
        HiddenFields h;
        h.hidden[Field::Password] = true;
        return h;
    }
    bool isHidden(Field::Id f) const { return hidden[std::size_t(f)]; }
    bool allHidden() const
    {
        for (bool h : hidden)
            if (!h)
                return false;
        return true;
    }
    bool operator==(const HiddenFields& o) const { return hidden == o.hidden; }
};

// The check box caption and the printed label of each field.
QString fieldCaption(Field::Id f);
QString fieldLabel(Field::Id f);

// What the header lines show; the caller formats the date and time.
struct HeaderInfo
{
    QString filePath;      // File Directory & File Title & ".TSP"
    QString accessDate;    // short date
    QString accessTime;    // the time in the platform's time format
    QString totalEntries;  // the trimmed caption of the entry count
};

// The notes as the reports print them: the column count starts at 0; once it
// has passed 75 the next space becomes a line break (and is dropped), and a
// line that reaches 90 characters breaks there. The notes' own line breaks
// (CR LF, CR or LF) stay breaks and restart the count. Breaks are CR LF.
QString wrapNotes(const QString& notes);

enum class EntryLayout { AllEntries, CurrentEntry };

// The lines of one entry: fields 1 to 10, "Entry Notes: " and the notes.
QStringList entryBlock(const EntryRecord& entry, const HiddenFields& hidden, EntryLayout layout);

// All entries in list order, a new page after every fifth. `progress(done,
// total)` is called after each entry.
void allEntries(ReportSink& sink, const HeaderInfo& header, const HiddenFields& hidden,
                const std::function<const EntryRecord&(int)>& entryAt, int count,
                const std::function<void(int, int)>& progress = {});

void currentEntry(ReportSink& sink, const HeaderInfo& header, const HiddenFields& hidden,
                  const EntryRecord& entry);

// `fileNameHidden`: the kept field selection hides the file name.
void entryTitles(ReportSink& sink, const HeaderInfo& header, bool fileNameHidden, const QStringList& titles);

// The expirations window's list: one title, expiry date and days over per
// line of the three lists.
void expiredEntries(ReportSink& sink, const HeaderInfo& header, const QStringList& titles,
                    const QStringList& expiredDates, const QStringList& daysOver);

void activityLog(ReportSink& sink, const QString& date, const QString& time, const QStringList& lines);

// Collects a report as text: the heading, then every line ending in "\n"
// (CR LF inside a line becomes "\n" too), and "\f\n" where a page starts.
class TextSink : public ReportSink
{
public:
    void heading(const QString& text) override;
    void line(const QString& text) override;
    void newPage() override;

    QString text;
    int pages = 1;
};

} // namespace Reports
