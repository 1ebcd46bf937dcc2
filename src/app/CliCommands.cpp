/*
 * Turns a command line into one command run. `run` wraps the error stream so every line passes
 * through `terminalText`. It answers help and version itself, then finds the command by exact name
 * in the table from `commands()`. `parse` splits the remaining arguments into operands, flags and
 * values, accepting only that command's options plus the common ones, and the command's own
 * function gets the result. The help texts are built from the same tables (`synopsis`, `wrapped`,
 * `optionLine`), so an option added to a table is both accepted and listed.
 */
#include "app/CliCommands.h"
#include "app/CliSupport.h"

#include "output/Reports.h"

#include <vector>

namespace Cli {

// Goes one UTF-16 unit at a time. C0 controls other than newline and tab, DEL and the C1 range
// 0x80–0x9f become a backslash, x and two lowercase hex digits; everything else is copied. All
// escaped values are below 0xa0, so two digits always suffice: ESC (0x1b) becomes "\x1b", and 0x9b
// becomes "\x9b".
QString terminalText(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        const bool control = (u < 0x20 && u != '\n' && u != '\t') || u == 0x7f || (u >= 0x80 && u < 0xa0);
        if (control)
            out += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else
            out += ch;
    }
    return out;
}

namespace {

// One option as both `parse` and the help read it: `parse` uses `value` only to tell a flag from
// an option that takes an argument, and `optionLine` prints all three.
struct Option
{
    const char* name;  // "--field"
    const char* value; // what it takes ("FIELD"), or nullptr for a flag
    const char* help;
};

// The generator's options, shared through `generatorOptions()` by generate, add and edit, so all
// three accept the same names.
const Option kGenerator[] = {
    {"--length", "N", "length of the password, 4 to 25 (6 unless given)"},
    {"--use", "KIND", "letters, numbers or both (both unless given)"},
    {"--case", "CASE", "upper, lower or both (both unless given)"},
    {"--special", nullptr, "mix in special characters ~`!@#$%^&*()_-+={}|[]\\:;'<>?,./\""},
    {"--exclude", "CHARS", "characters never used (at most 20)"},
};

// The entry fields that add and edit accept, copied into their option lists through
// `fieldOptions()`.
const Option kFields[] = {
    {"--general", "TEXT", "General Information"},
    {"--username", "TEXT", "User Name"},
    {"--url", "URL", "Internet URL (http:// is put in front of an address with neither :// nor www.)"},
    {"--email", "TEXT", "E-Mail Address"},
    {"--expires", "DATE", "Expiration Date: YYYY-MM-DD, a date as entries store it, or none"},
    {"--notes", "TEXT", "Entry Notes (line breaks kept; at most 800 characters as stored)"},
    {"--app", "PATH", "Application Path, the associated file"},
    {"--app-params", "TEXT", "Application Parameters"},
    {"--from", "JSON", "a file holding an object of fields by their names, as dump shows them"},
};

// One row of the command table. `parse` checks the operand count against
// `minOperands`..`maxOperands`, and `run` calls `run` with the parsed arguments; `brief` appears
// only in the program help, `summary` only in the command's own help.
struct Command
{
    const char* name;
    const char* operands; // as the synopsis shows them
    int minOperands;
    int maxOperands;
    const char* summary;
    std::vector<Option> options;
    int (*run)(const Args&, Io&);
    const char* brief; // its line in the list of commands
};

// Concatenates the parts in the given order, which is also the order in which the command's help
// lists the options and in which `find` in `parse` searches them.
std::vector<Option> join(std::initializer_list<std::vector<Option>> parts)
{
    std::vector<Option> all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}
std::vector<Option> generatorOptions() { return {std::begin(kGenerator), std::end(kGenerator)}; }
std::vector<Option> fieldOptions() { return {std::begin(kFields), std::end(kFields)}; }

// Built once on the first call and kept for the program's life. Its order is the order of the
// command list in `programHelp`.
const std::vector<Command>& commands()
{
    static const std::vector<Command> table = {
        {"ls", "FILE", 1, 1, "Lists the titles of the entries in the order of the main window's list.", {}, list, "titles of the entries, in the window's list order"},
        {"show", "FILE TITLE", 2, 2,
         "Shows every field of an entry but its password and password history. TITLE is matched exactly, then "
         "without regard to case; when several entries match, they are listed and nothing is shown.",
         {{"--entry", "N", "among entries of the same title, the one at place N in the file (as a list of matches names it)"},
          {"--field", "FIELD", "only this field (-a FIELD), the password too; names as dump shows them, "
                               "without regard to case or spaces"},
          {"--show-protected", nullptr, "the password and the password history as well"}},
         show, "the fields of one entry"},
        {"search", "FILE TEXT", 2, 2,
         "Lists the entries that hold TEXT in any of the search window's eight fields (title, general information, "
         "user name, password, web address, e-mail address, associated file, notes), without regard to case, with "
         "the fields that hold it. Exit status 4 when nothing is found.",
         {},
         search, "entries holding a text"},
        {"clip", "FILE TITLE [FIELD]", 2, 3,
         "Puts a field of an entry (the password unless FIELD is given) on the desktop clipboard, marked as a "
         "secret so clipboard histories leave it alone, and clears it after the timeout if it still holds that "
         "text. Needs a desktop (DISPLAY or WAYLAND_DISPLAY).",
         {{"--timeout", "SECONDS", "how long the text stays (10 unless given)"}, {"--entry", "N", "among entries of the same title, the one at place N in the file (as a list of matches names it)"}},
         clip, "a field of an entry onto the desktop clipboard, for a while"},
        {"info", "FILE", 1, 1,
         "Shows the file's properties as the properties window does: title, form, entries, size, password, "
         "dates and save count (never the password itself). For the strong form the form names Argon2id and its "
         "cost (memory, iterations, lanes); --json gives them as numbers too.",
         {},
         info, "the file's properties"},
        {"export", "FILE OUT", 2, 2,
         "Writes every entry to OUT: json (the dump's document), csv (a header row of field names, then one row "
         "per entry, UTF-8) or db (the window's SQLite database, enciphered with the file's password when it has "
         "one). OUT is owner-only; a link there is replaced, never written through.",
         {{"--format", "json|csv|db", "the form of OUT (needed)"}},
         exportFile, "every entry as JSON, CSV or an SQLite database"},
        {"generate", "", 0, 0, "Makes passwords with the window's password generator.",
         join({generatorOptions(), {{"--count", "N", "how many passwords, one a line (1 unless given)"}}}), generate, "passwords from the generator"},
        {"add", "FILE TITLE", 2, 2,
         "Adds an entry as the add window's OK does: Created and Modified dates today. Its password is generated "
         "with --generate, taken from --from, or asked for (empty for none).",
         join({fieldOptions(),
               {{"--generate", nullptr, "a generated password, with the generator options below"},
                {"--allow-duplicate", nullptr, "add it even when an entry has that title"}},
               generatorOptions()}),
         add, "a new entry"},
        {"edit", "FILE TITLE", 2, 2,
         "Changes an entry as the edit window's OK does: the Modified date becomes today, and a changed password "
         "moves the old one into the password history. Fields not given stay as they are.",
         join({{{"--title", "TEXT", "a new Entry Title"}, {"--entry", "N", "among entries of the same title, the one at place N in the file (as a list of matches names it)"}},
               fieldOptions(),
               {{"--password", nullptr, "ask for a new password"},
                {"--generate", nullptr, "a new generated password, with the generator options below"}},
               generatorOptions()}),
         edit, "changes to an entry"},
        {"rm", "FILE TITLE", 2, 2, "Deletes an entry. A file keeps at least one.", {{"--entry", "N", "among entries of the same title, the one at place N in the file (as a list of matches names it)"}}, remove, "deletes an entry"},
        {"import", "FILE SOURCE", 2, 2,
         "Adds the entries of the information file SOURCE by the window's import rules: a new title is added; "
         "an entry with the same title (letter case included) is replaced only by a more recently modified one. "
         "Prints how many were added, replaced and kept.",
         {},
         import, "merges another information file in, as the window's import"},
        {"passwd", "FILE", 1, 1,
         "Changes the file password (at least 8 characters) or, with --remove, takes it away. The current password "
         "(when the file has one) is asked for first, then the new one (with --password-stdin: one line each). The file keeps its form "
         "unless --form is given: strong (Argon2id and XChaCha20-Poly1305; such a file opens only in this version "
         "of Tessarin and later) or classic (Triple DES, as every version reads it). Going back from strong to "
         "classic weakens the file, so it is asked on the terminal (No unless answered yes) and needs --yes when "
         "nobody is there to answer.",
         {{"--form", "strong|classic", "the form the file is saved in from now on"},
          {"--yes", nullptr, "yes to going back from the strong form to the classic one"},
          {"--remove", nullptr, "no password: the file is saved plain, readable by anyone"}},
         passwd, "changes or removes the file password, or switches its form"},
        {"dump", "FILE", 1, 1,
         "Writes the whole file as JSON: form, header (never the file password), every entry with every field, "
         "and the stored and computed checksums.",
         {},
         dump, "the whole file as JSON"},
        {"create", "FILE", 1, 1,
         "Makes a new information file FILE (ending in .TSP) holding the entries of a description: "
         "{\"entries\":[{\"Entry Title\":\"Bank\", ...}]}.",
         {{"--from", "DESC.json", "the description (needed)"}, {"--no-password", nullptr, "a plain file"}},
         create, "a new file from a JSON description"},
    };
    return table;
}

// Accepted by every command: `parse` searches them after the command's own options, and both help
// texts list them after those.
const Option kCommon[] = {
    {"--password-stdin", nullptr, "read passwords as lines of standard input, one per password asked for"},
    {"--json", nullptr, "JSON output"},
    {"--help", nullptr, "this text"},
};

const char kExitCodes[] =
    "Exit status: 0 success, 1 usage (a wrong command line or a value the file cannot take),\n"
    "2 a file that cannot be read or written, 3 a wrong password, 4 an entry not found,\n"
    "ambiguous, or already there (add).\n";

const char kPasswords[] =
    "Passwords are asked for on the terminal without echo, or read as lines of standard\n"
    "input with --password-stdin (or when standard input is no terminal); never from an\n"
    "argument or the environment.\n";

// The name and its value word are padded on the right to 22 columns (negative field width), then
// the help follows. For example, "--count N" becomes two spaces, "--count N" filled out to 22
// characters, a space and "how many passwords…".
QString optionLine(const Option& o)
{
    QString left = QLatin1String(o.name);
    if (o.value)
        left += QLatin1Char(' ') + QLatin1String(o.value);
    return QStringLiteral("  %1 %2\n").arg(left, -22).arg(QLatin1String(o.help));
}

// An empty operand string adds no space: generate gives "tessarin-cli generate [OPTIONS]", while
// ls gives "tessarin-cli ls FILE [OPTIONS]".
QString synopsis(const Command& c)
{
    return QStringLiteral("tessarin-cli %1%2%3 [OPTIONS]")
        .arg(QLatin1String(c.name), QLatin1String(*c.operands ? " " : ""), QLatin1String(c.operands));
}

// Greedy wrapping at 78 characters. Repeated spaces are dropped as empty words, a word longer than
// 78 stands alone on its own line, and the result always ends in a newline.
QString wrapped(const QString& text)
{
    QString out;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The `isEmpty` test keeps a line's first word from causing a break; otherwise one
        // over-long word would emit an empty line before it.
        if (!line.isEmpty() && line.size() + 1 + word.size() > 78) {
            out += line + QLatin1Char('\n');
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return out + line + QLatin1Char('\n');
}

// Usage line, wrapped summary, the command's options, the common options and the exit codes, in
// that order.
QString commandHelp(const Command& c)
{
    QString text = QStringLiteral("usage: ") + synopsis(c) + QStringLiteral("\n\n") + wrapped(QLatin1String(c.summary));
    text += QStringLiteral("\nOptions:\n");
    for (const Option& o : c.options)
        text += optionLine(o);
    for (const Option& o : kCommon)
        text += optionLine(o);
    return text + QLatin1Char('\n') + QLatin1String(kExitCodes);
}

QString programHelp()
{
    QString text = QStringLiteral("usage: tessarin-cli COMMAND [ARGUMENTS] [OPTIONS]\n"
                                  "       tessarin-cli COMMAND --help\n"
                                  "       tessarin-cli --version\n\n"
                                  "Reads and changes Tessarin information files (*.TSP).\n\nCommands:\n");
    // Command names are padded to 9 columns so the brief lines line up.
    for (const Command& c : commands())
        text += QStringLiteral("  %1 %2\n").arg(QLatin1String(c.name), -9).arg(QLatin1String(c.brief));
    text += QStringLiteral("\nOptions of every command:\n");
    for (const Option& o : kCommon)
        text += optionLine(o);
    return text + QLatin1Char('\n') + QLatin1String(kPasswords) + QLatin1Char('\n') + QLatin1String(kExitCodes);
}

// Splits the command line by the command's options. Gives an exit code.
int parse(const Command& c, const QStringList& args, Io& io, Args& out)
{
    out.command = QLatin1String(c.name);
    // The command's own options are searched before the common ones; `nullptr` means the name is
    // unknown to this command.
    auto find = [&](const QString& name) -> const Option* {
        for (const Option& o : c.options)
            if (name == QLatin1String(o.name))
                return &o;
        for (const Option& o : kCommon)
            if (name == QLatin1String(o.name))
                return &o;
        return nullptr;
    };
    bool operandsOnly = false;
    // Starts at 1 because `args[0]` is the command name that `run` already matched.
    for (int i = 1; i < args.size(); ++i) {
        QString a = args.at(i);
        // After "--", every argument is an operand, even one starting with '-'. A lone "-" is
        // always an operand.
        if (operandsOnly || !a.startsWith(QLatin1Char('-')) || a == QLatin1String("-")) {
            out.operands << a;
            continue;
        }
        if (a == QLatin1String("--")) {
            operandsOnly = true;
            continue;
        }
        // Only these two short forms exist. They are rewritten before the '=' split, so from here
        // on they are handled like their long names.
        if (a == QLatin1String("-a"))
            a = QStringLiteral("--field");
        else if (a == QLatin1String("-h"))
            a = QStringLiteral("--help");
        QString inlineValue;
        bool hasInline = false;
        // `eq > 2` requires at least one character of name after "--". "--length=8" gives option
        // "--length" with value "8", and "--notes=" gives an empty value. "--=x" is left whole and
        // fails in `find`.
        const int eq = a.indexOf(QLatin1Char('='));
        if (a.startsWith(QLatin1String("--")) && eq > 2) {
            inlineValue = a.mid(eq + 1);
            a = a.left(eq);
            hasInline = true;
        }
        const Option* o = find(a);
        if (!o)
            return fail(io, Usage, QStringLiteral("%1 takes no option %2\nusage: %3").arg(QLatin1String(c.name), a, synopsis(c)));
        // A flag never takes a value, so "--json=1" fails here.
        if (!o->value) {
            if (hasInline)
                return fail(io, Usage, QStringLiteral("%1 takes no value").arg(a));
            out.flags.insert(a);
        } else if (hasInline) {
            out.values.insert(a, inlineValue);
        } else if (i + 1 < args.size()) {
            out.values.insert(a, args.at(++i));
        } else {
            return fail(io, Usage, QStringLiteral("%1 needs %2").arg(a, QLatin1String(o->value)));
        }
    }
    // --help ends the check before the operand count, so "show --help" works without FILE or
    // TITLE.
    if (out.flags.contains(QStringLiteral("--help")))
        return Success;
    if (out.operands.size() < c.minOperands || out.operands.size() > c.maxOperands)
        return fail(io, Usage, QStringLiteral("usage: %1 (tessarin-cli %2 --help tells more)").arg(synopsis(c), QLatin1String(c.name)));
    return Success;
}

} // namespace

int run(const QStringList& args, Io& callerIo)
{
    // Everything said on the error stream reaches a terminal.
    Io io = callerIo;
    // The lambda keeps a reference to `callerIo`, which must therefore outlive the command run.
    // Only the error stream is escaped here; every other member of the copy is the caller's own.
    io.err = [&callerIo](const QString& line) { callerIo.err(terminalText(line)); };
    // With no arguments at all, the whole program help goes to `fail` as the message, with the
    // Usage code.
    if (args.isEmpty())
        return fail(io, Usage, programHelp());
    const QString name = args.at(0);
    // "help", "-h" and "--version" are recognised only as the first argument; in any later
    // position they are handed to `parse`.
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help")) {
        print(io, programHelp());
        return Success;
    }
    if (name == QLatin1String("--version")) {
        print(io, QStringLiteral("tessarin-cli %1\n").arg(Reports::programVersion()));
        return Success;
    }
    // Names are matched exactly, with no prefixes or case folding.
    for (const Command& c : commands()) {
        if (name != QLatin1String(c.name))
            continue;
        Args parsed;
        // `parse` gives Success (0) or the code `fail` returned, and any nonzero code ends the run
        // here.
        if (const int rc = parse(c, args, io, parsed))
            return rc;
        // Help is given only after a successful parse, so "ls --bogus --help" still fails with a
        // usage error.
        if (parsed.flags.contains(QStringLiteral("--help"))) {
            print(io, commandHelp(c));
            return Success;
        }
        return c.run(parsed, io);
    }
    return fail(io, Usage, QStringLiteral("unknown command \"%1\" (tessarin-cli --help lists them)").arg(name));
}

} // namespace Cli
