#pragma once

// The numbered errors of the database layer. Every failure is thrown as platform::VbError carrying one of
// these numbers, so callers test the same numbers the classic engine used.

#include <QString>

#include "forms/VbError.h"

namespace platform::dao::err {

constexpr int ObjectNotSet = 91;         // a handle that holds no database or recordset
constexpr int ReservedError = 3000;      // anything the engine reports without a number of its own
constexpr int TableExists = 3010;        // creating a table or index that exists
constexpr int NoCurrentIndex = 3019;     // Seek without an index
constexpr int UpdateWithoutEdit = 3020;  // Update or a field write outside AddNew/Edit
constexpr int DuplicateKey = 3022;       // a unique index refused the row
constexpr int NoCurrentRecord = vberr::NoCurrentRecord;  // 3021: BOF/EOF or an empty set
constexpr int FileNotFound = vberr::FileNotFound;        // 3024: opening a file that does not exist
constexpr int ReadOnly = 3027;                           // writing through a read-only recordset or database
constexpr int NotValidPassword = 3031;                   // the key does not open the file
constexpr int InvalidPath = 3044;                        // the folder of a new file does not exist
constexpr int CannotOpenFile = 3051;                     // no permission, or the file cannot be opened
constexpr int TableNotFound = 3078;                      // no such table or query
constexpr int RecordDeleted = 3167;                      // the current row was deleted
constexpr int NotValidBookmark = 3159;                   // a bookmark of no row of this recordset
constexpr int CouldNotUpdateLocked = 3218;               // another connection holds the lock too long
constexpr int DatabaseExists = vberr::DatabaseExists;    // 3204: creating a file that exists
constexpr int NotSupported = 3251;                       // an operation this kind of recordset does not offer
constexpr int NoTransaction = 3034;                      // commit or rollback without a transaction
constexpr int ItemNotFound = 3265;                       // no field or index of that name or ordinal
constexpr int IndexExists = 3284;                        // creating an index of a name that exists
constexpr int ZeroLengthString = 3315;                   // "" in a field that does not allow it
constexpr int UnrecognizedFormat = 3343;                 // not a database file, or damaged
constexpr int ObjectClosed = 3420;                       // the database or recordset was closed
constexpr int TypeConversion = 3421;                     // a value that does not fit the field's type
constexpr int NotAnIndex = 3800;                         // setIndex with a name the table has no index of

[[noreturn]] void raise(int number, const QString& description);

}  // namespace platform::dao::err
