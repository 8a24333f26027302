#pragma once

#include <QString>
#include <memory>

class CTwPlayerDoc;

// The player's one document template: the song file type's strings, the file dialog's filter and which
// files are the player's own. It keeps the one document.
class CTwSingleDocTemplate {
public:
    enum DocStringIndex {
        WindowTitle,
        DocName,
        FileNewName,
        FilterName,
        FilterExt,
        RegFileTypeId,
        RegFileTypeName
    };
    // How well a path fits the template.
    enum Confidence {
        NoAttempt,
        MaybeForeign,
        YesAttemptForeign,
        MaybeNative,
        YesAttemptNative,
        YesAlreadyOpen
    };

    // The document strings, separated by line feeds.
    explicit CTwSingleDocTemplate(const QString& docStrings);
    ~CTwSingleDocTemplate();

    // The index-th document string; a filter extension of two (".aaa;.bbb") becomes ".aaa;*.bbb".
    QString GetDocString(DocStringIndex index) const;
    // Already open when the open document has the path (both absolute and clean); native when the path
    // ends in the filter extension (either of two), letter case ignored; else foreign.
    Confidence MatchDocType(const QString& path, CTwPlayerDoc** match) const;
    // The filter of the file dialog: the template's file type, then all files.
    QString OpenFilter() const;

    CTwPlayerDoc* Document() const { return document_.get(); }
    // The one document, made empty when there is none yet.
    CTwPlayerDoc* EnsureDocument();

private:
    QString strings_;
    std::unique_ptr<CTwPlayerDoc> document_;
};
