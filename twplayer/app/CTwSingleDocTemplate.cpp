/*
 * Reads the song type's strings from one line-feed separated text, judges paths by them and keeps
 * the single document. GetDocString splits the text anew at each call, and both MatchDocType and
 * OpenFilter build on the form it gives the filter extension. MatchDocType compares paths with the
 * open document before it looks at extensions.
 */
#include "CTwSingleDocTemplate.h"

#include <QStringList>

#include "CTwPlayerDoc.h"
#include "SongPaths.h"

CTwSingleDocTemplate::CTwSingleDocTemplate(const QString& docStrings) : strings_(docStrings) {}

CTwSingleDocTemplate::~CTwSingleDocTemplate() = default;

QString CTwSingleDocTemplate::GetDocString(DocStringIndex index) const {
    // An index past the last string gives an empty text.
    QString text = strings_.split('\n').value(index);
    if (index == FilterExt) {
        const int separator = text.indexOf(';');
        if (separator >= 0) {
            text = text.left(separator + 1) + '*' + text.mid(separator + 1);
        }
    }
    return text;
}

CTwSingleDocTemplate::Confidence CTwSingleDocTemplate::MatchDocType(const QString& path,
                                                                    CTwPlayerDoc** match) const {
    *match = nullptr;
    if (document_ && !document_->PathName().isEmpty() &&
        CleanSongPath(document_->PathName()) == CleanSongPath(path)) {
        *match = document_.get();
        return YesAlreadyOpen;
    }
    const QString filterExt = GetDocString(FilterExt);
    if (!filterExt.isEmpty()) {
        const int dot = path.lastIndexOf('.');
        const QString ending = dot >= 0 ? path.mid(dot) : QString();
        const int separator = filterExt.indexOf(';');
        QStringList extensions;
        if (separator >= 0) {
            // The 2 skips the ";*" that GetDocString leaves: ".aaa;*.bbb" splits into ".aaa" and
            // ".bbb".
            extensions << filterExt.left(separator) << filterExt.mid(separator + 2);
        } else {
            extensions << filterExt;
        }
        for (const QString& extension : extensions) {
            if (dot >= 0 && ending.compare(extension, Qt::CaseInsensitive) == 0) {
                return YesAttemptNative;
            }
        }
    }
    return YesAttemptForeign;
}

QString CTwSingleDocTemplate::OpenFilter() const {
    QString patterns = GetDocString(FilterExt);
    // Only the first extension still lacks its star: ".aaa;*.bbb" becomes "*.aaa;*.bbb".
    if (!patterns.startsWith('*')) {
        patterns.prepend('*');
    }
    return GetDocString(FilterName) + '|' + patterns + QStringLiteral("|All Files (*)|*");
}

CTwPlayerDoc* CTwSingleDocTemplate::EnsureDocument() {
    // The template keeps ownership; callers get a plain pointer.
    if (!document_) {
        document_ = std::make_unique<CTwPlayerDoc>();
    }
    return document_.get();
}
