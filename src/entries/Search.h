#pragma once

#include "store/EntryTable.h"

#include <QByteArray>
#include <QString>
#include <QVector>

#include <array>
#include <functional>

// Finding entries by a text in eight of their fields, ignoring case. The
// search window only shows what these functions find.
namespace Search {

// The longest text the search box takes.
inline constexpr int MaxTextLength = 64;

// The eight categories, numbered 1 to 8 as their panels in the window.
inline constexpr int CategoryCount = 8;

struct Category
{
    int number;            // 1..8
    EntryField::Id field;  // the field searched and shown
    const char* caption;   // the panel's caption
    const char* heading;   // the details heading while its text shows
};

// Category 1 to 8; anything else gives category 1.
const Category& category(int number);

// The search may run exactly while the trimmed text is not empty.
bool canSearch(const QString& text);

// One text to look for, compared without regard to case the way Qt's
// case-insensitive comparison does, over the Windows-1252 bytes the records
// hold. Every character stands for itself: "*", "?", "[" and "\" are no
// patterns.
class Needle
{
public:
    // `text` is trimmed first; characters outside Windows-1252 can never be
    // found in a record, so a text holding one finds nothing.
    explicit Needle(const QString& text);

    bool isEmpty() const { return m_folded.isEmpty(); }
    // Whether the text occurs anywhere in data[0..size).
    bool foundIn(const char* data, int size) const;
    bool foundIn(const QByteArray& bytes) const { return foundIn(bytes.constData(), int(bytes.size())); }

private:
    bool matchesAt(const unsigned char* at) const;

    QByteArray m_folded;      // the text, each byte replaced by its case class
    bool m_impossible = false;
    // The bytes that can start and end a match (a class has one or two).
    std::array<unsigned char, 2> m_first{};
    std::array<unsigned char, 2> m_last{};
    bool m_simpleEnds = true; // both end classes have at most two bytes
};

// The category code of an entry: the decimal number whose digits are the
// matching categories in ascending order (148 for title, password and
// notes); 0 when nothing matches.
int categoryCode(const EntryRecord& entry, const Needle& needle);

// The digits of a code, as category numbers.
QVector<int> categoriesOf(int code);

struct Hit
{
    QString title; // trimmed, as the result list shows it
    int code = 0;  // its category code
};

// Called with the percentage done after each entry while it changes, for
// tables of more than two entries; returning false stops the search (the
// hits found so far are kept).
using Progress = std::function<bool(int percent)>;

// Every entry of the table, in table order, whose searched fields hold
// `text`. The fields are read as they are stored at the time of the call.
QVector<Hit> findEntries(const EntryTable& table, const QString& text, const Progress& progress = {});

// The table index of the first entry, in table order, whose trimmed title
// is exactly `title`; -1 when there is none.
int firstEntryTitled(const EntryTable& table, const QString& title);

// The trimmed text of a category's field of entry `index`.
QString categoryText(const EntryTable& table, int index, int category);

// "Search Results: <n> Entries Found" (one entry included).
QString resultCountText(int count);

} // namespace Search
