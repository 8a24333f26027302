#pragma once

#include <QObject>
#include <QString>
#include <vector>

#include "WndUpdater.h"

class CTwAnimationView;

// The open song. The song itself lives in the engine; the document knows its path and title and the views
// that show it.
class CTwPlayerDoc : public QObject {
    Q_OBJECT

public:
    CTwPlayerDoc();
    ~CTwPlayerDoc() override;

    // An empty document with no path and an empty title.
    bool OnNewDocument();
    // Loads the song into the engine and tells every window: true when it loaded.
    bool OnOpenDocument(const QString& path);

    const QString& PathName() const { return path_; }
    void SetPathName(const QString& path);
    const QString& Title() const { return title_; }
    void SetTitle(const QString& title);

    void AddView(CTwAnimationView* view);
    void RemoveView(CTwAnimationView* view);
    const std::vector<CTwAnimationView*>& Views() const { return views_; }
    // Tells every view but the sender.
    void UpdateAllViews(QObject* sender, long hintId, const HintObject& object);

signals:
    void TitleChanged(const QString& title);

private:
    QString path_;
    QString title_;
    std::vector<CTwAnimationView*> views_;
};
