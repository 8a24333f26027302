#pragma once

#include <cstdint>

// The player's operations return Windows system error codes: 0 for success, the code of a system failure
// passed through, or one of the codes the player chooses for its own failures. The numbers keep their Windows
// meaning (messages, logs and callers compare them), so Linux errno values are translated, never passed on.
namespace twerr {

constexpr long Success = 0;
constexpr long FileNotFound = 2;  // file cannot be opened, bitmap not loaded, no guitar definition
constexpr long PathNotFound = 3;
constexpr long TooManyOpenFiles = 4;
constexpr long AccessDenied = 5;
constexpr long NotEnoughMemory = 8;   // out of memory, guitar picture not loaded
constexpr long BadFormat = 11;        // song or tablature file not accepted
constexpr long InvalidData = 13;      // song format too old, no guitar selected, no drawing context
constexpr long NotSupported = 50;     // an appearance without finger notation
constexpr long InvalidName = 123;     // empty definition file path
constexpr long FileTooLarge = 223;    // a tablature file longer than any tablature
constexpr long BadArguments = 160;    // bitmap size query failed, no fitting guitar picture
constexpr long BadPathName = 161;     // empty file name
constexpr long NotOwner = 288;        // a lock released by a thread that does not hold it
constexpr long XmlErrorBase = 60000;  // plus the XML parser's own error code
constexpr long Fail = static_cast<int32_t>(0x80004005u);  // structure errors, no active document

// The system's description of a code, or nullptr when the system has none (callers then show the number).
const char* ErrorText(long code);

// The Windows code that stands for a failed call's errno.
long FromErrno(int error);

}  // namespace twerr
