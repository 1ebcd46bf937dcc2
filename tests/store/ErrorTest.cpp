/*
 * Checks the number and description Error::fromErrno gives for an errno value and a text naming
 * what failed.
 */
#include "store/Error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

// An error box names what failed and the system's reason for it.
TEST(Errors, TheSystemsReasonStandsBesideWhatFailed)
{
    struct Case {
        int err;
        const char* what;
        int number;
        const char* description;
    };
    // An empty text gives only the system's text, a text already ending in that text is not
    // doubled, and errno 0 gives ReadFailed with the text as it stands.
    const Case cases[] = {
        {EROFS, "/media/stick/Bank.db", EROFS, "/media/stick/Bank.db: Read-only file system"},
        {ENOSPC, "", ENOSPC, "No space left on device"},
        {EACCES, "/home/ann/Bank.TSP: Permission denied", EACCES, "/home/ann/Bank.TSP: Permission denied"},
        {0, "The file could not be read", Error::ReadFailed, "The file could not be read"},
    };
    for (const Case& k : cases) {
        const Error e = Error::fromErrno(k.err, QStringLiteral("Tessarin"), QString::fromUtf8(k.what));
        EXPECT_EQ(e.number, k.number) << k.what;
        EXPECT_EQ(e.description.toStdString(), k.description);
    }
}

} // namespace
