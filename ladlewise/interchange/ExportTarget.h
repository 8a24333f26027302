#pragma once

#include <QString>

namespace ladlewise {

// The file an export writes. The export goes to a private file beside the target first and replaces
// the target only when it is complete, so a failed export leaves any old file as it was.
class ExportTarget {
public:
    // Throws InterchangeError when the target is the open recipe book itself, a folder, or an existing
    // file that may not be replaced.
    ExportTarget(const QString& target, const QString& bookPath);
    // Removes the private file when the export did not finish.
    ~ExportTarget();
    ExportTarget(const ExportTarget&) = delete;
    ExportTarget& operator=(const ExportTarget&) = delete;

    // The private file to write; it does not exist yet.
    const QString& workPath() const { return workPath_; }
    // Moves the finished private file onto the target in one step.
    void replaceTarget();

    // True when `path` names an existing file, the case in which the user confirms replacing it.
    static bool exists(const QString& path);
    // The message of an export to `target` that failed for `reason`.
    static QString failure(const QString& target, const QString& reason);

private:
    QString target_;
    QString workPath_;
    bool replaced_ = false;
};

}  // namespace ladlewise
