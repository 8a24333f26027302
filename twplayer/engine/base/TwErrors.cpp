/*
 * Translates in two directions: a failed call's errno becomes one of the player's codes, and a
 * code becomes a sentence for the user. The two meet in the codes alone, so a code returned by
 * FromErrno needs an entry in kTexts to have a text.
 */
#include "TwErrors.h"

#include <cerrno>

namespace twerr {

namespace {

struct CodeText {
    long code;
    const char* text;
};

// Every text is shown to the user after "Unable to open song file." or about a guitar definition, so each
// speaks of the file rather than of the system call that failed.
constexpr CodeText kTexts[] = {
    {Success, "The operation completed successfully."},
    {FileNotFound, "The file cannot be found."},
    {PathNotFound, "The folder of the file cannot be found."},
    {TooManyOpenFiles, "Too many files are open at the moment; the file cannot be opened."},
    {AccessDenied,
     "The file cannot be read: access is denied, or it is a folder or a device rather than a file."},
    {NotEnoughMemory, "There is not enough memory to read the file."},
    {BadFormat, "The file is damaged or is not a song file."},
    {InvalidData, "The file is of a format this player cannot read."},
    {NotSupported, "The request is not supported."},
    {InvalidName, "The name of the file or of its folder is not valid, or is too long."},
    {BadArguments, "One or more arguments are not correct."},
    {BadPathName, "The path of the file is not valid."},
    {FileTooLarge, "The file is far larger than any tablature and was not read."},
    {NotOwner, "Attempt to release mutex not owned by caller."},
    {Fail, "The file could not be read or written."},
};
}  // namespace

// Searches the table in order, so the first entry with the code wins. Codes without an entry, such
// as those built on XmlErrorBase, give nullptr, which the caller must test before using the text.
const char* ErrorText(long code) {
    for (const CodeText& entry : kTexts) {
        if (entry.code == code) {
            return entry.text;
        }
    }
    return nullptr;
}

// Several errno values share one code: EISDIR and ELOOP, for example, both become AccessDenied. A
// value not listed becomes Fail, so an unfamiliar error is not mistaken for success.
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
        default:
            return Fail;
    }
}

}  // namespace twerr
