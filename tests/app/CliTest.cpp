#include "app/CliCommands.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Session {
    QStringList passwords; // answers, in order
    QByteArray out;
    QStringList err;
    Cli::Io io;

    Session()
    {
        io.readPassword = [this](QString& p, bool) {
            if (passwords.isEmpty())
                return false;
            p = passwords.takeFirst();
            return true;
        };
        io.out = [this](const QByteArray& b) { out += b; };
        io.err = [this](const QString& l) { err << l; };
    }
    int run(const QStringList& args) { return Cli::run(args, io); }
};

class CliTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile f(path(name));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return f.fileName();
    }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files, QDir::Name); }
};

const QByteArray kDesc =
    R"({"entries":[{"Entry Title":"Bank","User Name":"ann","Password":"s3cret!"},{"Entry Title":"Mail"}]})";

TEST_F(CliTest, CreateThenDumpBothForms)
{
    const QString desc = write(QStringLiteral("desc.json"), kDesc);
    for (bool withPassword : {true, false}) {
        const QString file = path(withPassword ? QStringLiteral("Safe.TSP") : QStringLiteral("Open.tsp"));
        Session create;
        create.passwords << QStringLiteral("correct horse");
        QStringList args{QStringLiteral("create"), file, QStringLiteral("--from"), desc};
        if (!withPassword)
            args << QStringLiteral("--no-password");
        ASSERT_EQ(create.run(args), Cli::Success) << qPrintable(create.err.join(QLatin1Char('\n')));

        // Always written under the title with ".TSP".
        const QString written = path(withPassword ? QStringLiteral("Safe.TSP") : QStringLiteral("Open.TSP"));
        Session dump;
        dump.passwords << QStringLiteral("correct horse");
        ASSERT_EQ(dump.run({QStringLiteral("dump"), written}), Cli::Success);
        const QJsonObject doc = QJsonDocument::fromJson(dump.out).object();
        EXPECT_EQ(doc[QStringLiteral("form")].toString(), withPassword ? "encrypted" : "plain");
        const QJsonObject header = doc[QStringLiteral("header")].toObject();
        EXPECT_EQ(header[QStringLiteral("Save Count")].toString(), QStringLiteral("2"));
        EXPECT_EQ(header[QStringLiteral("File Title")].toString(), withPassword ? "Safe" : "Open");
        EXPECT_EQ(header[QStringLiteral("File Directory")].toString(), dir.path() + QLatin1Char('/'));
        EXPECT_FALSE(header.contains(QStringLiteral("File Password")));
        EXPECT_FALSE(dump.out.contains("correct horse"));
        EXPECT_TRUE(doc[QStringLiteral("checksum")].toObject()[QStringLiteral("match")].toBool());
        const QJsonArray entries = doc[QStringLiteral("entries")].toArray();
        ASSERT_EQ(entries.size(), 2);
        EXPECT_EQ(entries[0].toObject()[QStringLiteral("Password")].toString(), QStringLiteral("s3cret!"));
        EXPECT_EQ(entries[1].toObject()[QStringLiteral("Expiration Date")].toString(), QStringLiteral("NONE"));
        EXPECT_EQ(entries[1].toObject().size(), 17);
    }
}

TEST_F(CliTest, WrongPasswordDeciphersNothing)
{
    const QString desc = write(QStringLiteral("desc.json"), kDesc);
    Session create;
    create.passwords << QStringLiteral("correct horse");
    ASSERT_EQ(create.run({QStringLiteral("create"), path(QStringLiteral("A.TSP")), QStringLiteral("--from"), desc}), 0);
    for (const char* wrong : {"correct horsE", "short", ""}) {
        Session dump;
        dump.passwords << QLatin1String(wrong);
        EXPECT_EQ(dump.run({QStringLiteral("dump"), path(QStringLiteral("A.TSP"))}), Cli::WrongPassword) << wrong;
        EXPECT_TRUE(dump.out.isEmpty());
    }
}

TEST_F(CliTest, BadInputFailsCleanlyAndWritesNothing)
{
    write(QStringLiteral("Taken.TSP"), QByteArray(5232, ' '));
    write(QStringLiteral("Tiny.TSP"), QByteArray(20, 'x'));
    struct Case {
        const char* name;
        QByteArray desc;
        QString file;
        QString password;
    } cases[] = {
        {"malformed json", "{\"entries\": [", QStringLiteral("N.TSP"), QStringLiteral("correct horse")},
        {"no entries array", "{}", QStringLiteral("N.TSP"), QStringLiteral("correct horse")},
        {"zero entries", "{\"entries\": []}", QStringLiteral("N.TSP"), QStringLiteral("correct horse")},
        {"unknown field", "{\"entries\": [{\"Entry Title\":\"a\",\"Colour\":\"x\"}]}", QStringLiteral("N.TSP"), QStringLiteral("correct horse")},
        {"number value", "{\"entries\": [{\"Entry Title\":5}]}", QStringLiteral("N.TSP"), QStringLiteral("correct horse")},
        {"no title", "{\"entries\": [{\"User Name\":\"x\"}]}", QStringLiteral("N.TSP"), QStringLiteral("correct horse")},
        {"not storable", "{\"entries\": [{\"Entry Title\":\"\u65e5\"}]}", QStringLiteral("N.TSP"), QStringLiteral("correct horse")},
        {"wrong extension", kDesc, QStringLiteral("N.txt"), QStringLiteral("correct horse")},
        {"already exists", kDesc, QStringLiteral("Taken.TSP"), QStringLiteral("correct horse")},
        {"short password", kDesc, QStringLiteral("N.TSP"), QStringLiteral("1234567")},
        {"no password given", kDesc, QStringLiteral("N.TSP"), QString()},
    };
    for (const Case& c : cases) {
        const QString desc = write(QStringLiteral("desc.json"), c.desc);
        const QStringList before = files();
        Session s;
        if (!c.password.isNull())
            s.passwords << c.password;
        EXPECT_EQ(s.run({QStringLiteral("create"), path(c.file), QStringLiteral("--from"), desc}), Cli::Failure) << c.name;
        EXPECT_EQ(s.err.size(), 1) << c.name;
        EXPECT_EQ(files(), before) << c.name;
    }

    // Values longer than their fields are cut, not refused.
    const QString desc = write(QStringLiteral("desc.json"),
                               "{\"entries\":[{\"Entry Title\":\"" + QByteArray(200, 'T') + "\"}]}");
    Session ok;
    ASSERT_EQ(ok.run({QStringLiteral("create"), path(QStringLiteral("Long.TSP")), QStringLiteral("--from"), desc,
                      QStringLiteral("--no-password")}),
              Cli::Success);
    Session dump;
    ASSERT_EQ(dump.run({QStringLiteral("dump"), path(QStringLiteral("Long.TSP"))}), Cli::Success);
    const QJsonObject doc = QJsonDocument::fromJson(dump.out).object();
    EXPECT_EQ(doc[QStringLiteral("entries")].toArray()[0].toObject()[QStringLiteral("Entry Title")].toString(),
              QString(128, QLatin1Char('T')));

    struct DumpCase {
        const char* name;
        QStringList args;
    } dumps[] = {
        {"missing file", {QStringLiteral("dump"), path(QStringLiteral("None.TSP"))}},
        {"shorter than the head", {QStringLiteral("dump"), path(QStringLiteral("Tiny.TSP"))}},
        {"unknown command", {QStringLiteral("frob"), path(QStringLiteral("Tiny.TSP"))}},
        {"no file", {QStringLiteral("dump")}},
    };
    for (const DumpCase& d : dumps) {
        Session s;
        EXPECT_EQ(s.run(d.args), Cli::Failure) << d.name;
        EXPECT_FALSE(s.err.isEmpty()) << d.name;
    }
}

} // namespace
