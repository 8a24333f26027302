/*
 * Builds the about box in the constructor, with a picture on the left and texts above an OK button
 * on the right, and draws that picture in code. OnInitDialog then fills in the version label, so
 * it has to run after the label exists.
 */
#include "CAboutDlg.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "engine/base/VersionName.h"

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CAboutDlg"));
    setWindowTitle(QStringLiteral("About Twangscope Player"));
    auto* layout = new QHBoxLayout(this);
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("picture158"));
    picture->setPixmap(QPixmap::fromImage(AboutPicture()));
    picture->setAlignment(Qt::AlignTop);
    layout->addWidget(picture);

    auto* texts = new QVBoxLayout;
    texts->addWidget(new QLabel(QStringLiteral("<b>Twangscope Player</b>")));
    m_version = new QLabel;
    m_version->setObjectName(QStringLiteral("version1034"));
    texts->addWidget(m_version);
    texts->addWidget(new QLabel(tr("Guitar lessons that play and show every note.")));
    texts->addWidget(new QLabel(tr("Copyright \u00a9 Bellwyn. All rights reserved.")));
    texts->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    texts->addWidget(buttons);
    layout->addLayout(texts);
    OnInitDialog();
}

void CAboutDlg::OnInitDialog() {
    m_strVersion = QStringLiteral("version %1").arg(QString::fromStdString(VersionName(kBuild)));
    m_version->setText(m_strVersion);
}

QImage CAboutDlg::AboutPicture() {
    constexpr int kWidth = 96, kHeight = 128;
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the fill must come before the drawing.
    image.fill(QColor(20, 22, 30));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF neck(18, 8, 60, 112);
    p.fillRect(neck, QColor(92, 58, 30));
    p.fillRect(QRectF(neck.left(), neck.top(), neck.width(), 5), QColor(235, 225, 200));
    p.setPen(QPen(QColor(200, 200, 210), 1.5));
    for (int fret = 1; fret <= 5; ++fret) {
        // Measured from below the 5 pixel nut: fret 1 is at y 34 and fret 5 at 118, just inside
        // the neck's lower edge at 120.
        const qreal y = neck.top() + 5 + fret * 21.0;
        p.drawLine(QPointF(neck.left(), y), QPointF(neck.right(), y));
    }
    for (int string = 0; string < 6; ++string) {
        const qreal x = neck.left() + 5 + string * 10.0;
        // The leftmost string is the thickest at 1.85 and the rightmost the thinnest at 0.6.
        p.setPen(QPen(QColor(230, 230, 230), 0.6 + (5 - string) * 0.25));
        p.drawLine(QPointF(x, neck.top()), QPointF(x, neck.bottom()));
    }
    // A fingered chord, in the player's marker green.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(100, 255, 100));
    // Pairs of string, counted from 0 at the left, and fret; an entry with fret 0 gets no dot.
    const int chord[6][2] = {{1, 3}, {2, 2}, {3, 0}, {4, 1}, {5, 0}, {0, 0}};
    for (const auto& [string, fret] : chord) {
        if (fret > 0) {
            // Half a fret space above the fret's line: string 1, fret 3 is centred at x 33, y
            // 65.5.
            const QPointF centre(neck.left() + 5 + string * 10.0, neck.top() + 5 + fret * 21.0 - 10.5);
            p.drawEllipse(centre, 4.5, 4.5);
        }
    }
    return image;
}
