/*
 * Gives the engine's numeric error codes a text and maps C library errno values onto those codes.
 * FromErrno folds many system errors into a few codes, and ErrorText finds a code's text by
 * searching a constant table, so a new code needs an entry there to have a text.
 */
#include "TwErrors.h"

#include <cerrno>

namespace twerr {

namespace {

struct CodeText {
    long code;
    const char* text;
};

constexpr CodeText kTexts[] = {
    {Success, "The operation completed successfully."},
    {FileNotFound, "The system cannot find the file specified."},
    {PathNotFound, "The system cannot find the path specified."},
    {TooManyOpenFiles, "The system cannot open the file."},
    {AccessDenied, "Access is denied."},
    {NotEnoughMemory, "Not enough memory resources are available to process this command."},
    {BadFormat, "An attempt was made to load a program with an incorrect format."},
    {InvalidData, "The data is invalid."},
    {NotSupported, "The request is not supported."},
    {InvalidName, "The filename, directory name, or volume label syntax is incorrect."},
    {BadArguments, "One or more arguments are not correct."},
    {BadPathName, "The specified path is invalid."},
    {NotOwner, "Attempt to release mutex not owned by caller."},
    {Fail, "Unspecified error"},
};

}  // namespace

const char* ErrorText(long code) {
    for (const CodeText& entry : kTexts) {
        if (entry.code == code) {
            return entry.text;
        }
    }
    // A code outside the table gives nullptr rather than an empty text, so callers must test the
    // result before printing it.
    return nullptr;
}

long FromErrno(int error) {
    switch (error) {
        case 0:
            return Success;
        case ENOENT:
            return FileNotFound;
        case ENOTDIR:
            return PathNotFound;
        case EMFILE:
        case ENFILE:
            return TooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case ELOOP:
        case EISDIR:
            return AccessDenied;
        case ENOMEM:
            return NotEnoughMemory;
        case ENAMETOOLONG:
        case EINVAL:
            return InvalidName;
        // An errno value without a case of its own becomes Fail, and the original number is lost
        // here.
        default:
            return Fail;
    }
}

}  // namespace twerr
