#pragma once

#include <QString>

// What the program asks of the desktop when it "opens" something: a program
// is started with its parameters, a document, folder, web or mail address
// goes to the application the desktop has for it. Launching never waits for
// what was started. The answer is a number in the shell's old convention, so
// the commands can keep their messages and their rules for minimising.
namespace LaunchResult {
constexpr int NotStarted = 11;    // it exists but could not be started
constexpr int FileNotFound = 2;
constexpr int NoAssociation = 31; // nothing on the desktop opens it
constexpr int Started = 42;       // anything above 32 means it went
} // namespace LaunchResult

class Launcher
{
public:
    virtual ~Launcher() = default;
    // `target`: a path (absolute, or a program name found on PATH) or an
    // address with a scheme ("https:", "mailto:"); `parameters` go to a
    // program as a shell would split them into words, but no shell runs.
    virtual int open(const QString& target, const QString& parameters) = 0;
};

// The real desktop: programs through QProcess, everything else through
// xdg-open (or the platform's own opener where there is no xdg-open). Whether
// the desktop has an application for a document or address is asked of
// xdg-mime beforehand; when that cannot be told, the opener is tried.
class DesktopLauncher : public Launcher
{
public:
    int open(const QString& target, const QString& parameters) override;

    // How a target is taken: a program started directly, a local document or
    // folder, or an address. Public for the tests.
    enum class Kind { Program, Document, Address, Missing };
    struct Plan
    {
        Kind kind = Kind::Missing;
        QString target;     // absolute path, or the address as it is passed on
        QString mimeType;   // documents: "text/plain"; addresses: "x-scheme-handler/..."
    };
    static Plan plan(const QString& target);
};
